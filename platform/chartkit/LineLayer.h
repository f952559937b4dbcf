#pragma once

#include "platform/chartkit/Layer.h"

// Joins the points of each data set with a line of the layer's width (none at width 0) and
// draws the data set's symbol on every point.
class LineLayer : public Layer
{
protected:
    void paint(QPainter &painter, const BaseChart &chart, const Axis &x, const Axis &y) const override;
};
