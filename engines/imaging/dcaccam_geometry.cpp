#include "engines/imaging/dcaccam_geometry.h"

#include <cmath>
#include <cstring>

namespace dcaccam {
namespace {

constexpr float kSourceDistance = 3.0f;
constexpr float kToneHz[kTones] = {10000.0f, 20000.0f, 30000.0f};
// Fixed-lens model: optical centre in pixels, pixel pitch and focal length in millimetres.
constexpr float kLensCentreX = 1344.0f;
constexpr float kLensCentreY = 972.0f;
constexpr float kLensPitch = 0.002f;
constexpr float kLensFocal = 6.4f;

void pixelPosition(const DcaccamState &state, int pixel, float &px, float &py)
{
    const int row = pixel / kColumns;
    const int column = pixel % kColumns;
    py = std::trunc(static_cast<float>(row) * (static_cast<float>(state.camera.imageHeight) * 0.03125f));
    px = std::trunc(static_cast<float>(column) * (static_cast<float>(state.camera.imageWidth) / 40.0f));
}

// Slowness components (s/m) in the array plane for a source point at (X, Y, Z) metres.
void slowness(const DcaccamState &state, float x, float y, float z, float &sx, float &sy)
{
    const float r = std::sqrt(x * x + y * y + z * z);
    float psi = std::atan2(y, x) + state.camera.rotation * kPi / 180.0f;
    if (state.channels == 64)
        psi += kHalfPi;
    const float s = std::cos(std::asin(z / r));
    sx = -std::cos(psi) * s / kSpeedOfSound;
    sy = -std::sin(psi) * s / kSpeedOfSound;
}

void buildCameraDirections(DcaccamState &state)
{
    const float halfWidth = static_cast<float>(state.camera.imageWidth / 2);
    const float halfHeight = static_cast<float>(state.camera.imageHeight / 2);
    const float shiftX = static_cast<float>(state.camera.offsetX) * state.camera.pixelPitch * 1e-6f;
    const float shiftY = static_cast<float>(state.camera.offsetY) * state.camera.pixelPitch * 1e-6f;
    for (int p = 0; p < kPixels; ++p) {
        float px, py;
        pixelPosition(state, p, px, py);
        const float dx = halfWidth - px;
        const float dy = halfHeight - py;
        const float phi = std::atan2(dy, dx);
        const float theta = std::atan(std::sqrt(dx * dx + dy * dy) * (state.camera.pixelPitch / 1000.0f) / state.camera.focalLength);
        const float sinTheta = std::cos(kHalfPi - theta);
        const float cosTheta = std::sin(kHalfPi - theta);
        const float x = kSourceDistance * sinTheta * std::cos(phi) + shiftX;
        const float y = kSourceDistance * sinTheta * std::sin(phi) + shiftY;
        const float z = kSourceDistance * cosTheta;
        slowness(state, x, y, z, geometryOf(state).dirX[p], geometryOf(state).dirY[p]);
    }
}

void buildFixedLensDirections(DcaccamState &state)
{
    SteeringGeometry &geometry = geometryOf(state);
    const float shiftX = static_cast<float>(state.camera.offsetX) * state.camera.pixelPitch * 1e-6f;
    const float shiftY = static_cast<float>(state.camera.offsetY) * state.camera.pixelPitch * 1e-6f;
    for (int p = 0; p < kPixels; ++p) {
        const float cosPolar = std::cos(geometry.polar[p]);
        const float x = kSourceDistance * cosPolar * std::cos(geometry.azimuth[p]) + shiftX;
        const float y = kSourceDistance * cosPolar * std::sin(geometry.azimuth[p]) + shiftY;
        const float z = kSourceDistance * std::sin(geometry.polar[p]);
        slowness(state, x, y, z, geometry.dirX2[p], geometry.dirY2[p]);
    }
}

// Only the tone that the dynamic range selects is ever read, and the range is fixed at creation.
void buildToneTable(DcaccamState &state)
{
    SteeringGeometry &geometry = geometryOf(state);
    const MicPosition *mics = micsFor(state.channels);
    const float scale = kToneHz[toneFor(state.dynamicRange)] * kTwoPi;
    for (int m = 0; m < state.channels; ++m)
        tableSteering(state, geometry.dirX2, geometry.dirY2, mics[m], scale, geometry.toneCos[m],
                      geometry.toneSin[m]);
}

} // namespace

const MicPosition *micsFor(int channels)
{
    return channels == 64 ? kMics64 : kMics136;
}

const float *correctionFor(int channels)
{
    return channels == 64 ? kCorrection64 : kCorrection136;
}

int toneFor(float dynamicRange)
{
    return dynamicRange < 5.0f ? 2 : dynamicRange < 10.0f ? 1 : 0;
}

KELDRA_VECTOR_CLONES
void steeringPhases(const float *dirX, const float *dirY, MicPosition mic, float scale, float *phase)
{
    for (int p = 0; p < kPixels; ++p)
        phase[p] = scale * (dirX[p] * mic.x + dirY[p] * mic.y);
}

KELDRA_VECTOR_CLONES
void tableIndices(const float *phase, int32_t *index, int n)
{
    // Adding 1.5 x 2^23 rounds to an integer, which then sits in the sum's low mantissa bits.
    constexpr float kRounder = 12582912.0f;
    for (int i = 0; i < n; ++i) {
        // Both arms of each choice are computed first, so that the loop has no branches.
        const float wrapped = phase[i] - std::trunc(phase[i] * kInvTwoPi) * kTwoPi;
        const float turned = wrapped + kTwoPi;
        const float position = (wrapped < 0.0f ? turned : wrapped) * kInvTwoPi * static_cast<float>(kPoints);
        const float nearest = (position + kRounder) - kRounder;
        const float below = nearest - 1.0f;
        const float whole = nearest > position ? below : nearest;
        const float shifted = whole + kRounder;
        uint32_t bits;
        std::memcpy(&bits, &shifted, sizeof(bits));
        // Masking keeps every input, NaN included, inside the table; a full turn is entry 0.
        index[i] = static_cast<int32_t>(bits & (kPoints - 1));
    }
}

KELDRA_VECTOR_CLONES
void tableSteering(DcaccamState &state, const float *dirX, const float *dirY, MicPosition mic, float scale,
                   float *cosRow, float *sinRow)
{
    steeringPhases(dirX, dirY, mic, scale, state.phase);
    tableIndices(state.phase, state.index, kPixels);
    for (int p = 0; p < kPixels; ++p) {
        cosRow[p] = state.cosTable[state.index[p]];
        sinRow[p] = state.sinTable[state.index[p]];
    }
}

namespace {

// The tables that depend on nothing but the block length. Every engine of the process holds the
// same values; they are computed once, the first time an engine is created, and copied after.
struct ConstantTables
{
    alignas(64) float window[kPoints];
    alignas(64) float cosTable[kPoints];
    alignas(64) float sinTable[kPoints];
    REAL_FFT_WORK fft;
};

ConstantTables g_constantTables;

void computeConstantTables(ConstantTables &t)
{
    constexpr double pi = 3.14159265358979323846;
    for (int i = 0; i < kPoints; ++i)
        t.window[i] = static_cast<float>(std::sin(pi * i / kPoints));
    for (int i = 0; i < kPoints; ++i) {
        const float angle = static_cast<float>(i) * kTwoPi * (1.0f / kPoints);
        t.cosTable[i] = std::cos(angle);
        t.sinTable[i] = std::sin(angle);
    }
    real_fft_init(t.fft.bitrev, t.fft.table, t.fft.data, kPoints);
}

const ConstantTables &constantTables()
{
    // Thread-safe once: engines may be created on several threads at the same time.
    static const bool computed = (computeConstantTables(g_constantTables), true);
    (void)computed;
    return g_constantTables;
}

} // namespace

void copyConstantTables(DcaccamState &state)
{
    const ConstantTables &t = constantTables();
    std::memcpy(state.window, t.window, sizeof state.window);
    std::memcpy(state.cosTable, t.cosTable, sizeof state.cosTable);
    std::memcpy(state.sinTable, t.sinTable, sizeof state.sinTable);
    std::memcpy(&state.fft, &t.fft, sizeof state.fft);
}

namespace {

// Azimuth and polar angle of each pixel in the fixed-lens model.
void buildFixedLensAngles(DcaccamState &state)
{
    SteeringGeometry &geometry = geometryOf(state);
    for (int p = 0; p < kPixels; ++p) {
        float px, py;
        pixelPosition(state, p, px, py);
        const float ex = px - kLensCentreX;
        const float ey = py - kLensCentreY;
        geometry.azimuth[p] = std::atan2(kLensCentreY - py, kLensCentreX - px);
        geometry.polar[p] = kHalfPi - std::atan(std::sqrt(ex * ex + ey * ey) * kLensPitch / kLensFocal);
    }
}

void forgetBandSteering(SteeringGeometry &geometry)
{
    std::memset(geometry.steeredBin, 0, sizeof geometry.steeredBin);
}

GeometryKey geometryKey(const DcaccamState &state)
{
    GeometryKey key;
    std::memset(&key, 0, sizeof key);
    key.channels = state.channels;
    key.tone = toneFor(state.dynamicRange);
    key.camera = state.camera;
    return key;
}

// The larger array's band weights are cos and sin of phases linear in the microphone position, so
// a microphone's mirror through the centre has the negated phase and exactly the conjugate weight,
// and the pair shares a row. Table weights truncate the phase and are not conjugate: one row each.
int mirrorOf(const DcaccamState &state, int m)
{
    const MicPosition *mics = micsFor(state.channels);
    for (int n = 0; state.channels == 136 && n < state.channels; ++n)
        if (n != m && mics[n].x == -mics[m].x && mics[n].y == -mics[m].y)
            return n;
    return -1;
}

void buildSteeringRows(DcaccamState &state)
{
    SteeringRows &rows = geometryOf(state).rows;
    rows.count = 0;
    for (int m = 0; m < state.channels; ++m) {
        const int mirror = mirrorOf(state, m);
        if (mirror > m) {
            rows.mic[rows.count] = static_cast<int16_t>(m);
            rows.mirror[rows.count] = static_cast<int16_t>(mirror);
            ++rows.count;
        }
    }
    rows.pairs = rows.count;
    for (int m = 0; m < state.channels; ++m)
        if (mirrorOf(state, m) < 0) {
            rows.mic[rows.count] = static_cast<int16_t>(m);
            rows.mirror[rows.count] = -1;
            ++rows.count;
        }
}

} // namespace

void buildSteeringGeometry(DcaccamState &state)
{
    buildSteeringRows(state);
    buildFixedLensAngles(state);
    buildCameraDirections(state);
    buildFixedLensDirections(state);
    buildToneTable(state);
}

void forgetSteeringGeometry(DcaccamState &state)
{
    for (SteeringGeometry &geometry : state.geometries) {
        std::memset(&geometry.key, 0, sizeof geometry.key);
        forgetBandSteering(geometry);
    }
}

void ensureSteeringGeometry(DcaccamState &state)
{
    SteeringGeometry &geometry = geometryOf(state);
    const GeometryKey key = geometryKey(state);
    if (std::memcmp(&key, &geometry.key, sizeof key) == 0)
        return;
    buildSteeringGeometry(state);
    forgetBandSteering(geometry);
    geometry.key = key;
}

void buildCleanBeam(DcaccamState &state)
{
    for (int dr = 0; dr < kRows; ++dr)
        for (int dc = 1 - kColumns; dc < kColumns; ++dc)
            state.cleanBeam[dr][dc + kColumns - 1] = std::pow(10.0f, -0.15f * static_cast<float>(dr * dr + dc * dc));
}

} // namespace dcaccam
