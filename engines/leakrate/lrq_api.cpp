/*
 * Implements the C interface of the leak-rate engine: sizing its memory, creating it, setting keys
 * and level gains, and turning a frame of 16-bit samples into a leak rate. The caller supplies two
 * blocks, one for the context and one for the work area that the context points into, so both must
 * outlive the handle. Calls go GetMemSize, Create, then settings and Process in any order. Process
 * validates the frame, selects the model for its leak type, measures and normalises features, runs
 * the network and enters the rate into a running average kept between calls.
 */
#include "engines/leakrate/lrq_features.h"
#include "engines/leakrate/lrq_model.h"
#include "engines/leakrate/lrq_network.h"
#include "engines/leakrate/lrq_rate.h"
#include "engines/leakrate/tlv_lrq.h"

#include <cstring>

namespace {

using lrq::Context;

// Bounds the count of a key list before any of its pairs is read.
constexpr int32_t kMaxKeys = 256;
constexpr int kMaxLevels = 20;

int32_t checkFrameLength(int32_t frame)
{
    if (frame < TLV_LRQ_MIN_FRAME || frame % TLV_LRQ_MIN_FRAME != 0)
        return TLV_LRQ_ERR_FRAME_LEN;
    return TLV_LRQ_OK;
}

bool aligned(const void *base)
{
    return reinterpret_cast<uintptr_t>(base) % TLV_LRQ_ALIGNMENT == 0;
}

// Values are compared unsigned, so a negative number stored in the pair wraps to a large one and
// fails its upper bound. The band edges need no check against each other: the low edge ends at 35
// and the high edge starts at 40, so the two can be set in either order.
int32_t checkKey(const TLV_LRQ_KEY_VALUE &pair)
{
    const uint32_t v = pair.value;
    switch (pair.key) {
    case TLV_LRQ_KEY_BAND_LIMIT:
        return v <= 1 ? TLV_LRQ_OK : TLV_LRQ_ERR_VALUE;
    case TLV_LRQ_KEY_RESERVED:
        return v == 0 ? TLV_LRQ_OK : TLV_LRQ_ERR_VALUE;
    case TLV_LRQ_KEY_BAND_LOW:
        return v >= 10 && v <= 35 ? TLV_LRQ_OK : TLV_LRQ_ERR_VALUE;
    case TLV_LRQ_KEY_BAND_HIGH:
        return v >= 40 && v <= 80 ? TLV_LRQ_OK : TLV_LRQ_ERR_VALUE;
    default:
        return TLV_LRQ_ERR_KEY;
    }
}

// Expects a pair that checkKey has accepted. The default branch takes the high band edge, so an
// unchecked unknown key would overwrite that edge, and a new key needs a case both here and in
// checkKey.
void storeKey(TLV_LRQ_PARAM_BLOCK &params, const TLV_LRQ_KEY_VALUE &pair)
{
    switch (pair.key) {
    case TLV_LRQ_KEY_BAND_LIMIT:
        params.band_limit = static_cast<uint8_t>(pair.value);
        break;
    case TLV_LRQ_KEY_RESERVED:
        params.reserved_key = static_cast<uint8_t>(pair.value);
        break;
    case TLV_LRQ_KEY_BAND_LOW:
        params.band_low_khz = static_cast<int32_t>(pair.value);
        break;
    default:
        params.band_high_khz = static_cast<int32_t>(pair.value);
        break;
    }
}

// A frame may be shorter than the length given at creation but not longer, because the sample
// buffers are laid out for that length.
int32_t checkInput(const Context &context, const TLV_LRQ_PROC_INPUT &input)
{
    const int32_t n = input.sample_count;
    if (n < TLV_LRQ_MIN_FRAME || n % TLV_LRQ_MIN_FRAME != 0 || n > context.params.frame_length || input.format0 != 1 ||
        input.format1 != 1)
        return TLV_LRQ_ERR_INPUT;
    return TLV_LRQ_OK;
}

// Written so that a value that is not a number is out of range too.
bool inRange(float v, float lo, float hi)
{
    return v >= lo && v <= hi;
}

// Also rejects a distance or pressure that is not a number, through inRange. The leak type is
// bounded here because Process uses it afterwards to pick a model and a slot header.
int32_t checkFrame(const TLV_LRQ_PROC_PARAM &param)
{
    if (!inRange(param.distance, 0.3f, 150.0f) || param.leak_type > 3 || !inRange(param.pressure, 5.0f, 2000.0f))
        return TLV_LRQ_ERR_VALUE;
    return TLV_LRQ_OK;
}

// Holds for positive n: clearing the lowest set bit leaves 0 only when there was just one. 4096 &
// 4095 is 0, while 6144 & 6143 is 4096. Zero would pass too, but checkInput has already refused
// it.
bool powerOfTwo(int32_t n)
{
    return (n & (n - 1)) == 0;
}

// Offsets are relative to the start of the work block, with the fixed area at its base. The frame
// length must be the one the block's size was checked against, or the later arrays would run past
// its end.
void layOut(Context &context, uint8_t *work, int32_t frame)
{
    const lrq::WorkLayout layout = lrq::workLayout(frame);
    context.fixed = reinterpret_cast<lrq::FixedArea *>(work);
    context.samples = reinterpret_cast<int16_t *>(work + layout.samples);
    context.floats = reinterpret_cast<float *>(work + layout.floats);
    context.spectrum = reinterpret_cast<float *>(work + layout.spectrum);
    context.magnitude = reinterpret_cast<float *>(work + layout.magnitude);
    context.signal = reinterpret_cast<float *>(work + layout.signal);
    context.frequency = reinterpret_cast<float *>(work + layout.frequency);
    context.fftData = reinterpret_cast<double *>(work + layout.fftData);
    context.fftTable = reinterpret_cast<double *>(work + layout.fftTable);
    context.fftBitrev = reinterpret_cast<uint32_t *>(work + layout.fftBitrev);
}

// Step 1 and 2 of a frame: the samples widened, the model of the leak type selected when it
// changed (which restarts the average).
int32_t prepareFrame(Context &context, const TLV_LRQ_PROC_INPUT &input, int leakType)
{
    const int32_t n = input.sample_count;
    std::memcpy(context.samples, input.samples, sizeof(int16_t) * static_cast<size_t>(n));
    for (int32_t j = 0; j < n; ++j)
        context.floats[j] = context.samples[j];
    // checkInput only asks for a multiple of TLV_LRQ_MIN_FRAME; three times that length passes
    // there and is refused here.
    if (!powerOfTwo(n))
        return TLV_LRQ_ERR_PARAM;
    if (!context.selected || context.selectedType != leakType) {
        // Dropped before the switch, so that after a failed selection the next frame selects
        // again, even if it has the leak type that was in use before.
        context.selected = 0;
        const int32_t status = lrq::selectModel(context, leakType);
        if (status != TLV_LRQ_OK)
            return status;
        context.selected = 1;
        context.selectedType = leakType;
        // Rates of the previous leak type must not enter the average of the new one.
        lrq::clearHistory(context);
    }
    return TLV_LRQ_OK;
}

// Runs as the last step of a frame: the indices, factor, history flag and moving sum are read from
// the context as this frame's steps left them, and the levels and rates from the finished output.
void fillDetail(const Context &context, const TLV_LRQ_PROC_INPUT &input, const lrq::FrameParams &frame,
                const lrq::FrameFeatures &features, const lrq::CorrectedFeatures &corrected, double scaledOutput,
                uint16_t historySlot, const TLV_LRQ_OUTPUT &output, TLV_LRQ_RESULT &detail)
{
    // Fields not assigned below then read as 0 rather than as leftovers of the work area.
    std::memset(&detail, 0, sizeof detail);
    const TLV_LRQ_PARAM_BLOCK &params = context.params;
    detail.tag = TLV_LRQ_RESULT_TAG;
    detail.frame_length = params.frame_length;
    detail.band_limit = params.band_limit;
    detail.reserved_key = params.reserved_key;
    detail.leak_type = static_cast<uint8_t>(frame.leakType);
    detail.average_level = output.average_level;
    detail.band_low_khz = params.band_low_khz;
    detail.band_high_khz = params.band_high_khz;
    std::memcpy(detail.level_gains, params.level_gains, sizeof detail.level_gains);
    detail.sample_count = input.sample_count;
    detail.distance = frame.distance;
    detail.effective_distance = corrected.effectiveDistance;
    detail.pressure = frame.pressure;
    detail.rms = features.rms;
    detail.corrected_rms = corrected.rms;
    detail.mean_magnitude = features.meanMagnitude;
    detail.corrected_mean_magnitude = corrected.meanMagnitude;
    detail.centroid_hz = features.centroidHz;
    detail.scaled_output = scaledOutput;
    detail.distance_index = context.distanceIndex;
    detail.pressure_index = context.pressureIndex;
    detail.correction_factor = context.factor;
    detail.history_full = context.historyFull;
    detail.frame_level = output.frame_level;
    detail.history_slot = historySlot;
    detail.moving_sum = context.movingSum;
    detail.rates[0] = output.average_rate;
    detail.rates[1] = output.average_rate_gain;
    detail.rates[2] = output.frame_rate;
    detail.rates[3] = output.frame_rate_gain;
}

} // namespace

extern "C" int32_t TLV_LRQ_GetMemSize(const int32_t *frame_length, TLV_LRQ_MEM_TAB *mem)
{
    if (!frame_length || !mem)
        return TLV_LRQ_ERR_NULL;
    const int32_t frame = *frame_length;
    if (checkFrameLength(frame) != TLV_LRQ_OK)
        return TLV_LRQ_ERR_FRAME_LEN;
    // The size is compared as a 64-bit number before it is narrowed to the descriptor's 32 bits.
    const int64_t work = lrq::workBytes(frame);
    if (work > TLV_LRQ_MAX_WORK_BYTES)
        return TLV_LRQ_ERR_MEM_LIMIT;
    mem->desc[0].base = nullptr;
    mem->desc[0].size = TLV_LRQ_CONTEXT_BYTES;
    mem->desc[0].alignment = TLV_LRQ_ALIGNMENT;
    mem->desc[0].kind = 2;
    mem->desc[0].first = 1;
    mem->desc[1].base = nullptr;
    mem->desc[1].size = static_cast<uint32_t>(work);
    mem->desc[1].alignment = TLV_LRQ_ALIGNMENT;
    mem->desc[1].kind = 2;
    return TLV_LRQ_OK;
}

extern "C" int32_t TLV_LRQ_Create(const int32_t *frame_length, const TLV_LRQ_MEM_TAB *mem, void **handle)
{
    if (!frame_length || !mem || !handle || !mem->desc[0].base || !mem->desc[1].base)
        return TLV_LRQ_ERR_NULL;
    const int32_t frame = *frame_length;
    if (checkFrameLength(frame) != TLV_LRQ_OK)
        return TLV_LRQ_ERR_FRAME_LEN;
    if (mem->desc[0].size < TLV_LRQ_CONTEXT_BYTES || !aligned(mem->desc[0].base))
        return TLV_LRQ_ERR_MEM_SIZE;
    // Computed again from this call's frame length, so a block sized for a shorter frame is
    // refused below if it is too small.
    const int64_t work = lrq::workBytes(frame);
    if (work > TLV_LRQ_MAX_WORK_BYTES)
        return TLV_LRQ_ERR_MEM_LIMIT;
    if (mem->desc[1].size < work || !aligned(mem->desc[1].base))
        return TLV_LRQ_ERR_MEM_SIZE;

    auto *context = static_cast<Context *>(mem->desc[0].base);
    // Zero means no model selected, so the first frame selects one. The band edges and level gains
    // also start at 0 and hold that until they are set.
    std::memset(context, 0, TLV_LRQ_CONTEXT_BYTES);
    context->params.frame_length = frame;
    layOut(*context, static_cast<uint8_t *>(mem->desc[1].base), frame);
    // Only the slot headers of the work area are initialised here; the other arrays still hold
    // whatever the caller's memory contained.
    for (lrq::SlotHeader &header : context->fixed->headers)
        header = lrq::SlotHeader{};
    *handle = context;
    return TLV_LRQ_OK;
}

extern "C" int32_t TLV_LRQ_SetParam(void *handle, const TLV_LRQ_KEY_VALUE *pair)
{
    if (!handle || !pair)
        return TLV_LRQ_ERR_NULL;
    const int32_t status = checkKey(*pair);
    if (status != TLV_LRQ_OK)
        return status;
    storeKey(static_cast<Context *>(handle)->params, *pair);
    return TLV_LRQ_OK;
}

extern "C" int32_t TLV_LRQ_SetParamList(void *handle, const TLV_LRQ_KEY_LIST *list)
{
    if (!handle || !list)
        return TLV_LRQ_ERR_NULL;
    if (list->count < 1 || list->count > kMaxKeys)
        return TLV_LRQ_ERR_COUNT;
    // The whole list is checked before anything is stored, so one bad pair leaves every parameter
    // as it was. With a low edge of 20 followed by one of 50, the 50 fails and the 20 is not
    // applied either. If a key occurs twice, the later pair wins.
    for (int32_t i = 0; i < list->count; ++i) {
        const int32_t status = checkKey(list->pairs[i]);
        if (status != TLV_LRQ_OK)
            return status;
    }
    TLV_LRQ_PARAM_BLOCK &params = static_cast<Context *>(handle)->params;
    for (int32_t i = 0; i < list->count; ++i)
        storeKey(params, list->pairs[i]);
    return TLV_LRQ_OK;
}

// Fills the caller's structure only; the engine's own gains change when it is passed to
// TLV_LRQ_SetLevelParam. Five levels take six edges, each level lying between two neighbours.
extern "C" int32_t TLV_LRQ_GetDefaultLevelParam(void *handle, TLV_LRQ_LEVEL_PARAM *level)
{
    if (!handle || !level)
        return TLV_LRQ_ERR_NULL;
    std::memset(level, 0, sizeof *level);
    level->count = 5;
    const int32_t edges[] = {0, 5000, 10000, 20000, 50000, 100000};
    std::memcpy(level->edges, edges, sizeof edges);
    for (int i = 0; i < 5; ++i)
        level->gains[i] = 1.0f;
    return TLV_LRQ_OK;
}

extern "C" int32_t TLV_LRQ_SetLevelParam(void *handle, const TLV_LRQ_LEVEL_PARAM *level)
{
    if (!handle || !level)
        return TLV_LRQ_ERR_NULL;
    const int count = level->count;
    if (count < 1 || count > kMaxLevels)
        return TLV_LRQ_ERR_COUNT;
    for (int i = 0; i < count; ++i)
        if (!inRange(level->gains[i], 0.0f, 10.0f))
            return TLV_LRQ_ERR_VALUE;
    // Reached only when every gain has passed, so a refused call changes nothing. Gains from count
    // upwards keep their values: setting three after five leaves the fourth and fifth as they
    // were.
    float *gains = static_cast<Context *>(handle)->params.level_gains;
    for (int i = 0; i < count; ++i)
        gains[i] = level->gains[i];
    return TLV_LRQ_OK;
}

extern "C" int32_t TLV_LRQ_Process(void *handle, const TLV_LRQ_PROC_PARAM *param, const TLV_LRQ_PROC_INPUT *input,
                                   TLV_LRQ_OUTPUT *output, const TLV_LRQ_RESULT **detail, int32_t *detail_size)
{
    if (!handle || !param || !input || !input->samples || !output || !detail || !detail_size)
        return TLV_LRQ_ERR_NULL;
    Context &context = *static_cast<Context *>(handle);
    const size_t frame = static_cast<size_t>(context.params.frame_length);
    // Cleared ahead of the checks, so a call refused from here on returns zeros instead of an
    // earlier frame's rates.
    std::memset(output, 0, sizeof *output);
    // The buffers are cleared over the full creation length, so a shorter frame is followed by
    // zeros and not by the previous frame's tail.
    std::memset(context.samples, 0, sizeof(int16_t) * frame);
    std::memset(context.floats, 0, sizeof(float) * frame);
    std::memset(context.spectrum, 0, 2 * sizeof(float) * frame);
    int32_t status = checkInput(context, *input);
    if (status == TLV_LRQ_OK)
        status = checkFrame(*param);
    const lrq::FrameParams params{param->leak_type, param->distance, param->pressure};
    if (status == TLV_LRQ_OK)
        status = prepareFrame(context, *input, params.leakType);
    if (status != TLV_LRQ_OK)
        return status;

    // Read only after prepareFrame has succeeded, when the leak type is known to be in range and
    // its model is selected.
    const lrq::SlotHeader &slot = context.fixed->headers[lrq::slotOf(params.leakType)];
    const lrq::FrameFeatures features = lrq::measureFrame(context, input->sample_count);
    const lrq::CorrectedFeatures corrected = lrq::correctForDistance(slot, params, features);
    lrq::normaliseInputs(slot, params, features, corrected, context.inputs);
    double networkOutput = 0.0;
    // A failure here returns before the history is touched, so the frame adds nothing to the
    // average.
    status = lrq::runNetworkUntilPositive(context.fixed->network, context.inputs, &networkOutput);
    if (status != TLV_LRQ_OK)
        return status;
    const double scaledOutput = static_cast<double>(slot.outputScale) * networkOutput;
    const double rate = lrq::correctedRate(context, slot, params, corrected.effectiveDistance, scaledOutput);

    output->frame_rate = static_cast<float>(rate);
    // Levels are taken from the rate before the gain, for the frame and for the average alike.
    output->frame_level = static_cast<uint8_t>(lrq::levelOf(rate));
    output->frame_rate_gain = static_cast<float>(lrq::gainedRate(context, rate));
    uint16_t historySlot = 0;
    const double average = lrq::enterHistory(context, rate, &historySlot);
    output->average_rate = static_cast<float>(average);
    output->average_level = static_cast<uint8_t>(lrq::levelOf(average));
    output->average_rate_gain = static_cast<float>(lrq::gainedRate(context, average));

    // The detail record lives in the work area: the pointer handed out stays the same, and the
    // next successful call overwrites what it shows. On an error the caller's detail pointer and
    // size are not written.
    TLV_LRQ_RESULT &result = context.fixed->detail;
    fillDetail(context, *input, params, features, corrected, scaledOutput, historySlot, *output, result);
    *detail = &result;
    *detail_size = sizeof(TLV_LRQ_RESULT);
    return TLV_LRQ_OK;
}
