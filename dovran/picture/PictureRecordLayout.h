#pragma once

#include <cstddef>

// Where the picture record's fields lie inside its blocks, and the fixed-point scales they are
// stored in: the one description that the loader, the saver and the tests' picture builders read.
namespace Orlune::PictureRecordLayout {

// The acoustic configuration block's head: single bytes.
constexpr std::size_t kFrequencyClass = 0; // 11..13 the three classes
constexpr std::size_t kDetectMode = 1;     // 0 partial discharge, 1 gas leak
constexpr std::size_t kSensitivityLevel = 2;
constexpr std::size_t kFullBand = 3;       // 1 full band
constexpr std::size_t kDistanceInFeet = 5; // not 0: the distances are in feet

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

// The image configuration block.
constexpr std::size_t kGrey = 0;         // u8, not 0: grey
constexpr std::size_t kPaletteCode = 1;  // u8, the camera's palette code
constexpr std::size_t kOpacity = 2;      // u8
constexpr std::size_t kCutFlag = 29;     // u8, 1: the visible image is zoomed by the cut scale
constexpr std::size_t kCutScale = 32;    // i32, in 1/64
constexpr std::size_t kDisplayWidth = 36;  // i32, pixels, read with the cut
constexpr std::size_t kDisplayHeight = 40; // i32, pixels, read with the cut
constexpr std::size_t kRegionMode = 100;   // u8, 1: the cloud covers the imaging region
constexpr std::size_t kRegionWidth = 104;  // i32, pixels
constexpr std::size_t kRegionHeight = 108; // i32, pixels
constexpr std::size_t kRegionLeft = 112;   // i32, pixels
constexpr std::size_t kRegionTop = 116;    // i32, pixels

// The algorithm configuration head: the version text, the result flag, maximum level and lower
// limit and two version words, all 16.16 fixed point.
constexpr std::size_t kVersionText = 4;
constexpr std::size_t kVersionTextBytes = 34; // up to the result flag
constexpr std::size_t kResultValid = 38;      // u8, not 0: the imaging result is valid
constexpr std::size_t kMaxLevelWord = 40;
constexpr std::size_t kLowerLimitWord = 44;
constexpr std::size_t kSecondVersionWord = 48;
constexpr std::size_t kFirstVersionWord = 52;
constexpr double kLevelWordOne = 65536.0;

// The detection result block.
constexpr std::size_t kTypeProbabilities = 0; // u8 percent of discharge types 1..4, one after another
constexpr std::size_t kDischargeType = 4;     // u8
constexpr std::size_t kSeverityLevel = 5;     // u8
constexpr std::size_t kLeakRate = 16;         // i32
constexpr std::size_t kLeakLevel = 20;        // u8
constexpr std::size_t kDetectFlag = 21;       // u8

// The device information block: name and serial number, zero-padded texts.
constexpr std::size_t kDeviceName = 0;
constexpr std::size_t kDeviceNameBytes = 64;
constexpr std::size_t kDeviceSerial = 64;
constexpr std::size_t kDeviceSerialBytes = 60;

// The extended acoustic configuration: the gas price (u32, in 1/512).
constexpr std::size_t kGasPriceWord = 28;
constexpr double kGasPriceWordOne = 512.0;

// The head of a recording block (raw or PCM): bits per sample (u8), the channel count (u16) and
// three u32 words: the raw block's samples per channel at 8, the frame count at 12, the PCM block's
// samples per frame at 16.
constexpr std::size_t kRecordingBitsPerSample = 1;
constexpr std::size_t kRecordingChannels = 4;
constexpr std::size_t kRecordingWord8 = 8;
constexpr std::size_t kRecordingWord12 = 12;
constexpr std::size_t kRecordingWord16 = 16;

// The head of the PRPD block: frame count and points per frame (u16), the two padding bytes after
// each frame's points (u8) and the power frequency (i16, Hz; 0 for the default). A frame holds its
// point count (i32), a 4-byte time stamp, then the phases and the amplitudes (f32 each).
constexpr std::size_t kPrpdFrameCount = 0;
constexpr std::size_t kPrpdPointsPerFrame = 2;
constexpr std::size_t kPrpdPadding = 4;
constexpr std::size_t kPrpdPowerFrequency = 6;
constexpr std::size_t kPrpdFramePoints = 0;
constexpr std::size_t kPrpdFrameTimestamp = 4;
constexpr std::size_t kPrpdFramePhases = 8;

// The gas-leak recording's information: four i32 parameters, the leak model's version text, two
// flag bytes and seven u32 values.
constexpr std::size_t kLeakParameters = 0;
constexpr std::size_t kLeakModelVersion = 16;
constexpr std::size_t kLeakModelVersionBytes = 32;
constexpr std::size_t kLeakFlags = 48;
constexpr std::size_t kLeakValues = 52;

} // namespace Orlune::PictureRecordLayout
