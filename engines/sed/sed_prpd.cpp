/*
 * Turns a one-second block into a 0/1 map of pulse phase against pulse amplitude. sed_prpd_process
 * places the samples after a lead-in, band-passes them, derives a floor and a ceiling from the
 * peaks and means of the mains cycles, collects the maxima between the two, rotates them to a
 * common phase and marks their cells. The work buffers belong to SED_PRPD and are reused from
 * block to block, so an instance can handle one block at a time.
 */
#include "engines/sed/sed_prpd.h"

#include "engines/fft/real_fft.h"
#include "engines/sed/sed_model.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int32_t kMaxMains = 300;
constexpr int32_t kMinMains = 20;
constexpr int32_t kAlignBins = 18;
constexpr int32_t kAlignTarget = 4;
constexpr float kOrdinaryRatio = 2.5f;
constexpr float kFloorScale = 1.5f;
constexpr float kAlignMinValue = 0.1f;
constexpr uint64_t kBitrevWords = 128;

// position is a sample index within the mains cycle; value is the height on a scale from floor (0)
// to ceiling (1).
struct Pulse {
    int32_t position;
    float value;
};

} // namespace

struct SED_PRPD {
    int32_t bufferLength; // L = 2W - D - H + fs
    int32_t frames;
    int32_t lowBin;
    int32_t highBin;
    float *window;
    float *samples; // lead-in of W - H zeros, the block, a zero tail
    float *output;  // weighted overlap-add of the band-passed frames
    float *frame;
    uint32_t *bitrev;
    float *table;
    float *peaks; // per mains cycle
    float *means;
    Pulse *pulses;
};

namespace {

struct Layout {
    int32_t bufferLength;
    int32_t frames;
    int32_t maxPulses;
};

Layout layoutOf(const SED_FEAT_CONFIG *c)
{
    const auto fs = static_cast<int32_t>(c->sampleRate);
    // For 16000 Hz and hop 1024: d = 11904 % 1024 = 640, length = 8192 - 640 - 1024 + 16000 =
    // 22528, and 18432 / 1024 + 1 = 19 frames. That leaves 3072 samples before the block and 3456
    // after it. Two maxima cannot sit on neighbouring samples, so fs / 2 + 1 pulses are enough.
    const int32_t d = (fs - kSedPrpdWindow) % c->hop;
    const int32_t length = 2 * kSedPrpdWindow - d - c->hop + fs;
    return Layout{length, (length - kSedPrpdWindow) / c->hop + 1, fs / 2 + 1};
}

float highEdge(const SED_FEAT_CONFIG *c)
{
    // A high edge of 0 or below counts back from half the rate: -1000 at 16000 Hz gives 7000.
    return c->highEdge <= 0.0f ? c->highEdge + c->sampleRate / 2.0f : c->highEdge;
}

template <typename T>
T *take(SED_ARENA *arena, int64_t count, bool *ok)
{
    // ok stays false once an allocation has failed, so a caller can make several and test once.
    auto *p = static_cast<T *>(sed_arena_alloc(arena, sizeof(T) * static_cast<uint64_t>(count)));
    *ok = *ok && p;
    return p;
}

uint64_t bytesOf(uint64_t elementBytes, int64_t count)
{
    return sed_round128(elementBytes * static_cast<uint64_t>(count));
}

// Band-passes the block by FFT filtering with weighted overlap-add into prpd->output.
void bandPass(SED_PRPD *p, int32_t hop)
{
    const int32_t n = kSedPrpdWindow;
    std::memset(p->output, 0, sizeof(float) * static_cast<size_t>(p->bufferLength));
    for (int32_t j = 0; j < p->frames; ++j) {
        const float *in = p->samples + static_cast<int64_t>(j) * hop;
        // The window is applied before the transform and again when the frame is added. The summed
        // window weight is not divided out; a constant gain cancels later because floor and
        // ceiling come from the same output.
        for (int32_t i = 0; i < n; ++i)
            p->frame[i] = in[i] * p->window[i];
        real_fft(n, 1, p->frame, p->bitrev, p->table);
        // Packed layout: bin 0 in a[0], bin N/2 in a[1], bin k in a[2k], a[2k + 1].
        if (p->lowBin > 0)
            p->frame[0] = 0.0f;
        if (p->highBin <= n / 2)
            p->frame[1] = 0.0f;
        for (int32_t k = 1; k < n / 2; ++k)
            if (k < p->lowBin || k >= p->highBin)
                p->frame[2 * k] = p->frame[2 * k + 1] = 0.0f;
        real_fft(n, -1, p->frame, p->bitrev, p->table);
        float *out = p->output + static_cast<int64_t>(j) * hop;
        const float scale = 2.0f / static_cast<float>(n);
        for (int32_t i = 0; i < n; ++i)
            out[i] += p->frame[i] * scale * p->window[i];
    }
}

// The pulses of the filtered second: local maxima (a run of equal samples counts at its middle)
// with floor <= v < ceiling, placed by their index within the mains cycle.
int32_t findPulses(SED_PRPD *p, const float *x, int32_t fs, int32_t cycle, float floor, float ceiling)
{
    int32_t count = 0;
    for (int32_t i = 1; i < fs - 1;) {
        int32_t last = i;
        while (last + 1 < fs && x[last + 1] == x[i])
            ++last;
        // A run that touches the end of the second has no right neighbour and is skipped. The
        // floor comes from means of absolute values, so negative peaks do not count. With floor
        // 0.2 and ceiling 1.0, a sample of 0.6 gets the value 0.5.
        if (last + 1 < fs && x[i] > x[i - 1] && x[i] > x[last + 1] && x[i] >= floor && x[i] < ceiling) {
            const int32_t at = (i + last) / 2;
            p->pulses[count++] = Pulse{at % cycle, (x[i] - floor) / (ceiling - floor)};
        }
        i = last + 1;
    }
    return count;
}

// Moves every pulse so that the strongest of 18 phase bins becomes bin 4.
void alignPhase(SED_PRPD *p, int32_t count, int32_t cycle)
{
    // With a cycle of 320 samples the bins are 17 wide and cover 306; pulses at 306 to 319 cast no
    // vote but are shifted like the rest.
    const int32_t width = cycle / kAlignBins;
    float sums[kAlignBins] = {};
    for (int32_t i = 0; i < count; ++i) {
        const int32_t bin = p->pulses[i].position / width;
        if (p->pulses[i].value >= kAlignMinValue && bin < kAlignBins)
            sums[bin] += p->pulses[i].value;
    }
    int32_t best = 0;
    for (int32_t b = 1; b < kAlignBins; ++b)
        if (sums[b] > sums[best])
            best = b;
    // If bin 10 is strongest, the shift is 17 * (4 - 10) = -102, and position 50 becomes -52, then
    // 268. The shift is shorter than a cycle, so one wrap is enough.
    const int32_t shift = width * (kAlignTarget - best);
    for (int32_t i = 0; i < count; ++i) {
        int32_t position = p->pulses[i].position + shift;
        if (position < 0)
            position += cycle;
        else if (position >= cycle)
            position -= cycle;
        p->pulses[i].position = position;
    }
}

} // namespace

bool sed_prpd_supported(const SED_FEAT_CONFIG *c)
{
    const float high = highEdge(c);
    // These limits keep later arithmetic valid. A rate of at least 18 * 300 = 5400 makes each
    // alignment bin one sample wide or more, a rate of at least W keeps the remainder in layoutOf
    // from going negative, and hop <= W does the same for the lead-in. The mains frequency is
    // checked per block in sed_prpd_process.
    return c->window == kSedPrpdWindow && c->hop > 0 && c->hop <= kSedPrpdWindow &&
           c->sampleRate >= static_cast<float>(kAlignBins * kMaxMains) &&
           c->sampleRate >= static_cast<float>(kSedPrpdWindow) && c->sampleRate <= 1.0e7f &&
           c->samplesPerCall == static_cast<int32_t>(c->sampleRate) && c->lowEdge >= 0.0f && c->lowEdge < high &&
           high <= c->sampleRate / 2.0f && (c->bits == 16 || c->bits == 32);
}

int32_t sed_prpd_mem_size(const SED_FEAT_CONFIG *c, uint64_t *bytes)
{
    if (!sed_prpd_supported(c))
        return TLV_SED_ERR_PROCESS;
    // The terms below match the allocations in sed_prpd_create, so a buffer added there needs its
    // bytes here.
    const Layout l = layoutOf(c);
    *bytes = sed_round128(sizeof(SED_PRPD)) + bytesOf(4, kSedPrpdWindow) + 2 * bytesOf(4, l.bufferLength) +
             bytesOf(4, kSedPrpdWindow) + bytesOf(4, kBitrevWords) + bytesOf(4, kSedPrpdWindow / 2) +
             2 * bytesOf(4, kMaxMains) + bytesOf(sizeof(Pulse), l.maxPulses);
    return 1;
}

int32_t sed_prpd_create(const SED_FEAT_CONFIG *c, SED_ARENA *arena, SED_PRPD **out)
{
    if (!sed_prpd_supported(c))
        return TLV_SED_ERR_PROCESS;
    const Layout l = layoutOf(c);
    bool ok = true;
    auto *p = take<SED_PRPD>(arena, 1, &ok);
    if (!ok)
        return TLV_SED_ERR_NO_MEMORY;
    p->window = take<float>(arena, kSedPrpdWindow, &ok);
    p->samples = take<float>(arena, l.bufferLength, &ok);
    p->output = take<float>(arena, l.bufferLength, &ok);
    p->frame = take<float>(arena, kSedPrpdWindow, &ok);
    p->bitrev = take<uint32_t>(arena, kBitrevWords, &ok);
    p->table = take<float>(arena, kSedPrpdWindow / 2, &ok);
    p->peaks = take<float>(arena, kMaxMains, &ok);
    p->means = take<float>(arena, kMaxMains, &ok);
    p->pulses = take<Pulse>(arena, l.maxPulses, &ok);
    if (!ok)
        return TLV_SED_ERR_NO_MEMORY;
    p->bufferLength = l.bufferLength;
    p->frames = l.frames;
    // Edges are truncated to whole bins: at 16000 Hz a bin is 3.90625 Hz, so 1000 to 4000 Hz keeps
    // bins 256 to 1023.
    const float binWidth = c->sampleRate / static_cast<float>(kSedPrpdWindow);
    p->lowBin = static_cast<int32_t>(c->lowEdge / binWidth);
    p->highBin = static_cast<int32_t>(highEdge(c) / binWidth);
    const double a = 2.0 * M_PI / (kSedPrpdWindow - 1);
    for (int32_t i = 0; i < kSedPrpdWindow; ++i)
        p->window[i] = static_cast<float>(0.54 - 0.46 * std::cos(a * i));
    *out = p;
    return 1;
}

int32_t sed_prpd_process(SED_PRPD *p, const SED_FEAT_CONFIG *c, const SED_TENSOR *block, SED_TENSOR *map)
{
    const auto fs = static_cast<int32_t>(c->sampleRate);
    if (block->elemSize != 2 && block->elemSize != 4)
        return TLV_SED_ERR_PROCESS;
    const int32_t mains = c->mainsFreq;
    if (block->dims[0] != fs || mains < kMinMains || mains > kMaxMains || map->dims[1] != kSedPrpdAmplitudes ||
        sed_tensor_set_dim(map, 0, kSedPrpdPhases) != 1)
        return 0;
    float *lead = p->samples + (kSedPrpdWindow - c->hop);
    for (int32_t i = 0; i < fs; ++i)
        lead[i] = block->elemSize == 2 ? static_cast<const int16_t *>(block->data)[i]
                                       : static_cast<const float *>(block->data)[i];
    bandPass(p, c->hop);
    // Skips the lead-in, so x[i] is the filtered form of block sample i.
    const float *x = p->output + (kSedPrpdWindow - c->hop);
    // Rounded down, so mains * cycle never passes fs. At 16000 Hz and 60 Hz it is 266, and the
    // last 40 samples stay out of the statistics but are still searched for pulses.
    const int32_t cycle = fs / mains;
    float total = 0.0f;
    for (int32_t k = 0; k < mains; ++k) {
        float peak = 0.0f;
        float sum = 0.0f;
        for (int32_t i = 0; i < cycle; ++i) {
            const float v = std::fabs(x[k * cycle + i]);
            peak = v > peak ? v : peak;
            sum += v;
        }
        p->peaks[k] = peak;
        p->means[k] = sum / static_cast<float>(cycle);
        total += peak;
    }
    const float meanPeak = total / static_cast<float>(mains);
    float ordinaryPeaks = 0.0f;
    float ordinaryMeans = 0.0f;
    int32_t ordinary = 0;
    // Leaves out cycles with an outstanding peak: with 49 peaks of 1 and one of 20 the mean is
    // 1.38, so the ratio 14.5 is dropped and 0.72 kept.
    for (int32_t k = 0; k < mains; ++k)
        if (meanPeak > 0.0f && p->peaks[k] / meanPeak < kOrdinaryRatio) {
            ordinaryPeaks += p->peaks[k];
            ordinaryMeans += p->means[k];
            ++ordinary;
        }
    sed_tensor_zero(map);
    if (ordinary == 0)
        return 1; // silence: no ordinary cycle, no pulse
    const float ceiling = ordinaryPeaks / static_cast<float>(ordinary);
    const float floor = kFloorScale * ordinaryMeans / static_cast<float>(ordinary);
    // Keeps ceiling - floor, the divisor in findPulses, above zero; a signal whose mean level is
    // close to its peak gives an empty map.
    if (!(floor < ceiling))
        return 1;
    const int32_t count = findPulses(p, x, fs, cycle, floor, ceiling);
    alignPhase(p, count, cycle);
    const float perDegree = static_cast<float>(cycle) / static_cast<float>(kSedPrpdPhases);
    for (int32_t i = 0; i < count; ++i) {
        int32_t phase = static_cast<int32_t>(static_cast<float>(p->pulses[i].position) / perDegree);
        int32_t amplitude = static_cast<int32_t>(p->pulses[i].value * kSedPrpdAmplitudes);
        // Float rounding just below the upper end can give 360 or 128, hence the clamps.
        phase = phase >= kSedPrpdPhases ? kSedPrpdPhases - 1 : phase;
        amplitude = amplitude >= kSedPrpdAmplitudes ? kSedPrpdAmplitudes - 1 : amplitude;
        // A cell is set, not counted, so pulses that fall together leave a single 1.
        sed_f32(map)[phase * map->strides[0] + amplitude] = 1.0f;
    }
    return 1;
}
