// The import of 300 sample pictures through the tool bar, as the user starts it after the file
// dialog, on every core, each round right after a round of the floor on as many threads (read,
// split and both JPEG decodes of the same files, the decoded pairs held as the pictures are):
// pictures per second, processor time and page faults per picture of both, the import's ratios to
// the floor, the peak memory of the process, and the longest stall of the GUI thread's event loop
// while the import runs (GuiStallMeter). Then "Save all as" of those 300 pictures into a folder, as
// the analysis window runs it (behind the progress overlay, the saves on worker threads), beside the
// same saves one after another on the calling thread: wall and processor time, and the longest stall
// of the GUI thread's event loop while the batch runs.
#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPictureManager.h"
#include "dovran/shell/dialogs/ProgressWidget.h"
#include "dovran/workspace/BatchSaveRun.h"
#include "dovran/workspace/TopToolWidget.h"
#include "platform/os/HeapSettings.h"
#include "support/GuiStallMeter.h"
#include "support/ImportSamples.h"
#include "support/RatioLines.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QThread>
#include <QTranslator>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <thread>

namespace {

using keldrabench::ImportFolder;
using keldrabench::ProcessFigures;

void BM_ImportThroughToolBar(benchmark::State &state)
{
    const ImportFolder folder;
    QStringList paths;
    for (const QString &path : folder.paths())
        paths << path;
    const int threads = std::max(1, int(std::thread::hardware_concurrency()));
    Orlune::AudioPictureManager manager;
    Orlune::TopToolWidget tools;
    tools.show();
    keldrabench::GuiStallMeter stalls;
    std::vector<double> importWall, importCpu, importFaults, floorWall, floorCpu, floorFaults;
    const auto perPicture = [](double value) { return value / ImportFolder::pictureCount; };
    for (auto _ : state) {
        state.PauseTiming();
        const ProcessFigures floor = keldrabench::floorOver(folder.paths(), threads);
        floorWall.push_back(perPicture(floor.wallSeconds * 1000));
        floorCpu.push_back(perPicture(floor.cpuSeconds * 1000));
        floorFaults.push_back(perPicture(double(floor.faults)));
        state.ResumeTiming();

        const ProcessFigures start = ProcessFigures::now();
        stalls.start();
        tools.importPaths(paths);
        stalls.stop();
        const ProcessFigures import = ProcessFigures::now() - start;
        importWall.push_back(perPicture(import.wallSeconds * 1000));
        importCpu.push_back(perPicture(import.cpuSeconds * 1000));
        importFaults.push_back(perPicture(double(import.faults)));

        state.PauseTiming();
        if (manager.pictures().size() != std::size_t(ImportFolder::pictureCount))
            state.SkipWithError("not every picture loaded");
        manager.clear();
        state.ResumeTiming();
    }
    using keldrabench::median;
    state.counters["pictures_per_s"] = 1000 / median(importWall);
    state.counters["cpu_ms_per_picture"] = median(importCpu);
    state.counters["faults_per_picture"] = median(importFaults);
    state.counters["floor_pictures_per_s"] = 1000 / median(floorWall);
    state.counters["floor_cpu_ms_per_picture"] = median(floorCpu);
    state.counters["x_floor"] = median(importWall) / median(floorWall);
    state.counters["x_floor_cpu"] = median(importCpu) / median(floorCpu);
    state.counters["longest_stall_ms"] = double(stalls.longestMs());
    state.counters["longest_turn_cpu_ms"] = double(stalls.longestTurnCpuMs());
    state.counters["peak_rss_mb"] = keldrabench::peakResidentMiB();
    keldrabench::addRatioLine(keldrabench::format(
        "workspace import of 300 pictures, %d threads / read, split and both JPEGs decoded (which a load does not do) "
        "on %d threads: %.2fx wall (%.0f / %.0f pictures/s), %.2fx processor time (%.2f / %.2f ms per picture); page "
        "faults per picture %.0f / %.0f, process peak %.0f MB",
        threads, threads, median(importWall) / median(floorWall), 1000 / median(importWall), 1000 / median(floorWall),
        median(importCpu) / median(floorCpu), median(importCpu), median(floorCpu), median(importFaults),
        median(floorFaults), keldrabench::peakResidentMiB()));
    keldrabench::addStallLine("an import of 300 pictures", stalls);
}
BENCHMARK(BM_ImportThroughToolBar)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_BatchSaveIntoFolder(benchmark::State &state)
{
    const ImportFolder folder;
    QStringList paths;
    for (const QString &path : folder.paths())
        paths << path;
    Orlune::AudioPictureManager manager;
    Orlune::TopToolWidget tools;
    tools.show();
    tools.importPaths(paths);
    if (manager.pictures().size() != std::size_t(ImportFolder::pictureCount)) {
        state.SkipWithError("not every picture loaded");
        return;
    }
    QTemporaryDir target;
    QList<Orlune::BatchSaveTarget> targets;
    for (const auto &entry : manager.pictures())
        targets << Orlune::BatchSaveTarget{entry.first, target.filePath(entry.first + QStringLiteral(".jpeg"))};
    Orlune::ProgressWidget overlay;
    keldrabench::GuiStallMeter stalls;
    std::vector<double> batchWall, batchCpu, serialWall, serialCpu;
    int saved = 0;
    for (auto _ : state) {
        const ProcessFigures start = ProcessFigures::now();
        stalls.start();
        Orlune::BatchSaveRun run(targets, &overlay);
        saved = run.exec(QStringLiteral("saving")).saved;
        stalls.stop();
        const ProcessFigures batch = ProcessFigures::now() - start;
        batchWall.push_back(batch.wallSeconds);
        batchCpu.push_back(batch.cpuSeconds);

        state.PauseTiming();
        const ProcessFigures serialStart = ProcessFigures::now();
        for (const Orlune::BatchSaveTarget &one : targets)
            manager.savePicture(one.id, one.path);
        const ProcessFigures serial = ProcessFigures::now() - serialStart;
        serialWall.push_back(serial.wallSeconds);
        serialCpu.push_back(serial.cpuSeconds);
        state.ResumeTiming();
    }
    if (saved != ImportFolder::pictureCount)
        state.SkipWithError("not every picture saved");
    using keldrabench::median;
    state.counters["batch_s"] = median(batchWall);
    state.counters["batch_cpu_s"] = median(batchCpu);
    state.counters["serial_s"] = median(serialWall);
    state.counters["serial_cpu_s"] = median(serialCpu);
    state.counters["longest_stall_ms"] = double(stalls.longestMs());
    keldrabench::addRatioLine(keldrabench::format(
        "save all of 300 pictures into a folder behind the progress overlay / the same saves one after another on "
        "the GUI thread: %.2fx wall (%.2f / %.2f s), %.2fx processor time (%.1f / %.1f s), on %d threads",
        median(batchWall) / median(serialWall), median(batchWall), median(serialWall), median(batchCpu) / median(serialCpu),
        median(batchCpu), median(serialCpu), QThread::idealThreadCount()));
    keldrabench::addStallLine("a save all of 300 pictures", stalls);
}
BENCHMARK(BM_BatchSaveIntoFolder)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // The heap as the application sets it, for the import and the floor alike.
    platform::keepHeapForPictures();
    // A private settings store and public folder: the import stores its folder.
    QTemporaryDir home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    qputenv("KELDRA_USERS_ROOT", home.path().toUtf8());
    QApplication app(argc, argv);
    // The import's texts are formatted as the program formats them, with their placeholders from
    // the catalogue: raw ids have none and would make every round warn.
    QTranslator english;
    if (!english.load(QStringLiteral("Editor_en.qm"), QStringLiteral(KELDRA_TRANSLATIONS_DIR))
        || !QCoreApplication::installTranslator(&english)) {
        std::fprintf(stderr, "the English catalogue is missing from %s\n", KELDRA_TRANSLATIONS_DIR);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    keldrabench::printRatioLines();
    return 0;
}
