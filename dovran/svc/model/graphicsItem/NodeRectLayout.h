#pragma once

#include "dovran/svc/model/graphicsItem/NodeLayout.h"

#include <QPointF>
#include <QSizeF>

namespace Orlune {

// The handles of a rectangle: creates them from node-set flags (1 left and right, 2 top and bottom,
// 4 the corners), places them on the rectangle, and turns a handle drag into a new rectangle for
// the owner. Positions the layout sets itself never run the drag steps.
class NodeRectLayout : public NodeLayout
{
public:
    void setRect(const QRectF &rect) override;
    QVariant nodeItemChange(NodeItem *node, QGraphicsItem::GraphicsItemChange change, const QVariant &value,
                            const QSize &maximumSize) override;

    // Per-handle limits on a proposed position (identifiers 1 to 8); the base leaves it.
    virtual QVariant topNodeChange(QGraphicsItem::GraphicsItemChange, const QVariant &value) { return value; }
    virtual QVariant rightNodeChange(QGraphicsItem::GraphicsItemChange, const QVariant &value) { return value; }
    virtual QVariant bottomNodeChange(QGraphicsItem::GraphicsItemChange, const QVariant &value) { return value; }
    virtual QVariant leftNodeChange(QGraphicsItem::GraphicsItemChange, const QVariant &value) { return value; }
    virtual QVariant topRightNodeChange(QGraphicsItem::GraphicsItemChange, const QVariant &value) { return value; }
    virtual QVariant bottomRightNodeChange(QGraphicsItem::GraphicsItemChange, const QVariant &value) { return value; }
    virtual QVariant bottomLeftNodeChange(QGraphicsItem::GraphicsItemChange, const QVariant &value) { return value; }
    virtual QVariant topLeftNodeChange(QGraphicsItem::GraphicsItemChange, const QVariant &value) { return value; }

    NodeItem *node(int id) const;
    void createNodes(int flags);
    // rect with its width shrunk to maximumSize's width when both bounds are not negative.
    QRectF boundedRect(const QRectF &rect, const QSize &maximumSize) const;
    int nodeFlags() const { return m_nodeFlags; }

    // Where handle id stands on rect.
    static QPointF nodeSpot(int id, const QRectF &rect);

protected:
    QVariant dispatchNodeChange(NodeItem *node, QGraphicsItem::GraphicsItemChange change, const QVariant &value);

private:
    int m_nodeFlags = 0;
    std::map<NodeItem *, QPointF> m_pendingPositions;
    std::map<NodeItem *, QPointF> m_pendingHasChanged;
};

} // namespace Orlune
