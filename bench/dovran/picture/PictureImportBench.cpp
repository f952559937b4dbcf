// Loading 300 pictures as an import does, one after another on one thread, against what a load
// cannot do without (read, split and the imaging step on reused memory) and, apart, against
// decoding both JPEGs of the same files: pictures per second, processor time, page faults per
// picture and the peak memory of the process, and the ratios; the memory a picture holds for a
// save without its file (kept_kib_per_picture). BM_ImportMemory
// holds the 300 decoded JPEG pairs, then the 300 loaded pictures, and prints the resident memory
// each takes and their ratio. The 300 files are written when the first benchmark starts. The
// steps of a load are timed in a process of their own (picture_import_steps_bench).
#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/picture/PictureFileBlocks.h"
#include "OfflineImageAic.h"
#include "support/ImportSamples.h"
#include "support/InterleavedRounds.h"
#include "support/RatioLines.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <malloc.h>

namespace {

using keldrabench::ImportFolder;
using keldrabench::ProcessFigures;

const int pictureCount = ImportFolder::pictureCount;

const ImportFolder &folder()
{
    static const ImportFolder instance;
    return instance;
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

// Per-picture figures of some rounds over the 300 files.
struct PerPicture
{
    double wallMs = 0;
    double cpuMs = 0;
    double faults = 0;

    void add(const ProcessFigures &round)
    {
        wallMs += round.wallSeconds * 1000 / pictureCount;
        cpuMs += round.cpuSeconds * 1000 / pictureCount;
        faults += double(round.faults) / pictureCount;
        ++rounds;
    }
    void setCounters(benchmark::State &state) const
    {
        state.counters["pictures_per_s"] = 1000 / (wallMs / rounds);
        state.counters["ms_per_picture"] = wallMs / rounds;
        state.counters["cpu_ms_per_picture"] = cpuMs / rounds;
        state.counters["faults_per_picture"] = faults / rounds;
        state.counters["peak_rss_mb"] = keldrabench::peakResidentMiB();
    }
    double wall() const { return wallMs / rounds; }
    int rounds = 0;
};

// Processor time per picture of one pass over the files (every thread of the process).
double cpuMsPerPicture(double totalMs) { return totalMs / pictureCount; }

// The limit of a load: each file read into one reused buffer and split, and the imaging step run on
// the picture loaded from it (the engine's memory reused, as a thread's next load reuses it).
double readSplitImagingMs(const std::vector<QString> &paths,
                          const std::vector<std::unique_ptr<Orlune::AudioPicture>> &loaded, bool &ok)
{
    std::vector<char> file;
    auto record = std::make_unique<OFFLINE_AIC_PIC_INFO>();
    const double start = keldrabench::cpuMs(keldrabench::CpuClock::Process);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        keldrabench::readFileInto(paths[i], file);
        Orlune::AicAlgorithmCalcInfo result;
        ok = ok && Offline_Aic_Pic_Decompose(file.data(), int(file.size()), record.get()) == 0 &&
             Orlune::AudioPubicFunc::preProcessEnergyMap(result, loaded[i].get());
    }
    return keldrabench::cpuMs(keldrabench::CpuClock::Process) - start;
}

// The decode-only floor: both JPEGs of each file decoded, the file read and split outside the clock.
double decodeOnlyMs(const std::vector<QString> &paths, bool &ok)
{
    std::vector<char> file;
    auto record = std::make_unique<OFFLINE_AIC_PIC_INFO>();
    double total = 0;
    for (const QString &path : paths) {
        keldrabench::readFileInto(path, file);
        const double ms = Offline_Aic_Pic_Decompose(file.data(), int(file.size()), record.get()) == 0
                              ? keldrabench::decodeJpegsMs(*record)
                              : -1;
        ok = ok && ms >= 0;
        total += ms;
    }
    return total;
}

// The load of the 300 files on one thread, in rounds interleaved with its two references on the
// same machine: read + split + the imaging step on reused memory (what a load cannot do without),
// and decoding both JPEGs only (what a viewer's load of the same files does at least). Wall time,
// processor time and page faults per picture; the ratios in processor time (medians of the rounds).
void BM_Import(benchmark::State &state)
{
    const auto &paths = folder().paths();
    PerPicture figures;
    std::vector<double> loadCpu, limitCpu, decodeCpu;
    double keptBytes = 0;
    bool ok = true;
    for (auto _ : state) {
        std::vector<std::unique_ptr<Orlune::AudioPicture>> loaded;
        const ProcessFigures start = ProcessFigures::now();
        for (const QString &path : paths) {
            auto picture = std::make_unique<Orlune::AudioPicture>();
            if (!Orlune::AudioPubicFunc::loadPictureFile(path, picture.get()))
                state.SkipWithError("a sample did not load");
            loaded.push_back(std::move(picture));
        }
        const ProcessFigures round = ProcessFigures::now() - start;
        state.SetIterationTime(round.wallSeconds);
        figures.add(round);
        loadCpu.push_back(round.cpuSeconds * 1000 / pictureCount);
        for (const auto &picture : loaded)
            keptBytes += picture->fileBlocks() ? double(picture->fileBlocks()->ownBytes()) : 0;
        limitCpu.push_back(cpuMsPerPicture(readSplitImagingMs(paths, loaded, ok)));
        decodeCpu.push_back(cpuMsPerPicture(decodeOnlyMs(paths, ok)));
    }
    if (!ok)
        state.SkipWithError("a reference pass failed");
    using keldrabench::median;
    figures.setCounters(state);
    // Figures that carry over between machines, unlike the times.
    state.counters["kept_kib_per_picture"] = keptBytes / 1024 / double(state.iterations() * pictureCount);
    state.counters["read_split_imaging_ms"] = median(limitCpu);
    state.counters["decode_only_ms"] = median(decodeCpu);
    state.counters["x_read_split_imaging"] = median(loadCpu) / median(limitCpu);
    state.counters["x_decode_only"] = median(loadCpu) / median(decodeCpu);
    keldrabench::addRatioLine(keldrabench::format(
        "load of a picture, one thread / read + split + the imaging step on reused memory: %.2fx (%.2f / %.2f ms "
        "processor time; aim at most 1.3x); %.2f ms wall, %.0f page faults per picture",
        median(loadCpu) / median(limitCpu), median(loadCpu), median(limitCpu), figures.wall(),
        figures.faults / figures.rounds));
    keldrabench::addRatioLine(keldrabench::format(
        "load of a picture, one thread / a decode-only floor (both JPEGs decoded, which a load does not do): %.2fx "
        "(%.2f / %.2f ms processor time)",
        median(loadCpu) / median(decodeCpu), median(loadCpu), median(decodeCpu)));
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
                decoded.push_back(keldrabench::floorLoad(path));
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
    state.counters["peak_rss_mb"] = keldrabench::peakResidentMiB();
    if (floorMiB <= 0)
        return;
    state.counters["x_floor"] = importMiB / floorMiB;
    keldrabench::addRatioLine(keldrabench::format(
        "memory of 300 loaded pictures / their 300 decoded JPEG pairs: %.2fx (%.0f / %.0f MB); process peak %.0f MB",
        importMiB / floorMiB, importMiB, floorMiB, keldrabench::peakResidentMiB()));
}

BENCHMARK(BM_Import)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
