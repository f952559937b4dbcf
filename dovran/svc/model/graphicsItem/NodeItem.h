#pragma once

#include "dovran/svc/model/graphicsItem/GraphicsItem.h"

namespace Orlune {

class NodeEntity;

// One resize handle of a resizable report item. Moving it asks the owner (its parent) for the
// position to take; the owner's node layout turns the move into a new rectangle.
class NodeItem : public GraphicsItem
{
public:
    NodeItem();

    bool isTypeOf(int type) const override { return type == NodeItemType || GraphicsItem::isTypeOf(type); }
    int type() const override { return NodeItemType; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    NodeEntity *nodeEntity() const;
    bool hovered() const { return m_hovered; }

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    bool m_hovered = false;
};

} // namespace Orlune
