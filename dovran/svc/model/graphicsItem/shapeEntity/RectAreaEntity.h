#pragma once

#include "dovran/svc/model/graphicsItem/shapeEntity/ShapeEntity.h"

namespace Orlune {

// Base of the rectangular entities: its shape is empty, so the item's own shape decides hits.
class RectAreaEntity : public ShapeEntity
{
public:
    QPainterPath shape() const override { return QPainterPath(); }
};

} // namespace Orlune
