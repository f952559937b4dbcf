// Batch reports of 300 sample pictures, as the report editor makes them after its export dialog:
// the statistics job while the GUI thread waits, the pages from the templates, the export. Reports
// pictures per second, the share of the statistics job, and the longest gap between two ticks of a
// 1 ms timer on the GUI thread (the longest stall of its event loop), the processor time of every
// thread and how many cores it kept busy; as the peer, LibreOffice's conversion of the same ODT to PDF.
#include "dovran/app/EasyLog.h"
#include "dovran/app/StartupOptions.h"
#include "dovran/app/TServer.h"
#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPictureManager.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/report/ExportReportWidget.h"
#include "dovran/report/ReportGenerator.h"
#include "dovran/report/batch/BatchTemplates.h"
#include "platform/zorvik/CModalTipDialog.h"
#include "LibreOfficePeer.h"
#include "support/BenchApplication.h"
#include "support/GuiStallMeter.h"
#include "support/InterleavedRounds.h"
#include "support/RatioLines.h"
#include "support/SamplePictures.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <atomic>

namespace {

constexpr int kPictures = 300;
constexpr int kDistinct = 30;

QString g_folder;
// Seconds of the last gas-leak export of each kind, for the ratio lines.
double g_leakOdtSeconds = 0;
double g_leakPdfSeconds = 0;

// 300 pictures of one detection mode (30 distinct samples, each loaded ten times) in the manager.
QStringList loadPictures(int mode)
{
    Orlune::AudioPictureManager *manager = Orlune::AudioPictureManager::find();
    QList<Orlune::AudioPicture *> pictures;
    QStringList ids;
    for (int k = 0; k < kDistinct; ++k) {
        keldratest::SamplePictureOptions o;
        o.detectMode = mode;
        o.channels = k % 3 == 2 ? 136 : 64;
        o.sourceRow = (7 * k) % 32;
        o.sourceColumn = (11 * k) % 40;
        o.seed = std::uint32_t(k + 1);
        const keldratest::Bytes bytes = keldratest::samplePictureFile(o);
        const QString path = g_folder + QString("sample_%1_%2.jpeg").arg(mode).arg(k);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()));
        file.close();
        for (int copy = k; copy < kPictures; copy += kDistinct) {
            auto *picture = new Orlune::AudioPicture;
            if (Orlune::AudioPubicFunc::loadPicture(path, picture)) {
                pictures << picture;
                ids << picture->id();
            } else {
                delete picture;
            }
        }
    }
    manager->resetPictures(pictures);
    return ids;
}

// Exports the batch report of 300 pictures of the mode; answers its wall seconds (0 when it failed).
double exportBatch(benchmark::State &state, int mode, const QString &name, const char *work)
{
    const QStringList ids = loadPictures(mode);
    if (ids.size() != kPictures) {
        state.SkipWithError("the samples did not load");
        return 0;
    }
    Orlune::ExportReportWidget editor;
    editor.init(g_folder + "template/");
    // The closing message of the export is answered at once.
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto *tip = qobject_cast<Zorvik::CModalTipDialog *>(QApplication::activeModalWidget()))
            tip->accept();
    });
    keldrabench::GuiStallMeter stalls;
    std::atomic<qint64> statisticsNs{0};
    QElapsedTimer clock;
    QObject::connect(
        &editor, &Orlune::ExportReportWidget::signalStatisticsOver, &editor,
        [&] { statisticsNs = clock.nsecsElapsed(); }, Qt::DirectConnection);
    const QString path = g_folder + name;
    double seconds = 0;
    double cpuSeconds = 0;
    double guiCpuSeconds = 0;
    for (auto _ : state) {
        const double cpuStart = keldrabench::cpuMs(keldrabench::CpuClock::Process);
        const double guiCpuStart = keldrabench::cpuMs(keldrabench::CpuClock::Thread);
        QEventLoop done;
        QObject::connect(editor.generator(), &Orlune::ReportGenerator::signalEndGenerateReport, &done,
                         [&done](bool, QString) { QTimer::singleShot(0, &done, &QEventLoop::quit); });
        closer.start();
        clock.start();
        stalls.start();
        editor.exportAudioReports(ids, mode, path);
        done.exec();
        seconds = clock.nsecsElapsed() / 1e9;
        cpuSeconds = (keldrabench::cpuMs(keldrabench::CpuClock::Process) - cpuStart) / 1e3;
        guiCpuSeconds = (keldrabench::cpuMs(keldrabench::CpuClock::Thread) - guiCpuStart) / 1e3;
        stalls.stop();
        closer.stop();
        state.SetIterationTime(seconds);
        if (!QFileInfo::exists(path))
            state.SkipWithError("no document");
    }
    state.counters["pictures_per_s"] = kPictures / seconds;
    state.counters["statistics_share"] = statisticsNs / 1e9 / seconds;
    state.counters["longest_stall_ms"] = double(stalls.longestMs());
    state.counters["longest_turn_cpu_ms"] = double(stalls.longestTurnCpuMs());
    state.counters["MB"] = QFileInfo(path).size() / 1e6;
    state.counters["cpu_s"] = cpuSeconds;
    state.counters["cores_busy"] = cpuSeconds / seconds;
    Orlune::AudioPictureManager::find()->clear();
    // The cores the export kept busy on average, beside those the machine offers, and the GUI
    // thread's share: it makes each page from its template (graphics items live on that thread)
    // and hands the pages to the writer one per free turn, which bounds how far the pool can help.
    keldrabench::addRatioLine(keldrabench::format(
        "%s: %.1f s wall, %.1f s processor time, %.1f of %d cores busy, %.1f s of it on the GUI thread "
        "(pages from their templates, one page per free turn to the writer)",
        work, seconds, cpuSeconds, cpuSeconds / seconds, QThread::idealThreadCount(), guiCpuSeconds));
    keldrabench::addStallLine(work, stalls);
    return seconds;
}

void BM_BatchLeakReportOdt(benchmark::State &state)
{
    g_leakOdtSeconds = exportBatch(state, 1, "leaks.odt", "batch export of 300 gas-leak pictures to ODT");
}
BENCHMARK(BM_BatchLeakReportOdt)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_BatchLeakReportPdf(benchmark::State &state)
{
    g_leakPdfSeconds = exportBatch(state, 1, "leaks.pdf", "batch export of 300 gas-leak pictures to PDF");
}
BENCHMARK(BM_BatchLeakReportPdf)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_BatchDischargeReportPdf(benchmark::State &state)
{
    exportBatch(state, 0, "discharge.pdf", "batch export of 300 partial-discharge pictures to PDF");
}
BENCHMARK(BM_BatchDischargeReportPdf)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The peer: LibreOffice turns the same ODT into a PDF (a private profile, started cold).
void BM_LibreOfficeConvertsThatOdt(benchmark::State &state)
{
    const double peer = keldrabench::convertWithLibreOffice(state, g_folder, "leaks.odt", kPictures, "pictures_per_s");
    keldrabench::addLibreOfficeRatioLines("batch report of 300 gas-leak pictures", g_leakOdtSeconds, g_leakPdfSeconds,
                                          peer, "; aim at most 0.5x");
}
BENCHMARK(BM_LibreOfficeConvertsThatOdt)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    return keldrabench::runInApplication(argc, argv, {}, [](const std::string &world) {
        g_folder = keldrabench::outputFolder(world);
        QDir().mkpath(g_folder);
        // Its pictures go before the application's release stops the worker threads.
        Orlune::AudioPictureManager pictures;
        // The page templates the build ships, copied so that the editor's own writes stay here.
        const QDir shipped(QStringLiteral(KELDRA_BATCH_TEMPLATES));
        QDir().mkpath(g_folder + "template");
        for (const QString &name : Orlune::BatchTemplates::names())
            if (!QFile::copy(shipped.filePath(name + ".art"), g_folder + "template/" + name + ".art"))
                return 1;
        benchmark::RunSpecifiedBenchmarks();
        keldrabench::printRatioLines();
        return 0;
    });
}
