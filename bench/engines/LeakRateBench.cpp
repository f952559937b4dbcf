// The leak-rate engine on one frame and on a whole recording as the workstation runs it (23 slices
// of 4096 samples, band limit 20..60 kHz), each beside the double-precision transforms those frames
// contain (one per frame, two with the band limit), so the engine's own share shows.

#include "engines/fft/real_fft.h"
#include "engines/leakrate/tlv_lrq.h"
#include "support/LeakModelBlob.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Length the engine is created with. process() also hands that engine shorter frames, such as the
// 4096-sample slices below.
constexpr int32_t kFrameLength = 8192;
constexpr int kSlices = 23;
constexpr int32_t kSliceSamples = 4096;

// Builds a 31 kHz tone, inside the 20..60 band set below, plus noise from a fixed seed, so every
// call yields the same samples for a given length.
std::vector<int16_t> recording(std::size_t samples)
{
    std::vector<int16_t> pcm(samples);
    uint32_t noise = 4242;
    for (std::size_t i = 0; i < samples; ++i) {
        noise = noise * 1664525u + 1013904223u;
        // The top 12 bits of the noise give 0..4095, shifted to -2048..2047. With the tone's 1500
        // the sum stays within about ±3548, so the cast to int16_t can't overflow.
        pcm[i] = static_cast<int16_t>(1500.0 * std::sin(2 * M_PI * 31000.0 * double(i) / 192000.0) +
                                      static_cast<int>(noise >> 20) - 2048);
    }
    return pcm;
}

// An engine as the workstation sets it up: frame length 8192, one model, keys and gains.
class Engine
{
public:
    // bandLimit is passed on as the value of the band-limit key; the benchmarks use 0 and 1.
    explicit Engine(uint32_t bandLimit)
    {
        int32_t frame = kFrameLength;
        // The || chain runs left to right and stops at the first failure: the size query fills
        // mem_, the allocation works from it, and creation needs both.
        if (TLV_LRQ_GetMemSize(&frame, &mem_) != TLV_LRQ_OK || TLV_LRQ_AllocMem(&mem_) != TLV_LRQ_OK ||
            TLV_LRQ_Create(&frame, &mem_, &handle_) != TLV_LRQ_OK)
            std::abort();
        const std::vector<uint8_t> blob = keldratest::plausibleLeakModel(1, 7, 16).bytes();
        TLV_LRQ_KEY_LIST keys{
            3, {{TLV_LRQ_KEY_BAND_LOW, 20}, {TLV_LRQ_KEY_BAND_HIGH, 60}, {TLV_LRQ_KEY_BAND_LIMIT, bandLimit}}};
        TLV_LRQ_LEVEL_PARAM levels{};
        // The model goes in first, then the keys; the default levels are read into `levels` before
        // being set from it.
        if (TLV_LRQ_LoadModel(handle_, blob.data(), int32_t(blob.size())) != TLV_LRQ_OK ||
            TLV_LRQ_SetParamList(handle_, &keys) != TLV_LRQ_OK ||
            TLV_LRQ_GetDefaultLevelParam(handle_, &levels) != TLV_LRQ_OK ||
            TLV_LRQ_SetLevelParam(handle_, &levels) != TLV_LRQ_OK)
            std::abort();
    }
    ~Engine()
    {
        // The pointer that free() needs is read from the 8 bytes just before each base, as the
        // base itself is not the start of the allocation. Every descriptor must therefore have a
        // base.
        for (TLV_LRQ_MEM_DESC &d : mem_.desc) {
            void *allocation;
            std::memcpy(&allocation, static_cast<uint8_t *>(d.base) - 8, sizeof allocation);
            std::free(allocation);
        }
    }

    void process(const int16_t *samples, int32_t n)
    {
        TLV_LRQ_PROC_PARAM param{1, {}, 6.0f, 600.0f};
        TLV_LRQ_PROC_INPUT input{12, n, 1, 1, samples, {}};
        TLV_LRQ_OUTPUT output{};
        const TLV_LRQ_RESULT *detail = nullptr;
        int32_t size = 0;
        // Aborting on failure keeps a call that returned early from being timed as a fast one.
        if (TLV_LRQ_Process(handle_, &param, &input, &output, &detail, &size) != TLV_LRQ_OK)
            std::abort();
        benchmark::DoNotOptimize(output);
    }

private:
    TLV_LRQ_MEM_TAB mem_{};
    void *handle_ = nullptr;
};

// The double-precision transforms of `frames` frames of n samples, `perFrame` each.
class Transforms
{
public:
    explicit Transforms(int32_t n) : n_(n), data_(std::size_t(n)), table_(std::size_t(n) / 2), bitrev_(256, 0) {}
    void run(const int16_t *samples, int perFrame)
    {
        for (int k = 0; k < perFrame; ++k) {
            // The transform works in place, so the samples are loaded again before each pass;
            // otherwise the second pass would transform the first one's output. This conversion to
            // double is part of the measured time.
            for (int32_t j = 0; j < n_; ++j)
                data_[std::size_t(j)] = samples[j];
            real_fft_f64(uint32_t(n_), 1, data_.data(), bitrev_.data(), table_.data());
        }
        benchmark::DoNotOptimize(data_.data());
    }

private:
    int32_t n_;
    std::vector<double> data_, table_;
    std::vector<uint32_t> bitrev_;
};

void BM_LeakRateFrame(benchmark::State &state)
{
    const int32_t n = int32_t(state.range(0));
    // Engine and samples are built before the loop, so only process() is timed, on the same frame
    // each iteration.
    Engine engine(uint32_t(state.range(1)));
    const std::vector<int16_t> pcm = recording(std::size_t(n));
    for (auto _ : state)
        engine.process(pcm.data(), n);
}
BENCHMARK(BM_LeakRateFrame)->ArgNames({"n", "band"})->Args({4096, 0})->Args({4096, 1})->Args({8192, 0})
    ->Args({8192, 1})->Unit(benchmark::kMicrosecond);

void BM_LeakRateFrameFfts(benchmark::State &state)
{
    const int32_t n = int32_t(state.range(0));
    Transforms transforms(n);
    const std::vector<int16_t> pcm = recording(std::size_t(n));
    for (auto _ : state)
        transforms.run(pcm.data(), state.range(1) ? 2 : 1);
}
// Keep these arguments equal to those of BM_LeakRateFrame, so that each engine figure has its
// transform counterpart.
BENCHMARK(BM_LeakRateFrameFfts)->ArgNames({"n", "band"})->Args({4096, 0})->Args({4096, 1})->Args({8192, 0})
    ->Args({8192, 1})->Unit(benchmark::kMicrosecond);

// A whole recording: create, load, configure and the 23 slices, as one leak calculation runs.
void BM_LeakRateRecording(benchmark::State &state)
{
    const std::vector<int16_t> pcm = recording(std::size_t(kSlices) * kSliceSamples);
    for (auto _ : state) {
        // Built inside the loop, so allocation, model building and the destructor's frees count
        // too.
        Engine engine(1);
        for (int s = 0; s < kSlices; ++s)
            engine.process(pcm.data() + std::size_t(s) * kSliceSamples, kSliceSamples);
    }
}
BENCHMARK(BM_LeakRateRecording)->Unit(benchmark::kMicrosecond);

void BM_LeakRateRecordingFfts(benchmark::State &state)
{
    const std::vector<int16_t> pcm = recording(std::size_t(kSlices) * kSliceSamples);
    // Built once outside the loop: an iteration times 23 x 2 = 46 transforms and no set-up.
    Transforms transforms(kSliceSamples);
    for (auto _ : state)
        for (int s = 0; s < kSlices; ++s)
            transforms.run(pcm.data() + std::size_t(s) * kSliceSamples, 2);
}
BENCHMARK(BM_LeakRateRecordingFfts)->Unit(benchmark::kMicrosecond);

} // namespace
