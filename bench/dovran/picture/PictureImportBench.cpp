// Loading 300 pictures as an import does, one after another on one thread: pictures per second,
// page faults per picture and the peak memory of the process,
// its ratio to the floor (read, split and both JPEG decodes of the same files, BM_ImportFloor),
// the memory a picture holds for a save without its file (kept_kib_per_picture),
// and the time of each step of a load (read, split, JPEG decoding, filter, imaging, keeping the
// blocks a save copies) per picture and as its share of the whole load. BM_ImportMemory holds the
// 300 decoded JPEG pairs, then the 300 loaded pictures, and prints the resident memory each takes
// and their ratio. BM_ImportFloor and BM_Import run first and set the floor's and the whole load's time; the
// 300 files are written when it starts.
#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/picture/PictureFileBlocks.h"
#include "OfflineImageAic.h"
#include "support/SamplePictures.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <malloc.h>
#include <sys/resource.h>

namespace {

const int pictureCount = 300;
const int distinctPictures = 30;

std::vector<char> readFile(const QString &path)
{
    std::ifstream file(QFile::encodeName(path).toStdString(), std::ios::binary | std::ios::ate);
    std::vector<char> buffer(std::size_t(file.tellg()));
    file.seekg(0);
    file.read(buffer.data(), std::streamsize(buffer.size()));
    return buffer;
}

// 300 files made of 30 distinct samples of both modes, both arrays and both data blocks.
class ImportFolder
{
public:
    ImportFolder()
    {
        for (int k = 0; k < distinctPictures; ++k) {
            keldratest::SamplePictureOptions o;
            o.detectMode = k % 3 == 0 ? 0 : 1;
            o.channels = k % 3 == 2 ? 136 : 64;
            o.rawData = k % 5 == 4;
            o.sourceRow = (7 * k) % 32;
            o.sourceColumn = (11 * k) % 40;
            o.seed = std::uint32_t(k + 1);
            const keldratest::Bytes bytes = keldratest::samplePictureFile(o);
            for (int copy = k; copy < pictureCount; copy += distinctPictures) {
                QFile file(m_dir.filePath(QString("picture_%1.jpeg").arg(copy, 3, 10, QChar('0'))));
                file.open(QIODevice::WriteOnly);
                file.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()));
                m_paths.push_back(file.fileName());
            }
        }
    }

    const std::vector<QString> &paths() const { return m_paths; }

private:
    QTemporaryDir m_dir;
    std::vector<QString> m_paths;
};

const ImportFolder &folder()
{
    static const ImportFolder instance;
    return instance;
}

double g_loadMs = 0;
double g_floorMs = 0;

long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

long peakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Resident KiB of this process, current or peak, from /proc/self/status.
long statusKiB(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::stol(line.substr(prefix.size()));
    return -1;
}

// How much resident memory what hold() builds takes while it is alive (hold returns it, alive):
// MiB, or a negative value when hold failed. Free heap memory is handed back to the system first,
// so that nothing freed before is reused and counted as nothing.
template <typename Hold>
double heldMiB(Hold hold)
{
    ::malloc_trim(0);
    const long before = statusKiB("VmRSS");
    const auto held = hold();
    if (!held.second)
        return -1;
    ::malloc_trim(0);
    return double(statusKiB("VmRSS") - before) / 1024;
}

// The floor of a load: read the file, split it and decode both JPEGs, which any loader must do.
std::pair<QImage, QImage> floorLoad(const QString &path)
{
    const std::vector<char> file = readFile(path);
    auto record = std::make_unique<OFFLINE_AIC_PIC_INFO>();
    if (Offline_Aic_Pic_Decompose(file.data(), int(file.size()), record.get()) != 0)
        return {};
    return {QImage::fromData(reinterpret_cast<const uchar *>(record->aic_JPEG.jpeg_address),
                             int(record->aic_JPEG.jpeg_len)),
            QImage::fromData(reinterpret_cast<const uchar *>(record->visible_JPEG.jpeg_address),
                             int(record->visible_JPEG.jpeg_len))};
}

// The floor over the 300 files, one thread (range 1) or one per core (range 0), as an import
// spreads its files: pictures per second, which the import's own figures compare with.
void BM_ImportFloor(benchmark::State &state)
{
    const auto &paths = folder().paths();
    const int threads = state.range(0) == 1 ? 1 : std::max(1, int(std::thread::hardware_concurrency()));
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::pair<QImage, QImage>> decoded(paths.size());
        std::atomic<std::size_t> next{0};
        auto work = [&] {
            for (std::size_t i = next++; i < paths.size(); i = next++)
                decoded[i] = floorLoad(paths[i]);
        };
        std::vector<std::thread> workers;
        for (int t = 1; t < threads; ++t)
            workers.emplace_back(work);
        work();
        for (std::thread &worker : workers)
            worker.join();
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed);
        seconds += elapsed;
    }
    const double ms = seconds * 1000 / double(state.iterations() * pictureCount);
    if (threads == 1)
        g_floorMs = ms;
    state.counters["pictures_per_s"] = 1000 / ms;
    state.counters["threads"] = threads;
}

void BM_Import(benchmark::State &state)
{
    const auto &paths = folder().paths();
    double seconds = 0;
    double keptBytes = 0;
    const long faultsBefore = minorFaults();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::unique_ptr<Orlune::AudioPicture>> loaded;
        for (const QString &path : paths) {
            auto picture = std::make_unique<Orlune::AudioPicture>();
            if (!Orlune::AudioPubicFunc::loadPictureFile(path, picture.get()))
                state.SkipWithError("a sample did not load");
            loaded.push_back(std::move(picture));
        }
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed);
        seconds += elapsed;
        for (const auto &picture : loaded)
            keptBytes += picture->fileBlocks() ? double(picture->fileBlocks()->ownBytes()) : 0;
    }
    g_loadMs = seconds * 1000 / double(state.iterations() * pictureCount);
    state.counters["pictures_per_s"] = 1000 / g_loadMs;
    state.counters["ms_per_picture"] = g_loadMs;
    // Figures that carry over between machines, unlike the times.
    state.counters["faults_per_picture"] = double(minorFaults() - faultsBefore) / double(state.iterations() * pictureCount);
    state.counters["peak_rss_mb"] = double(peakResidentKiB()) / 1024;
    state.counters["kept_kib_per_picture"] = keptBytes / 1024 / double(state.iterations() * pictureCount);
    if (g_floorMs > 0)
        state.counters["x_floor"] = g_loadMs / g_floorMs;
}

// Memory of 300 loaded pictures against the same 300 files' decoded JPEG pairs, each held at once
// (the resident memory they take while alive; a load's passing peak adds one file and one engine
// block per thread on top).
void BM_ImportMemory(benchmark::State &state)
{
    const auto &paths = folder().paths();
    double floorMiB = 0;
    double importMiB = 0;
    for (auto _ : state) {
        floorMiB = heldMiB([&] {
            std::vector<std::pair<QImage, QImage>> decoded;
            for (const QString &path : paths)
                decoded.push_back(floorLoad(path));
            const bool ok = std::all_of(decoded.begin(), decoded.end(), [](const auto &pair) { return !pair.second.isNull(); });
            return std::make_pair(std::move(decoded), ok);
        });
        importMiB = heldMiB([&] {
            std::vector<std::unique_ptr<Orlune::AudioPicture>> loaded;
            bool ok = true;
            for (const QString &path : paths) {
                loaded.push_back(std::make_unique<Orlune::AudioPicture>());
                ok = ok && Orlune::AudioPubicFunc::loadPictureFile(path, loaded.back().get());
            }
            return std::make_pair(std::move(loaded), ok);
        });
        if (floorMiB <= 0 || importMiB <= 0)
            state.SkipWithError("a measurement failed");
    }
    state.counters["floor_mb"] = floorMiB;
    state.counters["import_mb"] = importMiB;
    state.counters["floor_mb_per_picture"] = floorMiB / pictureCount;
    state.counters["import_mb_per_picture"] = importMiB / pictureCount;
    if (floorMiB > 0)
        state.counters["x_floor"] = importMiB / floorMiB;
}

// The steps of a load, one after another over the 300 files as an import meets them, each timed on
// its own on the file or on the picture loaded from it; what a load does besides them (identity and
// EXIF date, copies, the display image, settings) is the rest.
void BM_ImportSteps(benchmark::State &state)
{
    enum Step { Read, Decompose, JpegDecode, Filter, Imaging, KeepBlocks, StepCount };
    static const char *names[StepCount] = {"read", "decompose", "jpeg_decode", "filter", "imaging", "keep_blocks"};
    double seconds[StepCount] = {};
    using Clock = std::chrono::steady_clock;
    const auto since = [](Clock::time_point start) {
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    for (auto _ : state) {
        double iteration = 0;
        std::vector<std::unique_ptr<Orlune::AudioPicture>> kept;
        for (const QString &path : folder().paths()) {
            auto start = Clock::now();
            const std::vector<char> file = readFile(path);
            double t = since(start);
            seconds[Read] += t;
            iteration += t;

            start = Clock::now();
            auto record = std::make_unique<OFFLINE_AIC_PIC_INFO>();
            Offline_Aic_Pic_Decompose(file.data(), int(file.size()), record.get());
            t = since(start);
            seconds[Decompose] += t;
            iteration += t;

            start = Clock::now();
            const QImage acoustic = QImage::fromData(
                reinterpret_cast<const uchar *>(record->aic_JPEG.jpeg_address), int(record->aic_JPEG.jpeg_len));
            const QImage visible = QImage::fromData(
                reinterpret_cast<const uchar *>(record->visible_JPEG.jpeg_address), int(record->visible_JPEG.jpeg_len));
            t = since(start);
            seconds[JpegDecode] += t;
            iteration += t;

            // The filter and the imaging run on the recording of the same picture as loaded.
            auto picture = std::make_unique<Orlune::AudioPicture>();
            if (!Orlune::AudioPubicFunc::loadPictureFile(path, picture.get()))
                state.SkipWithError("a sample did not load");

            start = Clock::now();
            std::vector<std::int16_t> filtered;
            Orlune::AudioPubicFunc::filterSound(*picture->pcmInfo()->channel0, filtered);
            t = since(start);
            seconds[Filter] += t;
            iteration += t;

            start = Clock::now();
            Orlune::AicAlgorithmCalcInfo result;
            if (!Orlune::AudioPubicFunc::preProcessEnergyMap(result, picture.get()))
                state.SkipWithError("imaging failed");
            t = since(start);
            seconds[Imaging] += t;
            iteration += t;
            picture->setAlgorithmCalcInfo(result);

            start = Clock::now();
            const auto blocks = Orlune::PictureFileBlocks::keep(*record, file.data(), file.size(), *picture);
            t = since(start);
            seconds[KeepBlocks] += t;
            iteration += t;
            benchmark::DoNotOptimize(blocks.get());
            kept.push_back(std::move(picture));
            benchmark::DoNotOptimize(acoustic.constBits());
            benchmark::DoNotOptimize(visible.constBits());
        }
        state.SetIterationTime(iteration);
    }
    const double pictures = double(state.iterations()) * pictureCount;
    for (int step = 0; step < StepCount; ++step) {
        const double ms = seconds[step] * 1000 / pictures;
        state.counters[std::string(names[step]) + "_ms"] = ms;
        if (g_loadMs > 0)
            state.counters[std::string(names[step]) + "_share"] = ms / g_loadMs;
    }
}

BENCHMARK(BM_ImportFloor)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Import)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ImportMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportSteps)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
