/*
 * Puts a C interface over one DcaccamState that lives in memory the caller provides. GetMemSize
 * tells the size and alignment, Create checks the calibration record and fills the state, and
 * SetConfig then changes single settings. PreProcess and Process check their buffers against the
 * state, bring the steering geometry up to date and hand over to the imaging code. Process also
 * needs the dB limits, which Create and Recreate clear, so they must be set again after either
 * call.
 */
#include "engines/imaging/dcaccam_calib.h"
#include "engines/imaging/dcaccam_geometry.h"
#include "engines/imaging/dcaccam_map.h"
#include "engines/imaging/tlv_dcaccam.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using dcaccam::DcaccamState;

// Above both build thresholds in the band code, so a fresh state reads the record's tables
// band-major and obeys its hold switch.
constexpr int32_t kDefaultBuild = 250211;

// Copies the bytes instead of casting the pointer, so the value may sit at any address. The index
// counts elements of T: index 1 of a float pair starts at byte 4. The caller must supply that many
// elements.
template <typename T>
T configValue(const TLV_DCACCAM_CONFIG &config, int index = 0)
{
    T value;
    std::memcpy(&value, static_cast<const uint8_t *>(config.value) + index * sizeof(T), sizeof(T));
    return value;
}

// Compares with the values at creation, not with the previous ones, so setting a switch back to
// its first value clears the mark again.
void updateSwitchesChanged(DcaccamState &state)
{
    state.switchesChanged =
        state.singleSource != state.creationSingleSource || state.postProc != state.creationPostProc ? 1 : 0;
}

// Turns decibels into a power ratio with 6 dB as the reference: 6 gives 1, 16 gives 10.
float displayPower(float db)
{
    return std::pow(10.0f, (db - 6.0f) * 0.1f);
}

// Keys that can refuse a value do so before writing, so a refused key leaves the state as it was.
int32_t setKey(DcaccamState &state, const TLV_DCACCAM_CONFIG &config)
{
    switch (config.key) {
    case TLV_DCACCAM_SET_DB_LIMITS: {
        const float maximum = configValue<float>(config, 0);
        const float minimum = configValue<float>(config, 1);
        if (!(maximum >= minimum))
            return TLV_ERR_CONFIG;
        state.limitMaximum = maximum;
        state.limitMinimum = minimum;
        // New limits also reset the display range to their full width, dropping a narrower one set
        // earlier.
        state.displayUpper = maximum;
        state.displayLower = minimum;
        state.limitsSet = 1;
        return TLV_OK;
    }
    case TLV_DCACCAM_SET_DB_RANGE: {
        const float upper = configValue<float>(config, 0);
        const float lower = configValue<float>(config, 1);
        // The range must lie inside limits already set: with limits 60 and 20, the pair 50 and 30
        // passes while 70 and 30 is refused. The negated comparisons refuse NaN too.
        if (state.limitsSet != 1 || !(upper >= lower) || !(lower >= state.limitMinimum) ||
            !(upper <= state.limitMaximum))
            return TLV_ERR_CONFIG;
        state.displayUpper = upper;
        state.displayLower = lower;
        state.upperPower = displayPower(upper);
        state.lowerPower = displayPower(lower);
        return TLV_OK;
    }
    case TLV_DCACCAM_SET_SINGLE_SOURCE:
    case TLV_DCACCAM_SET_MAP_POSTPROC: {
        const uint32_t value = configValue<uint32_t>(config);
        if (value > 1)
            return TLV_ERR_CONFIG;
        (config.key == TLV_DCACCAM_SET_SINGLE_SOURCE ? state.singleSource : state.postProc) = value;
        return TLV_OK;
    }
    case TLV_DCACCAM_SET_ARRAY_TYPE: {
        const uint32_t value = configValue<uint32_t>(config);
        if (value != TLV_DCACCAM_ARRAY_64 && value != TLV_DCACCAM_ARRAY_136)
            return TLV_ERR_CONFIG;
        // Takes effect at the next processing call, which then expects this array's PCM size and
        // rebuilds the geometry if its key no longer matches.
        state.channels = value == TLV_DCACCAM_ARRAY_64 ? 64 : 136;
        return TLV_OK;
    }
    case TLV_DCACCAM_SET_BUILD:
        // Any number is accepted; the band code compares it with its thresholds to choose the
        // table layout and the hold rule.
        state.build = configValue<int32_t>(config);
        return TLV_OK;
    default:
        return TLV_ERR_CONFIG;
    }
}

// Serves both Create and Recreate, so settings made through SetConfig fall back to the record's or
// the default values, the array to 64 channels included. The steering geometries survive a
// Recreate; their keys tell later whether they still fit.
void initialise(DcaccamState &state, const uint8_t *calib)
{
    // Everything but the steering geometries, which their keys guard, and the scratch arrays, which
    // every call writes before it reads them.
    std::memset(&state, 0, offsetof(DcaccamState, geometries));
    state.build = kDefaultBuild;
    state.channels = 64;
    state.frameCount = static_cast<int32_t>(DCACCAM_CALIB(calib, frame_counter));
    state.dynamicRange = DCACCAM_CALIB(calib, dynamic_range_db);
    state.spectrumOffset = DCACCAM_CALIB(calib, spectrum_offset_db);
    state.windowPosition = DCACCAM_CALIB(calib, window_position);
    state.bandCount = static_cast<int32_t>(DCACCAM_CALIB(calib, band_count));
    state.lateBandCount = DCACCAM_CALIB(calib, late_band_count);
    // Bins beyond the checked band count may be read after a switch to the late band count.
    for (int b = 0; b < dcaccam::kBands; ++b)
        state.bandBins[b] = std::clamp(DCACCAM_CALIB_AT(calib, band_bins, b), 85, dcaccam::kBins);
    state.windowLength = DCACCAM_CALIB(calib, window_length);
    state.levelFirst = DCACCAM_CALIB(calib, level_band_first);
    state.levelEnd = DCACCAM_CALIB(calib, level_band_end);
    state.camera.imageWidth = DCACCAM_CALIB(calib, image_width);
    state.camera.imageHeight = DCACCAM_CALIB(calib, image_height);
    state.camera.focalLength = DCACCAM_CALIB(calib, focal_length_mm);
    state.camera.pixelPitch = DCACCAM_CALIB(calib, pixel_pitch_um);
    state.camera.offsetX = DCACCAM_CALIB(calib, offset_x);
    state.camera.offsetY = DCACCAM_CALIB(calib, offset_y);
    state.camera.rotation = DCACCAM_CALIB(calib, rotation_deg);

    dcaccam::copyConstantTables(state);
    state.singleSource = DCACCAM_CALIB(calib, single_source);

    state.limitsSet = 0;
    state.postProc = DCACCAM_CALIB(calib, map_postproc);
    state.creationSingleSource = state.singleSource;
    state.creationPostProc = state.postProc;
    state.switchesChanged = 0;
    dcaccam::buildCleanBeam(state);
    state.logG = 1.0f;
    state.logH = 1.0f / (1.0f - 10.0f);
    state.logI = std::log10(10.0f - 1.0f);
}

// The structs' own sizes are compared before their members are read, and the buffer sizes must
// match exactly; a larger buffer is refused as well.
int32_t checkProcessArguments(void *handle, const TLV_DCACCAM_PROC_INPUT *input, uint32_t inputSize,
                              TLV_DCACCAM_PROC_OUTPUT *output, uint32_t outputSize)
{
    if (!handle || !input || !output)
        return TLV_ERR_NULL;
    if (inputSize != sizeof(TLV_DCACCAM_PROC_INPUT) || outputSize != sizeof(TLV_DCACCAM_PROC_OUTPUT))
        return TLV_ERR_SIZE;
    if (!input->pcm || !input->calib || !output->map || !output->spectrum)
        return TLV_ERR_NULL;
    const auto &state = *static_cast<const DcaccamState *>(handle);
    const uint32_t pcmBytes = state.channels == 64 ? TLV_DCACCAM_PCM_BYTES_64 : TLV_DCACCAM_PCM_BYTES_136;
    if (input->pcm_bytes != pcmBytes || input->calib_bytes != TLV_DCACCAM_CALIB_BYTES ||
        output->map_bytes != TLV_DCACCAM_MAP_BYTES || output->spectrum_bytes != TLV_DCACCAM_SPECTRUM_BYTES)
        return TLV_ERR_SIZE;
    return TLV_OK;
}

} // namespace

extern "C" int32_t TLV_DCACCAM_GetMemSize(const TLV_DCACCAM_FORMAT *format, TLV_MEM_INFO *mem)
{
    if (!format || !mem)
        return TLV_ERR_NULL;
    if (format->channels != 64 && format->channels != 136)
        return TLV_ERR_CHANNELS;
    if (format->sample_rate != 192000)
        return TLV_ERR_RATE;
    if (format->bits != 16)
        return TLV_ERR_BITS;
    if (format->samples != 0x80000u && format->samples != 0x110000u)
        return TLV_ERR_LENGTH;
    // One size serves both arrays, so SetConfig can change the array type later without new
    // memory.
    mem->size = TLV_DCACCAM_MEM_SIZE;
    mem->alignment = TLV_MEM_ALIGNMENT;
    return TLV_OK;
}

extern "C" int32_t TLV_DCACCAM_Create(const TLV_DCACCAM_CALIB *calib, const TLV_MEM_INFO *mem, void **handle)
{
    if (!calib || !mem || !mem->base || !handle)
        return TLV_ERR_NULL;
    if (mem->size != TLV_DCACCAM_MEM_SIZE)
        return TLV_ERR_MEMORY;
    if (mem->alignment != TLV_MEM_ALIGNMENT)
        return TLV_ERR_SIZE;
    if (reinterpret_cast<uintptr_t>(mem->base) % TLV_MEM_ALIGNMENT != 0)
        return TLV_ERR_MEMORY;
    *handle = mem->base;
    const auto *record = reinterpret_cast<const uint8_t *>(calib);
    if (!dcaccam::calibrationValid(record))
        return TLV_DCACCAM_ERR_CALIB;
    auto &state = *static_cast<DcaccamState *>(mem->base);
    // Zeroes the geometry keys in memory of unknown content. A real key holds 64 or 136 channels,
    // so the first processing call finds no match and builds the geometry.
    dcaccam::forgetSteeringGeometry(state);
    initialise(state, record);
    return TLV_OK;
}

extern "C" int32_t TLV_DCACCAM_Recreate(void *handle, const TLV_DCACCAM_CALIB *calib)
{
    if (!handle || !calib)
        return TLV_ERR_NULL;
    const auto *record = reinterpret_cast<const uint8_t *>(calib);
    // Checked before anything is written, so a refused record leaves the running state intact.
    if (!dcaccam::calibrationValid(record))
        return TLV_DCACCAM_ERR_CALIB;
    initialise(*static_cast<DcaccamState *>(handle), record);
    return TLV_OK;
}

extern "C" int32_t TLV_DCACCAM_SetConfig(void *handle, uint32_t command, const TLV_DCACCAM_CONFIG *config,
                                         uint32_t size)
{
    if (!config || !handle)
        return TLV_ERR_NULL;
    if (command != TLV_DCACCAM_CMD_SET_KEY || size != sizeof(TLV_DCACCAM_CONFIG) || !config->value)
        return TLV_ERR_CONFIG;
    auto &state = *static_cast<DcaccamState *>(handle);
    const int32_t status = setKey(state, *config);
    if (status == TLV_OK)
        updateSwitchesChanged(state);
    return status;
}

extern "C" int32_t TLV_DCACCAM_PreProcess(void *handle, const TLV_DCACCAM_PROC_INPUT *input, uint32_t input_size,
                                          TLV_DCACCAM_PROC_OUTPUT *output, uint32_t output_size)
{
    const int32_t status = checkProcessArguments(handle, input, input_size, output, output_size);
    if (status != TLV_OK)
        return status;
    auto &state = *static_cast<DcaccamState *>(handle);
    // SetConfig and Recreate change only the inputs of the geometry; the rebuild waits until here,
    // and costs one key comparison when nothing relevant changed.
    dcaccam::ensureSteeringGeometry(state);
    dcaccam::preProcess(state, *input, *output);
    return TLV_OK;
}

extern "C" int32_t TLV_DCACCAM_Process(void *handle, const TLV_DCACCAM_PROC_INPUT *input, uint32_t input_size,
                                       TLV_DCACCAM_PROC_OUTPUT *output, uint32_t output_size)
{
    const int32_t status = checkProcessArguments(handle, input, input_size, output, output_size);
    if (status != TLV_OK)
        return status;
    auto &state = *static_cast<DcaccamState *>(handle);
    if (state.limitsSet != 1)
        return TLV_ERR_CONFIG;
    dcaccam::ensureSteeringGeometry(state);
    dcaccam::process(state, *input, *output);
    return TLV_OK;
}
