/*
 * Turns blocks of samples into rows of log features. Each frame is loaded and windowed,
 * transformed to a power spectrum, and then either reduced by the filterbank or logged directly;
 * PRPD configurations hand the whole block to their own extractor. The frame, power and level
 * tensors are scratch space shared by these steps, so one extractor handles one block at a time.
 * With the history flag, samples that did not complete a hop are kept and put before the next
 * block, which makes the blocks one continuous signal until a reset.
 */
#include "engines/sed/sed_feat.h"

#include "engines/fft/real_fft.h"
#include "engines/sed/sed_filterbank.h"
#include "engines/sed/sed_model.h"
#include "engines/sed/sed_prpd.h"
#include "engines/sed/sed_tensor_ops.h"

#include <cmath>
#include <cstring>

namespace {

constexpr uint64_t kBitrevWords = 128; // 2 + sqrt(N / 2) words for N up to 8192, with room

// A window of 400 gives 512, and 512 stays 512. The 8192 limit on windows keeps the shift far from
// overflow.
int32_t fftSizeFor(int32_t window)
{
    int32_t n = 1;
    while (n < window)
        n <<= 1;
    return n;
}

bool framed(const SED_FEAT_CONFIG *c)
{
    return c->type == SED_FEAT_FBANK || c->type == SED_FEAT_LFBANK || c->type == SED_FEAT_FFT;
}

// Gate for every configuration: shape, sizing and creation all ask here first, so the arithmetic
// below may rely on a window of at least 2, a positive hop and a buffer length that fits 32 bits.
bool runnable(const SED_FEAT_CONFIG *c)
{
    if (c->type == SED_FEAT_PRPD)
        return sed_prpd_supported(c);
    // With the history flag the samples after the last frame are carried over, which needs frames
    // that overlap or touch: a hop longer than the window would skip samples no block holds.
    return framed(c) && c->window >= 2 && c->window <= kSedMaxWindow && c->hop > 0 &&
           (!c->history || c->hop <= c->window) && c->samplesPerCall >= 0 &&
           c->samplesPerCall <= INT32_MAX - kSedMaxWindow &&
           (c->bits == 16 || c->bits == 32) && c->windowType >= 0 && c->windowType <= 4 && c->preemphasis >= 0.0f &&
           c->preemphasis <= 1.0f;
}

// Counts complete windows only: 1600 samples with window 400 and hop 160 give 1200 / 160 + 1 = 8
// frames, and fewer than 400 give none.
int32_t framesOf(const SED_FEAT_CONFIG *c, int32_t length)
{
    return length < c->window ? 0 : (length - c->window) / c->hop + 1;
}

// With history the kept tail is at most window - 1 samples, so a block can complete at most
// (samplesPerCall - 1) / hop + 1 frames. For 1600 samples and hop 160 this bound reserves 11 rows.
int32_t maxFrames(const SED_FEAT_CONFIG *c)
{
    return c->history ? c->samplesPerCall / c->hop + 1 : framesOf(c, c->samplesPerCall);
}

SED_BANK_SPEC bankSpec(const SED_FEAT_CONFIG *c)
{
    return SED_BANK_SPEC{c->type == SED_FEAT_FBANK, c->bins, c->sampleRate, fftSizeFor(c->window), c->lowEdge,
                         c->highEdge};
}

int32_t sampleBytes(const SED_FEAT_CONFIG *c)
{
    return c->bits / 8;
}

float windowValue(const SED_FEAT_CONFIG *c, int32_t i)
{
    // Dividing by window - 1 makes the window symmetric, with both end points included; it is why
    // a window of 1 is refused.
    const double a = 2.0 * M_PI / (c->window - 1);
    const double hann = 0.5 - 0.5 * std::cos(a * i);
    switch (c->windowType) {
    case 0:
        return static_cast<float>(hann);
    case 1:
        return static_cast<float>(0.54 - 0.46 * std::cos(a * i));
    case 2:
        return static_cast<float>(std::pow(hann, 0.85));
    case 3:
        return 1.0f;
    default:
        return static_cast<float>(c->blackman - 0.5 * std::cos(a * i) + (0.5 - c->blackman) * std::cos(2.0 * a * i));
    }
}

// 16-bit samples are converted without scaling, so levels and powers come out in the units of the
// input.
float sampleAt(const SED_TENSOR *block, int32_t i)
{
    if (block->elemSize == 2)
        return static_cast<const int16_t *>(block->data)[i];
    return static_cast<const float *>(block->data)[i];
}

// Frame i of the input into feat->frame: samples, level, DC removal, pre-emphasis and window.
void loadFrame(SED_FEAT *feat, const SED_TENSOR *input, int32_t i)
{
    const SED_FEAT_CONFIG &c = feat->config;
    float *x = sed_f32(feat->frame);
    const int32_t w = c.window;
    // Computed in 64 bits, since frame index times hop is formed before it is known to fit.
    const int64_t start = static_cast<int64_t>(i) * c.hop;
    for (int32_t j = 0; j < w; ++j)
        x[j] = sampleAt(input, static_cast<int32_t>(start + j));
    // The transform works in place and leaves the last frame's spectrum here, so the padding has
    // to be cleared for each frame.
    std::memset(x + w, 0, sizeof(float) * static_cast<size_t>(feat->fftSize - w));
    // Measured on the samples as they came, before DC removal, pre-emphasis and window change
    // them.
    if (feat->levelFlag != 0.0f) {
        float sum = 0.0f;
        for (int32_t j = 0; j < w; ++j)
            sum += std::fabs(x[j]);
        sed_f32(feat->level)[i] = sum / static_cast<float>(w);
    }
    if (c.dcRemoval) {
        float sum = 0.0f;
        for (int32_t j = 0; j < w; ++j)
            sum += x[j];
        const float mean = sum / static_cast<float>(w);
        for (int32_t j = 0; j < w; ++j)
            x[j] -= mean;
    }
    const float k = c.preemphasis;
    // Goes from the end down so that x[j - 1] is still the unfiltered sample; going upwards would
    // feed filtered values back in.
    for (int32_t j = w - 1; j >= 1; --j)
        x[j] -= k * x[j - 1];
    // The first sample has no predecessor in the frame and uses itself, so 0.97 leaves 3 percent
    // of it.
    x[0] -= k * x[0];
    const float *win = sed_f32(feat->window);
    for (int32_t j = 0; j < w; ++j)
        x[j] *= win[j];
}

// Powers of feat->frame into feat->power (N/2 + 1 values).
void powerSpectrum(SED_FEAT *feat)
{
    float *a = sed_f32(feat->frame);
    float *p = sed_f32(feat->power);
    const int32_t n = feat->fftSize;
    real_fft(static_cast<uint32_t>(n), 1, a, feat->bitrev, feat->table);
    // The real FFT packs two real-valued bins into the first pair: a[0] is DC and a[1] the Nyquist
    // bin. The other bins are real and imaginary pairs, so for N = 512 bin 256 comes from a[1] and
    // bin 1 from a[2] and a[3].
    p[0] = a[0] * a[0];
    p[n / 2] = a[1] * a[1];
    for (int32_t k = 1; k < n / 2; ++k)
        p[k] = a[2 * k] * a[2 * k] + a[2 * k + 1] * a[2 * k + 1];
}

// The history buffer as the block's input: the kept tail followed by the block.
int32_t takeIntoHistory(SED_FEAT *feat, const SED_TENSOR *block, SED_TENSOR *view)
{
    // The view shares the buffer's data and changes only its own length, so the buffer keeps its
    // full dimensions. Nothing is copied if the sample width differs or the joined length exceeds
    // the capacity.
    SED_TENSOR *buffer = feat->buffer;
    const int64_t length = static_cast<int64_t>(feat->historyLength) + block->dims[0];
    if (block->elemSize != buffer->elemSize || length > buffer->capacity)
        return TLV_SED_ERR_PROCESS;
    std::memcpy(static_cast<char *>(buffer->data) + static_cast<size_t>(feat->historyLength) * buffer->elemSize,
                block->data, static_cast<size_t>(block->dims[0]) * block->elemSize);
    *view = *buffer;
    view->dims[0] = static_cast<int32_t>(length);
    return 1;
}

// Keeps everything from the start of the first frame that was not complete. With window 400 and
// hop 160, a first block of 1600 gives 8 frames and keeps 1600 - 1280 = 320 samples; the next
// joins to 1920, gives 10 frames and again keeps 320.
void keepTail(SED_FEAT *feat, const SED_TENSOR *input, int32_t frames)
{
    const int64_t from = static_cast<int64_t>(frames) * feat->config.hop;
    feat->historyLength = static_cast<int32_t>(input->dims[0] - from);
    // Source and destination lie in the same buffer and may overlap, hence memmove.
    std::memmove(feat->buffer->data, static_cast<const char *>(input->data) + from * input->elemSize,
                 static_cast<size_t>(feat->historyLength) * input->elemSize);
}

} // namespace

static_assert(sizeof(SED_FEAT_CONFIG) == 116, "the feature configuration is 116 bytes");

// The row count is the most a block can give; sed_feat_process sets the real count for each block.
SED_SHAPE sed_feat_out_shape(const SED_FEAT_CONFIG *config)
{
    if (!runnable(config))
        return sed_shape(0, 0);
    if (config->type == SED_FEAT_PRPD)
        return sed_shape(kSedPrpdPhases, kSedPrpdAmplitudes);
    const int32_t cols = config->type == SED_FEAT_FFT ? fftSizeFor(config->window) / 2 + 1 : config->bins;
    return sed_shape(maxFrames(config), cols);
}

// Mirrors the allocations of sed_feat_create term by term, including the early way out for PRPD,
// which needs none of the frame tensors.
int32_t sed_feat_mem_size(const SED_FEAT_CONFIG *config, uint64_t *bytes)
{
    if (!runnable(config))
        return TLV_SED_ERR_PROCESS;
    uint64_t total = sed_round128(sizeof(SED_FEAT));
    if (config->type == SED_FEAT_PRPD) {
        uint64_t prpd = 0;
        const int32_t status = sed_prpd_mem_size(config, &prpd);
        *bytes = total + prpd;
        return status;
    }
    const int32_t n = fftSizeFor(config->window);
    if (config->history)
        total += sed_tensor_mem_size(sed_shape(config->samplesPerCall + config->window), sampleBytes(config), false);
    total += sed_tensor_mem_size(sed_shape(n), 4, false) + sed_tensor_mem_size(sed_shape(n / 2 + 1), 4, false) +
             sed_tensor_mem_size(sed_shape(maxFrames(config)), 4, false) +
             sed_tensor_mem_size(sed_shape(config->window), 4, false) + sed_round128(kBitrevWords * 4) +
             sed_round128(static_cast<uint64_t>(n / 2) * 4);
    if (config->type != SED_FEAT_FFT) {
        uint64_t banks = 0;
        if (sed_filterbank_mem_size(bankSpec(config), &banks) != 1)
            return TLV_SED_ERR_PROCESS;
        total += banks;
    }
    *bytes = total;
    return 1;
}

int32_t sed_feat_create(const SED_FEAT_CONFIG *config, SED_ARENA *arena, SED_FEAT **out)
{
    if (!runnable(config))
        return TLV_SED_ERR_PROCESS;
    auto *feat = static_cast<SED_FEAT *>(sed_arena_alloc(arena, sizeof(SED_FEAT)));
    if (!feat)
        return TLV_SED_ERR_NO_MEMORY;
    feat->config = *config;
    int32_t status = 1;
    // A PRPD extractor leaves level, frame and banks unset, and the code that uses level outside
    // the framed path checks for null.
    if (config->type == SED_FEAT_PRPD) {
        if ((status = sed_prpd_create(config, arena, &feat->prpd)) != 1)
            return status;
        *out = feat;
        return 1;
    }
    const int32_t n = fftSizeFor(config->window);
    feat->fftSize = n;
    feat->maxFrames = maxFrames(config);
    if (config->history && (status = sed_tensor_create(arena, sed_shape(config->samplesPerCall + config->window),
                                                       sampleBytes(config), false, &feat->buffer)) != 1)
        return status;
    if ((status = sed_tensor_create(arena, sed_shape(n), 4, false, &feat->frame)) != 1 ||
        (status = sed_tensor_create(arena, sed_shape(n / 2 + 1), 4, false, &feat->power)) != 1 ||
        (status = sed_tensor_create(arena, sed_shape(feat->maxFrames), 4, false, &feat->level)) != 1 ||
        (status = sed_tensor_create(arena, sed_shape(config->window), 4, false, &feat->window)) != 1)
        return status;
    feat->bitrev = static_cast<uint32_t *>(sed_arena_alloc(arena, kBitrevWords * 4));
    const uint64_t tableBytes = static_cast<uint64_t>(n / 2) * 4;
    // A failed first allocation also leaves the table null, so the one test below covers both.
    feat->table = feat->bitrev ? static_cast<float *>(sed_arena_alloc(arena, tableBytes)) : nullptr;
    if (!feat->table)
        return TLV_SED_ERR_NO_MEMORY;
    for (int32_t i = 0; i < config->window; ++i)
        sed_f32(feat->window)[i] = windowValue(config, i);
    if (config->type != SED_FEAT_FFT && (status = sed_filterbank_create(bankSpec(config), arena, &feat->banks)) != 1)
        return status;
    *out = feat;
    return sed_feat_reset(feat);
}

// Writes one row per complete frame and sets the row count of features to match, which may be 0
// when a short block only adds to the history.
int32_t sed_feat_process(SED_FEAT *feat, const SED_TENSOR *block, SED_TENSOR *features)
{
    if (!block || !block->data || !features || !features->data)
        return TLV_SED_ERR_NULL_TENSOR;
    if (block->rank != 1 || (block->elemSize != 2 && block->elemSize != 4) || features->rank != 2)
        return 0;
    if (feat->prpd)
        return sed_prpd_process(feat->prpd, &feat->config, block, features);
    SED_TENSOR view{};
    const SED_TENSOR *input = block;
    int32_t status = 1;
    if (feat->config.history) {
        if ((status = takeIntoHistory(feat, block, &view)) != 1)
            return status;
        input = &view;
    }
    const int32_t frames = framesOf(&feat->config, input->dims[0]);
    if (frames > feat->maxFrames || (status = sed_tensor_set_dim(features, 0, frames)) != 1)
        return 0;
    // Shrinks the level tensor with the features so that both describe the same frames.
    feat->level->dims[0] = frames;
    for (int32_t i = 0; i < frames; ++i) {
        loadFrame(feat, input, i);
        powerSpectrum(feat);
        // Rows are addressed by stride, because the matrix may hold more elements per row than it
        // has columns.
        float *row = sed_f32(features) + static_cast<int64_t>(i) * features->strides[0];
        if (feat->banks) {
            sed_filterbank_apply(feat->banks, sed_f32(feat->power), row);
        } else {
            // The filterbank takes the logarithm itself; raw spectra get theirs here, over the
            // row's logical columns only.
            std::memcpy(row, sed_f32(feat->power), sizeof(float) * static_cast<size_t>(feat->fftSize / 2 + 1));
            SED_TENSOR logRow{};
            sed_tensor_row(features, i, &logRow);
            if (sed_tensor_log(&logRow) != 1)
                return 0;
        }
    }
    // Must come after the loop, since it moves the samples the frames were read from.
    if (feat->config.history)
        keepTail(feat, input, frames);
    return 1;
}

int32_t sed_feat_reset(SED_FEAT *feat)
{
    feat->historyLength = 0;
    if (feat->level) {
        // Processing shortens this dimension, so it is restored first to let the zeroing reach
        // every entry. The sample buffer needs no clearing: a history length of 0 makes its
        // content unused.
        feat->level->dims[0] = feat->maxFrames;
        sed_tensor_zero(feat->level);
    }
    return 1;
}

// The PRPD extractor is passed this configuration with each block, so the new value reaches it
// without rebuilding.
void sed_feat_set_mains(SED_FEAT *feat, int32_t hz)
{
    feat->config.mainsFreq = hz;
}
