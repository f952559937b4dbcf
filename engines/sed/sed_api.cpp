// The eight TLV_SED_* functions: argument checks, memory descriptors, options and the event
// decision around the engine.

#include "engines/sed/sed_engine.h"
#include "engines/sed/sed_vec.h"
#include "engines/sed/tlv_sed.h"

#include <cstring>

namespace {

// Distance below the threshold at which the best class is still named as a candidate: with a
// threshold of 0.30, a score of 0.20 gives a candidate but no event.
constexpr float kCandidateMargin = 0.15f;
constexpr uint32_t kKeyValueBytes = 8;
constexpr uint32_t kKeyListBytes = 404;
constexpr uint32_t kInputBytes = 64;
constexpr uint32_t kOutputBytes = 72;

// Values are in the integer units that applyKey converts: 30 becomes a score threshold of 0.30 and
// 10 a distance of 1.0. The gate is 0 here, so the level threshold of 200 has no effect until a
// caller turns the gate on.
const TLV_SED_KEY_LIST kDefaultList = {
    6, {{TLV_SED_KEY_AVG_BLOCKS, 2}, {TLV_SED_KEY_SCORE_THRESHOLD, 30}, {TLV_SED_KEY_LEVEL_GATE, 0},
        {TLV_SED_KEY_LEVEL_THRESHOLD, 200}, {TLV_SED_KEY_DISTANCE, 10}, {TLV_SED_KEY_MAINS_FREQ, 50}}};

// Clearing the whole table first also zeroes the reserved fields, which descriptorValid later
// insists on. The base stays null for the caller to fill in.
void fillDescriptor(TLV_SED_MEM_TAB *tab, uint64_t size)
{
    std::memset(tab, 0, sizeof(*tab));
    TLV_SED_MEM_DESC &d = tab->desc[0];
    d.size = size;
    d.alignment = TLV_SED_ALIGNMENT;
    d.attribute = TLV_SED_ATTRIBUTE;
    d.kind = TLV_SED_MEM_KIND;
}

// Descriptor 0 as the size functions wrote it, with a 128-byte aligned base.
bool descriptorValid(const TLV_SED_MEM_DESC &d)
{
    // A null base would pass the alignment test, so the create functions reject it beforehand. The
    // size is not judged here; it becomes the limit of the arena.
    return d.alignment == TLV_SED_ALIGNMENT && d.attribute == TLV_SED_ATTRIBUTE && d.kind == TLV_SED_MEM_KIND &&
           d.reserved1 == 0 && d.reserved2 == 0 && reinterpret_cast<uintptr_t>(d.base) % TLV_SED_ALIGNMENT == 0;
}

// Reads through param and its model, so callers must have ruled out null for both. Comparing in 64
// bits keeps a value above INT32_MAX from turning negative and matching by accident.
int32_t checkStreamFormat(const TLV_SED_CREATE_PARAM *param)
{
    const auto *model = static_cast<const SED_MODEL *>(param->model);
    if (static_cast<int64_t>(param->sample_rate) != model->sampleRate)
        return TLV_SED_ERR_RATE;
    if (static_cast<int64_t>(param->bits) != model->bits)
        return TLV_SED_ERR_BITS;
    return TLV_SED_OK;
}

SED_STREAM streamOf(const TLV_SED_CREATE_PARAM *param)
{
    // Clamping keeps a huge count positive after the cast: 3000000000 channels become 2147483647
    // instead of a negative number.
    const auto limit = static_cast<uint32_t>(INT32_MAX);
    return SED_STREAM{static_cast<int32_t>(param->channels > limit ? limit : param->channels),
                      static_cast<int32_t>(param->samples_per_call > limit ? limit : param->samples_per_call)};
}

// Each case checks the range before it stores anything, so a refused value leaves the option as it
// was.
int32_t applyKey(SED_ENGINE *engine, const TLV_SED_KEY_VALUE &pair)
{
    SED_OPTIONS *o = engine->options;
    const int32_t v = pair.value;
    switch (pair.key) {
    case TLV_SED_KEY_AVG_BLOCKS:
        if (v < 1 || v > kSedSmoothDepth)
            return TLV_SED_ERR_KEY;
        o->avgBlocks = static_cast<uint32_t>(v);
        return TLV_SED_OK;
    case TLV_SED_KEY_SCORE_THRESHOLD:
        // The unsigned cast covers both ends in one test: -1 turns into 4294967295 and is refused
        // like 101.
        if (static_cast<uint32_t>(v) > 100)
            return TLV_SED_ERR_KEY;
        o->threshold = static_cast<float>(v) / 100.0f;
        return TLV_SED_OK;
    case TLV_SED_KEY_LEVEL_GATE:
        if (v < 0 || v > 1)
            return TLV_SED_ERR_KEY;
        o->levelGate = static_cast<uint32_t>(v);
        return TLV_SED_OK;
    case TLV_SED_KEY_LEVEL_THRESHOLD:
        if (v < 0 || v > 4000)
            return TLV_SED_ERR_KEY;
        o->levelThreshold = static_cast<float>(v);
        return TLV_SED_OK;
    case TLV_SED_KEY_DISTANCE:
        if (v < 0 || v > 1500)
            return TLV_SED_ERR_KEY;
        // The key counts tenths, so 15 is stored as 1.5 and the upper limit of 1500 as 150.0.
        o->distance = static_cast<float>(v) / 10.0f;
        return TLV_SED_OK;
    case TLV_SED_KEY_MAINS_FREQ:
        if (v < 20 || v > 300)
            return TLV_SED_ERR_KEY;
        o->mainsFreq = static_cast<uint32_t>(v);
        // The feature stage is given the new frequency at once, so that it and the stored option
        // stay in step.
        sed_feat_set_mains(engine->feat, v);
        return TLV_SED_OK;
    default:
        return TLV_SED_ERR_KEY;
    }
}

// Pairs take effect in list order and the first bad one ends the run without undoing the earlier
// ones: if the third of six fails, the first two stay applied. An empty list succeeds and changes
// nothing.
int32_t applyList(SED_ENGINE *engine, const TLV_SED_KEY_LIST &list)
{
    if (list.count > TLV_SED_KEY_LIST_APPLIED)
        return TLV_SED_ERR_KEY;
    for (uint32_t i = 0; i < list.count; ++i) {
        const int32_t status = applyKey(engine, list.pairs[i]);
        if (status != TLV_SED_OK)
            return status;
    }
    return TLV_SED_OK;
}

// Pads a short block with zeros up to the expected count when asked, then checks the length.
int32_t takeBlock(SED_ENGINE *engine, TLV_SED_PROC_INPUT *input)
{
    engine->padCount = 0;
    const int32_t expected = engine->expected;
    if (input->pad_flag == 1) {
        // This test must come before the padding, because a larger count would make padCount
        // negative and the memset length enormous.
        if (input->count > expected)
            return TLV_SED_ERR_LENGTH;
        if (input->count >= 0) {
            const size_t width = static_cast<size_t>(engine->model->bits / 8);
            engine->padCount = expected - input->count;
            // The zeros go into the caller's own buffer, which must therefore have room for the
            // full expected count. With 16-bit samples, 1000 given and 1024 expected, padCount is
            // 24 and 48 bytes are cleared from byte 2000 on. The caller's count is raised to
            // match.
            std::memset(static_cast<char *>(input->samples) + static_cast<size_t>(input->count) * width, 0,
                        static_cast<size_t>(engine->padCount) * width);
            input->count = expected;
        }
    }
    return input->count == expected ? TLV_SED_OK : TLV_SED_ERR_LENGTH;
}

// Needs scores and score_count already set in the output. An event of 0 means that no class passed
// the threshold.
void decide(const SED_ENGINE *engine, TLV_SED_PROC_OUTPUT *out)
{
    out->event = 0;
    out->candidate = 0;
    float *s = out->scores;
    const int32_t n = out->score_count;
    // With a single score there is no class to choose, so only negative values are lifted to 0.
    // The scores pointer leads to the engine's smoothed values, so the change is made there too.
    if (n == 1) {
        if (s[0] < 0.0f)
            s[0] = 0.0f;
        return;
    }
    const SED_OPTIONS *o = engine->options;
    // Index 0 is left out of the search, and adding 1 turns the position in the shortened array
    // back into a class index. Scores of 0.1, 0.2, 0.7 and 0.0 give class 2.
    const int32_t best = n == 2 ? 1 : 1 + sed_vec_argmax(s + 1, n - 1);
    if (s[best] > o->threshold) {
        out->event = best;
        // A class that passes on score but is too quiet is reported as n, one past the last class
        // index. With four scores, a level threshold of 200 and a level of 150, the event is 4
        // while the candidate still names the class.
        if (o->levelGate && o->levelThreshold > engine->level)
            out->event = n;
    }
    if (s[best] > o->threshold - kCandidateMargin)
        out->candidate = best;
}

} // namespace

extern "C" int32_t TLV_SED_GetModelMemSize(const TLV_SED_MODEL_PARAM *param, TLV_SED_MEM_TAB *tab)
{
    if (!param || !tab || !param->image)
        return TLV_SED_ERR_NULL_PTR;
    if (param->attribute != TLV_SED_ATTRIBUTE)
        return TLV_SED_ERR_ATTRIBUTE;
    // Cleared before the image is examined, so a failure in sizing leaves an empty table rather
    // than old values.
    std::memset(tab, 0, sizeof(*tab));
    uint64_t bytes = 0;
    const int32_t status = sed_model_size(param->image, param->length, param->model_count, &bytes);
    if (status != TLV_SED_OK)
        return status;
    fillDescriptor(tab, bytes);
    return TLV_SED_OK;
}

// Expects the table from TLV_SED_GetModelMemSize with the caller's memory entered as base. The
// handle is written only on success.
extern "C" int32_t TLV_SED_CreateModel(const TLV_SED_MODEL_PARAM *param, const TLV_SED_MEM_TAB *tab, void **model)
{
    if (!param || !tab || !tab->desc[0].base || !model || !param->image)
        return TLV_SED_ERR_NULL_PTR;
    if (param->attribute != TLV_SED_ATTRIBUTE)
        return TLV_SED_ERR_ATTRIBUTE;
    if (!descriptorValid(tab->desc[0]))
        return TLV_SED_ERR_MEM_TAB;
    SED_ARENA arena;
    sed_arena_open(&arena, tab->desc[0].base, tab->desc[0].size);
    SED_MODEL *parsed = nullptr;
    const int32_t status = sed_model_parse(param->image, param->length, param->model_count, &arena, &parsed);
    if (status != TLV_SED_OK)
        return status;
    *model = parsed;
    return TLV_SED_OK;
}

extern "C" int32_t TLV_SED_GetResultSize(const void *model, uint64_t *size)
{
    if (!model || !size)
        return TLV_SED_ERR_NULL_PTR;
    const auto *m = static_cast<const SED_MODEL *>(model);
    // Widening before the multiplication avoids 32-bit overflow, and a negative product counts as
    // 0. For 5 events, 96 frames and 64 bins, the scores take 20 bytes rounded to 128 and the
    // features 24576, so the total with the 72-byte output is 24776.
    const int64_t scores = static_cast<int64_t>(m->eventNum) * 4;
    const int64_t features = static_cast<int64_t>(m->frameNum) * m->bins * 4;
    *size = sed_round128(static_cast<uint64_t>(scores > 0 ? scores : 0)) + kOutputBytes +
            sed_round128(static_cast<uint64_t>(features > 0 ? features : 0));
    return TLV_SED_OK;
}

extern "C" int32_t TLV_SED_GetMemSize(const TLV_SED_CREATE_PARAM *param, TLV_SED_MEM_TAB *tab)
{
    if (!param || !param->model || !tab)
        return TLV_SED_ERR_NULL_PTR;
    int32_t status = checkStreamFormat(param);
    if (status != TLV_SED_OK)
        return status;
    std::memset(tab, 0, sizeof(*tab));
    uint64_t bytes = 0;
    if ((status = sed_engine_mem_size(static_cast<SED_MODEL *>(param->model), streamOf(param), &bytes)) != TLV_SED_OK)
        return status;
    fillDescriptor(tab, bytes);
    return TLV_SED_OK;
}

// The stream values should be those given to TLV_SED_GetMemSize, since they enter into the size of
// the block.
extern "C" int32_t TLV_SED_Create(const TLV_SED_CREATE_PARAM *param, const TLV_SED_MEM_TAB *tab, void **engine)
{
    if (!param || !param->model || !tab || !tab->desc[0].base || !engine)
        return TLV_SED_ERR_NULL_PTR;
    int32_t status = checkStreamFormat(param);
    if (status != TLV_SED_OK)
        return status;
    if (!descriptorValid(tab->desc[0]))
        return TLV_SED_ERR_MEM_TAB;
    SED_ARENA arena;
    sed_arena_open(&arena, tab->desc[0].base, tab->desc[0].size);
    SED_ENGINE *created = nullptr;
    status = sed_engine_create(static_cast<SED_MODEL *>(param->model), streamOf(param), &arena, &created);
    if (status != TLV_SED_OK)
        return status;
    *engine = created;
    return TLV_SED_OK;
}

extern "C" int32_t TLV_SED_SetConfig(void *engine, uint32_t command, const void *buffer, uint32_t size)
{
    if (!engine || !buffer)
        return TLV_SED_ERR_NULL_PTR;
    auto *e = static_cast<SED_ENGINE *>(engine);
    switch (command) {
    case TLV_SED_CMD_SET_KEY:
        if (size != kKeyValueBytes)
            return TLV_SED_ERR_CONFIG_SIZE;
        return applyKey(e, *static_cast<const TLV_SED_KEY_VALUE *>(buffer));
    case TLV_SED_CMD_SET_KEY_LIST:
        return applyList(e, *static_cast<const TLV_SED_KEY_LIST *>(buffer));
    // The defaults come from kDefaultList and the buffer's content is not read, but it must still
    // be non-null and the size 404.
    case TLV_SED_CMD_SET_DEFAULTS:
        if (size != kKeyListBytes)
            return TLV_SED_ERR_CONFIG_SIZE;
        return applyList(e, kDefaultList);
    case TLV_SED_CMD_RESET:
        return sed_engine_reset(e);
    default:
        return TLV_SED_ERR_MEM_TAB;
    }
}

extern "C" int32_t TLV_SED_Process(void *engine, TLV_SED_PROC_INPUT *input, uint32_t input_size,
                                   TLV_SED_PROC_OUTPUT *output, uint32_t output_size)
{
    if (!engine || !output || !input)
        return TLV_SED_ERR_NULL_PTR;
    // The sizes are compared before any field is read, so a caller built with another structure
    // layout is turned away first.
    if (output_size != kOutputBytes || input_size != kInputBytes)
        return TLV_SED_ERR_SIZE;
    if (!input->samples)
        return TLV_SED_ERR_NULL_PTR;
    auto *e = static_cast<SED_ENGINE *>(engine);
    int32_t status = takeBlock(e, input);
    if (status != TLV_SED_OK)
        return status;
    // The engine reads the caller's samples in place, without a copy.
    e->input->data = input->samples;
    if (e->siren) {
        e->siren->endOfStream = static_cast<int32_t>(input->pad_flag);
        e->siren->blockTimestamp = input->timestamp_us;
    }
    if ((status = sed_engine_process(e, input->direction)) != TLV_SED_OK)
        return status;
    // Scores and features are handed out as pointers into the engine's memory, not as copies.
    output->scores = e->smooth->smoothed;
    output->score_count = e->model->eventNum;
    output->level = e->level;
    output->features = sed_f32(e->features);
    output->feature_rows = e->features->dims[0];
    output->feature_cols = e->features->dims[1];
    if (e->frontend)
        output->frontend = sed_f32(e->frontend);
    decide(e, output);
    // Runs after decide because the siren result replaces its event, candidate and score count.
    if (e->siren) {
        output->siren_start_us = e->siren->reportStart;
        output->siren_end_us = e->siren->reportEnd;
        output->event = output->candidate = e->siren->reportCode;
        output->score_count = kSedSirenScores;
    }
    return TLV_SED_OK;
}

// Frees nothing: models and engines are built in memory that the caller supplied and still owns.
extern "C" int32_t TLV_SED_Release(void *handle)
{
    return handle ? TLV_SED_OK : TLV_SED_ERR_NULL_PTR;
}
