#pragma once

#include "platform/chartkit/Chart.h"

#include <string>
#include <vector>

class BaseChart;
class QPainter;
class QRect;

// One axis of an XYChart: its scale (explicit or automatic), labels, title and colours.
class Axis
{
public:
    explicit Axis(bool vertical);

    void setTickLength(int majorTickLength);
    // Where the title sits (Chart::Alignment) and its distance in pixels from the axis, or from
    // the axis end for the positions beside an end, where it is centred on the axis line.
    void setTitlePos(int alignment, int titleGap = 3);
    void setLabelStyle(const char *font, double fontSize, int fontColor, double fontAngle = 0);
    void setTitle(const char *text, const char *font, double fontSize, int fontColor);
    void setColors(int axisColor, int labelColor, int titleColor, int tickColor);
    // Automatic scale over the data: the extensions are fractions of the data span added at each
    // end; with zeroAffinity > 0 a range whose near end lies within that fraction of the far
    // end is stretched to include zero.
    void setAutoScale(double topExtension, double bottomExtension, double zeroAffinity);
    // Fixed scale; the labels are spread evenly from lowerLimit to upperLimit.
    void setLinearScale(double lowerLimit, double upperLimit, StringArray labels);
    // A label at a value of a fixed scale, beside those the scale spreads.
    void addLabel(double pos, const char *label);
    // Spacing in pixels between ticks of an automatic scale.
    void setTickDensity(int majorTickSpacing, int minorTickSpacing = -1);

    // Scale after layout: the value range shown and the pixel of a value.
    double getMinValue() const { return m_low; }
    double getMaxValue() const { return m_high; }
    double coor(double value) const;

private:
    friend class XYChart;
    friend class PlotArea;
    struct Tick { double value; std::string label; };

    void layout(double dataMin, double dataMax, bool hasData, int startPixel, int lengthPixels);
    void paint(QPainter &painter, const BaseChart &chart, const QRect &plot) const;
    void autoScale(double dataMin, double dataMax, bool hasData);

    bool m_vertical;
    int m_tickLength = 3;
    int m_titleAlignment = 0;
    int m_titleGap = 3;
    std::string m_labelFont = "DejaVu Sans";
    double m_labelFontSize = 8;
    double m_labelAngle = 0;
    std::string m_title;
    std::string m_titleFont = "DejaVu Sans";
    double m_titleFontSize = 10;
    int m_axisColor = 0x000000;
    int m_labelColor = 0x000000;
    int m_titleColor = 0x000000;
    int m_tickColor = 0x000000;
    double m_topExtension = 0;
    double m_bottomExtension = 0;
    double m_zeroAffinity = 0.8;
    int m_tickSpacing = 30;
    bool m_linear = false;
    std::vector<std::string> m_linearLabels;
    std::vector<Tick> m_addedLabels;

    double m_low = 0;
    double m_high = 1;
    int m_start = 0;
    int m_length = 1;
    std::vector<Tick> m_ticks;
};
