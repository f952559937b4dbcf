#pragma once

#include "platform/chartkit/BaseChart.h"

#include <string>
#include <vector>

// A pie of one data series. Sectors start at the top and run clockwise in data order; sector k
// takes the palette colour Chart::DataColor + k. Labels sit outside the pie, joined to their
// sectors by a line, on the side of the pie where their sector's middle lies.
class PieChart : public BaseChart
{
public:
    PieChart(int width, int height, int bgColor = Chart::BackgroundColor, int edgeColor = Chart::Transparent,
             int raisedEffect = 0);
    ~PieChart() override;

    // Centre (x, y) and radius in pixels.
    void setPieSize(int x, int y, int r);
    // Labels pos pixels outside the pie (pos >= 0), joined to it in joinLineColor (a transparent
    // colour: no join lines).
    void setLabelPos(int pos, int joinLineColor = Chart::Transparent);
    // The labels' font family and size in points (8-point Arial unless set; a size not above 0
    // keeps 8).
    void setLabelStyle(const char *fontFamily, double fontSize);
    // Values and their labels; a value that is not above 0 (or not finite) gets no sector.
    void setData(DoubleArray data, StringArray labels = StringArray());
    // Only Chart::FlatShading is drawn; edgeColor and edgeWidth outline every sector.
    void setSectorStyle(int shadingMethod, int edgeColor = Chart::LineColor, int edgeWidth = 1);
    // Sectors and labels are placed when the chart is drawn; kept for the kit's call order.
    void layout();

protected:
    void paint(QPainter &painter) const override;

private:
    int m_centreX = 0;
    int m_centreY = 0;
    int m_radius = 0;
    static constexpr double kDefaultLabelFontSize = 8;
    int m_labelPos = 0;
    std::string m_labelFontFamily = "Arial";
    double m_labelFontSize = kDefaultLabelFontSize;
    int m_joinLineColor = Chart::Transparent;
    int m_edgeColorOfSectors = Chart::LineColor;
    int m_edgeWidth = 1;
    std::vector<double> m_values;
    std::vector<std::string> m_labels;
};
