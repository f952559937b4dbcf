#ifndef KELDRA_ENGINES_DCACCAM_STATE_H
#define KELDRA_ENGINES_DCACCAM_STATE_H

#include "engines/fft/real_fft.h"
#include "engines/imaging/tlv_dcaccam.h"

namespace dcaccam {

constexpr int kColumns = TLV_DCACCAM_MAP_COLUMNS;
constexpr int kRows = TLV_DCACCAM_MAP_ROWS;
constexpr int kPixels = kColumns * kRows;
constexpr int kBands = 15;
constexpr int kMaxMics = 136;
// Steering rows of the larger array: its 60 pairs of microphones mirrored through the centre share
// a row, its other 16 have one each.
constexpr int kMaxRows = 76;
constexpr int kPoints = 8192;
constexpr int kBins = kPoints / 2;
constexpr int kTones = 3;
// Groups of eight channels interleaved in one pass over a block's frames: their samples fill a
// cache line.
constexpr int kPassGroups = 4;
constexpr int kCentrePixel = 16 * kColumns + 20;

// Single-precision constants of the camera's computation.
constexpr float kPi = 3.1415925f;
constexpr float kHalfPi = 1.5707963f;
constexpr float kTwoPi = 6.283185f;
constexpr float kInvTwoPi = 0.1591549f;
constexpr float kSpeedOfSound = 343.0f;
constexpr float kBinHz = 23.4375f;

// Outputs of the last PreProcess, answered by Process for an unchanged range.
struct Cache {
    uint8_t map[kPixels];
    float spectrum[kBins];
    float levels[256];
    float centre;
    float maximum;
    float minimum;
    uint32_t found;
    int32_t row;
    int32_t column;
};

// Arrays that every processing call writes in full before it reads them: creation does not zero
// them.
struct Scratch {
    // Groups of eight channels, each group's blocks interleaved and transformed side by side.
    alignas(64) float fftLanes[kPassGroups * REAL_FFT_LANES * kPoints];
};

// The calibration's camera: image size in pixels, lens in millimetres, pixel pitch in
// micrometres, the array's offset from the optical axis in pixels and its rotation in degrees.
struct CameraGeometry {
    int32_t imageWidth;
    int32_t imageHeight;
    float focalLength;
    float pixelPitch;
    int32_t offsetX;
    int32_t offsetY;
    float rotation;
};

// Microphones sharing a steering row: a row's microphone and, unless -1, its mirror through the
// array's centre, whose weights are the row's complex conjugates. The rows of pairs come first.
struct SteeringRows {
    int32_t count;
    int32_t pairs;
    int16_t mic[kMaxRows];
    int16_t mirror[kMaxRows];
};

// Microphone values folded onto steering rows: the sums and differences of each row's microphone
// and mirror, or the microphone's value twice for a row of its own. The first `realRows` rows have
// no imaginary term (sumIm = diffRe = 0), as a pair's values have when they are conjugates.
struct RowValues {
    int32_t realRows;
    alignas(64) float sumRe[kMaxMics];
    alignas(64) float sumIm[kMaxMics];
    alignas(64) float diffRe[kMaxMics];
    alignas(64) float diffIm[kMaxMics];
};

// What the steering geometry is computed from, compared bit for bit.
struct GeometryKey {
    int32_t channels; // 0: no geometry held
    int32_t tone;
    CameraGeometry camera;
};

// The steering geometry of one array and calibration: built by the first processing call after
// Create, and kept by Recreate for the next record while its key stays the same.
struct SteeringGeometry {
    GeometryKey key;
    // Bin each band's steering weights were built for; 0 (no band's bin) when they hold nothing.
    int32_t steeredBin[kBands];
    SteeringRows rows;
    alignas(64) float dirX[kPixels];
    alignas(64) float dirY[kPixels];
    alignas(64) float azimuth[kPixels];
    alignas(64) float polar[kPixels];
    alignas(64) float dirX2[kPixels];
    alignas(64) float dirY2[kPixels];
    // Camera-model steering weights of each band, per steering row, pixels contiguous. They depend
    // only on the geometry and the band's bin, so a block reads them instead of building them.
    alignas(64) float bandCos[kBands][kMaxRows][kPixels];
    alignas(64) float bandSin[kBands][kMaxRows][kPixels];
    // Fixed-lens steering weights at the tone that the creation's dynamic range selects, per
    // microphone, pixels contiguous.
    alignas(64) float toneCos[kMaxMics][kPixels];
    alignas(64) float toneSin[kMaxMics][kPixels];
};

// The engine state at the base of the caller's block.
struct alignas(128) DcaccamState {
    int32_t frameCount;
    int32_t build;
    int32_t channels;
    float dynamicRange;
    float spectrumOffset;
    int32_t levelFirst;
    int32_t levelEnd;
    CameraGeometry camera;
    uint32_t singleSource;
    int32_t windowLength;
    uint32_t postProc;
    uint32_t creationSingleSource;
    uint32_t creationPostProc;
    int32_t switchesChanged;
    int32_t limitsSet;
    float limitMaximum;
    float limitMinimum;
    float displayUpper;
    float displayLower;
    float upperPower;
    float lowerPower;
    int64_t windowPosition;
    int32_t bandCount;
    uint32_t lateBandCount;
    // Clamped into 85..4096 at creation, so that no band reads outside the spectrum.
    int32_t bandBins[kBands];
    float logG;
    float logH;
    float logI;
    Cache cache;

    alignas(64) float spectrum[kBins];
    alignas(64) float window[kPoints];
    alignas(64) float powerSum[kBins];
    alignas(64) float cosTable[kPoints];
    alignas(64) float sinTable[kPoints];
    // The Gaussian clean beam depends only on the row and column distance from its centre: by row
    // distance, then by column offset plus kColumns - 1, so that a row of the map reads a run.
    alignas(64) float cleanBeam[kRows][2 * kColumns - 1];
    alignas(64) float windowSum[kBands][kPixels];
    alignas(64) float bandPower[kBands][kPixels];
    alignas(64) float leaving[kBands][kPixels];
    // Each band bin's value per channel in this block, for every band the record names.
    alignas(64) float bandRe[kBands][kMaxMics];
    alignas(64) float bandIm[kBands][kMaxMics];
    alignas(64) float result[kPixels];
    alignas(64) float residual[kPixels];
    alignas(64) float summed[kPixels];
    alignas(64) float beam[kPixels];
    alignas(64) float accRe[kPixels];
    alignas(64) float accIm[kPixels];
    alignas(64) float phase[kPixels];
    alignas(64) int32_t index[kPixels];
    alignas(64) float refRe[kMaxMics];
    alignas(64) float refIm[kMaxMics];
    RowValues rowValues;
    alignas(64) uint8_t byteMap[kPixels];
    alignas(64) REAL_FFT_WORK fft;

    // One steering geometry per array type, so that a series alternating between the arrays keeps
    // both. Not cleared by creation: Create forgets them through their keys, Recreate may keep them.
    alignas(64) SteeringGeometry geometries[2];
    alignas(128) Scratch scratch;
};

// The steering geometry of the state's array type.
inline SteeringGeometry &geometryOf(DcaccamState &state)
{
    return state.geometries[state.channels == 136 ? 1 : 0];
}

inline const SteeringGeometry &geometryOf(const DcaccamState &state)
{
    return state.geometries[state.channels == 136 ? 1 : 0];
}

static_assert(sizeof(DcaccamState) <= TLV_DCACCAM_MEM_SIZE, "the engine state fits the reported size");

} // namespace dcaccam

#endif
