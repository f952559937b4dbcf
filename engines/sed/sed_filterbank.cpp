/*
 * Builds triangular filters on a mel or linear frequency scale and applies them to a power
 * spectrum, giving one log energy per filter. Sizing and creation both walk the same triangles to
 * find each filter's range of bins, and creation walks them once more to store the weights. Only
 * the bins a filter covers are stored, so applying the bank is a short weighted sum per filter.
 */
#include "engines/sed/sed_filterbank.h"

#include "engines/sed/tlv_sed.h"

#include <cmath>

namespace {

constexpr float kPowerFloor = 1.1920928955078125e-07f; // 2^-23

double warp(const SED_BANK_SPEC &spec, double hz)
{
    return spec.mel ? 1127.0 * std::log(1.0 + hz / 700.0) : hz;
}

// A high edge of 0 or less counts down from Nyquist: at 16 kHz, -400 gives 7600 Hz. Comparisons
// are written so that the edges must satisfy 0 <= lo < hi <= Nyquist.
bool bandEdges(const SED_BANK_SPEC &spec, double *lo, double *hi)
{
    const double nyquist = spec.sampleRate / 2.0;
    *lo = spec.lowEdge;
    *hi = spec.highEdge <= 0.0f ? spec.highEdge + nyquist : spec.highEdge;
    return spec.bins >= 3 && spec.fftSize >= 2 && spec.fftSize % 2 == 0 && *lo >= 0.0 && *lo < nyquist &&
           *hi > 0.0 && *hi <= nyquist && *lo < *hi;
}

// Calls visit(filter, bin, weight) for every bin strictly inside a filter's triangle, in order.
template <typename Visit>
void eachWeight(const SED_BANK_SPEC &spec, double lo, double hi, Visit visit)
{
    const double low = warp(spec, lo);
    // Places bins + 2 points evenly on the warped scale; filter i rises from point i to its peak
    // at i + 1 and falls to i + 2. Linear, 0 to 8000 Hz with 3 filters, the step is 2000 Hz, and a
    // bin at 3000 Hz weighs 0.5 in both filter 0 and filter 1.
    const double step = (warp(spec, hi) - low) / (spec.bins + 1);
    const int32_t half = spec.fftSize / 2;
    for (int32_t i = 0; i < spec.bins; ++i) {
        const double left = low + i * step;
        const double centre = low + (i + 1) * step;
        const double right = low + (i + 2) * step;
        for (int32_t k = 0; k < half; ++k) {
            const double m = warp(spec, static_cast<double>(k) * spec.sampleRate / spec.fftSize);
            if (m > left && m < right)
                visit(i, k, m <= centre ? (m - left) / (centre - left) : (right - m) / (right - centre));
        }
    }
}

// First bin and weight count of every filter; an empty filter gets first 0 and count 0 here.
bool ranges(const SED_BANK_SPEC &spec, int32_t *first, int32_t *count)
{
    double lo = 0.0;
    double hi = 0.0;
    if (!bandEdges(spec, &lo, &hi))
        return false;
    for (int32_t i = 0; i < spec.bins; ++i)
        first[i] = count[i] = 0;
    // The warp rises steadily with frequency, so a filter's bins are contiguous and first plus
    // count describes them fully.
    eachWeight(spec, lo, hi, [&](int32_t i, int32_t k, double) {
        if (count[i] == 0)
            first[i] = k;
        count[i] = k - first[i] + 1;
    });
    return true;
}

uint64_t weightBytes(int32_t count)
{
    // An empty filter keeps two weights: 0 and the last weight bin 1 received.
    return sed_round128(4ull * static_cast<uint64_t>(count > 0 ? count : 2));
}

constexpr int32_t kMaxBins = 4096;

// The filters' ranges of a bank the engine can build.
bool usableRanges(const SED_BANK_SPEC &spec, int32_t *first, int32_t *count)
{
    // The upper limit is tested before ranges runs, because the callers' arrays hold kMaxBins
    // entries.
    return spec.bins >= 3 && spec.bins <= kMaxBins && ranges(spec, first, count);
}

} // namespace

int32_t sed_filterbank_mem_size(const SED_BANK_SPEC &spec, uint64_t *bytes)
{
    int32_t first[kMaxBins];
    int32_t count[kMaxBins];
    if (!usableRanges(spec, first, count))
        return 0;
    uint64_t total = kSedAlign + sed_round128(sizeof(SED_FILTER) * static_cast<uint64_t>(spec.bins));
    for (int32_t i = 0; i < spec.bins; ++i)
        total += weightBytes(count[i]);
    *bytes = total;
    return 1;
}

int32_t sed_filterbank_create(const SED_BANK_SPEC &spec, SED_ARENA *arena, SED_FILTERBANK **out)
{
    int32_t first[kMaxBins];
    int32_t count[kMaxBins];
    if (!usableRanges(spec, first, count))
        return 0;
    auto *bank = static_cast<SED_FILTERBANK *>(sed_arena_alloc(arena, sizeof(SED_FILTERBANK)));
    auto *filters =
        bank ? static_cast<SED_FILTER *>(sed_arena_alloc(arena, sizeof(SED_FILTER) * static_cast<uint64_t>(spec.bins)))
             : nullptr;
    if (!filters)
        return TLV_SED_ERR_NO_MEMORY;
    bank->count = spec.bins;
    bank->filters = filters;
    for (int32_t i = 0; i < spec.bins; ++i) {
        filters[i].first = first[i];
        // An empty filter is stored as two weights for bins 0 and 1, which exist in every spectrum
        // since N is at least 2.
        filters[i].count = count[i] > 0 ? count[i] : 2;
        if (!(filters[i].weights = static_cast<float *>(sed_arena_alloc(arena, weightBytes(count[i])))))
            return TLV_SED_ERR_NO_MEMORY;
    }
    double lo = 0.0;
    double hi = 0.0;
    // The result needs no check; usableRanges already accepted these edges.
    bandEdges(spec, &lo, &hi);
    eachWeight(spec, lo, hi, [&](int32_t i, int32_t k, double w) {
        filters[i].weights[k - filters[i].first] = static_cast<float>(w);
    });
    // An empty filter keeps the weight bin 1 last received in a filter below it.
    float lastBin1 = 0.0f;
    // Runs upwards so that an empty filter sees only filters below it; with none covering bin 1
    // the weight is 0.
    for (int32_t i = 0; i < spec.bins; ++i) {
        SED_FILTER &f = filters[i];
        if (count[i] == 0)
            f.weights[1] = lastBin1;
        else if (f.first <= 1 && 1 < f.first + f.count)
            lastBin1 = f.weights[1 - f.first];
    }
    *out = bank;
    return 1;
}

void sed_filterbank_apply(const SED_FILTERBANK *bank, const float *power, float *out)
{
    for (int32_t j = 0; j < bank->count; ++j) {
        const SED_FILTER &f = bank->filters[j];
        float sum = 0.0f;
        for (int32_t k = 0; k < f.count; ++k)
            sum += f.weights[k] * power[f.first + k];
        // The floor keeps the logarithm finite: silence gives about -15.94. A NaN sum fails the
        // comparison and also yields the floor.
        out[j] = std::log(sum > kPowerFloor ? sum : kPowerFloor);
    }
}
