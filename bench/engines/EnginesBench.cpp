// Imaging engine creation and block processing beside the eight-lane FFTs the block runs, and the sound
// filter's throughput. Compare the filter with scipy's sosfilt by running sosfilt_speed.py on the
// same machine.

#include "engines/fft/real_fft.h"
#include "engines/imaging/tlv_dcaccam.h"
#include "engines/soundfilter/tlv_sf.h"
#include "support/InterleavedRounds.h"
#include "support/RatioLines.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct AlignedFree {
    void operator()(void *p) const { std::free(p); }
};
using Block = std::unique_ptr<void, AlignedFree>;

Block allocate(uint32_t size)
{
    return Block(std::aligned_alloc(TLV_MEM_ALIGNMENT, (size + TLV_MEM_ALIGNMENT - 1) / TLV_MEM_ALIGNMENT * TLV_MEM_ALIGNMENT));
}

// A camera like the workstation's: 15 dB range, `bands` bands from 10 kHz up, window of 4 frames.
std::unique_ptr<TLV_DCACCAM_CALIB> calibration(int bands)
{
    std::unique_ptr<TLV_DCACCAM_CALIB> calib(new TLV_DCACCAM_CALIB{});
    calib->dynamic_range_db = 15.0f;
    calib->spectrum_offset_db = 2.0f;
    calib->level_band_first = 427;
    calib->level_band_end = 1280;
    calib->image_width = 640;
    calib->image_height = 512;
    calib->focal_length_mm = 4.0f;
    calib->pixel_pitch_um = 17.0f;
    calib->window_length = 4;
    calib->map_postproc = 1;
    calib->frame_counter = 10;
    calib->window_position = 1;
    calib->late_band_count = static_cast<uint32_t>(bands);
    calib->band_count = static_cast<uint32_t>(bands);
    for (int b = 0; b < bands; ++b)
        calib->band_bins[b] = 427 + 213 * b;
    return calib;
}

// Two tones from off-axis directions over a little noise.
std::vector<int16_t> block(int channels)
{
    std::vector<int16_t> pcm(static_cast<size_t>(channels) * 8192);
    uint32_t noise = 12345;
    for (int i = 0; i < 8192; ++i)
        for (int m = 0; m < channels; ++m) {
            noise = noise * 1664525u + 1013904223u;
            const double v = 5000 * std::cos(2 * M_PI * 427 * i / 8192.0 + 0.05 * m) +
                             3000 * std::cos(2 * M_PI * 853 * i / 8192.0 - 0.08 * m) + static_cast<int>(noise >> 24) - 128;
            pcm[static_cast<size_t>(i) * channels + m] = static_cast<int16_t>(v);
        }
    return pcm;
}

void *createImaging(const TLV_DCACCAM_CALIB &calib, void *base, int channels)
{
    TLV_MEM_INFO mem{};
    mem.size = TLV_DCACCAM_MEM_SIZE;
    mem.alignment = TLV_MEM_ALIGNMENT;
    mem.base = base;
    void *handle = nullptr;
    if (TLV_DCACCAM_Create(&calib, &mem, &handle) != TLV_OK)
        std::abort();
    if (channels == 136) {
        const uint32_t array = TLV_DCACCAM_ARRAY_136;
        TLV_DCACCAM_CONFIG config{};
        config.key = TLV_DCACCAM_SET_ARRAY_TYPE;
        config.value = &array;
        if (TLV_DCACCAM_SetConfig(handle, TLV_DCACCAM_CMD_SET_KEY, &config, sizeof(config)) != TLV_OK)
            std::abort();
    }
    return handle;
}

// Create, and for 136 channels the array-type key that such a picture needs right after it.
void BM_DcaccamCreate(benchmark::State &state)
{
    const int channels = static_cast<int>(state.range(0));
    const auto calib = calibration(4);
    Block memory = allocate(TLV_DCACCAM_MEM_SIZE);
    for (auto _ : state)
        benchmark::DoNotOptimize(createImaging(*calib, memory.get(), channels));
}
BENCHMARK(BM_DcaccamCreate)->ArgName("channels")->Arg(64)->Arg(136)->Unit(benchmark::kMillisecond);

// One imaging block as the workstation runs it: the engine on its memory and the block's frames.
struct ImagingBlock {
    ImagingBlock(int channels, int bands)
        : calib(calibration(bands)), memory(allocate(TLV_DCACCAM_MEM_SIZE)), pcm(block(channels)),
          map(TLV_DCACCAM_MAP_BYTES), spectrum(4096)
    {
        handle = createImaging(*calib, memory.get(), channels);
        in.pcm = pcm.data();
        in.calib = calib.get();
        in.pcm_bytes = static_cast<uint32_t>(pcm.size() * 2);
        in.calib_bytes = TLV_DCACCAM_CALIB_BYTES;
        out.map = map.data();
        out.spectrum = spectrum.data();
        out.map_bytes = TLV_DCACCAM_MAP_BYTES;
        out.spectrum_bytes = TLV_DCACCAM_SPECTRUM_BYTES;
    }
    void run()
    {
        if (TLV_DCACCAM_PreProcess(handle, &in, sizeof(in), &out, sizeof(out)) != TLV_OK)
            std::abort();
    }

    std::unique_ptr<TLV_DCACCAM_CALIB> calib;
    Block memory;
    std::vector<int16_t> pcm;
    std::vector<uint8_t> map;
    std::vector<float> spectrum;
    void *handle = nullptr;
    TLV_DCACCAM_PROC_INPUT in{};
    TLV_DCACCAM_PROC_OUTPUT out{};
};

// The transforms the imaging step runs on a block: one 8192-point transform of each channel, eight
// channels side by side (real_fft_lanes), one group after the other. Each group's values are set
// once; transforming them again and again lets them grow to infinities, which costs the transform
// no time (no subnormal values arise), so no copy joins the timing.
struct BlockFfts {
    static constexpr size_t kGroupValues = 8192u * REAL_FFT_LANES;

    explicit BlockFfts(int channels)
        : groups(static_cast<size_t>(channels) / REAL_FFT_LANES),
          lanes(static_cast<float *>(std::aligned_alloc(64, sizeof(float) * kGroupValues * groups))),
          work(new REAL_FFT_WORK{})
    {
        real_fft_init(work->bitrev, work->table, work->data, 8192);
        for (size_t i = 0; i < kGroupValues * groups; ++i)
            lanes.get()[i] = static_cast<float>((i * 7919) % 2001) - 1000.0f;
    }
    void run()
    {
        for (size_t g = 0; g < groups; ++g)
            real_fft_lanes(8192, 1, lanes.get() + kGroupValues * g, work->bitrev, work->table);
        benchmark::ClobberMemory();
    }

    size_t groups;
    std::unique_ptr<float, AlignedFree> lanes;
    std::unique_ptr<REAL_FFT_WORK> work;
};

void BM_DcaccamPreProcess(benchmark::State &state)
{
    ImagingBlock imaging(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state)
        imaging.run();
}
BENCHMARK(BM_DcaccamPreProcess)
    ->ArgNames({"channels", "bands"})
    ->Args({64, 4})->Args({136, 4})->Args({64, 15})->Args({136, 15})
    ->Unit(benchmark::kMillisecond);

void BM_BlockFfts(benchmark::State &state)
{
    BlockFfts ffts(static_cast<int>(state.range(0)));
    for (auto _ : state)
        ffts.run();
}
BENCHMARK(BM_BlockFfts)->ArgName("channels")->Arg(64)->Arg(136)->Unit(benchmark::kMillisecond);

// The imaging step beside the transforms it runs, in interleaved rounds of processor time.
void BM_ImagingStepOverFfts(benchmark::State &state)
{
    const int channels = static_cast<int>(state.range(0));
    const int bands = static_cast<int>(state.range(1));
    ImagingBlock imaging(channels, bands);
    BlockFfts ffts(channels);
    std::vector<double> medians;
    for (auto _ : state)
        medians = keldrabench::interleavedMedians({[&] { imaging.run(); }, [&] { ffts.run(); }}, 15, 5,
                                                  keldrabench::CpuClock::Thread);
    state.counters["step_ms"] = medians[0];
    state.counters["ffts_ms"] = medians[1];
    state.counters["x_ffts"] = medians[0] / medians[1];
    keldrabench::addRatioLine(keldrabench::format(
        "imaging step, %d channels, %d bands / the eight-lane FFTs it runs: %.2fx (%.2f / %.2f ms processor time; "
        "aim at most 2x)",
        channels, bands, medians[0] / medians[1], medians[0], medians[1]));
}
BENCHMARK(BM_ImagingStepOverFfts)
    ->ArgNames({"channels", "bands"})
    ->Args({64, 4})->Args({64, 15})->Args({136, 4})->Args({136, 15})
    ->Iterations(1)->Unit(benchmark::kMillisecond);

// The workstation's stream: 192 kHz, frames of 1920, high-pass at 2000 Hz; throughput in samples/s.
void BM_SoundFilter(benchmark::State &state)
{
    const int type = static_cast<int>(state.range(0));
    const int order = static_cast<int>(state.range(1));
    TLV_SF_PARAM format{1, 192000, 16, 1920};
    TLV_MEM_INFO mem{};
    if (TLV_SF_GetMemSize(&format, &mem) != TLV_OK)
        std::abort();
    Block memory = allocate(mem.size);
    mem.base = memory.get();
    void *handle = nullptr;
    if (TLV_SF_Create(&format, &mem, &handle) != TLV_OK)
        std::abort();
    const TLV_SF_CONFIG keys[] = {{TLV_SF_SET_FILTER_TYPE, type}, {TLV_SF_SET_ORDER, order}, {TLV_SF_SET_FREQUENCY, 2000}};
    for (const TLV_SF_CONFIG &key : keys)
        if (TLV_SF_SetConfig(handle, TLV_SF_CMD_SET_KEY, &key, sizeof(key)) != TLV_OK)
            std::abort();
    constexpr int kFrames = 1000;
    std::vector<int16_t> samples(static_cast<size_t>(kFrames) * 1920);
    uint32_t noise = 1;
    for (int16_t &s : samples) {
        noise = noise * 1664525u + 1013904223u;
        s = static_cast<int16_t>(static_cast<int32_t>(noise >> 16) - 32768) / 4;
    }
    std::vector<int16_t> filtered(1920);
    for (auto _ : state)
        for (int f = 0; f < kFrames; ++f) {
            TLV_SF_PROC_IO in{samples.data() + static_cast<size_t>(f) * 1920, 1920, {}};
            TLV_SF_PROC_IO out{filtered.data(), 0, {}};
            TLV_SF_Process(handle, &in, sizeof(in), &out, sizeof(out));
            benchmark::DoNotOptimize(filtered.data());
        }
    state.SetItemsProcessed(state.iterations() * kFrames * 1920);
}
BENCHMARK(BM_SoundFilter)
    ->ArgNames({"type", "order"})
    ->Args({TLV_SF_TYPE_BUTTERWORTH, 8})->Args({TLV_SF_TYPE_BESSEL, 4})->Args({TLV_SF_TYPE_FIXED_Q, 8})
    ->Unit(benchmark::kMillisecond);

} // namespace

