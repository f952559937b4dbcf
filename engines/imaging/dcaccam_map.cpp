#include "engines/imaging/dcaccam_map.h"

#include "engines/imaging/dcaccam_calib.h"
#include "engines/imaging/dcaccam_geometry.h"
#include "engines/imaging/dcaccam_kernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace dcaccam {
namespace {

constexpr int64_t kMaxFrameCounter = 60000000;
constexpr int kHoldState = 23;
constexpr int32_t kFirstHoldBuild = 241119;
constexpr int32_t kFirstBandMajorBuild = 241205;
constexpr float kDeconvolutionGain = 0.95f;
constexpr int kDeconvolutionSteps = 3;
constexpr float kSpectrumScale = 1.0f / 4096.0f;

struct Peak {
    float value;
    int pixel;
};

// Maximum of a map, scanning from pixel 0 and moving only to a strictly greater value, so that
// of equal maxima the first in row-major order wins.
Peak findPeak(const float *map)
{
    Peak peak{map[0], 0};
    for (int p = 1; p < kPixels; ++p)
        if (map[p] > peak.value)
            peak = {map[p], p};
    return peak;
}

float inverseChannelsSquared(int channels)
{
    return channels == 64 ? 1.0f / 4096.0f : 1.0f / 18496.0f;
}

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

// Sum of the squares of one channel's 8192 samples, in eight interleaved partial sums.
float sumOfSquares(const float *x)
{
    float lanes[8] = {};
    for (int i = 0; i < kPoints; i += 8)
        for (int l = 0; l < 8; ++l)
            lanes[l] += x[i + l] * x[i + l];
    return ((lanes[0] + lanes[1]) + (lanes[2] + lanes[3])) + ((lanes[4] + lanes[5]) + (lanes[6] + lanes[7]));
}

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

// Frame counter, per-channel levels, spectra of all channels and the block's spectrum in dB.
void frontEnd(DcaccamState &state, const uint8_t *pcm, const uint8_t *calib, TLV_DCACCAM_PROC_OUTPUT &out)
{
    const int channels = state.channels;
    int64_t frameCount = static_cast<int64_t>(DCACCAM_CALIB(calib, frame_counter)) + 1;
    if (frameCount > kMaxFrameCounter)
        frameCount = 2 * static_cast<int64_t>(state.windowLength) + 1;
    state.frameCount = static_cast<int32_t>(frameCount);


    // Frames are split into channels a tile at a time, so that each channel row is written in
    // whole cache lines rather than one sample per row per frame.
    constexpr int kTile = 64;
    int16_t tile[kTile * kMaxMics];
    const size_t frameBytes = static_cast<size_t>(channels) * sizeof(int16_t);
    for (int start = 0; start < kPoints; start += kTile) {
        std::memcpy(tile, pcm + start * frameBytes, kTile * frameBytes);
        for (int j = 0; j < channels; ++j) {
            float *row = state.scratch.frames[j] + start;
            for (int i = 0; i < kTile; ++i)
                row[i] = tile[i * channels + j];
        }
    }

    std::memset(out.channel_levels, 0, sizeof(out.channel_levels));
    std::memset(state.powerSum, 0, sizeof(state.powerSum));
    for (int j = 0; j < channels; ++j) {
        float *__restrict re = state.scratch.frames[j];
        float *__restrict im = state.scratch.imag[j];
        float *__restrict power = state.powerSum;
        out.channel_levels[j] = 10.0f * std::log10(std::max(1.0f, sumOfSquares(re) / kPoints));
        for (int i = 0; i < kPoints; ++i)
            re[i] *= state.window[i];
        real_fft_spectrum(re, re, im, &state.fft);
        for (int k = 1; k < kBins; ++k) {
            re[k] *= kSpectrumScale;
            im[k] *= kSpectrumScale;
            power[k] += re[k] * re[k] + im[k] * im[k];
        }
    }

    const float arrayGain = channels == 64 ? 18.0618f : 21.335388f;
    const float *correction = correctionFor(channels);
    state.spectrum[0] = 0.0f;
    for (int k = 1; k < kBins; ++k) {
        const float v = 10.0f * std::log10(state.powerSum[k] + 1e-6f) - arrayGain - correction[k] - state.spectrumOffset;
        state.spectrum[k] = v < 0.0f ? 0.0f : v;
    }
}

// Window sums from table A and leaving power from table B, both band-major here.
void loadTables(DcaccamState &state, const uint8_t *calib)
{
    const bool pixelMajor = state.channels == 64 && state.build < kFirstBandMajorBuild;
    const uint8_t *tableA = calib + offsetof(TLV_DCACCAM_CALIB, table_a);
    const uint8_t *tableB = calib + offsetof(TLV_DCACCAM_CALIB, table_b);
    if (!pixelMajor) {
        std::memcpy(state.windowSum, tableA, sizeof(state.windowSum));
        std::memcpy(state.leaving, tableB, sizeof(state.leaving));
        return;
    }
    for (int p = 0; p < kPixels; ++p)
        for (int b = 0; b < kBands; ++b) {
            const size_t offset = (static_cast<size_t>(p) * kBands + b) * sizeof(float);
            state.windowSum[b][p] = loadAt<float>(tableA, offset);
            state.leaving[b][p] = loadAt<float>(tableB, offset);
        }
}

// Whether this block's own beam power is held back: the camera marks blocks of a passing event
// in the first entries of the stored spectrum.
bool holdBlock(const DcaccamState &state, const uint8_t *calib)
{
    float sum = 0.0f;
    for (int k = state.levelFirst; k < state.levelEnd; ++k)
        sum += state.spectrum[k];
    const float level = sum / static_cast<float>(state.levelEnd - state.levelFirst + 1);
    const float reference = DCACCAM_CALIB_AT(calib, stored_spectrum, 0);
    const float eventFrame = std::trunc(DCACCAM_CALIB_AT(calib, stored_spectrum, 1));
    const float stateCode = std::trunc(DCACCAM_CALIB_AT(calib, stored_spectrum, 2));
    const float holdSwitch = std::trunc(DCACCAM_CALIB_AT(calib, stored_spectrum, 3));
    bool hold;
    if (level - reference > 6.0f)
        hold = stateCode != static_cast<float>(kHoldState);
    else
        hold = eventFrame >= 1.0f && static_cast<double>(state.frameCount) - eventFrame <= 4.0;
    if (state.build < kFirstHoldBuild)
        return false;
    if (state.build == kFirstHoldBuild)
        return std::trunc(reference) != 0.0f;
    return holdSwitch != 0.0f && hold;
}

// Up to three clean steps on the band in work: each moves 95 % of the residual's peak into a
// clean beam and removes that source's point-spread from the residual.
void deconvolveBand(DcaccamState &state, int band)
{
    const int channels = state.channels;
    const float *wr = state.scratch.steerCos[0];
    const float *wi = state.scratch.steerSin[0];
    float *residual = state.residual;
    std::memcpy(residual, state.bandPower[band], sizeof(state.residual));
    for (int step = 0; step < kDeconvolutionSteps; ++step) {
        const Peak peak = findPeak(residual);
        if (!(peak.value > 0.0f))
            break;
        const float gain = kDeconvolutionGain * peak.value;
        const int peakRow = peak.pixel / kColumns;
        const int peakColumn = peak.pixel % kColumns;
        for (int p = 0; p < kPixels; ++p) {
            const int dr = std::abs(p / kColumns - peakRow);
            const int dc = std::abs(p % kColumns - peakColumn);
            state.result[p] += gain * state.cleanBeam[dr][dc];
        }
        const float count = static_cast<float>(channels);
        for (int m = 0; m < channels; ++m) {
            state.refRe[m] = wr[static_cast<size_t>(m) * kPixels + peak.pixel] / count;
            state.refIm[m] = -wi[static_cast<size_t>(m) * kPixels + peak.pixel] / count;
        }
        beamPowerFast(wr, wi, channels, state.refRe, state.refIm, state.beam, state.accRe, state.accIm);
        for (int p = 0; p < kPixels; ++p)
            residual[p] -= gain * state.beam[p];
    }
    for (int p = 0; p < kPixels; ++p)
        if (residual[p] > 0.0f)
            state.result[p] += residual[p];
}

// The block's beam power of the band in work added to its window sum, without the microphones'
// own powers.
void addBeamPower(DcaccamState &state, int band)
{
    const int bin = state.bandBins[band];
    float ownPower = 0.0f;
    for (int m = 0; m < state.channels; ++m) {
        const float xr = state.scratch.frames[m][bin];
        const float xi = state.scratch.imag[m][bin];
        state.bandRe[band][m] = xr;
        state.bandIm[band][m] = xi;
        ownPower += xr * xr + xi * xi;
    }
    beamPowerFast(state.scratch.steerCos[0], state.scratch.steerSin[0], state.channels, state.bandRe[band],
                  state.bandIm[band], state.beam, state.accRe, state.accIm);
    for (int p = 0; p < kPixels; ++p)
        state.windowSum[band][p] += state.beam[p] - ownPower;
}

void averageBand(DcaccamState &state, int band)
{
    if (state.windowLength < state.frameCount) {
        const float scale = 1.0f / static_cast<float>(state.windowLength);
        for (int p = 0; p < kPixels; ++p)
            state.bandPower[band][p] = (state.windowSum[band][p] - state.leaving[band][p]) * scale;
    } else {
        const int frames = state.channels == 136 ? state.frameCount - 1 : state.frameCount;
        const float scale = 1.0f / static_cast<float>(frames);
        for (int p = 0; p < kPixels; ++p)
            state.bandPower[band][p] = state.windowSum[band][p] * scale;
    }
}

// Band powers averaged over the window and their sum over the bands; for several sources the
// deconvolved bands accumulate in the result as well. The bands are independent, so each is
// steered, summed, averaged and deconvolved before the next. Answers the summed map's maximum.
Peak computeBands(DcaccamState &state, const uint8_t *calib, bool singleSource)
{
    const int bands = state.bandCount;
    loadTables(state, calib);
    const bool hold = holdBlock(state, calib);
    if (hold)
        for (int b = 0; b < kBands; ++b)
            for (int p = 0; p < kPixels; ++p)
                state.windowSum[b][p] += state.leaving[b][p];

    std::memset(state.bandPower, 0, sizeof(state.bandPower));
    std::memset(state.result, 0, sizeof(state.result));
    for (int b = 0; b < bands; ++b) {
        buildBandSteering(state, b);
        if (!hold)
            addBeamPower(state, b);
        averageBand(state, b);
        if (!singleSource)
            deconvolveBand(state, b);
    }

    for (int p = 0; p < kPixels; ++p) {
        float sum = 0.0f;
        for (int b = 0; b < bands; ++b)
            sum += state.bandPower[b][p];
        state.summed[p] = sum;
    }
    return findPeak(state.summed);
}

// Finishes the map before byte scaling (divided by N^2): the single-source rendering around the
// summed map's peak, or the deconvolved bands scaled to that peak.
void finishResult(DcaccamState &state, bool singleSource, bool summedInstead, const Peak &summedPeak)
{
    const int channels = state.channels;
    const float inverseSquare = inverseChannelsSquared(channels);
    if (singleSource) {
        const float *tc = state.scratch.toneCos[0];
        const float *ts = state.scratch.toneSin[0];
        for (int m = 0; m < channels; ++m) {
            state.refRe[m] = tc[static_cast<size_t>(m) * kPixels + summedPeak.pixel];
            state.refIm[m] = -ts[static_cast<size_t>(m) * kPixels + summedPeak.pixel];
        }
        beamPowerFast(tc, ts, channels, state.refRe, state.refIm, state.beam, state.accRe, state.accIm);
        for (int p = 0; p < kPixels; ++p)
            state.result[p] = state.beam[p] * inverseSquare * summedPeak.value;
        if (state.dynamicRange <= 1.0f) {
            std::memset(state.result, 0, sizeof(state.result));
            state.result[summedPeak.pixel] = summedPeak.value;
        }
        if (summedInstead)
            std::memcpy(state.result, state.summed, sizeof(state.result));
    } else {
        const Peak top = findPeak(state.result);
        const float scale = top.value > 0.0f ? summedPeak.value / top.value : 1.0f;
        for (int p = 0; p < kPixels; ++p)
            state.result[p] *= scale;
    }
    for (int p = 0; p < kPixels; ++p)
        state.result[p] *= inverseSquare;
}

// The map of the state's bands before byte scaling; answers its maximum.
Peak computeResult(DcaccamState &state, const uint8_t *calib, bool singleSource, bool summedInstead)
{
    const Peak summedPeak = computeBands(state, calib, singleSource);
    finishResult(state, singleSource, summedInstead, summedPeak);
    return findPeak(state.result);
}

// Byte map scaled to the calibration's dynamic range below the maximum; answers the range's lower
// power.
float cameraByteMap(DcaccamState &state, const Peak &top)
{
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
        state.byteMap[p] =
            keyLess(key, lower) || keyLess(upper, key) ? 0 : scaledByte(state, (v - state.lowerPower) * scale);
    }
}

void reportMap(const DcaccamState &state, TLV_DCACCAM_PROC_OUTPUT &out, const Peak &top, float lower)
{
    if (state.bandCount == 0 || !(top.value > 0.0f)) {
        writeEmpty(state, out);
        return;
    }
    out.found = 1;
    out.max_db = 10.0f * std::log10(top.value) + 6.0f;
    out.min_db = lower > 0.0f ? 10.0f * std::log10(lower) + 6.0f : out.max_db - state.dynamicRange;
    const float centre = state.result[kCentrePixel];
    out.centre_db = centre > 0.0f ? 10.0f * std::log10(centre) + 6.0f : -100.0f;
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
    state.windowPosition = static_cast<int64_t>(DCACCAM_CALIB(calib, window_position)) + 1;
    return state.windowPosition == static_cast<int64_t>(state.windowLength) + 1;
}

void useLateBandCount(DcaccamState &state)
{
    if (2 * static_cast<int64_t>(state.windowLength) < state.frameCount)
        state.bandCount = static_cast<int32_t>(state.lateBandCount);
}

void preProcessBlock(DcaccamState &state, const uint8_t *pcm, const uint8_t *calib, TLV_DCACCAM_PROC_OUTPUT &out)
{
    frontEnd(state, pcm, calib, out);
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
    if (state.switchesChanged == 0 && keyEqual(rangeKey(state.displayLower), rangeKey(state.cache.minimum)) &&
        keyEqual(rangeKey(state.displayUpper), rangeKey(state.cache.maximum))) {
        readCache(state, out);
        return;
    }
    frontEnd(state, pcm, calib, out);
    if (state.frameCount == 1) {
        writeEmpty(state, out);
        return;
    }
    const bool complete = windowComplete(state, calib);
    if (state.switchesChanged == 0 && complete) {
        useLateBandCount(state);
        std::memcpy(state.result, calib + offsetof(TLV_DCACCAM_CALIB, stored_power_map), sizeof(state.result));
        const Peak top = findPeak(state.result);
        displayByteMap(state, 1.0f / ((state.upperPower - state.lowerPower) + 0.000001f));
        reportMap(state, out, top, state.lowerPower);
        return;
    }
    // Per-call records are checked only for their size: a band count beyond the tables is clamped.
    state.bandCount = static_cast<int32_t>(std::min<uint32_t>(DCACCAM_CALIB(calib, band_count), kBands));
    const Peak top = computeResult(state, calib, state.singleSource == 1, state.postProc == 0);
    if (state.upperPower > state.lowerPower)
        displayByteMap(state, 1.0f / (state.upperPower - state.lowerPower));
    else
        std::memset(state.byteMap, 0, sizeof(state.byteMap));
    reportMap(state, out, top, state.lowerPower);
}

} // namespace dcaccam
