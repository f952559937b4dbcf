#pragma once

#include "dovran/svc/model/graphicsItem/ItemWithNodes.h"

namespace Orlune {

class RectEntity;

// A resizable rectangle framed by a RectEntity, with the handles that nodeFlags asks for (1 left
// and right, 2 top and bottom, 4 the four corners).
class RectItemWithNodes : public ItemWithNodes
{
public:
    // layout null: the item makes a NodeRectLayout for itself. The handles start hidden.
    RectItemWithNodes(const QSize &size, int nodeFlags, QGraphicsItem *parent = nullptr,
                      NodeRectLayout *layout = nullptr);

    bool isTypeOf(int type) const override { return type == RectItemWithNodesType || ItemWithNodes::isTypeOf(type); }
    int type() const override { return RectItemWithNodesType; }
    QRectF rect() const override;
    void setRect(const QRectF &rect, bool moveItemTo) override;

    RectEntity *frameEntity() const;
};

} // namespace Orlune
