// A plane wave from the direction that the camera sees in a chosen map cell must put the map's
// peak on that cell: for both arrays, both map methods and cells all over the map, corners included.
// The wave is built from physics alone: the pinhole camera's ray through the cell, the array's
// offset and mounting, and each microphone's arrival time.

#include "engines/ImagingFixture.h"
#include "engines/imaging/dcaccam_tables.h"

#include <gtest/gtest.h>

#include <cmath>

namespace enginetest {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSoundSpeed = 343.0;
constexpr double kSampleRate = 192000.0;
constexpr double kSourceDistance = 3.0;

struct Cell {
    int row;
    int column;
};

// Unit vector from the array centre toward a source 3 m out along the camera ray through the
// cell's grid point, in the array's own frame: (x, y) in the board plane.
void sourceDirection(const CalibWords &camera, int channels, Cell cell, double &ux, double &uy)
{
    const double px = std::trunc(cell.column * (camera.width / 40.0));
    const double py = std::trunc(cell.row * (camera.height / 32.0));
    // The image is inverted: a cell right of and below the centre looks left and up.
    const double rayX = (camera.width / 2 - px) * camera.pitch * 1e-3;
    const double rayY = (camera.height / 2 - py) * camera.pitch * 1e-3;
    const double rayZ = camera.focal;
    const double rayLength = std::sqrt(rayX * rayX + rayY * rayY + rayZ * rayZ);
    // The lens sits off the array centre by the calibrated offset (pixels of the sensor's pitch).
    const double sx = kSourceDistance * rayX / rayLength + camera.offsetX * camera.pitch * 1e-6;
    const double sy = kSourceDistance * rayY / rayLength + camera.offsetY * camera.pitch * 1e-6;
    const double sz = kSourceDistance * rayZ / rayLength;
    const double range = std::sqrt(sx * sx + sy * sy + sz * sz);
    // The board is turned by the calibrated rotation; the 64-microphone board by a further quarter turn.
    const double turn = camera.rotation * kPi / 180.0 + (channels == 64 ? kPi / 2 : 0.0);
    ux = (sx * std::cos(turn) - sy * std::sin(turn)) / range;
    uy = (sx * std::sin(turn) + sy * std::cos(turn)) / range;
}

// Tones at the band centres; microphone m hears them delayed by -(u . r_m) / c.
std::vector<int16_t> planeWave(const CalibWords &camera, int channels, Cell cell)
{
    double ux, uy;
    sourceDirection(camera, channels, cell, ux, uy);
    const dcaccam::MicPosition *mics = channels == 64 ? dcaccam::kMics64 : dcaccam::kMics136;
    const int tones = static_cast<int>(camera.bandCount);
    std::vector<double> phase(static_cast<size_t>(tones) * channels);
    for (int t = 0; t < tones; ++t) {
        const double hz = camera.bins[t] * kSampleRate / 8192;
        for (int m = 0; m < channels; ++m) {
            const double delay = -(ux * mics[m].x + uy * mics[m].y) / kSoundSpeed;
            phase[static_cast<size_t>(t) * channels + m] = 2 * kPi * hz * delay;
        }
    }
    // cos(2 pi k i / 8192 - phase) from one table of the turn: cos a cos phase + sin a sin phase.
    std::vector<double> turnCos(8192), turnSin(8192), phaseCos(phase.size()), phaseSin(phase.size());
    for (int j = 0; j < 8192; ++j) {
        turnCos[j] = std::cos(2 * kPi * j / 8192);
        turnSin[j] = std::sin(2 * kPi * j / 8192);
    }
    for (size_t t = 0; t < phase.size(); ++t) {
        phaseCos[t] = std::cos(phase[t]);
        phaseSin[t] = std::sin(phase[t]);
    }
    return makeBlock(channels, [&](int i, int m) {
        double v = 0.0;
        for (int t = 0; t < tones; ++t) {
            const int turn = (camera.bins[t] * i) % 8192;
            const size_t at = static_cast<size_t>(t) * channels + m;
            v += 6000.0 * (turnCos[turn] * phaseCos[at] + turnSin[turn] * phaseSin[at]);
        }
        return static_cast<int16_t>(std::lround(v));
    });
}

struct PhysicsCase {
    int channels;
    uint32_t singleSource;
};

class ImagingPhysicsTest : public ::testing::TestWithParam<PhysicsCase> {};

TEST_P(ImagingPhysicsTest, PlaneWaveFromACellPeaksOnThatCell)
{
    const PhysicsCase param = GetParam();
    CalibWords camera;
    camera.bandCount = 2;
    camera.bins = {{427, 853}};
    camera.frameCounter = 1;
    camera.windowPosition = 0;
    camera.singleSource = param.singleSource;
    const CalibPtr calib = makeCalibration(camera);
    ImagingEngine engine(*calib, param.channels);

    const Cell cells[] = {{0, 0},  {0, 39}, {31, 0},  {31, 39}, {16, 20}, {5, 7},
                          {12, 33}, {20, 3}, {27, 25}, {9, 18},  {23, 36}};
    for (const Cell cell : cells) {
        SCOPED_TRACE(::testing::Message() << "cell row " << cell.row << " column " << cell.column);
        ImagingOutput out;
        ASSERT_EQ(engine.preProcess(planeWave(camera, param.channels, cell), *calib, out), TLV_OK);
        EXPECT_EQ(out.record.found, 1u);
        EXPECT_EQ(out.record.max_row, cell.row + 1);
        EXPECT_EQ(out.record.max_column, cell.column + 1);
        EXPECT_GE(out.map[static_cast<size_t>(cell.row) * 40 + cell.column], 254);
    }
    EXPECT_TRUE(engine.guardsIntact());
}

INSTANTIATE_TEST_SUITE_P(ArraysAndMethods, ImagingPhysicsTest,
                         ::testing::Values(PhysicsCase{64, 0}, PhysicsCase{64, 1}, PhysicsCase{136, 0},
                                           PhysicsCase{136, 1}),
                         [](const ::testing::TestParamInfo<PhysicsCase> &info) {
                             return std::to_string(info.param.channels) +
                                    (info.param.singleSource ? "Microphones_SingleSource" : "Microphones_Deconvolved");
                         });

} // namespace
} // namespace enginetest
