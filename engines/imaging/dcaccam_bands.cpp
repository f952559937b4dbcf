#include "engines/imaging/dcaccam_bands.h"

#include "engines/imaging/dcaccam_calib.h"
#include "engines/imaging/dcaccam_kernels.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace dcaccam {
namespace {

constexpr int kHoldState = 23;
constexpr int32_t kFirstHoldBuild = 241119;
constexpr int32_t kFirstBandMajorBuild = 241205;
constexpr float kDeconvolutionGain = 0.95f;
constexpr int kDeconvolutionSteps = 3;

float inverseChannelsSquared(int channels)
{
    return channels == 64 ? 1.0f / 4096.0f : 1.0f / 18496.0f;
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
    const SteeringGeometry &geometry = geometryOf(state);
    const SteeringRows &rows = geometry.rows;
    const float *wr = geometry.bandCos[band][0];
    const float *wi = geometry.bandSin[band][0];
    float *residual = state.residual;
    std::memcpy(residual, state.bandPower[band], sizeof(state.residual));
    for (int step = 0; step < kDeconvolutionSteps; ++step) {
        const Peak peak = findPeak(residual);
        if (!(peak.value > 0.0f))
            break;
        const float gain = kDeconvolutionGain * peak.value;
        const int peakRow = peak.pixel / kColumns;
        const int peakColumn = peak.pixel % kColumns;
        for (int row = 0; row < kRows; ++row) {
            const float *beam = state.cleanBeam[std::abs(row - peakRow)] + (kColumns - 1 - peakColumn);
            float *result = state.result + row * kColumns;
            for (int column = 0; column < kColumns; ++column)
                result[column] += gain * beam[column];
        }
        const float count = static_cast<float>(state.channels);
        for (int r = 0; r < rows.count; ++r) {
            const float re = wr[static_cast<size_t>(r) * kPixels + peak.pixel] / count;
            const float im = wi[static_cast<size_t>(r) * kPixels + peak.pixel] / count;
            state.refRe[rows.mic[r]] = re;
            state.refIm[rows.mic[r]] = -im;
            if (rows.mirror[r] >= 0) {
                state.refRe[rows.mirror[r]] = re;
                state.refIm[rows.mirror[r]] = im;
            }
        }
        // A pair's references are conjugates, so its row adds to the real part alone.
        foldRows(rows, state.refRe, state.refIm, state.rowValues);
        state.rowValues.realRows = rows.pairs;
        beamPowerFast(wr, wi, rows.count, state.rowValues, state.beam, state.accRe, state.accIm);
        for (int p = 0; p < kPixels; ++p)
            residual[p] -= gain * state.beam[p];
    }
    for (int p = 0; p < kPixels; ++p)
        state.result[p] = residual[p] > 0.0f ? state.result[p] + residual[p] : state.result[p];
}

// The block's beam power of the band in work added to its window sum, without the microphones'
// own powers.
void addBeamPower(DcaccamState &state, int band)
{
    float ownPower = 0.0f;
    for (int m = 0; m < state.channels; ++m) {
        const float xr = state.bandRe[band][m];
        const float xi = state.bandIm[band][m];
        ownPower += xr * xr + xi * xi;
    }
    const SteeringGeometry &geometry = geometryOf(state);
    foldRows(geometry.rows, state.bandRe[band], state.bandIm[band], state.rowValues);
    beamPowerFast(geometry.bandCos[band][0], geometry.bandSin[band][0], geometry.rows.count, state.rowValues,
                  state.beam, state.accRe, state.accIm);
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
        ensureBandSteering(state, b);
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
        const float *tc = geometryOf(state).toneCos[0];
        const float *ts = geometryOf(state).toneSin[0];
        for (int m = 0; m < channels; ++m) {
            state.refRe[m] = tc[static_cast<size_t>(m) * kPixels + summedPeak.pixel];
            state.refIm[m] = -ts[static_cast<size_t>(m) * kPixels + summedPeak.pixel];
        }
        ownRows(channels, state.refRe, state.refIm, state.rowValues);
        beamPowerFast(tc, ts, channels, state.rowValues, state.beam, state.accRe, state.accIm);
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

} // namespace

Peak findPeak(const float *map)
{
    Peak peak{map[0], 0};
    for (int p = 1; p < kPixels; ++p)
        if (map[p] > peak.value)
            peak = {map[p], p};
    return peak;
}

Peak computeResult(DcaccamState &state, const uint8_t *calib, bool singleSource, bool summedInstead)
{
    const Peak summedPeak = computeBands(state, calib, singleSource);
    finishResult(state, singleSource, summedInstead, summedPeak);
    return findPeak(state.result);
}

} // namespace dcaccam
