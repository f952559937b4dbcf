// Loading 300 pictures as an import does, one after another on one thread, against the floor of a
// load (read, split and both JPEG decodes of the same files): pictures per second, processor time,
// page faults per picture and the peak memory of the process, and their ratios to the floor; the
// memory a picture holds for a save without its file (kept_kib_per_picture). BM_ImportMemory
// holds the 300 decoded JPEG pairs, then the 300 loaded pictures, and prints the resident memory
// each takes and their ratio. The 300 files are written when the first benchmark starts. The
// steps of a load are timed in a process of their own (picture_import_steps_bench).
#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/picture/PictureFileBlocks.h"
#include "support/ImportSamples.h"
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
    double cpu() const { return cpuMs / rounds; }
    int rounds = 0;
};

// The load of the 300 files on one thread, each round right after a round of the floor on one
// thread, so that both meet the same machine: the load's figures per picture and its ratios to
// the floor's (x_floor: wall, x_floor_cpu: processor time).
void BM_Import(benchmark::State &state)
{
    const auto &paths = folder().paths();
    PerPicture figures;
    PerPicture floor;
    double keptBytes = 0;
    for (auto _ : state) {
        floor.add(keldrabench::floorOver(paths, 1));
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
        for (const auto &picture : loaded)
            keptBytes += picture->fileBlocks() ? double(picture->fileBlocks()->ownBytes()) : 0;
    }
    figures.setCounters(state);
    // Figures that carry over between machines, unlike the times.
    state.counters["kept_kib_per_picture"] = keptBytes / 1024 / double(state.iterations() * pictureCount);
    state.counters["floor_pictures_per_s"] = 1000 / floor.wall();
    state.counters["floor_faults_per_picture"] = floor.faults / floor.rounds;
    state.counters["x_floor"] = figures.wall() / floor.wall();
    state.counters["x_floor_cpu"] = figures.cpu() / floor.cpu();
    keldrabench::addRatioLine(keldrabench::format(
        "load of 300 pictures, one thread / its floor (read, split, both JPEG decodes): %.2fx wall (%.2f / %.2f ms), "
        "%.2fx processor time (%.2f / %.2f ms); page faults per picture %.0f / %.0f, process peak %.0f MB",
        figures.wall() / floor.wall(), figures.wall(), floor.wall(), figures.cpu() / floor.cpu(), figures.cpu(),
        floor.cpu(), figures.faults / figures.rounds, floor.faults / floor.rounds, keldrabench::peakResidentMiB()));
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
