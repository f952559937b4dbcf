#pragma once

#include "dovran/svc/model/graphicsItem/GraphicsItem.h"

#include <QSize>
#include <memory>

namespace Orlune {

class NodeItem;
class NodeRectLayout;

// A report item with resize handles. The handles show while the mouse is over the item or the item
// or one of its handles is selected; dragging a handle resizes the item through its node layout.
class ItemWithNodes : public GraphicsItem
{
public:
    explicit ItemWithNodes(QGraphicsItem *parent = nullptr);
    ~ItemWithNodes() override;

    bool isTypeOf(int type) const override { return type == ItemWithNodesType || GraphicsItem::isTypeOf(type); }
    int type() const override { return ItemWithNodesType; }
    // The node layout's rectangle moved by pos(); the base rect without a layout.
    QRectF rect() const override;
    // Also gives the pen to every handle.
    void setFramePen(const QPen &pen) override;
    void onHoverChanged(quint8 oldState, bool hovered) override;

    // rect in the parent's coordinates; with moveItemTo the item moves to its top-left and the
    // rectangle starts at (0, 0) in item coordinates.
    virtual void setRect(const QRectF &rect, bool moveItemTo);
    // A handle moved (see NodeLayout::nodeItemChange); maximumSize bounds the rectangle, a negative
    // component meaning no bound. Without a layout the value passes.
    virtual QVariant nodeItemChange(NodeItem *node, GraphicsItemChange change, const QVariant &value,
                                    const QSize &maximumSize);
    virtual void setNodesVisible(bool visible);
    // Switches every handle to the plain square look.
    void setPlainNodes();

    NodeRectLayout *nodeLayout() const { return m_nodeLayout.get(); }
    // Takes ownership; an earlier layout is deleted.
    void setNodeLayout(NodeRectLayout *layout);

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    bool sceneEventFilter(QGraphicsItem *watched, QEvent *event) override;

private:
    QList<QGraphicsItem *> handles() const;
    void refreshNodesVisible();

    std::unique_ptr<NodeRectLayout> m_nodeLayout;
};

} // namespace Orlune
