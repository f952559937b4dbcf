/*
 * Filters a mono stream frame by frame inside a caller-owned block that holds one SfState. The
 * block is sized, then filled with a default high-pass design; after that, settings change one key
 * at a time and frames of exactly the length fixed at creation are passed in. A key that shapes
 * the filter leads to a redesign, while the past samples stay. Processing converts a frame to
 * double, runs the direct form or the sections, converts back and keeps the tail of both signals
 * for the next frame.
 */
#include "engines/common/vector_clones.h"
#include "engines/soundfilter/sf_design.h"
#include "engines/soundfilter/sf_process.h"
#include "engines/soundfilter/tlv_sf.h"

#include <algorithm>
#include <cstring>

namespace {

using sf::SfState;

// Full scale of a float sample in 16-bit units. Both formats are filtered on this one scale: float
// 0.5 and int16 16384 both enter the filter as 16384.0.
constexpr double kFloatScale = 32768.0;

KELDRA_VECTOR_CLONES
void loadFrame(const SfState &state, const void *samples, double *x)
{
    const int length = static_cast<int>(state.frameLength);
    if (state.bits == 16) {
        const auto *in = static_cast<const int16_t *>(samples);
        for (int k = 0; k < length; ++k)
            x[k] = in[k];
    } else {
        const auto *in = static_cast<const float *>(samples);
        for (int k = 0; k < length; ++k)
            x[k] = static_cast<double>(in[k]) * kFloatScale;
    }
}

KELDRA_VECTOR_CLONES
void storeFrame(const SfState &state, const double *y, void *samples)
{
    const int length = static_cast<int>(state.frameLength);
    if (state.bits == 16) {
        auto *out = static_cast<int16_t *>(samples);
        // Saturates, then truncates toward zero. The operand order sends a value that is not a
        // number (a stream far outside what its design can hold) to 32767, never into an
        // undefined conversion.
        for (int k = 0; k < length; ++k)
            out[k] = static_cast<int16_t>(static_cast<int32_t>(std::max(-32768.0, std::min(32767.0, y[k]))));
    } else {
        auto *out = static_cast<float *>(samples);
        for (int k = 0; k < length; ++k) {
            const double v = y[k];
            // Values beyond full scale are pinned, the rest divided by 32768: 40000.0 gives 1.0
            // and 16384.0 gives 0.5.
            out[k] = v > kFloatScale ? 1.0f : v < -kFloatScale ? -1.0f : static_cast<float>(v * (1.0 / kFloatScale));
        }
    }
}

// A work row is kHistory past samples followed by the frame, so its newest kHistory samples start
// at index `length`. Moving them to the front lets the next frame read x[-1], x[-2] and so on
// across the frame border.
void shiftHistory(double *work, int length)
{
    std::memmove(work, work + length, sf::kHistory * sizeof(double));
}

} // namespace

extern "C" int32_t TLV_SF_GetMemSize(const TLV_SF_PARAM *format, TLV_MEM_INFO *mem)
{
    if (!format || !mem)
        return TLV_ERR_NULL;
    const int32_t status = sf::checkFormat(*format);
    if (status != TLV_OK)
        return status;
    // The size does not depend on the format; the format is still checked so that a bad one is
    // refused before the caller allocates.
    mem->size = TLV_SF_MEM_SIZE;
    mem->alignment = TLV_MEM_ALIGNMENT;
    return TLV_OK;
}

extern "C" int32_t TLV_SF_Create(const TLV_SF_PARAM *format, const TLV_MEM_INFO *mem, void **handle)
{
    if (!format || !mem || !handle || !mem->base)
        return TLV_ERR_NULL;
    // The state is placed directly at the base address, so both the declared alignment and the
    // address itself must satisfy the requirement.
    if (mem->alignment != TLV_MEM_ALIGNMENT || reinterpret_cast<uintptr_t>(mem->base) % TLV_MEM_ALIGNMENT != 0)
        return TLV_ERR_SIZE;
    if (mem->size != TLV_SF_MEM_SIZE)
        return TLV_ERR_MEMORY;
    const int32_t status = sf::checkFormat(*format);
    if (status != TLV_OK)
        return status;

    auto *state = static_cast<SfState *>(mem->base);
    // Zeroed histories make the stream start as if silence had come before it.
    std::memset(state, 0, sizeof(SfState));
    state->sampleRate = format->sample_rate;
    state->frameLength = format->frame_length;
    state->bits = format->bits;
    state->enable = 1;
    state->pass = TLV_SF_PASS_HIGH;
    state->type = TLV_SF_TYPE_BUTTERWORTH;
    state->order = 2;
    state->cutoff = 1000;
    // The status needs no check: the format has passed, and the defaults are valid at each
    // supported rate, as even 8000 Hz allows cut-offs up to 3999 Hz.
    sf::redesign(*state);
    *handle = state;
    return TLV_OK;
}

extern "C" int32_t TLV_SF_SetConfig(void *handle, uint32_t command, const TLV_SF_CONFIG *config, uint32_t size)
{
    if (!handle)
        return TLV_ERR_NULL;
    if (command != TLV_SF_CMD_SET_KEY)
        return TLV_ERR_CONFIG;
    if (!config)
        return TLV_ERR_NULL;
    if (size != sizeof(TLV_SF_CONFIG))
        return TLV_ERR_CONFIG;
    auto &state = *static_cast<SfState *>(handle);
    const int32_t value = config->value;
    uint32_t *field = nullptr;
    switch (config->key) {
    case TLV_SF_SET_LIB_ENABLE:
        if (value != 0 && value != 1)
            return TLV_ERR_CONFIG;
        // Switching the filter on or off needs no new coefficients, so this key returns without a
        // redesign.
        state.enable = static_cast<uint32_t>(value);
        return TLV_OK;
    case TLV_SF_SET_FILTER_PASS:
        if (!sf::passValid(value))
            return TLV_ERR_CONFIG;
        field = &state.pass;
        break;
    case TLV_SF_SET_FILTER_TYPE:
        if (!sf::typeValid(value))
            return TLV_ERR_CONFIG;
        field = &state.type;
        break;
    case TLV_SF_SET_ORDER:
        // The limit depends on the type stored at this moment: order 3 is accepted under
        // Butterworth or Bessel and refused under fixed-Q. Set an even order before selecting
        // fixed-Q.
        if (!sf::orderValid(value, state.type))
            return TLV_ERR_CONFIG;
        field = &state.order;
        break;
    case TLV_SF_SET_FREQUENCY:
        if (!sf::cutoffValid(value, state.sampleRate))
            return TLV_ERR_CONFIG;
        field = &state.cutoff;
        break;
    default:
        return TLV_ERR_CONFIG;
    }
    *field = static_cast<uint32_t>(value);
    return sf::redesign(state);
}

extern "C" int32_t TLV_SF_Process(void *handle, const TLV_SF_PROC_IO *input, uint32_t input_size,
                                  TLV_SF_PROC_IO *output, uint32_t output_size)
{
    if (!handle || !input || !output)
        return TLV_ERR_NULL;
    if (input_size != sizeof(TLV_SF_PROC_IO) || output_size != sizeof(TLV_SF_PROC_IO))
        return TLV_ERR_SIZE;
    if (!input->samples || !output->samples)
        return TLV_ERR_NULL;
    auto &state = *static_cast<SfState *>(handle);
    if (input->count != state.frameLength)
        return TLV_ERR_LENGTH;
    const int length = static_cast<int>(state.frameLength);

    if (state.enable == 0) {
        // Bypass copies the raw bytes, for example 160 samples of 16 bits as 320 bytes, and allows
        // input and output to overlap. The histories are not advanced meanwhile.
        std::memmove(output->samples, input->samples, state.frameLength * (state.bits / 8));
        output->count = state.frameLength;
        return TLV_OK;
    }
    // A fixed-Q type left with an odd order by a rejected key has no section set to run.
    if (state.type == TLV_SF_TYPE_FIXED_Q && state.order % 2 != 0)
        return TLV_ERR_CONFIG;

    double *x = state.x + sf::kHistory;
    double *y = state.y + sf::kHistory;
    // The whole input is copied into the state before any output is written, so both records may
    // point to the same samples.
    loadFrame(state, input->samples, x);
    if (state.type == TLV_SF_TYPE_FIXED_Q)
        sf::runSectionsFast(state.sections, state.sectionCount, x, y, length);
    else
        sf::runDirectFast(state.direct, x, y, length);
    storeFrame(state, y, output->samples);
    // Both rows are shifted for fixed-Q too, although the sections keep their own histories, so a
    // later change to a direct-form type continues from the latest input and output.
    shiftHistory(state.x, length);
    shiftHistory(state.y, length);
    output->count = state.frameLength;
    return TLV_OK;
}
