#pragma once

#include "engines/GuardedBlock.h"
#include "engines/imaging/tlv_dcaccam.h"

#include <array>
#include <memory>
#include <vector>

namespace enginetest {

// Words 0..34 of a calibration record; the defaults describe a wide camera (640 x 512 pixels,
// 4 mm lens, 17 um pitch) and four bands around 10, 15, 20 and 25 kHz.
struct CalibWords {
    float dynamicRange = 15.0f;
    float spectrumOffset = 2.0f;
    int32_t levelFirst = 427;
    int32_t levelEnd = 1280;
    int32_t width = 640;
    int32_t height = 512;
    float focal = 4.0f;
    float pitch = 17.0f;
    int32_t offsetX = 40;
    int32_t offsetY = -24;
    float rotation = 3.0f;
    uint32_t singleSource = 0;
    int32_t windowLength = 4;
    uint32_t postProc = 1;
    uint32_t frameCounter = 10;
    int32_t windowPosition = 1;
    uint32_t lateBandCount = 3;
    uint32_t bandCount = 4;
    std::array<int32_t, 15> bins{{427, 640, 853, 1067}};
};

using CalibPtr = std::unique_ptr<TLV_DCACCAM_CALIB>;

// A record with these words and all tables and stored results zero.
CalibPtr makeCalibration(const CalibWords &words);

// Marks the block as one whose own beam power the camera held back (a passing event): its
// window sums then come from the tables alone.
void holdBlock(TLV_DCACCAM_CALIB &calib);

// Table A of a band-major record: the camera's window sum of band b at pixel p.
inline float &tableA(TLV_DCACCAM_CALIB &calib, int band, int pixel)
{
    return calib.table_a[band * TLV_DCACCAM_MAP_BYTES + pixel];
}

struct ImagingOutput {
    TLV_DCACCAM_PROC_OUTPUT record{};
    std::vector<uint8_t> map = std::vector<uint8_t>(TLV_DCACCAM_MAP_BYTES);
    std::vector<float> spectrum = std::vector<float>(4096);

    ImagingOutput();
    int peakPixel() const { return (record.max_row - 1) * TLV_DCACCAM_MAP_COLUMNS + record.max_column - 1; }
};

// An engine created in a guarded block of exactly the reported size, as the workstation sets it
// up: array type from the channel count, then the build.
class ImagingEngine
{
public:
    ImagingEngine(const TLV_DCACCAM_CALIB &calib, int channels, int32_t build = 250211);
    // Starts a new engine for calib in the same block (TLV_DCACCAM_Recreate), set up as the
    // constructor sets up its engine.
    int32_t recreate(const TLV_DCACCAM_CALIB &calib, int channels, int32_t build = 250211);

    int32_t setKey(uint32_t key, const void *value);
    int32_t setLimits(float maximum, float minimum);
    int32_t setRange(float upper, float lower);
    int32_t preProcess(const std::vector<int16_t> &pcm, const TLV_DCACCAM_CALIB &calib, ImagingOutput &out);
    int32_t process(const std::vector<int16_t> &pcm, const TLV_DCACCAM_CALIB &calib, ImagingOutput &out);
    void *handle() const { return handle_; }
    bool guardsIntact() const { return block_.guardsIntact(); }
    int channels() const { return channels_; }

private:
    void setUp(int32_t build);
    TLV_DCACCAM_PROC_INPUT input(const std::vector<int16_t> &pcm, const TLV_DCACCAM_CALIB &calib) const;

    GuardedBlock block_;
    void *handle_ = nullptr;
    int channels_;
};

std::vector<int16_t> silentBlock(int channels);
std::vector<int16_t> noiseBlock(int channels, uint32_t seed, int amplitude);

// Frame-interleaved block of 8192 frames; sample(i, m) for frame i and microphone m.
template <typename Sample>
std::vector<int16_t> makeBlock(int channels, Sample sample)
{
    std::vector<int16_t> pcm(static_cast<size_t>(channels) * 8192);
    for (int i = 0; i < 8192; ++i)
        for (int m = 0; m < channels; ++m)
            pcm[static_cast<size_t>(i) * channels + m] = sample(i, m);
    return pcm;
}

} // namespace enginetest
