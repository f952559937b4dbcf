#pragma once

#include "platform/chartkit/AreaLayer.h"
#include "platform/chartkit/Axis.h"
#include "platform/chartkit/BaseChart.h"
#include "platform/chartkit/LineLayer.h"
#include "platform/chartkit/PlotArea.h"

#include <memory>
#include <vector>

// A chart with an x and a y axis around a plot area, and layers drawn in the order added.
class XYChart : public BaseChart
{
public:
    XYChart(int width, int height, int bgColor = Chart::Transparent, int edgeColor = Chart::Transparent);
    ~XYChart() override;

    PlotArea *setPlotArea(int x, int y, int width, int height, int bgColor = Chart::Transparent,
                          int altBgColor = Chart::Transparent, int edgeColor = Chart::Transparent,
                          int hGridColor = 0xC0C0C0, int vGridColor = Chart::Transparent);
    Axis *xAxis() { return &m_xAxis; }
    Axis *yAxis() { return &m_yAxis; }
    AreaLayer *addAreaLayer();
    LineLayer *addLineLayer();

    // Computes both scales from the data; drawing does it too.
    void layout();

protected:
    void paint(QPainter &painter) const override;

private:
    void layoutAxes(Axis &x, Axis &y) const;

    std::unique_ptr<PlotArea> m_plotArea;
    Axis m_xAxis{false};
    Axis m_yAxis{true};
    std::vector<std::unique_ptr<Layer>> m_layers;
};
