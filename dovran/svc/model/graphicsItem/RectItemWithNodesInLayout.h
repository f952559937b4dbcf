#pragma once

#include "dovran/svc/model/graphicsItem/GraphicsLayoutItem.h"
#include "dovran/svc/model/graphicsItem/RectItemWithNodes.h"

namespace Orlune {

class LayoutNodeRectLayout;

// Base of every report cell: a resizable rectangle that lives in a line's graphics layout. A handle
// drag sets the forced size hint and lets the layout place the item; the layout, not the caller,
// decides the position.
class RectItemWithNodesInLayout : public RectItemWithNodes, public GraphicsLayoutItem
{
public:
    RectItemWithNodesInLayout(const QSize &size, int nodeFlags, QGraphicsItem *parent = nullptr);
    ~RectItemWithNodesInLayout() override;

    bool isTypeOf(int type) const override
    {
        return type == RectItemWithNodesInLayoutType || RectItemWithNodes::isTypeOf(type);
    }
    int type() const override { return RectItemWithNodesInLayoutType; }
    // Resizes through the parent layout; without one nothing changes.
    void setRect(const QRectF &rect, bool moveItemTo) override;

    void setGeometry(const QRectF &geometry) override;
    LayoutNodeRectLayout *layoutNodes() const;

protected:
    QSizeF sizeHint(Qt::SizeHint which, const QSizeF &constraint = QSizeF()) const override;
    QRectF dragRect() const override { return rect(); }
};

} // namespace Orlune
