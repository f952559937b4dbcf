#include "dovran/base/thread/ThreadHandOver.h"
#include "dovran/picture/chart/ChartRenderer.h"
#include "dovran/picture/chart/FFTChartRenderer.h"
#include "dovran/picture/chart/PRPDChartRenderer.h"
#include "dovran/picture/chart/TimeChartRenderer.h"
#include "support/QtPrinters.h"

#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <thread>
#include <vector>

using namespace Orlune;

namespace {

const QRgb kSeries = qRgb(0x07, 0x8D, 0xF5);

ChartStyle probeStyle(double maximum)
{
    ChartStyle style;
    style.width = 400;
    style.height = 300;
    style.xAxis.maximum = maximum;
    return style;
}

int seriesPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == kSeries;
    return count;
}

// The three charts of a partial-discharge picture, each with data that draws.
struct Kind
{
    const char *name;
    std::function<QImage()> render;
};

std::vector<Kind> kinds()
{
    FFTChartData spectrum;
    spectrum.extent = {0, 96000};
    for (int i = 0; i < 1024; ++i)
        spectrum.spectrum.push_back(float(40.0 / (1 + i * 0.02) + 30.0 * std::exp(-std::pow((i - 270) / 6.0, 2))));
    TimeChartData waveform;
    waveform.extent = {0, 43};
    for (int j = 0; j < 8256; ++j)
        waveform.samples.push_back(short(6000 * std::sin(j * 0.21)));
    PRPDChartData pattern;
    pattern.extent = {0, 360};
    pattern.info.frames = std::make_shared<std::vector<PRPDData>>(20);
    for (std::size_t f = 0; f < pattern.info.frames->size(); ++f) {
        auto points = std::make_shared<std::vector<std::pair<float, float>>>();
        for (int k = 0; k < 20; ++k)
            points->push_back({float((k % 2 ? 70 : 250) + (f * 7 + k * 13) % 50), float(20 + (f * 11 + k * 5) % 40)});
        (*pattern.info.frames)[f].points = points;
    }
    ChartStyle time = probeStyle(0);
    TimeChartRenderer::resetAxis(time);
    return {
        {"spectrum", [=] { return FFTChartRenderer::render(spectrum, probeStyle(96000)); }},
        {"waveform", [=] { return TimeChartRenderer::render(waveform, time); }},
        {"pattern", [=] { return PRPDChartRenderer::render(pattern, probeStyle(360)); }},
    };
}

} // namespace

// The renderers share nothing but the point symbol image: each of four threads at once draws every
// chart with the pixels the GUI thread draws.
TEST(ChartRenderer, WorkerThreadsDrawTheGuiThreadsPixels)
{
    const std::vector<Kind> charts = kinds();
    std::vector<QImage> onGui;
    for (const Kind &kind : charts) {
        onGui.push_back(kind.render());
        ASSERT_EQ(onGui.back().size(), QSize(400, 300)) << kind.name;
        EXPECT_GT(seriesPixels(onGui.back()), 200) << kind.name;
    }
    constexpr int kThreads = 4;
    std::vector<std::vector<QImage>> onWorkers(kThreads);
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([&, t] {
            for (const Kind &kind : charts)
                onWorkers[std::size_t(t)].push_back(kind.render());
        });
    for (std::thread &worker : workers)
        worker.join();
    for (int t = 0; t < kThreads; ++t)
        for (std::size_t k = 0; k < charts.size(); ++k)
            EXPECT_EQ(onWorkers[std::size_t(t)][k], onGui[k]) << charts[k].name << " on thread " << t;
}

// A QThread of Qt's own draws the same as well: nothing depends on the thread's event loop.
TEST(ChartRenderer, AQThreadDrawsTheGuiThreadsPixels)
{
    const std::vector<Kind> charts = kinds();
    std::vector<QImage> onThread;
    // The thread's end reaches this one through Qt's wait, which ThreadSanitizer does not see.
    QThread *thread = QThread::create([&] {
        for (const Kind &kind : charts)
            onThread.push_back(kind.render());
        Orlune::markHandedOver(&onThread);
    });
    thread->start();
    ASSERT_TRUE(thread->wait());
    Orlune::markTakenOver(&onThread);
    delete thread;
    ASSERT_EQ(onThread.size(), charts.size());
    for (std::size_t k = 0; k < charts.size(); ++k)
        EXPECT_EQ(onThread[k], charts[k].render()) << charts[k].name;
}

// Data calls filter to the style's range before drawing; no data still draws axes and plot area.
TEST(ChartRenderer, WithoutDataTheChartStillHasItsAxes)
{
    const QImage image = FFTChartRenderer::render({}, probeStyle(96000));
    ASSERT_EQ(image.size(), QSize(400, 300));
    EXPECT_EQ(image.pixel(200, 275), qRgb(0x52, 0x56, 0x5D)) << "x axis along the bottom of the plot area";
    EXPECT_EQ(seriesPixels(image), 0);
    EXPECT_TRUE(FFTChartRenderer::series({}, probeStyle(96000)).x.empty());
}

// A band's frequency axis is labelled at round values (multiples of 1, 2, 2.5 or 5 times a power of
// ten), never at the band's thirds: about as many intervals as asked, within the band.
TEST(ChartRenderer, RoundTicksLieOnRoundValuesWithinTheRange)
{
    const struct {
        double low, high;
        int intervals;
        std::vector<double> values;
        int decimals;
    } rows[] = {
        {2, 40, 6, {10, 20, 30, 40}, 0},
        {20, 60, 6, {20, 30, 40, 50, 60}, 0},
        {0, 96, 6, {0, 20, 40, 60, 80}, 0},
        {0, 45, 9, {0, 5, 10, 15, 20, 25, 30, 35, 40, 45}, 0},
        {1, 3.5, 4, {1, 2, 3}, 0},
        {0, 1, 4, {0, 0.25, 0.5, 0.75, 1}, 2},
        {0, 0.5, 6, {0, 0.1, 0.2, 0.3, 0.4, 0.5}, 1},
        {18.5, 31, 5, {20, 22.5, 25, 27.5, 30}, 1},
        {5, 5, 6, {}, 0},
        {0, 10, 0, {}, 0},
    };
    for (const auto &row : rows) {
        const Orlune::ChartRenderer::RoundTicks ticks =
            Orlune::ChartRenderer::roundTicks(row.low, row.high, row.intervals);
        ASSERT_EQ(ticks.values.size(), row.values.size()) << row.low << ".." << row.high;
        for (std::size_t i = 0; i < ticks.values.size(); ++i)
            EXPECT_NEAR(ticks.values[i], row.values[i], 1e-9) << row.low << ".." << row.high << " #" << i;
        EXPECT_EQ(ticks.decimals, row.decimals) << row.low << ".." << row.high;
    }
}
