/*
 * Turns a block of 16-bit microphone samples into one float channel, either by averaging chosen
 * channels or by shifting each microphone for a look direction and then averaging. Each entry
 * point first fills a Layout, which checks both tensors and reduces interleaved and planar storage
 * to two strides, so the summing loops read either kind the same way. The output's length is set
 * only once the block is accepted. Nothing is kept between calls, so a delayed sum starts afresh
 * with each block.
 */
#include "engines/sed/sed_frontend.h"

#include "engines/sed/sed_frontend_tables.h"

#include <cmath>
#include <cstring>

namespace {

constexpr float kSpeedOfSound = 340.0f;

// Sample access of a block in either layout.
struct Layout {
    const int16_t *data;
    int64_t timeStep;
    int64_t channelStep;
    int32_t times;
    int32_t channels;

    float at(int32_t t, int32_t c) const { return data[t * timeStep + c * channelStep]; }
};

// Requiring at least one channel keeps the later division by the channel count finite; zero sample
// times pass and give an empty output.
bool layout(const SED_TENSOR *block, bool planar, SED_TENSOR *out, Layout *l)
{
    if (!block || !out || !block->data || !out->data || block->rank != 2 || block->elemSize != 2 || out->rank != 1 ||
        out->elemSize != 4)
        return false;
    l->data = static_cast<const int16_t *>(block->data);
    l->times = planar ? block->dims[1] : block->dims[0];
    l->channels = planar ? block->dims[0] : block->dims[1];
    l->timeStep = planar ? 1 : block->strides[0];
    l->channelStep = planar ? block->strides[0] : 1;
    return l->channels >= 1 && l->times <= out->capacity;
}

// A negative distance or NaN fails every comparison and lands in band 3, together with 18 m and
// beyond.
int32_t distanceBand(float distance)
{
    if (distance >= 0.0f && distance < 8.0f)
        return 0;
    if (distance >= 8.0f && distance < 13.0f)
        return 1;
    if (distance >= 13.0f && distance < 18.0f)
        return 2;
    return 3;
}

int32_t delaySum(const Layout &l, float fs, float alpha, float beta, SED_TENSOR *out)
{
    if (l.channels > kSedArrayMics)
        return 0;
    int32_t delays[kSedArrayMics];
    int32_t smallest = 0;
    for (int32_t i = 0; i < l.channels; ++i) {
        const float *mic = kSedArrayGeometry[i];
        const float p = std::cos(alpha) * (mic[0] * std::cos(beta) + mic[1] * std::sin(beta));
        // p is the microphone's offset along the look direction in metres. At fs 16000 and p =
        // 0.1, 0.1 * 16000 / 340 is about 4.7, truncated to 4 and stored as -4.
        delays[i] = static_cast<int16_t>(-std::trunc(p * fs / kSpeedOfSound));
        smallest = delays[i] < smallest ? delays[i] : smallest;
    }
    out->dims[0] = l.times;
    float *y = sed_f32(out);
    std::memset(y, 0, sizeof(float) * static_cast<size_t>(l.times));
    for (int32_t i = 0; i < l.channels; ++i) {
        // smallest starts at 0 and is never positive, so d is never negative and t + d cannot read
        // before the block. The last d outputs get nothing from this channel but are still divided
        // by all channels.
        const int32_t d = delays[i] - smallest;
        for (int32_t t = 0; t + d < l.times; ++t)
            y[t] += l.at(t + d, i);
    }
    const float inverse = 1.0f / static_cast<float>(l.channels);
    for (int32_t t = 0; t < l.times; ++t)
        y[t] *= inverse;
    return 1;
}

} // namespace

int32_t sed_fe_subarray_mean(const SED_TENSOR *block, float distance, SED_TENSOR *out)
{
    Layout l{};
    if (!layout(block, false, out, &l) || (l.channels != 64 && l.channels != 136))
        return 0;
    const SED_MIC_SUBSET &subset = sed_mic_subset(l.channels, distanceBand(distance));
    const float inverse = 1.0f / static_cast<float>(subset.count);
    out->dims[0] = l.times;
    float *y = sed_f32(out);
    for (int32_t t = 0; t < l.times; ++t) {
        float sum = 0.0f;
        for (int32_t k = 0; k < subset.count; ++k)
            sum += l.at(t, subset.channels[k]);
        y[t] = sum * inverse;
    }
    return 1;
}

int32_t sed_fe_channel_mean(const SED_TENSOR *block, SED_TENSOR *out)
{
    Layout l{};
    if (!layout(block, true, out, &l))
        return 0;
    const float inverse = 1.0f / static_cast<float>(l.channels);
    out->dims[0] = l.times;
    float *y = sed_f32(out);
    for (int32_t t = 0; t < l.times; ++t) {
        float sum = 0.0f;
        for (int32_t c = 0; c < l.channels; ++c)
            sum += l.at(t, c);
        y[t] = sum * inverse;
    }
    return 1;
}

int32_t sed_fe_delay_sum(const SED_TENSOR *block, float fs, float alpha, float beta, SED_TENSOR *out)
{
    Layout l{};
    return layout(block, false, out, &l) ? delaySum(l, fs, alpha, beta, out) : 0;
}

int32_t sed_fe_delay_sum_planar(const SED_TENSOR *block, float fs, float alpha, float beta, SED_TENSOR *out)
{
    Layout l{};
    return layout(block, true, out, &l) ? delaySum(l, fs, alpha, beta, out) : 0;
}
