// The import of 300 sample pictures through the tool bar, as the user starts it after the file
// dialog: pictures per second, and the longest gap between two ticks of a 1 ms timer on the GUI
// thread while the import runs (the longest stall of the event loop).
#include "dovran/picture/AudioPictureManager.h"
#include "dovran/workspace/TopToolWidget.h"
#include "support/SamplePictures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

const int pictureCount = 300;
const int distinctPictures = 30;

// 300 files made of 30 distinct samples of both modes and both arrays.
QStringList writeFolder(const QTemporaryDir &dir)
{
    QStringList paths;
    for (int k = 0; k < distinctPictures; ++k) {
        keldratest::SamplePictureOptions o;
        o.detectMode = k % 3 == 0 ? 0 : 1;
        o.channels = k % 3 == 2 ? 136 : 64;
        o.sourceRow = (7 * k) % 32;
        o.sourceColumn = (11 * k) % 40;
        o.seed = std::uint32_t(k + 1);
        const keldratest::Bytes bytes = keldratest::samplePictureFile(o);
        for (int copy = k; copy < pictureCount; copy += distinctPictures) {
            QFile file(dir.filePath(QString("picture_%1.jpeg").arg(copy, 3, 10, QChar('0'))));
            file.open(QIODevice::WriteOnly);
            file.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()));
            paths << file.fileName();
        }
    }
    return paths;
}

void BM_ImportThroughToolBar(benchmark::State &state)
{
    QTemporaryDir dir;
    const QStringList paths = writeFolder(dir);
    Orlune::AudioPictureManager manager;
    Orlune::TopToolWidget tools;
    tools.show();
    qint64 longestStall = 0;
    QElapsedTimer tick;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestStall = std::max(longestStall, tick.restart());
    });
    for (auto _ : state) {
        tick.start();
        ticker.start();
        tools.importPaths(paths);
        ticker.stop();
        state.PauseTiming();
        if (manager.pictures().size() != std::size_t(pictureCount))
            state.SkipWithError("not every picture loaded");
        manager.clear();
        state.ResumeTiming();
    }
    state.counters["pictures_per_s"] =
        benchmark::Counter(double(pictureCount) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["longest_stall_ms"] = double(longestStall);
}
BENCHMARK(BM_ImportThroughToolBar)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // A private settings store and public folder: the import stores its folder.
    QTemporaryDir home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    qputenv("KELDRA_USERS_ROOT", home.path().toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
