// Content pages with picture cells: building 300 of them, and repainting the shown page while
// paging through them. A repaint draws fast-scaled copies at once and leaves the smooth rescale to
// the worker pool; the counters show how long the GUI thread spends per page against how long one
// smooth rescale takes, that the paint has returned before the smooth copies exist, and the longest
// stall of the GUI thread's event loop while paging (each page's layout and paint between two turns),
// through the pages and through them again, when every picture cell's copy is in the cache.
#include "dovran/svc/model/graphicsItem/ContentPageItemObj.h"
#include "dovran/svc/model/graphicsItem/RadiometricCellItem.h"
#include "dovran/svc/model/graphicsItem/ReportLineItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportModelFixture.h"
#include "dovran/svc/model/graphicsItem/ReportScene.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/PixmapEntityScaledPixmapHelper.h"
#include "support/BenchApplication.h"
#include "support/GuiStallMeter.h"
#include "support/RatioLines.h"

#include <QElapsedTimer>
#include <QGraphicsLayout>
#include <QGraphicsView>
#include <QPainter>
#include <QTest>
#include <benchmark/benchmark.h>

using namespace Orlune;

namespace {

constexpr int kPages = 300;

// A measurement picture, two picture cells of the same camera-sized picture and a caption cell.
std::vector<std::unique_ptr<ContentPageItemObj>> buildPages(const QPixmap &picture)
{
    std::vector<std::unique_ptr<ContentPageItemObj>> pages;
    for (int i = 0; i < kPages; ++i) {
        auto page = std::make_unique<ContentPageItemObj>();
        auto *measurement = new RadiometricCellItem;
        page->lineAt(0)->appendCell(measurement);
        measurement->setRect(QRectF(0, 0, 40 * 26, 14 * 58), true);
        page->setChiefCell(measurement);
        page->lineAt(1)->appendCell(new reporttest::PictureTestCell(30, 8, picture));
        page->lineAt(1)->appendCell(new reporttest::PictureTestCell(30, 8, picture));
        page->lineAt(2)->appendCell(new reporttest::TestCell(64, 37, QString("page %1").arg(i + 1)));
        pages.push_back(std::move(page));
    }
    return pages;
}

void BM_BuildContentPages(benchmark::State &state)
{
    const QPixmap picture = reporttest::gradientPicture(QSize(1280, 960));
    double buildMs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        auto pages = buildPages(picture);
        buildMs += timer.nsecsElapsed() / 1e6;
        benchmark::DoNotOptimize(pages.data());
        state.PauseTiming();
        pages.clear();
        state.ResumeTiming();
    }
    state.counters["ms_per_page"] = buildMs / (double(kPages) * double(state.iterations()));
}
BENCHMARK(BM_BuildContentPages)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_RepaintShownPage(benchmark::State &state)
{
    const QPixmap picture = reporttest::gradientPicture(QSize(1280, 960));
    auto pages = buildPages(picture);
    ReportScene scene;
    QGraphicsView view(&scene);
    view.scale(0.4, 0.4);
    view.resize(900, 1250);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        state.SkipWithError("the view was not exposed");
    QImage target(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);

    QElapsedTimer smoothTimer;
    smoothTimer.start();
    // Cached copies have the cell's size in scene pixels, whatever the zoom.
    const QImage smooth = picture.toImage().scaled(QSize(30 * 26, 8 * 58), Qt::IgnoreAspectRatio,
                                                   Qt::SmoothTransformation);
    benchmark::DoNotOptimize(smooth.constBits());
    const double smoothMs = smoothTimer.nsecsElapsed() / 1e6;

    double longestPaintMs = 0;
    double totalPaintMs = 0;
    int painted = 0;
    int smoothBeforeReturn = 0;
    keldrabench::GuiStallMeter stalls;
    stalls.start();
    for (auto _ : state) {
        // Twice through: the second pass finds every picture cell's copy in the cache.
        for (int pass = 0; pass < 2; ++pass)
            for (auto &page : pages) {
                scene.setCurrentPage(page.get());
                page->layout()->activate();
                const int jobsBefore = PixmapEntityScaledPixmapHelper::startedJobs();
                QElapsedTimer paint;
                paint.start();
                QPainter painter(&target);
                view.render(&painter);
                painter.end();
                const double ms = paint.nsecsElapsed() / 1e6;
                // The smooth jobs start only when the GUI thread gets back to its queue, after the paint.
                smoothBeforeReturn += PixmapEntityScaledPixmapHelper::startedJobs() - jobsBefore;
                longestPaintMs = std::max(longestPaintMs, ms);
                totalPaintMs += ms;
                ++painted;
                QCoreApplication::processEvents();
            }
    }
    stalls.stop();
    const int requested = 2 * kPages * int(state.iterations());
    if (!QTest::qWaitFor([&] { return PixmapEntityScaledPixmapHelper::startedJobs() >= requested; }, 20000))
        state.SkipWithError("not every picture cell got its smooth rescale");
    QTest::qWait(200);
    scene.setCurrentPage(nullptr);
    state.counters["paint_ms_per_page"] = totalPaintMs / painted;
    state.counters["longest_paint_ms"] = longestPaintMs;
    state.counters["one_smooth_rescale_ms"] = smoothMs;
    state.counters["smooth_jobs_run_inside_paint"] = smoothBeforeReturn;
    state.counters["smooth_jobs_started"] = PixmapEntityScaledPixmapHelper::startedJobs();
    state.counters["picture_cells_painted"] = requested;
    state.counters["longest_stall_ms"] = double(stalls.longestMs());
    state.counters["longest_turn_cpu_ms"] = double(stalls.longestTurnCpuMs());
    keldrabench::addStallLine("paging a 300-page report", stalls);
}
BENCHMARK(BM_RepaintShownPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    keldrabench::BenchApplicationOptions options;
    options.easyLog = false;
    return keldrabench::runInApplication(argc, argv, options, [](const std::string &) {
        benchmark::RunSpecifiedBenchmarks();
        keldrabench::printRatioLines();
        return 0;
    });
}
