#pragma once

#include "support/AcousticPicture.h"
#include "support/LeakModelBlob.h"

#include <QColor>

#include <cstdint>
#include <string>
#include <vector>

namespace keldratest {

// Realistic acoustic pictures as the camera stores them, for the picture model's tests, its
// benchmark and the samples folder: camera-composed and visible JPEGs with an EXIF capture time,
// a 64- or 136-channel recording of one far-field source seen at a chosen map pixel, an imaging
// calibration record that takes the imaging engine's computing path, and the configuration,
// detection result, partial-discharge and gas-leak blocks that the loader reads.
struct SamplePictureOptions
{
    int detectMode = 1;    // 0 partial discharge, 1 gas leak
    int channels = 64;     // 64 or 136
    int sourceRow = 9;     // map pixel of the source, row 0..31
    int sourceColumn = 27; // column 0..39
    bool rawData = false;  // the recording in a raw block with the calibration behind it
    std::string captureTime = "2024:05:17 09:30:00"; // EXIF "YYYY:MM:DD hh:mm:ss"; empty: no EXIF
    std::uint32_t seed = 1;
};

// Fixed facts of every sample, which tests compare with. Each sample is consistent as a camera
// writes it: the acoustic image is what its display showed (the visible image cut by the zoom
// about its centre, at the display's size, the cloud over the imaging region), and the drawn
// object sits where that display, and so the loaded picture, shows the source's cloud.
struct SampleFacts
{
    static constexpr int frames = 8192;
    static constexpr int imageWidth = 640;  // the visible JPEG and the calibration's image size
    static constexpr int imageHeight = 512;
    static constexpr int displayWidth = 664; // the acoustic JPEG and the display size
    static constexpr int displayHeight = 480;
    static constexpr double cutScale = 1.25;
    // The imaging region, in thousandths of the display.
    static constexpr int regionLeft = 100;
    static constexpr int regionTop = 120;
    static constexpr int regionWidth = 800;
    static constexpr int regionHeight = 760;
    // How the file asks to be shown: palette 1 (file code 17), this opacity percent, in colour.
    static constexpr int palette = 1;
    static constexpr int paletteCode = 17;
    static constexpr int opacity = 70;
    static constexpr bool grey = false;
    // The imaging result's maximum level and lower display limit, in dB.
    static constexpr float maxLevel = 48.5f;
    static constexpr float lowerLimit = 36.25f;
    // The flange drawn where the source is.
    static QColor flangeColour() { return QColor(175, 120, 60); }
    static constexpr int calibrationBytes = 176548;
    static constexpr int bandBins[3] = {427, 640, 853}; // 10, 15 and 20 kHz
    static constexpr int humHz = 500;                   // below the 2 kHz high-pass
};

AcousticPicture samplePicture(const SamplePictureOptions &options);

// The samples that the build writes for a newcomer: both modes, both arrays, both recording blocks.
struct NamedSample
{
    const char *name;
    SamplePictureOptions options;
};
std::vector<NamedSample> newcomerSamples();

// The picture laid out as a file.
Bytes samplePictureFile(const SamplePictureOptions &options);

// The imaging calibration record of the samples (176548 bytes).
Bytes sampleCalibration();

// Channel 0 of the recording, as the loader extracts it.
std::vector<std::int16_t> sampleChannel0(const SamplePictureOptions &options);

// Little-endian stores into a block, for tests that vary one field (putF32 is LeakModelBlob's).
void putU16(Bytes &block, std::size_t at, std::uint16_t value);
void putU32(Bytes &block, std::size_t at, std::uint32_t value);
void putText(Bytes &block, std::size_t at, const std::string &text);

} // namespace keldratest
