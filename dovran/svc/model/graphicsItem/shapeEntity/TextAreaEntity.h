#pragma once

#include "dovran/svc/model/graphicsItem/shapeEntity/RectAreaEntity.h"

namespace Orlune {

// The content entity of text cells: the cell's text item paints the text, so this paints nothing.
class TextAreaEntity : public RectAreaEntity
{
public:
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override {}
};

} // namespace Orlune
