#pragma once

#include <cstddef>

// Where the picture record's fields lie inside its blocks, and the fixed-point scales they are
// stored in: the one description that the loader, the saver and the tests' picture builders read.
namespace Orlune::PictureRecordLayout {

// The acoustic configuration block: one section per detection mode (0 partial discharge, 1 gas
// leak), each of kModeSectionSize bytes from kModeSectionBase; other modes have none.
constexpr std::size_t kModeSectionBase = 16;
constexpr std::size_t kModeSectionSize = 820;

// The byte offset of detection mode's section in the configuration block.
constexpr std::size_t modeSection(int detectMode)
{
    return kModeSectionBase + std::size_t(detectMode) * kModeSectionSize;
}

// Offsets inside a mode section.
constexpr std::size_t kUpperFrequency = 0;   // i32, Hz
constexpr std::size_t kLowerFrequency = 4;   // i32, Hz
constexpr std::size_t kMode0Distance = 784;  // f32, metres or feet (the block's distance unit)
constexpr std::size_t kLeakTypeCode = 792;   // u8
constexpr std::size_t kGasModeCode = 793;    // u8
constexpr std::size_t kMode1Distance = 796;  // f32, metres or feet
constexpr std::size_t kMode1Pressure = 808;  // i32, kPa in 1/64
constexpr std::size_t kModeFieldsEnd = 812;  // the fields of a section end here

// Pressure and the display's cut zoom are stored in steps of 1/64.
constexpr double kSixtyFourthsPerUnit = 64;
// A calibration ratio is stored in steps of 2^-23.
constexpr double kCalibrationRatioOne = 8388608.0;

// The image configuration block: the display's cut zoom (i32, in 1/64).
constexpr std::size_t kCutScale = 32;

// The algorithm configuration head: maximum level and lower limit, 16.16 fixed point.
constexpr std::size_t kMaxLevelWord = 40;
constexpr std::size_t kLowerLimitWord = 44;
constexpr double kLevelWordOne = 65536.0;

} // namespace Orlune::PictureRecordLayout
