// The steps of a load, timed in processor time in a process of its own so that no earlier
// benchmark's heap or caches colour them: each of the 300 files is loaded whole as an import loads it (the load), and then
// its steps are timed one by one on the same file and picture (read, split, filter, imaging,
// keeping the blocks a save copies): each per picture and as its share of the load; what the load
// does besides them is the rest. The display image, made when a picture is first shown, is timed
// apart (the visible JPEG's decoding, the cut and the scaling). The imaging
// step is timed apart for the 64- and 136-channel pictures and set against the same call repeated
// on one picture, where the engine's memory and caches are as warm as they get.
#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/picture/EngineMemory.h"
#include "dovran/picture/PictureFileBlocks.h"
#include "dovran/picture/PictureFileReader.h"
#include "OfflineImageAic.h"
#include "support/ImportSamples.h"
#include "support/InterleavedRounds.h"
#include "support/RatioLines.h"


#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using keldrabench::ImportFolder;
// The processor time of the process (every thread: Qt's image scaling hands work to its pool),
// which the other work of a busy shared machine disturbs far less than the wall clock.
struct Clock
{
    using time_point = double;
    static double now() { return keldrabench::cpuMs(keldrabench::CpuClock::Process); }
};

double msSince(double start) { return Clock::now() - start; }

// Times one step and adds it to its sum.
template <typename Step>
auto timed(double &sum, Step step)
{
    const auto start = Clock::now();
    auto result = step();
    sum += msSince(start);
    return result;
}

// The imaging call repeated on one loaded picture: its median, ms.
double reusedImagingMs(Orlune::AudioPicture &picture)
{
    std::vector<double> runs;
    for (int run = 0; run < 21; ++run) {
        Orlune::AicAlgorithmCalcInfo result;
        const auto start = Clock::now();
        Orlune::AudioPubicFunc::preProcessEnergyMap(result, &picture);
        runs.push_back(msSince(start));
    }
    return keldrabench::median(runs);
}

void BM_ImportSteps(benchmark::State &state)
{
    enum Step { Read, Decompose, Filter, Imaging, KeepBlocks, StepCount };
    static const char *names[StepCount] = {"read", "decompose", "filter", "imaging", "keep_blocks"};
    const ImportFolder folder;
    double load = 0;
    double steps[StepCount] = {};
    double displayImage = 0;
    std::map<int, std::vector<double>> imagingByChannels;
    std::map<int, std::unique_ptr<Orlune::AudioPicture>> lastByChannels;
    for (auto _ : state) {
        const double loadBefore = load;
        std::vector<std::unique_ptr<Orlune::AudioPicture>> kept;
        for (std::size_t i = 0; i < folder.paths().size(); ++i) {
            const QString &path = folder.paths()[i];
            auto picture = std::make_unique<Orlune::AudioPicture>();
            if (!timed(load, [&] { return Orlune::AudioPubicFunc::loadPictureFile(path, picture.get()); }))
                state.SkipWithError("a sample did not load");

            char *file = nullptr;
            std::int64_t length = 0;
            timed(steps[Read], [&] {
                Orlune::PictureFileReader reader(path);
                if (reader.check() != Orlune::PictureLoadFailure::None)
                    return false;
                length = reader.length();
                file = static_cast<char *>(Orlune::EngineMemory::forThisThread(Orlune::EngineMemory::PictureFile,
                                                                               std::size_t(length), 64));
                return reader.readInto(file) == Orlune::PictureLoadFailure::None;
            });
            auto record = std::make_unique<OFFLINE_AIC_PIC_INFO>();
            timed(steps[Decompose], [&] { return Offline_Aic_Pic_Decompose(file, int(length), record.get()); });
            const QImage shown = timed(displayImage, [&] { return picture->visibleImage(); });
            benchmark::DoNotOptimize(shown.constBits());
            timed(steps[Filter], [&] {
                std::vector<std::int16_t> filtered;
                return Orlune::AudioPubicFunc::filterSound(*picture->pcmInfo()->channel0, filtered);
            });
            Orlune::AicAlgorithmCalcInfo result;
            const auto imagingStart = Clock::now();
            if (!Orlune::AudioPubicFunc::preProcessEnergyMap(result, picture.get()))
                state.SkipWithError("imaging failed");
            const double imagingMs = msSince(imagingStart);
            steps[Imaging] += imagingMs;
            imagingByChannels[folder.channels(i)].push_back(imagingMs);
            const auto blocks = timed(steps[KeepBlocks], [&] {
                return Orlune::PictureFileBlocks::keep(*record, file, std::size_t(length), *picture);
            });
            benchmark::DoNotOptimize(blocks.get());
            kept.push_back(std::move(picture));
        }
        for (auto &picture : kept)
            lastByChannels[int(picture->pcmInfo()->channels)] = std::move(picture);
        state.SetIterationTime((load - loadBefore) / 1000);
    }
    const double pictures = double(state.iterations()) * ImportFolder::pictureCount;
    const double loadMs = load / pictures;
    double rest = loadMs;
    state.counters["load_ms"] = loadMs;
    std::string shares;
    for (int step = 0; step < StepCount; ++step) {
        const double ms = steps[step] / pictures;
        rest -= ms;
        state.counters[std::string(names[step]) + "_ms"] = ms;
        state.counters[std::string(names[step]) + "_share"] = ms / loadMs;
        shares += keldrabench::format("%s %.0f %%, ", names[step], 100 * ms / loadMs);
    }
    state.counters["rest_ms"] = rest;
    state.counters["rest_share"] = rest / loadMs;
    state.counters["peak_rss_mb"] = keldrabench::peakResidentMiB();
    keldrabench::addRatioLine(keldrabench::format("steps of a load (%.2f ms processor time), timed in a fresh process: %srest %.0f %%",
                                                  loadMs, shares.c_str(), 100 * rest / loadMs));
    state.counters["display_image_ms"] = displayImage / pictures;
    keldrabench::addRatioLine(keldrabench::format(
        "display image, made when a picture is first shown (not in the load): %.2f ms processor time",
        displayImage / pictures));
    for (auto &entry : imagingByChannels) {
        const double inLoad = keldrabench::median(entry.second);
        const double reused = reusedImagingMs(*lastByChannels.at(entry.first));
        state.counters["imaging_" + std::to_string(entry.first) + "_ms"] = inLoad;
        state.counters["imaging_reused_" + std::to_string(entry.first) + "_ms"] = reused;
        keldrabench::addRatioLine(keldrabench::format(
            "imaging step in a load, %d channels / the same call repeated on reused memory: %.2fx (%.2f / %.2f ms "
            "processor time)",
            entry.first, inLoad / reused, inLoad, reused));
    }
}
BENCHMARK(BM_ImportSteps)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
