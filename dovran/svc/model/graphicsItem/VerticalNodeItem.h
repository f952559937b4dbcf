#pragma once

#include "dovran/svc/model/graphicsItem/NodeItem.h"

namespace Orlune {

// A handle on the top or bottom edge: while selected it moves only vertically.
class VerticalNodeItem : public NodeItem
{
public:
    bool isTypeOf(int type) const override { return type == VerticalNodeItemType || NodeItem::isTypeOf(type); }
    int type() const override { return VerticalNodeItemType; }

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
};

} // namespace Orlune
