#pragma once

#include "dovran/svc/model/graphicsItem/shapeEntity/RectAreaEntity.h"

namespace Orlune {

// The text caret of the content page: a line between two small triangles, in the report blue.
class PromptEntity : public RectAreaEntity
{
public:
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
};

} // namespace Orlune
