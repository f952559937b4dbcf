/*
 * Sizes, builds, runs and resets the sound-event engine inside one arena. Sizing and creation take
 * their shapes from the same helpers, so the two have to change together. A block goes from the
 * input view through an optional front-end to the feature matrix, into a frame history when a
 * block's frame count differs from the network's, then through the network, post-processing,
 * smoothing and, for siren models, the siren stage. The stages share the engine record and its
 * options, and creation ends with a reset so that the first block starts from empty histories.
 */
#include "engines/sed/sed_engine.h"

#include "engines/sed/sed_frontend.h"
#include "engines/sed/sed_tensor_ops.h"
#include "engines/sed/sed_vec.h"

#include <cstring>

namespace {

// Sizing and creation reserve these fixed byte counts instead of sizeof, so a struct that outgrew
// its slot would overwrite the next allocation; the assertions stop that at build time.
static_assert(sizeof(SED_ENGINE) <= kSedEngineRecordBytes, "the engine record fits its 256 bytes");
static_assert(sizeof(SED_OPTIONS) <= kSedOptionsBytes, "the options fit their 128 bytes");

enum FrontEnd : int32_t {
    kNoFrontEnd = 0,
    kSubarray = 1,
    kSubarrayFar = 2,
    kSingleChannel = 3,
    kDelaySum = 4,
    kChannelMean = 5,
    kDelaySumPlanar = 6,
};

constexpr float kFarDistance = 25.0f;
constexpr float kInt16Scale = 3.0517578125e-05f; // 2^-15
// Undoes the 2^-15 scaling of the single-channel front-end, so a level of 0.01 is reported as
// 327.68, in 16-bit sample units.
constexpr float kSingleChannelLevelScale = 32768.0f;
constexpr float kNormaliseShift = 4.268f;
constexpr float kNormaliseScale = 0.109433144f;
constexpr float kHalfPi = 1.5707964f;
constexpr int32_t kMaxDirections = 20;
constexpr int32_t kDefaultMains = 50;
// Frames and feature bins of a network input; beyond them the layers' frame arithmetic is not sized.
constexpr int32_t kMaxNetworkSide = 1 << 20;

bool hasFrontEnd(const SED_MODEL *m)
{
    return m->bfType >= kSubarray;
}

bool planarInput(const SED_MODEL *m)
{
    return m->bfType == kChannelMean || m->bfType == kDelaySumPlanar;
}

SED_FEAT_CONFIG featConfig(const SED_MODEL *m, const SED_STREAM &s)
{
    SED_FEAT_CONFIG c{};
    c.type = m->featType;
    c.sampleRate = static_cast<float>(m->sampleRate);
    // A front-end writes floats into B, so the extractor then sees 32-bit samples; without one it
    // reads the caller's samples in the model's own width.
    c.bits = hasFrontEnd(m) ? 32 : m->bits;
    c.window = m->window;
    c.hop = m->hop;
    c.windowType = 1;
    c.dcRemoval = 1;
    c.preemphasis = 0.97f;
    c.samplesPerCall = s.samplesPerCall;
    c.lowEdge = m->lowEdge;
    c.highEdge = m->highEdge;
    c.bins = m->bins;
    c.mainsFreq = kDefaultMains;
    c.history = m->history;
    return c;
}

// Mono input is rank 1, the only rank sed_feat_process accepts when no front-end runs. Planar
// models put channels first, the others samples first.
SED_SHAPE inputShape(const SED_MODEL *m, const SED_STREAM &s)
{
    if (s.channels < 2)
        return sed_shape(s.samplesPerCall);
    return planarInput(m) ? sed_shape(s.channels, s.samplesPerCall) : sed_shape(s.samplesPerCall, s.channels);
}

// Used for both sizing and creating the network, so both see the same binding. The leading
// dimension of 1 matches the axis runNetwork adds to the feature matrix.
SED_NET_IO binding(SED_MODEL *m)
{
    SED_NET_IO io{};
    std::strcpy(io.inputs[0].name, "input1");
    io.inputs[0].ndims = 3;
    io.inputs[0].dims[0] = 1;
    io.inputs[0].dims[1] = m->frameNum;
    io.inputs[0].dims[2] = m->bins;
    io.inputCount = 1;
    std::strcpy(io.outputs[0].name, "output1");
    io.outputCount = 1;
    io.graph = m->net;
    return io;
}

// Checks of the model and stream that sizing makes before anything is counted.
int32_t checkStream(const SED_MODEL *m, const SED_STREAM &s)
{
    if (m->bfType > kDelaySumPlanar || m->eventNum < 1 || m->frameNum < 1 || m->bins < 1 ||
        m->frameNum > kMaxNetworkSide || m->bins > kMaxNetworkSide || m->eventNum > kMaxNetworkSide)
        return TLV_SED_ERR_PROCESS;
    // A siren model reports six scores, so it must have them.
    if (sed_model_is_siren(m) && m->eventNum < kSedSirenScores)
        return TLV_SED_ERR_PROCESS;
    // The product is formed in 64 bits because the engine later stores it in the 32-bit expected
    // field; 8 channels of 300000000 samples would overflow there and are refused here.
    if (s.samplesPerCall < 0 || s.channels < 0 ||
        static_cast<int64_t>(s.channels > 1 ? s.channels : 1) * s.samplesPerCall > INT32_MAX)
        return TLV_SED_ERR_LENGTH;
    // Without carried-over samples each block stands alone, so it must be exactly the size the
    // model was made for.
    if (!m->history && m->procSize != s.samplesPerCall)
        return TLV_SED_ERR_LENGTH;
    return 1;
}

// Runs the model's front-end from the input view into B. The delay-sum types need a direction list
// of 1 to 20 entries; the others ignore it.
int32_t frontEnd(SED_ENGINE *e, const TLV_SED_DIRECTION &direction)
{
    const SED_MODEL *m = e->model;
    int32_t type = m->bfType;
    // With no direction known, a delay-sum model falls back to plain averaging in the same sample
    // layout: interleaved to the subarray mean, planar to the channel mean.
    if ((type == kDelaySum || type == kDelaySumPlanar) && direction.count == 0)
        type = type == kDelaySum ? kSubarray : kChannelMean;
    switch (type) {
    case kSubarray:
        return sed_fe_subarray_mean(e->input, e->options->distance, e->frontend);
    case kSubarrayFar:
        return sed_fe_subarray_mean(e->input, kFarDistance, e->frontend);
    case kSingleChannel:
        return sed_int16_to_float(e->input, e->frontend);
    case kChannelMean:
        return sed_fe_channel_mean(e->input, e->frontend);
    default:
        break;
    }
    if (direction.count < 1 || direction.count > kMaxDirections || !direction.elevation || !direction.azimuth ||
        !direction.weight)
        return TLV_SED_ERR_PROCESS;
    // Steers at one direction only, the one with the largest weight; weights 0.2, 0.7, 0.1 pick
    // index 1.
    const int32_t strongest = sed_vec_argmax(direction.weight, direction.count);
    float alpha = direction.elevation[strongest];
    float beta = direction.azimuth[strongest];
    // A pair of exact zeros is replaced by elevation pi/2, with azimuth left at 0.
    if (alpha == 0.0f && beta == 0.0f)
        alpha = kHalfPi;
    const auto fs = static_cast<float>(m->sampleRate);
    return type == kDelaySum ? sed_fe_delay_sum(e->input, fs, alpha, beta, e->frontend)
                             : sed_fe_delay_sum_planar(e->input, fs, alpha, beta, e->frontend);
}

// Shifts the block's n frames (and levels) into the frame history.
int32_t pushHistory(SED_ENGINE *e, int32_t n)
{
    SED_TENSOR *h = e->history;
    // With 100 history rows and a block of 10 frames, rows 10 to 99 move to 0 to 89 and the new
    // frames fill 90 to 99, so the oldest frame stays first. A block with more frames than the
    // history is an error.
    const int32_t keep = h->dims[0] - n;
    if (keep < 0 || sed_tensor_move_rows(h, n, 0, keep) != 1 || sed_tensor_copy_rows(h, e->features, 0, keep, n) != 1)
        return TLV_SED_ERR_PROCESS;
    // Levels shift in step with the rows so that entry i still belongs to row i. The extractor
    // measures them only while the gate is on, and a PRPD extractor has none.
    if (e->options->levelGate && e->feat->level) {
        float *levels = sed_f32(e->levelHistory);
        std::memmove(levels, levels + n, sizeof(float) * static_cast<size_t>(keep));
        std::memcpy(levels + keep, sed_f32(e->feat->level), sizeof(float) * static_cast<size_t>(n));
    }
    return 1;
}

int32_t runNetwork(SED_ENGINE *e)
{
    SED_TENSOR input{};
    if (sed_tensor_expand_dims(e->netInput, 0, &input) != 1)
        return TLV_SED_ERR_PROCESS;
    SED_TENSOR *inputs[1] = {&input};
    int32_t status = sed_net_forward(e->net, inputs);
    if (status != 1)
        return status;
    return sed_post_process(e->post, e->net->tensors[e->net->outputIndex[0]], e->levelSource);
}

} // namespace

// Sets the destination length to the input's, so later stages see only the samples written. It
// returns 0 if the samples are not 16-bit or do not fit the destination's capacity.
int32_t sed_int16_to_float(const SED_TENSOR *input, SED_TENSOR *out)
{
    if (input->elemSize != 2 || out->rank != 1 || input->dims[0] > out->capacity)
        return 0;
    const auto *x = static_cast<const int16_t *>(input->data);
    out->dims[0] = input->dims[0];
    for (int32_t i = 0; i < input->dims[0]; ++i)
        sed_f32(out)[i] = static_cast<float>(x[i]) * kInt16Scale;
    return 1;
}

// The filterbank's lowest output, ln(2^-23) = -15.942, becomes about -1.278, and -4.268 becomes 0.
int32_t sed_feat_normalise(SED_TENSOR *features)
{
    return sed_tensor_add_mul_scalar(features, kNormaliseShift, kNormaliseScale);
}

// Adds up what sed_engine_create takes from the arena, so an allocation added there needs its term
// here. The result is written only on success.
int32_t sed_engine_mem_size(SED_MODEL *m, const SED_STREAM &s, uint64_t *bytes)
{
    int32_t status = checkStream(m, s);
    if (status != 1)
        return status;
    const SED_FEAT_CONFIG config = featConfig(m, s);
    uint64_t total = 0;
    if ((status = sed_feat_mem_size(&config, &total)) != 1)
        return status;
    const SED_SHAPE f = sed_feat_out_shape(&config);
    total += kSedEngineRecordBytes + sed_tensor_mem_size(f, 4, true);
    // The frame history and its levels exist only when a block's frame count differs from the
    // network's; creation tests the same condition.
    if (f.dims[0] != m->frameNum) {
        if (m->procSize != 0 && s.samplesPerCall > m->procSize)
            return TLV_SED_ERR_LENGTH;
        total += sed_tensor_mem_size(sed_shape(m->frameNum, m->bins), 4, true) +
                 sed_tensor_mem_size(sed_shape(m->frameNum), 4, false);
    }
    total += sed_post_mem_size(m->eventNum) + kSedOptionsBytes + sed_smooth_mem_size(kSedSmoothDepth, m->eventNum);
    if (sed_model_is_siren(m))
        total += kSedSirenBytes;
    total += kSedAlign;
    if (hasFrontEnd(m))
        total += sed_tensor_mem_size(sed_shape(m->procSize), 4, false);
    if (m->net) {
        SED_NET_IO io = binding(m);
        uint64_t net = 0;
        if ((status = sed_net_mem_size(&io, &net)) != 1)
            return status;
        total += net;
    }
    *bytes = total;
    return 1;
}

// Later calls test history, net and siren for null to see which stages exist, and these are set
// only when needed, so the record has to start zeroed. The engine is handed out only after every
// step succeeded.
int32_t sed_engine_create(SED_MODEL *m, const SED_STREAM &s, SED_ARENA *arena, SED_ENGINE **out)
{
    auto *e = static_cast<SED_ENGINE *>(sed_arena_alloc(arena, kSedEngineRecordBytes));
    if (!e)
        return TLV_SED_ERR_SIZE;
    e->model = m;
    int32_t status = checkStream(m, s);
    const SED_FEAT_CONFIG config = featConfig(m, s);
    // Only running out of memory keeps its own code; a refused stream or feature configuration is
    // reported as 0.
    if (status != 1 || (status = sed_feat_create(&config, arena, &e->feat)) != 1)
        return status == TLV_SED_ERR_NO_MEMORY ? status : 0;
    const SED_SHAPE f = sed_feat_out_shape(&config);
    if ((status = sed_tensor_create(arena, f, 4, true, &e->features)) != 1)
        return status;
    e->netInput = e->features;
    e->levelSource = e->feat->level;
    if (f.dims[0] != m->frameNum) {
        if ((status = sed_tensor_create(arena, sed_shape(m->frameNum, m->bins), 4, true, &e->history)) != 1 ||
            (status = sed_tensor_create(arena, sed_shape(m->frameNum), 4, false, &e->levelHistory)) != 1)
            return status;
        // From here on the network and post-processing read the history, not the single block.
        e->netInput = e->history;
        e->levelSource = e->levelHistory;
    }
    if (!(e->options = static_cast<SED_OPTIONS *>(sed_arena_alloc(arena, kSedOptionsBytes))))
        return TLV_SED_ERR_SIZE;
    *e->options = SED_OPTIONS{2, 0.3f, 0, 200.0f, 10.0f, kDefaultMains};
    if ((status = sed_post_create(m->eventNum, m->netOutProcess, arena, &e->post)) != 1 ||
        (status = sed_smooth_create(kSedSmoothDepth, m->eventNum, arena, &e->smooth)) != 1 ||
        (sed_model_is_siren(m) && (status = sed_siren_create(m->eventNum, arena, &e->siren)) != 1) ||
        (status = sed_tensor_create_header(arena, inputShape(m, s), m->bits / 8, false, &e->input)) != 1)
        return status;
    if (hasFrontEnd(m) && (status = sed_tensor_create(arena, sed_shape(m->procSize), 4, false, &e->frontend)) != 1)
        return status;
    if (m->net) {
        SED_NET_IO io = binding(m);
        if ((status = sed_net_create(&io, arena, &e->net)) != 1)
            return status;
    }
    // Total samples over all channels; checkStream has already made sure the product fits.
    e->expected = (s.channels > 1 ? s.channels : 1) * s.samplesPerCall;
    if ((status = sed_engine_reset(e)) != 1)
        return status;
    *out = e;
    return 1;
}

// Runs the stages in a fixed order, each reading what the one before left in the engine record. A
// failing stage ends the call, and the stages after it keep their previous state.
int32_t sed_engine_process(SED_ENGINE *e, const TLV_SED_DIRECTION &direction)
{
    const SED_MODEL *m = e->model;
    if (e->net && sed_net_reset(e->net) != 1)
        return TLV_SED_ERR_PROCESS;
    const SED_TENSOR *featInput = e->input;
    if (m->bfType >= kSubarray) {
        const int32_t status = frontEnd(e, direction);
        if (status != 1)
            return status == TLV_SED_ERR_PROCESS ? status : 0;
        featInput = e->frontend;
    }
    // Copied for each block, so a changed gate option takes effect on the next one.
    e->feat->levelFlag = static_cast<float>(e->options->levelGate);
    if (sed_feat_process(e->feat, featInput, e->features) != 1)
        return TLV_SED_ERR_PROCESS;
    const int32_t n = e->features->dims[0];
    // Mode 1 overwrites the first feature of each frame with the distance option, mode 2
    // normalises the whole matrix. Both must run before the frames enter the history, where they
    // are not touched again.
    if (m->featProcess == 1) {
        for (int32_t t = 0; t < n; ++t)
            sed_f32(e->features)[static_cast<int64_t>(t) * e->features->strides[0]] = e->options->distance;
    } else if (m->featProcess == 2) {
        sed_feat_normalise(e->features);
    }
    int32_t status = 1;
    if (e->history && (status = pushHistory(e, n)) != 1)
        return status;
    if (e->net && (status = runNetwork(e)) != 1)
        return status;
    e->level = e->post->level * (m->bfType == kSingleChannel ? kSingleChannelLevelScale : 1.0f);
    if ((status = sed_smooth_update(e->smooth, static_cast<int32_t>(e->options->avgBlocks), e->post->scores)) != 1)
        return status;
    if (e->siren) {
        // Padded samples do not count as time: one channel of 16000 expected samples with 4000
        // padded lasts 0.75 s at 16 kHz.
        e->siren->blockDuration = static_cast<float>(e->expected - e->padCount) / static_cast<float>(m->sampleRate);
        return sed_siren_update(e->siren, e->options->threshold, e->smooth->smoothed);
    }
    return 1;
}

// Clears the carried samples, frames, levels and smoothed scores but leaves the options as set.
int32_t sed_engine_reset(SED_ENGINE *e)
{
    int32_t status = sed_feat_reset(e->feat);
    if (status != 1 || (e->net && (status = sed_net_reset(e->net)) != 1))
        return status;
    if (e->history) {
        sed_tensor_zero(e->history);
        sed_tensor_zero(e->levelHistory);
    }
    return sed_smooth_reset(e->smooth);
}
