#pragma once

#include "platform/chartkit/Chart.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPen>

#include <vector>

class QFont;
class QPainter;

// Base of the kit's charts: size, background, border, special colours and rendering.
class BaseChart
{
public:
    BaseChart(int width, int height, int bgColor, int edgeColor);
    virtual ~BaseChart();
    BaseChart(const BaseChart &) = delete;
    BaseChart &operator=(const BaseChart &) = delete;

    int getWidth() const { return m_width; }

    // Background and border of the whole chart; raisedEffect (a 3-D frame) is not drawn.
    void setBackground(int bgColor, int edgeColor = Chart::Transparent, int raisedEffect = 0);
    // Writes colours into the palette from position paletteEntry (Chart::DataColor for the data
    // colours); positions outside the palette's 256 entries are ignored.
    void setColors(int paletteEntry, IntArray colors);
    // A palette colour (Chart::Palette + n) as the palette holds it; any other colour unchanged.
    int resolveColor(int color) const;
    int getHeight() const { return m_height; }

    // A colour that draws lines of `color` in the dash pattern `patternCode` (Chart::DashLine,
    // Chart::DotLine). Valid for this chart only.
    int dashLineColor(int color, int patternCode = Chart::DashLine);

    // Renders the chart into an ARGB32 image, transparent where nothing is drawn; null for a chart
    // of no size. The image that makeChart encodes.
    QImage makeImage() const;
    // Renders the chart into an image file held in memory. Only Chart::PNG is supported; any
    // other format gives an empty block.
    MemBlock makeChart(int format);

    // Whether a colour draws at all, and its Qt form (alpha = 255 - transparency).
    static bool isVisible(int color);
    static QColor toQColor(int color);

    // A pen of the colour (solid or dashed) and width; Qt::NoPen for an invisible colour or width 0.
    QPen pen(int color, int width = 1) const;
    static QFont font(const char *family, double size);

protected:
    virtual void paint(QPainter &painter) const = 0;

private:
    struct DashColor { int color; int pattern; };
    const DashColor *dashColor(int color) const;

    int m_width;
    int m_height;
    int m_bgColor;
    int m_edgeColor;
    std::vector<int> m_palette;
    std::vector<DashColor> m_dashColors;
    QByteArray m_rendered;
};
