// The thermal entry points on a camera-sized thermal picture (two JPEGs of about 1 MB, a 640 x 512
// raw frame with its additional rows, every block and the inter-temperature rules): each time as a
// ratio to one memcpy of the whole file ("x_memcpy").
#include "OfflineImage.h"
#include "MemcpyRatio.h"
#include "support/InterleavedRounds.h"
#include "support/RatioLines.h"
#include "support/ThermalPicture.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {


// The picture is built on the first call and kept for the whole run, because the MemcpyRatio below
// holds a reference to these bytes and not a copy. measure() reaches it through ratio() before it
// starts its clock, so the building is not timed.
const keldratest::Bytes &thermal()
{
    static const keldratest::Bytes bytes = [] {
        keldratest::ThermalPictureOptions options;
        options.width = 640;
        options.height = 512;
        options.jpegPadding = 1 << 20;
        return keldratest::buildThermalPicture(keldratest::fullThermalPicture(options)).bytes;
    }();
    return bytes;
}

// One instance serves all benchmarks that report x_memcpy: 5 untimed copies, then the mean of 200
// timed ones, taken once and reused, so their ratios share the same baseline.
MemcpyRatio &ratio()
{
    static MemcpyRatio instance(thermal(), 5, 200);
    return instance;
}

std::vector<char> &destination() { return ratio().destination(); }

const char *file() { return reinterpret_cast<const char *>(thermal().data()); }
int length() { return int(thermal().size()); }

// Splits the picture once and keeps the record until the process ends. A refused picture aborts
// the run, so the size and generate benchmarks never report figures for a failed split.
OFFLINE_PIC_INFO &decomposed()
{
    static OFFLINE_PIC_INFO *info = [] {
        auto *record = new OFFLINE_PIC_INFO{};
        if (Offline_Pic_Decompose_V2(file(), length(), record) != 0)
            std::abort();
        return record;
    }();
    return *info;
}

template <class Body>
void measure(benchmark::State &state, Body &&body)
{
    ratio().measure(state, body);
}

void BM_ThermalMemcpy(benchmark::State &state) { measure(state, [] { ratio().copy(); }); }

void BM_ThermalDecompose(benchmark::State &state)
{
    static OFFLINE_PIC_INFO info;
    measure(state, [] {
        // Clearing the record is part of the timed body, so the figure is the split plus this
        // memset.
        std::memset(&info, 0, sizeof info);
        benchmark::DoNotOptimize(Offline_Pic_Decompose_V2(file(), length(), &info));
    });
}

void BM_ThermalGetSize(benchmark::State &state)
{
    measure(state, [] {
        int size = 0;
        benchmark::DoNotOptimize(Offline_Pic_Get_Size(&decomposed(), &size));
    });
}

void BM_ThermalGenerate(benchmark::State &state)
{
    measure(state, [] {
        // Passed by address, so it is set again to the buffer's full length, the picture plus 4096
        // bytes, on each pass instead of keeping what the previous call left in it.
        int size = int(destination().size());
        benchmark::DoNotOptimize(Offline_Pic_Generate_V2(&decomposed(), destination().data(), &size));
        benchmark::ClobberMemory();
    });
}

void BM_ThermalWriteInfo(benchmark::State &state)
{
    // The call edits a picture in place, and the shared buffer may hold another benchmark's
    // output, so a whole picture is put there first. This happens once, outside the timing; later
    // passes work on the buffer as the earlier ones left it.
    std::memcpy(destination().data(), file(), thermal().size());
    measure(state, [] {
        int size = length();
        const int value = 3;
        benchmark::DoNotOptimize(Offline_Pic_Write_info(destination().data(), &size, 1, &value));
    });
}

void BM_ThermalAdditionalInfo(benchmark::State &state)
{
    measure(state, [] {
        unsigned char temperature[64];
        benchmark::DoNotOptimize(Offline_Pic_Get_Additional_Info(file(), length(), 4, temperature));
    });
}

void BM_ThermalRawAdddata(benchmark::State &state)
{
    measure(state, [] {
        float value = 0.0f;
        benchmark::DoNotOptimize(Offline_Pic_Get_Raw_Adddata(file(), length(), 3, &value));
    });
}

// The pixels of a rectangle covering a quarter of the frame (from the frame's corner (250, 250)
// beyond its far edges, so the clamping is part of it).
struct RectangleRule {
    RectangleRule()
    {
        rule.enable = 1;
        rule.region_type = OFFLINE_RECTANGULAR_TYPE;
        rule.point_count = 4;
        const OFFLINE_POINT corners[] = {{250, 250}, {750, 250}, {750, 750}, {250, 750}};
        std::memcpy(rule.points, corners, sizeof corners);
    }
    void run()
    {
        // The parameter is built anew for each run with its first inner field back at 0, while the
        // two buffers are reused, so no vector is allocated in the timed part.
        OFFLINE_RULE_COORD_PARAM param{640, 512, {0, offsets.data(), pixels.data()}};
        benchmark::DoNotOptimize(Offline_Get_Rule_Coordinate(&rule, &param));
        benchmark::ClobberMemory();
    }

    OFFLINE_TEMP_RULE rule{};
    // Room for 120000 pixels. Clamped to the 640 x 512 frame, the rectangle keeps columns 250 to
    // 639 and rows 250 to 511, which is 390 x 262 = 102180. A larger rectangle or frame needs
    // larger buffers here.
    std::vector<uint32_t> offsets = std::vector<uint32_t>(400 * 300);
    std::vector<OFFLINE_RULE_PIXEL> pixels = std::vector<OFFLINE_RULE_PIXEL>(400 * 300);
};

void BM_ThermalRuleCoordinates(benchmark::State &state)
{
    // Constructed before measure() starts its clock, so filling the rule and zeroing the buffers
    // stay out of the figure.
    static RectangleRule rectangle;
    measure(state, [] { rectangle.run(); });
}

// The same rectangle beside one memcpy of the whole picture, in interleaved rounds of processor time.
void BM_ThermalRuleCoordinatesOverMemcpy(benchmark::State &state)
{
    RectangleRule rectangle;
    std::vector<double> medians;
    for (auto _ : state)
        medians = keldrabench::interleavedMedians({[&] { rectangle.run(); }, [] { ratio().copy(); }}, 21, 20,
                                                  keldrabench::CpuClock::Thread);
    // The medians come in the order of the bodies given above: the rule first, the copy second.
    state.counters["rule_ms"] = medians[0];
    state.counters["memcpy_ms"] = medians[1];
    // The aim is only printed: 0.9 ms against 0.3 ms gives 3.00x, and a higher ratio does not fail
    // the run.
    keldrabench::addRatioLine(keldrabench::format(
        "thermal rule coordinates of a rectangle / a memcpy of the %.1f MB picture: %.2fx (%.3f / %.3f ms processor "
        "time; aim at most 3x)",
        double(thermal().size()) / 1e6, medians[0] / medians[1], medians[0], medians[1]));
}

} // namespace

BENCHMARK(BM_ThermalMemcpy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThermalDecompose)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThermalGetSize)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThermalGenerate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThermalWriteInfo)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThermalAdditionalInfo)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThermalRawAdddata)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThermalRuleCoordinates)->Unit(benchmark::kMicrosecond);
// One iteration is enough, since interleavedMedians repeats the work itself; further iterations
// would only overwrite the medians.
BENCHMARK(BM_ThermalRuleCoordinatesOverMemcpy)->Iterations(1)->Unit(benchmark::kMillisecond);
