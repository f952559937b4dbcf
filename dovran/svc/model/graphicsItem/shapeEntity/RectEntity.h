#pragma once

#include "dovran/svc/model/graphicsItem/shapeEntity/RectAreaEntity.h"

namespace Orlune {

// The frame of a rectangle item: an outline two device pixels wide at any zoom, dashed on demand.
class RectEntity : public RectAreaEntity
{
public:
    // The frame rectangle grown by 2 on every side.
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
};

} // namespace Orlune
