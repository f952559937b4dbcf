/*
 * Builds calibration records and PCM blocks for the imaging tests and drives one engine through
 * its C interface. A test makes a record, creates an engine on it, sets decibel limits and perhaps
 * a range, then passes blocks together with a record and receives results in buffers that the
 * output object owns. Creation and set-up use non-fatal expectations, so a failure there is
 * reported while the test runs on. The setters and processing calls hand the engine's status back
 * to the test.
 */
#include "engines/ImagingFixture.h"

#include "engines/TestSignals.h"

#include <gtest/gtest.h>

namespace enginetest {

CalibPtr makeCalibration(const CalibWords &words)
{
    CalibPtr calib(new TLV_DCACCAM_CALIB{});
    calib->dynamic_range_db = words.dynamicRange;
    calib->spectrum_offset_db = words.spectrumOffset;
    calib->level_band_first = words.levelFirst;
    calib->level_band_end = words.levelEnd;
    calib->image_width = words.width;
    calib->image_height = words.height;
    calib->focal_length_mm = words.focal;
    calib->pixel_pitch_um = words.pitch;
    calib->offset_x = words.offsetX;
    calib->offset_y = words.offsetY;
    calib->rotation_deg = words.rotation;
    calib->single_source = words.singleSource;
    calib->window_length = words.windowLength;
    calib->map_postproc = words.postProc;
    calib->frame_counter = words.frameCounter;
    calib->window_position = words.windowPosition;
    calib->late_band_count = words.lateBandCount;
    calib->band_count = words.bandCount;
    // Copies all 15 bins, not just the first bandCount, so a test can put an out-of-range bin
    // behind the count.
    for (size_t b = 0; b < words.bins.size(); ++b)
        calib->band_bins[b] = words.bins[b];
    return calib;
}

void holdBlock(TLV_DCACCAM_CALIB &calib)
{
    // Level band far above the stored reference level, state code not 23, hold switch on.
    calib.stored_spectrum[0] = -10.0f;
    calib.stored_spectrum[1] = 0.0f;
    calib.stored_spectrum[2] = 0.0f;
    calib.stored_spectrum[3] = 1.0f;
}

std::vector<int16_t> silentBlock(int channels)
{
    // For 64 channels this is 64 * 8192 = 524288 samples, or 0x80000.
    return std::vector<int16_t>(static_cast<size_t>(channels) * 8192, 0);
}

std::vector<int16_t> noiseBlock(int channels, uint32_t seed, int amplitude)
{
    // The generator starts from the seed on each call and is drawn frame by frame, microphone by
    // microphone.
    Lcg lcg(seed);
    return makeBlock(channels, [&](int, int) { return static_cast<int16_t>(lcg.uniform(-amplitude, amplitude)); });
}

ImagingOutput::ImagingOutput()
{
    // The record points into this object's own vectors, so pass the object by reference: a copy's
    // record would still point at the source's buffers.
    record.map = map.data();
    record.spectrum = spectrum.data();
    record.map_bytes = TLV_DCACCAM_MAP_BYTES;
    record.spectrum_bytes = TLV_DCACCAM_SPECTRUM_BYTES;
}

ImagingEngine::ImagingEngine(const TLV_DCACCAM_CALIB &calib, int channels, int32_t build)
    : block_(TLV_DCACCAM_MEM_SIZE), channels_(channels)
{
    // The last field counts samples over all channels, not frames.
    TLV_DCACCAM_FORMAT format{static_cast<uint32_t>(channels), 192000, 16, static_cast<uint32_t>(channels) * 8192};
    TLV_MEM_INFO mem{};
    EXPECT_EQ(TLV_DCACCAM_GetMemSize(&format, &mem), TLV_OK);
    EXPECT_EQ(mem.size, block_.size());
    mem.base = block_.base();
    EXPECT_EQ(TLV_DCACCAM_Create(&calib, &mem, &handle_), TLV_OK);
    setUp(build);
}

int32_t ImagingEngine::recreate(const TLV_DCACCAM_CALIB &calib, int channels, int32_t build)
{
    const int32_t status = TLV_DCACCAM_Recreate(handle_, &calib);
    // The channel count changes only on success, and before setUp, which derives the array type
    // from it.
    if (status == TLV_OK) {
        channels_ = channels;
        setUp(build);
    }
    return status;
}

void ImagingEngine::setUp(int32_t build)
{
    const uint32_t array = channels_ == 64 ? TLV_DCACCAM_ARRAY_64 : TLV_DCACCAM_ARRAY_136;
    EXPECT_EQ(setKey(TLV_DCACCAM_SET_ARRAY_TYPE, &array), TLV_OK);
    EXPECT_EQ(setKey(TLV_DCACCAM_SET_BUILD, &build), TLV_OK);
}

int32_t ImagingEngine::setKey(uint32_t key, const void *value)
{
    TLV_DCACCAM_CONFIG config{};
    config.key = key;
    config.value = value;
    return TLV_DCACCAM_SetConfig(handle_, TLV_DCACCAM_CMD_SET_KEY, &config, sizeof(config));
}

int32_t ImagingEngine::setLimits(float maximum, float minimum)
{
    // The maximum comes first. Limits must be accepted before setRange can succeed.
    const float value[2] = {maximum, minimum};
    return setKey(TLV_DCACCAM_SET_DB_LIMITS, value);
}

int32_t ImagingEngine::setRange(float upper, float lower)
{
    const float value[2] = {upper, lower};
    return setKey(TLV_DCACCAM_SET_DB_RANGE, value);
}

TLV_DCACCAM_PROC_INPUT ImagingEngine::input(const std::vector<int16_t> &pcm, const TLV_DCACCAM_CALIB &calib) const
{
    // Holds pointers to pcm and calib, so both must outlive the engine call; a temporary block
    // passed by a test lives until its full expression ends.
    TLV_DCACCAM_PROC_INPUT in{};
    in.pcm = pcm.data();
    in.calib = &calib;
    in.pcm_bytes = static_cast<uint32_t>(pcm.size() * sizeof(int16_t));
    in.calib_bytes = TLV_DCACCAM_CALIB_BYTES;
    return in;
}

int32_t ImagingEngine::preProcess(const std::vector<int16_t> &pcm, const TLV_DCACCAM_CALIB &calib, ImagingOutput &out)
{
    const TLV_DCACCAM_PROC_INPUT in = input(pcm, calib);
    return TLV_DCACCAM_PreProcess(handle_, &in, sizeof(in), &out.record, sizeof(out.record));
}

int32_t ImagingEngine::process(const std::vector<int16_t> &pcm, const TLV_DCACCAM_CALIB &calib, ImagingOutput &out)
{
    const TLV_DCACCAM_PROC_INPUT in = input(pcm, calib);
    return TLV_DCACCAM_Process(handle_, &in, sizeof(in), &out.record, sizeof(out.record));
}

} // namespace enginetest
