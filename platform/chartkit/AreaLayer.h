#pragma once

#include "platform/chartkit/Layer.h"

// Fills the area between each data set and the zero line (or the nearer plot edge).
class AreaLayer : public Layer
{
protected:
    void paint(QPainter &painter, const BaseChart &chart, const Axis &x, const Axis &y) const override;
};
