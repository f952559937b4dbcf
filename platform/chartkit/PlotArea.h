#pragma once

#include <QRect>

class Axis;
class BaseChart;
class QPainter;

// The rectangle of an XYChart in which the layers draw, with its background and grid.
class PlotArea
{
public:
    PlotArea(int x, int y, int width, int height, int bgColor, int altBgColor, int edgeColor,
             int hGridColor, int vGridColor);

    QRect rect() const { return m_rect; }

private:
    friend class XYChart;
    // Background (alternating between the y ticks when altBgColor draws) and grid lines at the
    // ticks of both axes.
    void paintBackground(QPainter &painter, const BaseChart &chart, const Axis &x, const Axis &y) const;
    void paintEdge(QPainter &painter, const BaseChart &chart) const;

    QRect m_rect;
    int m_bgColor;
    int m_altBgColor;
    int m_edgeColor;
    int m_hGridColor;
    int m_vGridColor;
};
