/*
 * Turns one block of microphone samples into a byte map with its peak position, dB figures and
 * spectrum, by two routes. preProcess takes its switches from the calibration record and its range
 * from the state's dynamic range, then keeps the outputs in the state's cache. process works with
 * the state's display limits and switches, and repeats the cached outputs when neither differs; it
 * never writes the cache itself. On both routes a computed block goes through analyseBlock, then
 * computeResult, then a scaling into state.byteMap, and reportMap fills the output from what these
 * left in the state.
 */
#include "engines/imaging/dcaccam_map.h"

#include "engines/imaging/dcaccam_bands.h"
#include "engines/imaging/dcaccam_calib.h"
#include "engines/imaging/dcaccam_spectrum.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace dcaccam {
namespace {

// Truncation of a scaled map value to a byte. Values that are not above 0 (NaN included) give 0 and
// values at or beyond 255 give 255, so no undefined conversion is reached.
uint8_t toByte(float scaled)
{
    if (!(scaled > 0.0f))
        return 0;
    if (scaled >= 255.0f)
        return 255;
    return static_cast<uint8_t>(static_cast<int>(scaled));
}

// x in 0..1 to the byte scale: linear for a single source, else 255 log10(9 x + 1).
uint8_t scaledByte(const DcaccamState &state, float x)
{
    if (state.singleSource == 1)
        return toByte(x * 255.0f);
    return toByte((std::log10(x - state.logH) * state.logG + state.logI) * 255.0f);
}

// The display range compares values by their integer part and the first six decimals of their
// fraction. Kept in floating point, so that powers beyond the integer range compare too.
struct RangeKey {
    float whole;
    double micro;
};

// Truncation is toward zero, so both parts carry the sign of v and negative values still order
// correctly: -2.5 gives {-2, -500000}, which is less than -2.25 with {-2, -250000}.
RangeKey rangeKey(float v)
{
    const float whole = std::trunc(v);
    const float fraction = v - whole;
    return {whole, std::trunc(static_cast<double>(fraction) * 1e6)};
}

bool keyLess(const RangeKey &a, const RangeKey &b)
{
    return a.whole < b.whole || (a.whole == b.whole && a.micro < b.micro);
}

bool keyEqual(const RangeKey &a, const RangeKey &b)
{
    return a.whole == b.whole && a.micro == b.micro;
}

// Row and column 0 mean no peak, as real positions start at 1. The spectrum is still reported, and
// channel_levels keep what analyseBlock wrote.
void writeEmpty(const DcaccamState &state, TLV_DCACCAM_PROC_OUTPUT &out)
{
    out.centre_db = 0.0f;
    out.max_db = 0.0f;
    out.min_db = 0.0f;
    out.max_row = 0;
    out.max_column = 0;
    out.found = 0;
    std::memset(out.map, 0, kPixels);
    std::memcpy(out.spectrum, state.spectrum, sizeof(state.spectrum));
}

// Byte map scaled to the calibration's dynamic range below the maximum; answers the range's lower
// power.
float cameraByteMap(DcaccamState &state, const Peak &top)
{
    // A range of 10 dB and a peak of 50 give a lower power of 5 and a scale of 1/45, so a pixel of
    // 27.5 becomes 0.5 before scaledByte.
    const float lower = top.value / std::pow(10.0f, state.dynamicRange / 10.0f);
    const float scale = 1.0f / (top.value - lower);
    for (int p = 0; p < kPixels; ++p) {
        const float v = state.result[p];
        state.byteMap[p] = v > lower ? scaledByte(state, (v - lower) * scale) : 0;
    }
    return lower;
}

// Byte map for the caller's display range: values outside it by the range comparison give 0.
void displayByteMap(DcaccamState &state, float scale)
{
    const RangeKey lower = rangeKey(state.lowerPower);
    const RangeKey upper = rangeKey(state.upperPower);
    for (int p = 0; p < kPixels; ++p) {
        const float v = state.result[p];
        const RangeKey key = rangeKey(v);
        // Keys ignore differences past the sixth decimal, so a value a hair outside the limits can
        // get through; toByte then bounds it to 0 or 255. A NaN pixel fails both comparisons and
        // also ends as 0 in toByte.
        state.byteMap[p] =
            keyLess(key, lower) || keyLess(upper, key) ? 0 : scaledByte(state, (v - state.lowerPower) * scale);
    }
}

void reportMap(const DcaccamState &state, TLV_DCACCAM_PROC_OUTPUT &out, const Peak &top, float lower)
{
    // Written as a negation so that a NaN peak also gives the empty result; past this point log10
    // of the peak is defined.
    if (state.bandCount == 0 || !(top.value > 0.0f)) {
        writeEmpty(state, out);
        return;
    }
    out.found = 1;
    out.max_db = 10.0f * std::log10(top.value) + 6.0f;
    // A lower power of 0 or less has no logarithm, so the minimum is then placed the dynamic range
    // below the maximum.
    out.min_db = lower > 0.0f ? 10.0f * std::log10(lower) + 6.0f : out.max_db - state.dynamicRange;
    const float centre = state.result[kCentrePixel];
    out.centre_db = centre > 0.0f ? 10.0f * std::log10(centre) + 6.0f : -100.0f;
    // Pixels are stored row by row, and both positions count from 1: pixel 0 is row 1, column 1.
    out.max_row = top.pixel / kColumns + 1;
    out.max_column = top.pixel % kColumns + 1;
    std::memcpy(out.map, state.byteMap, kPixels);
    std::memcpy(out.spectrum, state.spectrum, sizeof(state.spectrum));
}

void writeCache(DcaccamState &state, const TLV_DCACCAM_PROC_OUTPUT &out)
{
    Cache &cache = state.cache;
    std::memcpy(cache.map, out.map, kPixels);
    std::memcpy(cache.spectrum, out.spectrum, sizeof(cache.spectrum));
    std::memcpy(cache.levels, out.channel_levels, sizeof(cache.levels));
    cache.centre = out.centre_db;
    cache.maximum = out.max_db;
    cache.minimum = out.min_db;
    cache.found = out.found;
    cache.row = out.max_row;
    cache.column = out.max_column;
}

void readCache(const DcaccamState &state, TLV_DCACCAM_PROC_OUTPUT &out)
{
    const Cache &cache = state.cache;
    std::memcpy(out.map, cache.map, kPixels);
    std::memcpy(out.spectrum, cache.spectrum, sizeof(cache.spectrum));
    std::memcpy(out.channel_levels, cache.levels, sizeof(cache.levels));
    out.centre_db = cache.centre;
    out.max_db = cache.maximum;
    out.min_db = cache.minimum;
    out.found = cache.found;
    out.max_row = cache.row;
    out.max_column = cache.column;
}

// The camera's own result for the block, stored in its record.
void copyStoredResult(const uint8_t *calib, TLV_DCACCAM_PROC_OUTPUT &out)
{
    out.found = DCACCAM_CALIB(calib, stored_found);
    out.max_row = DCACCAM_CALIB(calib, stored_row);
    out.max_column = DCACCAM_CALIB(calib, stored_column);
    out.max_db = DCACCAM_CALIB(calib, stored_max_db);
    out.min_db = DCACCAM_CALIB(calib, stored_min_db);
    out.centre_db = DCACCAM_CALIB(calib, stored_centre_db);
    std::memcpy(out.map, calib + offsetof(TLV_DCACCAM_CALIB, stored_byte_map), kPixels);
    std::memcpy(out.spectrum, calib + offsetof(TLV_DCACCAM_CALIB, stored_spectrum), kBins * sizeof(float));
}

// Window position of this block; answers whether the camera's stored result completes it.
bool windowComplete(DcaccamState &state, const uint8_t *calib)
{
    // Widened to 64 bits before adding 1, so the largest counter cannot overflow. With a window
    // length of 4, a recorded position of 4 gives 5 and completes the window.
    state.windowPosition = static_cast<int64_t>(DCACCAM_CALIB(calib, window_position)) + 1;
    return state.windowPosition == static_cast<int64_t>(state.windowLength) + 1;
}

void useLateBandCount(DcaccamState &state)
{
    // Relies on the frameCount that analyseBlock sets. With a window length of 4, frame 8 keeps
    // the band count and frame 9 switches it. Past its counter limit analyseBlock substitutes
    // twice the window length plus 1, which still passes this test.
    if (2 * static_cast<int64_t>(state.windowLength) < state.frameCount)
        state.bandCount = static_cast<int32_t>(state.lateBandCount);
}

void preProcessBlock(DcaccamState &state, const uint8_t *pcm, const uint8_t *calib, TLV_DCACCAM_PROC_OUTPUT &out)
{
    // Has to come first: it sets the frameCount tested below and the spectrum that writeEmpty and
    // reportMap copy, and it fills the channel levels.
    analyseBlock(state, pcm, calib, out.channel_levels);
    if (state.frameCount == 1) {
        writeEmpty(state, out);
        return;
    }
    if (windowComplete(state, calib)) {
        useLateBandCount(state);
        if (state.bandCount == 0)
            writeEmpty(state, out);
        else
            copyStoredResult(calib, out);
        return;
    }
    const Peak top = computeResult(state, calib, DCACCAM_CALIB(calib, single_source) == 1,
                                   DCACCAM_CALIB(calib, map_postproc) == 0);
    // Fills state.byteMap, which reportMap copies, so the two cannot trade places.
    const float lower = cameraByteMap(state, top);
    reportMap(state, out, top, lower);
}

} // namespace

void preProcess(DcaccamState &state, const TLV_DCACCAM_PROC_INPUT &in, TLV_DCACCAM_PROC_OUTPUT &out)
{
    preProcessBlock(state, reinterpret_cast<const uint8_t *>(in.pcm), reinterpret_cast<const uint8_t *>(in.calib),
                    out);
    writeCache(state, out);
}

void process(DcaccamState &state, const TLV_DCACCAM_PROC_INPUT &in, TLV_DCACCAM_PROC_OUTPUT &out)
{
    const auto *pcm = reinterpret_cast<const uint8_t *>(in.pcm);
    const auto *calib = reinterpret_cast<const uint8_t *>(in.calib);
    // The display limits are compared in dB with the cached minimum and maximum, to six decimals.
    // A hit returns before analyseBlock, leaving the state's frame count and window position as
    // they were.
    if (state.switchesChanged == 0 && keyEqual(rangeKey(state.displayLower), rangeKey(state.cache.minimum)) &&
        keyEqual(rangeKey(state.displayUpper), rangeKey(state.cache.maximum))) {
        readCache(state, out);
        return;
    }
    analyseBlock(state, pcm, calib, out.channel_levels);
    if (state.frameCount == 1) {
        writeEmpty(state, out);
        return;
    }
    // Evaluated before the switches are tested, so the window position is updated even when
    // changed switches force a full computation.
    const bool complete = windowComplete(state, calib);
    if (state.switchesChanged == 0 && complete) {
        useLateBandCount(state);
        // The record's power map takes the place of computeResult here, so the peak has to be
        // searched for separately.
        std::memcpy(state.result, calib + offsetof(TLV_DCACCAM_CALIB, stored_power_map), sizeof(state.result));
        const Peak top = findPeak(state.result);
        // The small addend keeps the divisor from being zero when both limits are equal.
        displayByteMap(state, 1.0f / ((state.upperPower - state.lowerPower) + 0.000001f));
        reportMap(state, out, top, state.lowerPower);
        return;
    }
    // Per-call records are checked only for their size: a band count beyond the tables is clamped.
    state.bandCount = static_cast<int32_t>(std::min<uint32_t>(DCACCAM_CALIB(calib, band_count), kBands));
    const Peak top = computeResult(state, calib, state.singleSource == 1, state.postProc == 0);
    // Equal or reversed limits leave nothing to scale, so the map is blanked, while reportMap
    // still gives the peak and its dB figures.
    if (state.upperPower > state.lowerPower)
        displayByteMap(state, 1.0f / (state.upperPower - state.lowerPower));
    else
        std::memset(state.byteMap, 0, sizeof(state.byteMap));
    reportMap(state, out, top, state.lowerPower);
}

} // namespace dcaccam
