/*
 * Tests the charting layer by drawing small charts and reading single pixels back. render takes a
 * chart through its PNG output into an ARGB32 image, so the checks see what a user of the PNG
 * gets, alpha included. plotChart gives a chart whose plot area and axes are transparent, so that
 * coloured pixels come from the layers under test. Colours, PNG output, automatic scales, layers,
 * dotted grids and the viewer widget are covered in turn.
 */
#include "platform/chartkit/viewer/QChartViewer.h"
#include "platform/chartkit/XYChart.h"
#include "support/QtPrinters.h"
#include "support/TestWorld.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

QImage render(XYChart &chart)
{
    const MemBlock png = chart.makeChart(Chart::PNG);
    QImage image;
    image.loadFromData(reinterpret_cast<const uchar *>(png.data), png.len, "PNG");
    return image.convertToFormat(QImage::Format_ARGB32);
}

// A 100 x 100 chart whose plot area covers (10, 10) to (89, 89).
std::unique_ptr<XYChart> plotChart(int bgColor = Chart::Transparent)
{
    auto chart = std::make_unique<XYChart>(100, 100, bgColor);
    chart->setPlotArea(10, 10, 80, 80, Chart::Transparent, Chart::Transparent, Chart::Transparent,
                       Chart::Transparent, Chart::Transparent);
    chart->yAxis()->setColors(Chart::Transparent, Chart::Transparent, Chart::Transparent, Chart::Transparent);
    chart->xAxis()->setColors(Chart::Transparent, Chart::Transparent, Chart::Transparent, Chart::Transparent);
    return chart;
}

} // namespace

// The top byte is transparency: 0x00 opaque, 0xFF nothing at all.
TEST(ChartKit, TopByteOfAColourIsTransparency)
{
    struct Row { unsigned color; QRgb pixel; };
    for (const Row row : {Row{0x00FF0000u, qRgba(255, 0, 0, 255)}, Row{0xFF000000u, qRgba(0, 0, 0, 0)},
                          Row{0xFF00FF00u, qRgba(0, 0, 0, 0)}}) {
        XYChart chart(20, 10, int(row.color));
        EXPECT_EQ(render(chart).pixel(5, 5), row.pixel) << std::hex << row.color;
    }
    // Transparency 0x80 is 128, so the alpha is 255 - 128 = 127, and the blue stays 255 rather
    // than being scaled by it.
    XYChart half(20, 10, int(0x800000FFu));
    const QRgb pixel = render(half).pixel(5, 5);
    EXPECT_EQ(qAlpha(pixel), 127);
    EXPECT_EQ(qBlue(pixel), 255);
}

TEST(ChartKit, MakeChartGivesPngBytesOnly)
{
    XYChart chart(30, 20);
    const MemBlock png = chart.makeChart(Chart::PNG);
    ASSERT_GT(png.len, 8);
    EXPECT_EQ(QByteArray(png.data, 8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(render(chart).size(), QSize(30, 20));
    EXPECT_EQ(chart.makeChart(Chart::PNG + 7).len, 0);
}

TEST(ChartKit, AutomaticScaleRoundsToWholeSteps)
{
    struct Row { std::vector<double> values; double low, high; };
    // 3..97 widens to 0..100 and -12..12 to -20..20. Equal values have no span, so 1000 gets half
    // of itself on either side, and no values at all fall back to 0..1.
    const Row rows[] = {
        {{0, 100}, 0, 100},
        {{3, 97}, 0, 100},
        {{-12, 12}, -20, 20},
        {{1000, 1000}, 500, 1500},
        {{}, 0, 1},
    };
    for (const Row &row : rows) {
        auto chart = plotChart();
        chart->yAxis()->setAutoScale(0, 0, 0);
        chart->addLineLayer()->addDataSet(DoubleArray(row.values.data(), int(row.values.size())), 0);
        // layout settles the scales without an image being made; the minimum and maximum are read
        // after it.
        chart->layout();
        EXPECT_DOUBLE_EQ(chart->yAxis()->getMinValue(), row.low);
        EXPECT_DOUBLE_EQ(chart->yAxis()->getMaxValue(), row.high);
    }
}

// An area layer fills from the zero line up to its points; a line layer of width 0 draws only
// its symbols, centred on the points.
TEST(ChartKit, LayersDrawAtTheirDataPoints)
{
    auto chart = plotChart();
    const char *labels[] = {"a", "b", "c"};
    // The range 0..2 over 80 pixels puts x 0, 1 and 2 at pixels 10, 50 and 90; the area values 10,
    // 10, 0 thus run flat to 50 and fall from there.
    chart->xAxis()->setLinearScale(0, 2, StringArray(labels, 3));
    chart->yAxis()->setLinearScale(0, 10, StringArray(labels, 2));
    const double area[] = {10, 10, 0};
    chart->addAreaLayer()->addDataSet(DoubleArray(area, 3), 0x0000FF);
    QImage dot(3, 3, QImage::Format_ARGB32);
    dot.fill(qRgb(255, 0, 0));
    // In the process's private world: parallel test processes share the system's temporary folder.
    const QString path = QDir(QString::fromStdString(keldratest::worldRoot())).filePath("chartkit-dot.png");
    ASSERT_TRUE(dot.save(path));
    const double ys[] = {5};
    const double xs[] = {1.5};
    LineLayer *points = chart->addLineLayer();
    points->addDataSet(DoubleArray(ys, 1), 0x00FF00)->setDataSymbol(path.toUtf8().constData());
    points->setLineWidth(0);
    points->setXData(DoubleArray(xs, 1));
    const QImage image = render(*chart);
    // Removed only after rendering, so the symbol file exists whenever the chart reads it.
    QFile::remove(path);

    EXPECT_EQ(image.pixel(20, 20), qRgb(0, 0, 255)) << "under the flat top";
    // Pixel 70 is x 1.5, where the edge has fallen to 5, row 50, so row 80 lies inside. Pixel 80
    // is x 1.75 with the edge at 2.5, row 70, so row 30 lies outside.
    EXPECT_EQ(image.pixel(70, 80), qRgb(0, 0, 255)) << "under the falling edge";
    EXPECT_EQ(qAlpha(image.pixel(80, 30)), 0) << "above the falling edge";
    // x 1.5 of 0..2 and y 5 of 0..10 on an 80-pixel plot from (10, 10).
    for (const QPoint p : {QPoint(69, 49), QPoint(70, 50), QPoint(71, 51)})
        EXPECT_EQ(image.pixel(p), qRgb(255, 0, 0)) << p.x() << "," << p.y();
    // The symbol is 3 pixels wide, 69 to 71 around 70, so the pixels beside it must not be red.
    EXPECT_NE(image.pixel(68, 50), qRgb(255, 0, 0));
    EXPECT_NE(image.pixel(72, 50), qRgb(255, 0, 0));
    for (int x = 10; x < 90; ++x)
        EXPECT_NE(image.pixel(x, 50), qRgb(0, 255, 0)) << "width 0 draws no line";
}

TEST(ChartKit, DashColourDrawsDottedGridAtTheTicks)
{
    auto chart = std::make_unique<XYChart>(100, 100);
    // Colour and dash pattern travel in one int, so it fits where setPlotArea takes a plain
    // colour.
    const int dotted = chart->dashLineColor(0x00FF00, Chart::DotLine);
    chart->setPlotArea(10, 10, 80, 80, Chart::Transparent, Chart::Transparent, Chart::Transparent, dotted,
                       Chart::Transparent);
    const char *labels[] = {"0", "1"};
    chart->yAxis()->setLinearScale(0, 1, StringArray(labels, 2));
    chart->yAxis()->setColors(Chart::Transparent, Chart::Transparent, Chart::Transparent, Chart::Transparent);
    chart->xAxis()->setColors(Chart::Transparent, Chart::Transparent, Chart::Transparent, Chart::Transparent);
    const QImage image = render(*chart);
    int on = 0, off = 0;
    // Row 10 is the top of the plot, where the tick of value 1 lies; the dots cover half of its 80
    // pixels.
    for (int x = 10; x < 90; ++x)
        (image.pixel(x, 10) == qRgb(0, 255, 0) ? on : off) += 1;
    EXPECT_EQ(on, 40);
    EXPECT_EQ(off, 40);
    EXPECT_EQ(qAlpha(image.pixel(50, 50)), 0) << "no grid between the ticks";
}

TEST(ChartKit, ViewerShowsTheChartAndOutlivesIt)
{
    QChartViewer viewer;
    {
        XYChart chart(64, 48, 0x336699);
        // The chart is destroyed at the end of this block, so the viewer must keep a picture of
        // its own.
        viewer.setChart(&chart);
    }
    const QPixmap shown = viewer.pixmap(Qt::ReturnByValue);
    ASSERT_EQ(shown.size(), QSize(64, 48));
    EXPECT_EQ(shown.toImage().pixel(10, 10), qRgb(0x33, 0x66, 0x99));
    viewer.setChart(nullptr);
    EXPECT_TRUE(viewer.pixmap(Qt::ReturnByValue).isNull());
}
