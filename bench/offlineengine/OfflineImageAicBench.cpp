// Splitting and rebuilding a camera-sized acoustic picture (64 channels, about 1.8 s of PCM at
// 192 kHz, two 2 MB JPEGs, the 176548-byte imaging calibration: about 50 MB). Each benchmark
// reports its time as a ratio to one memcpy of the whole file ("x_memcpy"); the library should
// run at memory speed.
#include "OfflineImageAic.h"
#include "MemcpyRatio.h"
#include "support/AcousticPictureBuilder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {


const keldratest::Bytes &picture()
{
    static const keldratest::Bytes bytes = [] {
        keldratest::AcousticPictureOptions options;
        options.channels = 64;
        options.frames = 355000;
        options.jpegPadding = 2 << 20;
        options.algorithmDataBytes = 176548;
        return keldratest::AcousticPictureBuilder(keldratest::fullAcousticPicture(options)).build().bytes;
    }();
    return bytes;
}

MemcpyRatio &ratio()
{
    static MemcpyRatio instance(picture(), 3, 40);
    return instance;
}

std::vector<char> &destination() { return ratio().destination(); }

OFFLINE_AIC_PIC_INFO decomposed()
{
    OFFLINE_AIC_PIC_INFO info{};
    if (Offline_Aic_Pic_Decompose(reinterpret_cast<const char *>(picture().data()), int(picture().size()), &info) != 0)
        std::abort();
    return info;
}

template <class Body>
void measure(benchmark::State &state, Body &&body)
{
    ratio().measure(state, body);
}

void BM_Memcpy(benchmark::State &state)
{
    measure(state, [] { ratio().copy(); });
}

void BM_Decompose(benchmark::State &state)
{
    measure(state, [] {
        OFFLINE_AIC_PIC_INFO info{};
        benchmark::DoNotOptimize(
            Offline_Aic_Pic_Decompose(reinterpret_cast<const char *>(picture().data()), int(picture().size()), &info));
        benchmark::DoNotOptimize(info);
    });
}

void BM_GetSize(benchmark::State &state)
{
    const OFFLINE_AIC_PIC_INFO info = decomposed();
    measure(state, [&] {
        OFFLINE_AIC_PIC_SIZE_INFO size{};
        benchmark::DoNotOptimize(Offline_Aic_Pic_Get_Size(&info, &size));
        benchmark::DoNotOptimize(size);
    });
}

void BM_Generate(benchmark::State &state)
{
    const OFFLINE_AIC_PIC_INFO info = decomposed();
    measure(state, [&] {
        OFFLINE_AIC_PIC_SIZE_INFO size{int32_t(destination().size())};
        benchmark::DoNotOptimize(Offline_Aic_Pic_Generate(&info, destination().data(), &size));
        benchmark::ClobberMemory();
    });
}

// Everything a save does: split the file, size the new one, write it.
void BM_DecomposeSizeGenerate(benchmark::State &state)
{
    measure(state, [] {
        OFFLINE_AIC_PIC_INFO info{};
        Offline_Aic_Pic_Decompose(reinterpret_cast<const char *>(picture().data()), int(picture().size()), &info);
        OFFLINE_AIC_PIC_SIZE_INFO size{};
        Offline_Aic_Pic_Get_Size(&info, &size);
        Offline_Aic_Pic_Generate(&info, destination().data(), &size);
        benchmark::ClobberMemory();
    });
}

} // namespace

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decompose)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetSize)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Generate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecomposeSizeGenerate)->Unit(benchmark::kMillisecond);
