// A 300-page report with one picture per page, written as the export writes it: one page per
// free-time step (at least 5 ms apart on the GUI thread), the pictures encoded and stored in the
// background, the document built on a work-group thread. Reports pages per second for the
// OpenDocument and the PDF output and, as the peer, LibreOffice's conversion of that ODT to PDF.
#include "support/ReportSamples.h"

#include "LibreOfficePeer.h"
#include "support/BenchApplication.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <benchmark/benchmark.h>

namespace {

constexpr int kPages = 300;
// The pause the free-time queue keeps between two page steps.
constexpr int kStepPauseMs = 5;

QString g_folder;
// Seconds of the last export of each kind, for the ratio lines.
double g_odtSeconds = 0;
double g_pdfSeconds = 0;

// A report picture of the size the composition makes, with fine detail so that PNG has work.
QImage reportPicture(int index)
{
    QImage picture = reporttest::rampPicture(664, 480);
    for (int y = 0; y < picture.height(); y += 3)
        for (int x = (y + index) % 7; x < picture.width(); x += 7)
            picture.setPixel(x, y, qRgb((x * 13 + index) % 256, (y * 7) % 256, (x ^ y) % 256));
    return picture;
}

void fillPages(Orlune::ReportWriter &writer)
{
    for (int page = 0; page < kPages; ++page) {
        reporttest::addContentPage(writer, QStringLiteral("Messung %1").arg(page + 1), reportPicture(page), QSizeF(12, 8.67),
                                   QStringLiteral("IMG_%1.jpeg").arg(page + 1));
        QCoreApplication::processEvents();
        QThread::msleep(kStepPauseMs);
    }
}

void exportReport(benchmark::State &state, const QString &name, double &lastSeconds)
{
    const QString path = g_folder + name;
    double seconds = 0;
    reporttest::ExportResult result;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        Orlune::ReportWriter writer(path);
        result = reporttest::exportReport(writer, fillPages);
        seconds = timer.nsecsElapsed() / 1e9;
        if (!result.finished)
            state.SkipWithError("the export failed");
        state.SetIterationTime(seconds);
    }
    state.counters["pages_s"] = result.fillSeconds;
    state.counters["build_s"] = result.buildSeconds;
    state.counters["finish_s"] = result.finishSeconds;
    state.counters["pages_per_s"] = kPages / seconds;
    state.counters["MB"] = QFileInfo(path).size() / 1e6;
    state.counters["pacing_share"] = kPages * kStepPauseMs / 1000.0 / seconds;
    lastSeconds = seconds;
}

void BM_Report300PagesOdt(benchmark::State &state) { exportReport(state, QStringLiteral("report.odt"), g_odtSeconds); }
BENCHMARK(BM_Report300PagesOdt)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_Report300PagesPdf(benchmark::State &state) { exportReport(state, QStringLiteral("report.pdf"), g_pdfSeconds); }
BENCHMARK(BM_Report300PagesPdf)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The peer: LibreOffice turns the same ODT into a PDF (a private profile, started cold).
void BM_LibreOfficeConvertsThatOdt(benchmark::State &state)
{
    const double peer =
        keldrabench::convertWithLibreOffice(state, g_folder, QStringLiteral("report.odt"), kPages, "pages_per_s");
    keldrabench::addLibreOfficeRatioLines("300-page report, one picture per page", g_odtSeconds, g_pdfSeconds, peer,
                                          "");
}
BENCHMARK(BM_LibreOfficeConvertsThatOdt)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    return keldrabench::runInApplication(argc, argv, {}, [](const std::string &world) {
        g_folder = keldrabench::outputFolder(world);
        benchmark::RunSpecifiedBenchmarks();
        keldrabench::printRatioLines();
        return 0;
    });
}
