/*
 * Builds a chart from an optional plot area and a list of owned layers, then scales and draws it.
 * Layout passes one data range per axis through the layers and fits both axes to the plot
 * rectangle. Painting repeats that step itself, so a caller need not call layout() first.
 */
#include "platform/chartkit/XYChart.h"

#include <QPainter>

XYChart::XYChart(int width, int height, int bgColor, int edgeColor) : BaseChart(width, height, bgColor, edgeColor) {}

XYChart::~XYChart() = default;

PlotArea *XYChart::setPlotArea(int x, int y, int width, int height, int bgColor, int altBgColor, int edgeColor,
                               int hGridColor, int vGridColor)
{
    // Replaces and frees any earlier plot area, so a pointer returned before must no longer be
    // used.
    m_plotArea = std::make_unique<PlotArea>(x, y, width, height, bgColor, altBgColor, edgeColor, hGridColor,
                                            vGridColor);
    return m_plotArea.get();
}

AreaLayer *XYChart::addAreaLayer()
{
    m_layers.push_back(std::make_unique<AreaLayer>());
    return static_cast<AreaLayer *>(m_layers.back().get());
}

LineLayer *XYChart::addLineLayer()
{
    m_layers.push_back(std::make_unique<LineLayer>());
    return static_cast<LineLayer *>(m_layers.back().get());
}

void XYChart::layout() { layoutAxes(m_xAxis, m_yAxis); }

void XYChart::layoutAxes(Axis &x, Axis &y) const
{
    // Without a plot area the axes span the whole chart.
    const QRect plot = m_plotArea ? m_plotArea->rect() : QRect(0, 0, getWidth(), getHeight());
    double xLow = 0, xHigh = 0, yLow = 0, yHigh = 0;
    bool hasX = false, hasY = false;
    for (const auto &layer : m_layers) {
        layer->takeXRange(hasX, xLow, xHigh);
        layer->takeYRange(hasY, yLow, yHigh);
    }
    x.layout(xLow, xHigh, hasX, plot.left(), plot.width());
    y.layout(yLow, yHigh, hasY, plot.top(), plot.height());
}

void XYChart::paint(QPainter &painter) const
{
    // paint() is const, so it scales copies and leaves the member axes as they were.
    Axis x = m_xAxis;
    Axis y = m_yAxis;
    layoutAxes(x, y);
    const QRect plot = m_plotArea ? m_plotArea->rect() : QRect(0, 0, getWidth(), getHeight());
    // Later steps draw over earlier ones: background, layers, edge, then the axes.
    if (m_plotArea)
        m_plotArea->paintBackground(painter, *this, x, y);
    // Like the kit, layers are not clipped to the plot area: symbols on its edge show whole.
    for (const auto &layer : m_layers)
        layer->paint(painter, *this, x, y);
    if (m_plotArea)
        m_plotArea->paintEdge(painter, *this);
    x.paint(painter, *this, plot);
    y.paint(painter, *this, plot);
}
