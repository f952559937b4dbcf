/*
 * Checks the chart widgets from their style and data down to single pixels. A test sets the
 * style's range and the data extent, hands over the data and then reads the filtered series, or
 * draws with chartPixmap and looks for the series colour where the plot geometry puts a value.
 * Range and extent have to be set before the data, because the data calls spread the values over
 * the extent and filter them to the range. The last tests compare the widgets with the kit's PNG
 * and with renderers running on another thread.
 */
#include "dovran/picture/chart/FFTChartRenderer.h"
#include "dovran/picture/chart/PRPDChartRenderer.h"
#include "dovran/picture/chart/TimeChartRenderer.h"
#include "dovran/picturewidgets/AreaChartWidget.h"
#include "dovran/picturewidgets/DiagramChartView.h"
#include "dovran/picturewidgets/FFTChartWidget.h"
#include "dovran/picturewidgets/LineChartWidget.h"
#include "dovran/picturewidgets/PRPDChartWidget.h"
#include "dovran/picturewidgets/ScatterChartWidget.h"
#include "dovran/picturewidgets/TimeChartWidget.h"
#include "platform/chartkit/XYChart.h"
#include "support/QtPrinters.h"
#include "support/TestWorld.h"

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <thread>

using namespace Orlune;

namespace {

// The default series colour, fully opaque: pixels blended at the edge of a line or area do not
// match it and are not counted.
const QRgb kSeries = qRgb(0x07, 0x8D, 0xF5);

// The chart size of the probes: plot area at (20, 20), 343 x 255 pixels.
constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr double kPlotLeft = 20;
// 57 is the style's default plotRightSpace, so the plot runs from x = 20 to 363.
constexpr double kPlotWidth = kWidth - 57;

// Sets only the style: chartPixmap draws at the style's size, whatever size the widget has.
void sizeForProbe(BaseChartWidget &chart)
{
    chart.chartStyle().width = kWidth;
    chart.chartStyle().height = kHeight;
}

bool isSeries(const QImage &image, int x, int y) { return image.pixel(x, y) == kSeries; }

// The mean x of the columns whose series reaches highest in the image (-1 without series).
double highestSeriesColumn(const QImage &image)
{
    // Goes down row by row and stops at the first one with series pixels. A peak whose top row
    // covers columns 100 to 102 gives 101.
    for (int y = 0; y < image.height(); ++y) {
        double sum = 0;
        int count = 0;
        for (int x = 0; x < image.width(); ++x)
            if (isSeries(image, x, y)) {
                sum += x;
                ++count;
            }
        if (count > 0)
            return sum / count;
    }
    return -1;
}

// Each inner list becomes one frame of phase and amplitude pairs; an empty list gives a frame with
// lastIndex -1 and no points.
PRPDInfo prpdOf(const std::vector<std::vector<std::pair<float, float>>> &frames)
{
    PRPDInfo info;
    info.frames = std::make_shared<std::vector<PRPDData>>();
    for (const auto &points : frames) {
        PRPDData frame;
        frame.lastIndex = int(points.size()) - 1;
        frame.points = std::make_shared<std::vector<std::pair<float, float>>>(points);
        info.frames->push_back(frame);
    }
    info.frameCount = std::uint16_t(frames.size());
    return info;
}

// The three concrete charts with a little data each, at the probes' size.
struct ProbeCharts
{
    ProbeCharts()
    {
        // The extent goes in before the data in each case, since the data calls place the values
        // along it.
        pattern.setDataExtent(0, 360);
        pattern.setPRPDInfo(prpdOf({{{90, 50}, {180, 10}}, {{270, 25}}}));
        waveform.setDataExtent(0, 43);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = short(8000 * std::sin(double(i) / 9));
        waveform.setPcmData(samples);
        spectrum.setDataExtent(0, 96000);
        for (std::size_t i = 0; i < bins.size(); ++i)
            bins[i] = float(i % 7) * 10;
        spectrum.setFFTData(bins);
        for (BaseChartWidget *chart : all())
            sizeForProbe(*chart);
    }
    std::vector<BaseChartWidget *> all() { return {&pattern, &waveform, &spectrum}; }

    // The raw data is kept beside the widgets so that a test can set it again or give the same
    // values to a renderer.
    std::vector<short> samples = std::vector<short>(430);
    std::vector<float> bins = std::vector<float>(64);
    PRPDChartWidget pattern;
    TimeChartWidget waveform;
    FFTChartWidget spectrum;
};

} // namespace

TEST(ChartStyle, DefaultsDescribeTheDarkCharts)
{
    const ChartStyle style;
    EXPECT_EQ(style.backgroundColor, 0xFF000000u);
    EXPECT_EQ(style.edgeColor, 0xFF000000u);
    EXPECT_EQ(style.seriesColor, 0x078DF5u);
    // The rectangle only bundles four numbers into one comparison; it is not an area of the chart.
    EXPECT_EQ(QRect(style.plotLeft, style.plotTop, style.plotRightSpace, style.plotBottomSpace), QRect(15, 15, 57, 45));
    EXPECT_EQ(style.xAxis.axisColor, 0x52565Du);
    EXPECT_EQ(style.xAxis.gridColor, 0x555555u);
    EXPECT_EQ(style.yAxis.textColor, 0xC9C9C9u);
    EXPECT_EQ(style.xAxis.fontFamily, "Microsoft YaHei");
    EXPECT_EQ(style.xAxis.labelIntervals, 4);
    EXPECT_EQ(style.xAxis.titleGap, 10);
    // A style is a plain value: changing the copy's title must leave the original's alone, which
    // lets charts start from a common style.
    ChartStyle copy;
    copy = style;
    copy.xAxis.title = "kHz";
    EXPECT_EQ(style.xAxis.title, "");
}

// The object name stays that of the base form while the window title is the derived class's own,
// so a search by object name cannot tell the charts apart.
TEST(ChartForms, EveryChartIsNamedBaseChartAndKeepsTheLastTitle)
{
    struct Row { std::unique_ptr<BaseChartWidget> chart; const char *title; };
    Row rows[] = {
        {std::make_unique<BaseChartWidget>(), "BaseChart"},
        {std::make_unique<AreaChartWidget>(), "AreaChartWidget"},
        {std::make_unique<FFTChartWidget>(), "FFTChartWidget"},
        {std::make_unique<LineChartWidget>(), "LineChartWidget"},
        {std::make_unique<TimeChartWidget>(), "TimeChartWidget"},
        {std::make_unique<ScatterChartWidget>(), "ScatterChartWidget"},
        {std::make_unique<PRPDChartWidget>(), "PRPDChartWidget"},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(row.chart->objectName(), QString("BaseChart")) << row.title;
        EXPECT_EQ(row.chart->windowTitle(), QString(row.title));
        EXPECT_EQ(row.chart->size(), QSize(400, 300)) << row.title;
        EXPECT_EQ(row.chart->minimumSize(), QSize(20, 20)) << row.title;
        auto *view = row.chart->findChild<DiagramChartView *>("chartView");
        ASSERT_NE(view, nullptr) << row.title;
        EXPECT_TRUE(view->text().isEmpty());
        auto *grid = row.chart->findChild<QGridLayout *>("gridLayout");
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->spacing(), 6);
        EXPECT_EQ(grid->contentsMargins(), QMargins(0, 0, 0, 0));
        EXPECT_EQ(grid->itemAtPosition(0, 0)->widget(), view);
        // The kit's chart is made only when something is drawn; until then chart() is null.
        EXPECT_EQ(row.chart->chart(), nullptr);
    }
    EXPECT_EQ(PRPDChartWidget().chartStyle().xAxis.labelIntervals, 4);
}

TEST(ChartFilters, KeepValuesInsideTheRangeAndTheirPartners)
{
    FFTChartWidget chart;
    chart.chartStyle().xAxis.minimum = 10;
    chart.chartStyle().xAxis.maximum = 20;
    chart.setDataExtent(0, 40);
    // Bins at x = 0, 5, 10, ..., 35: those at 10, 15 and 20 stay, with their own values.
    chart.setFFTData({0, 1, 2, 3, 4, 5, 6, 7});
    ASSERT_EQ(chart.xSeries().size(), 1u);
    EXPECT_EQ(chart.xSeries()[0], (std::vector<double>{10, 15, 20}));
    // The bins at 10 and 15 have the indices 2 and 3 and are zero because the first four always
    // are; the bin at 20 has index 4 and keeps its 4.
    EXPECT_EQ(chart.ySeries()[0], (std::vector<double>{0, 0, 4}));

    PRPDChartWidget pattern;
    pattern.chartStyle().xAxis.minimum = 0;
    pattern.chartStyle().xAxis.maximum = 180;
    pattern.setDataExtent(0, 360);
    // The NaN phase is dropped like 190, which lies outside the range, while 180 stays because the
    // limit itself belongs to the range. The amplitudes go with their phases.
    pattern.setPRPDInfo(prpdOf({{{10, 1}, {std::nanf(""), 2}, {190, 3}, {180, 4}}, {{270, 5}}}));
    ASSERT_EQ(pattern.xSeries().size(), 2u);
    EXPECT_EQ(pattern.xSeries()[0], (std::vector<double>{10, 180}));
    EXPECT_EQ(pattern.ySeries()[0], (std::vector<double>{1, 4}));
    // The second frame had a point, so it keeps its place as an empty series after filtering. Only
    // a frame that comes without points is left out entirely.
    EXPECT_TRUE(pattern.xSeries()[1].empty());
    EXPECT_TRUE(pattern.ySeries()[1].empty());
}

TEST(ChartLabels, ValueLabelsAreCutToTheirDecimals)
{
    // The interval count goes in and comes back through the same argument, and intervalsAfter is
    // what the caller finds there.
    struct Row { double a, b; int intervals, decimals, intervalsAfter; std::vector<std::string> labels; };
    // From 2 to 40 in six parts the step is 38 / 6 = 6.33, so the labels 8.33 and 14.67 appear
    // rounded as 8.3 and 14.7. From 0 to 0.5 the six intervals come back as one, with labels at
    // the ends only.
    const Row rows[] = {
        {0, 45, 9, 0, 9, {"0", "5", "10", "15", "20", "25", "30", "35", "40", "45"}},
        {0, 0.5, 6, 1, 1, {"0.0", "0.5"}},
        {0, 96, 6, 1, 6, {"0.0", "16.0", "32.0", "48.0", "64.0", "80.0", "96.0"}},
        {2, 40, 6, 1, 6, {"2.0", "8.3", "14.7", "21.0", "27.3", "33.7", "40.0"}},
        {0, 1, 2, 3, 2, {"0.0", "0.5", "1.0"}},
        {0, 45, 0, 0, 0, {}},
    };
    AreaChartWidget area;
    LineChartWidget line;
    for (const Row &row : rows)
        for (BaseChartWidget *chart : {static_cast<BaseChartWidget *>(&area), static_cast<BaseChartWidget *>(&line)}) {
            int intervals = row.intervals;
            EXPECT_EQ(chart->axisLabels(row.a, row.b, intervals, row.decimals), row.labels) << row.a << ".." << row.b;
            EXPECT_EQ(intervals, row.intervalsAfter);
        }
}

TEST(ChartLabels, PhaseAxisUsesWholeDivisionsOfTheRange)
{
    struct Row { int intervals; std::vector<std::string> labels; };
    // Seven steps would be 51.4 degrees each, so the labels go to the next whole division, eight
    // steps of 45. Unlike with the value labels, the caller's count stays as it was.
    const Row rows[] = {
        {4, {"0°", "90°", "180°", "270°", "360°"}},
        {7, {"0°", "45°", "90°", "135°", "180°", "225°", "270°", "315°", "360°"}},
        {1, {"0°", "360°"}},
        {0, {}},
    };
    ScatterChartWidget scatter;
    int four = 4;
    // These labels need the kit's chart, which applyStyle creates, so the call before it gives an
    // empty list.
    EXPECT_TRUE(scatter.axisLabels(0, 360, four, 0).empty()) << "no chart before the style is applied";
    scatter.applyStyle();
    for (const Row &row : rows) {
        int intervals = row.intervals;
        EXPECT_EQ(scatter.axisLabels(0, 360, intervals, 0), row.labels) << row.intervals;
        EXPECT_EQ(intervals, row.intervals);
    }
    // 500 steps would be finer than one degree, and just the two ends keep a label.
    int many = 500;
    EXPECT_EQ(scatter.axisLabels(0, 360, many, 0), (std::vector<std::string>{"0°", "360°"}));
}

// The step is the extent divided by the number of bins, 96000 / 1024 = 93.75, so the last bin
// stands one step short of the extent's end.
TEST(FFTChart, BinsSpreadOverTheExtentAndTheFirstFourAreZero)
{
    FFTChartWidget chart;
    chart.chartStyle().xAxis.maximum = 96000;
    chart.setDataExtent(0, 96000);
    std::vector<float> spectrum(1024);
    for (std::size_t i = 0; i < spectrum.size(); ++i)
        spectrum[i] = float(i + 1);
    chart.setFFTData(spectrum);
    ASSERT_EQ(chart.xSeries().size(), 1u);
    ASSERT_EQ(chart.xSeries()[0].size(), 1024u);
    // The zeroing touches only the series that is drawn; fftData() still gives the spectrum as it
    // was set.
    EXPECT_EQ(chart.fftData(), spectrum);
    EXPECT_DOUBLE_EQ(chart.xSeries()[0][1], 93.75);
    EXPECT_DOUBLE_EQ(chart.xSeries()[0][2], 187.5);
    // Bin i holds i + 1, so the first value that comes through is the 5 of bin 4.
    EXPECT_EQ(std::vector<double>(chart.ySeries()[0].begin(), chart.ySeries()[0].begin() + 5),
              (std::vector<double>{0, 0, 0, 0, 5}));

    chart.setFFTData({7, 8, 9, 10});
    EXPECT_EQ(chart.ySeries()[0], (std::vector<double>{0, 0, 0, 0}));
    // An empty spectrum takes the old series away instead of leaving the last one standing.
    chart.setFFTData({});
    EXPECT_TRUE(chart.xSeries().empty());
    EXPECT_TRUE(chart.ySeries().empty());
}

TEST(TimeChart, SamplesFillTheirShareOfTheAxis)
{
    TimeChartWidget chart;
    chart.resetAxis();
    EXPECT_EQ(chart.chartStyle().xAxis.title, "ms");
    EXPECT_EQ(chart.chartStyle().xAxis.labelIntervals, 9);
    EXPECT_EQ(chart.chartStyle().xAxis.maximum, 45);
    chart.setDataExtent(0, 43);
    const std::vector<short> samples(430, 7);
    chart.setPcmData(samples);
    ASSERT_EQ(chart.xSeries().size(), 1u);
    // 430 samples over 43 ms make 10 positions per ms, and the axis to 45 ms gets 450 of them. The
    // y values remain 430, so the curve ends before the axis does.
    EXPECT_EQ(chart.xSeries()[0].size(), 450u);
    EXPECT_DOUBLE_EQ(chart.xSeries()[0][10], 1.0);
    EXPECT_EQ(chart.ySeries()[0], std::vector<double>(430, 7.0));
    EXPECT_EQ(chart.pcmData(), samples);

    // An empty extent would divide by zero; no data, no curve.
    for (const auto &[lo, hi] : {std::make_pair(0.0, 0.0), std::make_pair(43.0, 0.0)}) {
        chart.setDataExtent(lo, hi);
        chart.setPcmData(samples);
        EXPECT_TRUE(chart.xSeries().empty()) << lo << ".." << hi;
    }
    chart.setDataExtent(0, 43);
    chart.setPcmData({});
    EXPECT_TRUE(chart.xSeries().empty());
}

TEST(PRPDChart, PhasesMapOntoTheExtentAndEmptyFramesAddNothing)
{
    PRPDChartWidget chart;
    chart.chartStyle().xAxis.maximum = 360;
    chart.setDataExtent(0, 360);
    PRPDInfo info = prpdOf({{{90, 12.5f}, {0, 1}}, {}, {{360, 3}}});
    // A frame as PRPDData makes it, without any points set. Like the empty one in the middle it
    // adds no series, so four frames give two.
    info.frames->push_back(PRPDData());
    chart.setPRPDInfo(info);
    ASSERT_EQ(chart.xSeries().size(), 2u);
    // The points keep the order of the frame and are not sorted by phase.
    EXPECT_EQ(chart.xSeries()[0], (std::vector<double>{90, 0}));
    EXPECT_EQ(chart.ySeries()[0], (std::vector<double>{12.5, 1}));
    EXPECT_EQ(chart.xSeries()[1], (std::vector<double>{360}));
    // The pointers are compared: the widget shares the caller's frames and does not copy them.
    EXPECT_EQ(chart.prpdInfo().frames, info.frames);

    chart.setPRPDInfo(PRPDInfo());
    EXPECT_TRUE(chart.xSeries().empty());
}

TEST(ChartResize, DrawsOnlyOnceThereIsData)
{
    FFTChartWidget chart;
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    chart.resize(500, 320);
    EXPECT_EQ(chart.chart(), nullptr);
    EXPECT_TRUE(chart.chartView()->pixmap(Qt::ReturnByValue).isNull());

    chart.chartStyle().xAxis.maximum = 96000;
    chart.setDataExtent(0, 96000);
    chart.setFFTData(std::vector<float>(64, 1.0f));
    chart.resize(520, 330);
    ASSERT_NE(chart.chart(), nullptr);
    // The chart is 4 pixels smaller than the widget in each direction, 520 x 330 giving 516 x 326.
    EXPECT_EQ(chart.chartStyle().width, 516);
    EXPECT_EQ(chart.chartStyle().height, 326);
    // The y axis text no longer has its default grey but the value that the kit does not draw.
    EXPECT_EQ(chart.chartStyle().yAxis.textColor, 0xFF000000u);
    EXPECT_EQ(chart.chartView()->pixmap(Qt::ReturnByValue).size(), QSize(516, 326));
}

// Unlike the spectrum chart above, the pattern chart draws on a resize even before it has data.
// The pixmap is again 4 pixels smaller than the widget each way.
TEST(ChartResize, PatternChartUsesTheWholeWidthItIsGiven)
{
    PRPDChartWidget chart;
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    chart.resize(640, 150);
    QCoreApplication::processEvents();
    EXPECT_EQ(chart.size(), QSize(640, 150));
    ASSERT_NE(chart.chart(), nullptr);
    EXPECT_EQ(chart.chartView()->pixmap(Qt::ReturnByValue).size(), QSize(636, 146));
}

TEST(ChartPixmap, WithoutDataStillShowsAxesAtTheStyleSize)
{
    FFTChartWidget chart;
    sizeForProbe(chart);
    const QImage image = chart.chartPixmap().toImage();
    ASSERT_EQ(image.size(), QSize(kWidth, kHeight));
    const QRgb axis = qRgb(0x52, 0x56, 0x5D);
    // The plot starts at y = 20 and is 255 high, which puts its bottom line at row 275.
    EXPECT_EQ(image.pixel(200, 275), axis) << "x axis along the bottom of the plot area";
    EXPECT_EQ(image.pixel(20, 100), axis) << "y axis along its left side";
    EXPECT_EQ(qAlpha(image.pixel(200, 100)), 0) << "no background: 0xFF000000 draws nothing";
}

// The pixmap made straight from the kit's image is the kit's PNG read back into a pixmap, for a
// style whose background the kit draws opaque and one where it draws nothing.
TEST(ChartPixmap, KitImageHasThePixelsOfItsPngReadBack)
{
    ProbeCharts probes;
    for (BaseChartWidget *chart : probes.all()) {
        // The kit reads the top byte of a colour as transparency, the reverse of Qt's alpha: 00 is
        // opaque white here, and FF draws nothing.
        for (std::uint32_t background : {QColor(255, 255, 255, 0).rgba(), 0xFF000000u}) {
            sizeForProbe(*chart);
            chart->chartStyle().backgroundColor = background;
            const QImage image = chart->chartPixmap().toImage();
            ASSERT_NE(chart->chart(), nullptr);
            // The PNG is taken from the very chart that chartPixmap has just drawn, so that call
            // has to come first.
            const MemBlock png = chart->chart()->makeChart(Chart::PNG);
            QPixmap readBack;
            ASSERT_TRUE(readBack.loadFromData(reinterpret_cast<const uchar *>(png.data), uint(png.len), "PNG"));
            EXPECT_EQ(image, readBack.toImage()) << chart->metaObject()->className() << " on " << std::hex << background;
        }
    }
}

// A plateau of bins 30..34 shows as a filled block at the pixels of those bins.
TEST(ChartPixels, SpectrumAreaStandsAtItsBins)
{
    FFTChartWidget chart;
    sizeForProbe(chart);
    chart.chartStyle().xAxis.maximum = 64000;
    chart.setDataExtent(0, 64000);
    std::vector<float> spectrum(64, 0.0f);
    for (int i = 30; i <= 34; ++i)
        spectrum[std::size_t(i)] = 100.0f;
    chart.setFFTData(spectrum);
    const QImage image = chart.chartPixmap().toImage();
    // 64 bins have 63 steps between them, so bin 32 stands at 20 + 32 / 63 * 343 = 194.2. One step
    // is 5.4 pixels: the plateau with its slopes reaches about 16 pixels to each side, and the
    // probes 30 pixels away lie clear of it.
    const double bin32 = kPlotLeft + 32.0 / 63.0 * kPlotWidth;
    EXPECT_TRUE(isSeries(image, int(bin32), 40));
    // Just above the x axis: together with the probe near the top it shows a filled area and not
    // merely an outline.
    EXPECT_TRUE(isSeries(image, int(bin32), 270));
    EXPECT_FALSE(isSeries(image, int(bin32) - 30, 40));
    EXPECT_FALSE(isSeries(image, int(bin32) + 30, 40));
}

// 430 samples on a 450-position axis: the line ends at position 429.
TEST(ChartPixels, WaveformEndsWhereItsSamplesEnd)
{
    TimeChartWidget chart;
    sizeForProbe(chart);
    chart.resetAxis();
    chart.setDataExtent(0, 43);
    chart.setPcmData(std::vector<short>(430, 1000));
    const QImage image = chart.chartPixmap().toImage();
    int row = -1;
    // Equal samples draw a level line, so the row found at x = 100 holds for the whole curve.
    for (int y = 20; y < 276 && row < 0; ++y)
        if (isSeries(image, 100, y))
            row = y;
    ASSERT_GE(row, 0) << "no line at x = 100";
    // 20 + 429 / 449 * 343 = 347.7, about 15 pixels before the plot's right edge at 363. The line
    // is probed just before its end, just after it and near that edge.
    const double end = kPlotLeft + 429.0 / 449.0 * kPlotWidth;
    EXPECT_TRUE(isSeries(image, int(end) - 2, row));
    EXPECT_FALSE(isSeries(image, int(end) + 3, row));
    EXPECT_FALSE(isSeries(image, int(kPlotLeft + kPlotWidth) - 2, row));
}

TEST(ChartPixels, PatternPointSitsAtItsPhase)
{
    PRPDChartWidget chart;
    sizeForProbe(chart);
    chart.chartStyle().xAxis.maximum = 360;
    chart.setDataExtent(0, 360);
    chart.setPRPDInfo(prpdOf({{{90, 50}}, {{270, 25}}}));
    const QImage image = chart.chartPixmap().toImage();
    EXPECT_FALSE(QFile::exists(QDir::temp().filePath("DiagramFile/scatterPoint.png")))
        << "the point symbol comes from the resources, not from a shared temporary file";
    EXPECT_EQ(QImage(ScatterChartWidget::pointSymbolPath()).size(), QSize(5, 5));
    XYChart *kit = chart.chart();
    ASSERT_NE(kit, nullptr);
    // The kit settles the scale of its axes in layout(), and coor() needs that scale to turn an
    // amplitude into a row.
    kit->layout();
    for (const auto &[phase, amplitude] : {std::make_pair(90.0, 50.0), std::make_pair(270.0, 25.0)}) {
        // Phase 90 lands at 20 + 85.75 = 105.75 and phase 270 at 277.25. The symbol is 5 pixels
        // wide and reaches 2 to each side of its centre, so a pixel 5 further right has to be
        // free.
        const double x = kPlotLeft + phase / 360.0 * kPlotWidth;
        const int y = int(std::lround(kit->yAxis()->coor(amplitude)));
        EXPECT_TRUE(isSeries(image, int(std::lround(x)), y)) << phase;
        EXPECT_FALSE(isSeries(image, int(std::lround(x)) + 5, y)) << phase;
    }
}

// The three charts with picture-like data, drawn as the diagram widget shows them at 600 x 300
// with the plot area at x 20 to 563: the spectrum's peak (bin 270 of 93.75 Hz, 25312.5 Hz on an
// axis from 2 to 40 kHz) and the recording's loudest stretch (sample 4000 of 8256 over 43 ms, on an
// axis to 45 ms) stand at their x; the phase-resolved points lie only over their phases; nothing is
// drawn left of the plot area above the x axis, where a text would be cut by the chart's edge.
// Saved into the test world as well, for a look by eye (KELDRA_KEEP_TEST_WORLD=1 keeps them).
TEST(ChartScreens, SampleChartsRender)
{
    const QString folder = QString::fromStdString(keldratest::worldRoot()) + "/screens";
    QDir().mkpath(folder);

    FFTChartWidget fft;
    fft.chartStyle().width = 600;
    fft.chartStyle().height = 300;
    fft.chartStyle().xAxis.title = "kHz";
    fft.chartStyle().xAxis.labelIntervals = 6;
    fft.chartStyle().xAxis.minimum = 2000;
    fft.chartStyle().xAxis.maximum = 40000;
    fft.setDataExtent(0, 96000);
    std::vector<float> spectrum(1024);
    // At bin 270 the falling base gives 6.25 and the peak adds 30. The base alone is higher than
    // that at the lowest bins, 37.0 at bin 4, but these lie below the band's 2000 Hz, so the peak
    // is the highest point shown.
    for (std::size_t i = 0; i < spectrum.size(); ++i)
        spectrum[i] = float(40.0 / (1 + i * 0.02) + 30.0 * std::exp(-std::pow((double(i) - 270) / 6, 2)));
    fft.setFFTData(spectrum);

    TimeChartWidget time;
    time.chartStyle().width = 600;
    time.chartStyle().height = 300;
    time.resetAxis();
    time.setDataExtent(0, 43);
    std::vector<short> samples(8256);
    // The envelope has its maximum at sample 4000 and fades to both sides, so the highest crest of
    // the wave marks a known time.
    for (std::size_t j = 0; j < samples.size(); ++j)
        samples[j] = short(6000 * std::sin(j * 0.21) * std::exp(-std::pow((double(j) - 4000) / 1800, 2)));
    time.setPcmData(samples);

    PRPDChartWidget pattern;
    pattern.chartStyle().width = 600;
    pattern.chartStyle().height = 300;
    pattern.chartStyle().xAxis.maximum = 360;
    pattern.setDataExtent(0, 360);
    std::vector<std::vector<std::pair<float, float>>> frames(50);
    for (std::size_t f = 0; f < frames.size(); ++f)
        for (int k = 0; k < 20; ++k) {
            // An odd k gives phases from 70 to 119 and an even k from 250 to 299, which leaves two
            // clusters with empty axis between them.
            const float phase = float((k % 2 ? 70 : 250) + (f * 7 + k * 13) % 50);
            frames[f].push_back({phase, float(20 + (f * 11 + k * 5) % 40)});
        }
    pattern.setPRPDInfo(prpdOf(frames));

    std::map<std::string, QImage> shots;
    for (const auto &[chart, name] : {std::make_pair(static_cast<BaseChartWidget *>(&fft), "fft"),
                                      std::make_pair(static_cast<BaseChartWidget *>(&time), "time"),
                                      std::make_pair(static_cast<BaseChartWidget *>(&pattern), "prpd")}) {
        // 4 pixels more than the style in each direction, so that the view inside is left with 600
        // x 300.
        chart->resize(604, 304);
        chart->refreshChart();
        QImage shot(600, 300, QImage::Format_RGB32);
        // The chart's default background draws nothing, so this colour shows through and each
        // pixel that differs from it was drawn by the chart.
        shot.fill(qRgb(0x2B, 0x2D, 0x31));
        QPainter painter(&shot);
        painter.drawPixmap(0, 0, chart->chartPixmap());
        // The painter has to be finished before the image is saved and read.
        painter.end();
        EXPECT_TRUE(shot.save(folder + "/" + name + ".png")) << name;
        int seriesPixels = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                seriesPixels += shot.pixel(x, y) == kSeries;
        EXPECT_GT(seriesPixels, 200) << name;
        int leftOfPlot = 0; // above the x axis, whose first label stands centred on the axis's start
        for (int y = 0; y < 270; ++y)
            for (int x = 0; x < 18; ++x)
                leftOfPlot += shot.pixel(x, y) != qRgb(0x2B, 0x2D, 0x31);
        EXPECT_EQ(leftOfPlot, 0) << name;
        shots[name] = shot;
    }

    constexpr double plotLeft = 20, plotWidth = 600 - 57;
    // 270 * 93.75 = 25312.5 Hz lies 61.3 % into the band, at x = 353.1.
    const double peakX = plotLeft + (270 * 93.75 - 2000) / (40000 - 2000) * plotWidth;
    // The area takes the pixels whose centre it covers: the peak's column centre lies nearer to
    // bin 270 than to any other bin (they stand 1.34 px apart).
    const double binWidth = 93.75 / (40000 - 2000) * plotWidth;
    // The column is an index, and the added 0.5 moves it to the pixel's centre, where peakX is
    // measured.
    EXPECT_NEAR(highestSeriesColumn(shots["fft"]) + 0.5, peakX, binWidth / 2);
    // Sample 4000 is at 4000 / 8256 * 43 = 20.8 ms, on the 45 ms axis x = 271.4. The tolerance
    // leaves room for the nearest crest, which need not fall on sample 4000 itself.
    const double loudestX = plotLeft + 4000.0 / 8256 * 43 / 45 * plotWidth;
    EXPECT_NEAR(highestSeriesColumn(shots["time"]), loudestX, 4);
    // Points at phases 70 to 119 and 250 to 299, drawn as 5 x 5 symbols.
    const QImage &prpd = shots["prpd"];
    const auto phaseX = [&](double phase) { return plotLeft + phase / 360 * plotWidth; };
    int stray = 0;
    for (int y = 0; y < prpd.height(); ++y)
        for (int x = 0; x < prpd.width(); ++x) {
            // A symbol reaches 2 pixels beyond its centre, and the third allows for rounding.
            const bool overPhases = (x >= phaseX(70) - 3 && x <= phaseX(119) + 3)
                || (x >= phaseX(250) - 3 && x <= phaseX(299) + 3);
            stray += prpd.pixel(x, y) == kSeries && !overPhases;
        }
    EXPECT_EQ(stray, 0) << "pattern points outside their phases";
}

// A chart widget is a view over its renderer: what it draws is what the renderer gives for its
// data and style, and a renderer on a worker thread gives the same.
TEST(ChartPixmap, IsTheRenderersImageOnAnyThread)
{
    ProbeCharts probes;
    probes.spectrum.chartStyle().xAxis.maximum = 96000;
    // The data is set again after the range has changed, because the series was filtered with the
    // range that held at the earlier call. The same goes for the waveform below.
    probes.spectrum.setFFTData(probes.bins);
    probes.waveform.resetAxis();
    probes.waveform.setPcmData(probes.samples);
    // The styles are copied before any chartPixmap call, so widgets and renderers start from the
    // same values.
    const ChartStyle patternStyle = probes.pattern.chartStyle();
    const ChartStyle waveformStyle = probes.waveform.chartStyle();
    const ChartStyle spectrumStyle = probes.spectrum.chartStyle();
    QImage rendered[3];
    // Until the join this thread touches neither the probes nor the results, so the worker needs
    // no lock.
    std::thread worker([&] {
        rendered[0] = PRPDChartRenderer::render({probes.pattern.prpdInfo(), {0, 360}}, patternStyle);
        rendered[1] = TimeChartRenderer::render({probes.samples, {0, 43}}, waveformStyle);
        rendered[2] = FFTChartRenderer::render({probes.bins, {0, 96000}}, spectrumStyle);
    });
    worker.join();
    EXPECT_EQ(probes.pattern.chartPixmap().toImage(), rendered[0]);
    EXPECT_EQ(probes.waveform.chartPixmap().toImage(), rendered[1]);
    EXPECT_EQ(probes.spectrum.chartPixmap().toImage(), rendered[2]);
    // Two null images would compare equal, so the size proves that something was drawn.
    for (const QImage &image : rendered)
        EXPECT_EQ(image.size(), QSize(kWidth, kHeight));
}
