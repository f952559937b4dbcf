#pragma once

#include "dovran/svc/model/graphicsItem/shapeEntity/RectAreaEntity.h"

namespace Orlune {

// The end-of-line marker's symbol.
class lineBreakEntity : public RectAreaEntity
{
public:
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
};

} // namespace Orlune
