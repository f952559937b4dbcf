/*
 * Gives the sound-event tests models and engines that live in guarded memory, and small models
 * whose scores are easy to predict. Both handle classes follow one path: ask the library for a
 * size, let place allocate a block and write it into the memory table, then create the handle from
 * that table. A refused size skips creation, and the two statuses are kept apart.
 */
#include "engines/SedFixture.h"

namespace enginetest {

// The size query runs as an argument, so the table is filled before this body reads it. A
// sizeDelta of -1 gives a block one byte short, and the table reports that real size to the create
// call.
bool SedHandleBlock::place(int32_t sizeStatus, TLV_SED_MEM_TAB *tab, int64_t sizeDelta)
{
    sizeStatus_ = sizeStatus;
    if (sizeStatus_ != TLV_SED_OK)
        return false;
    size_ = tab->desc[0].size;
    block_ = std::make_unique<GuardedBlock>(static_cast<size_t>(static_cast<int64_t>(size_) + sizeDelta));
    // Filled with a value other than zero, so code that counts on cleared memory is found out.
    block_->poison(0xCD);
    tab->desc[0].base = block_->base();
    tab->desc[0].size = block_->size();
    return true;
}

SedModelBlock::SedModelBlock(const std::vector<uint8_t> &image, uint32_t modelCount, int64_t sizeDelta)
{
    // The parameter block needs a writable pointer. This copy is gone when the constructor
    // returns, so the model cannot go on using it.
    std::vector<uint8_t> copy = image;
    TLV_SED_MODEL_PARAM param{modelCount, 0, TLV_SED_ATTRIBUTE, static_cast<uint32_t>(copy.size()), copy.data()};
    TLV_SED_MEM_TAB tab{};
    if (place(TLV_SED_GetModelMemSize(&param, &tab), &tab, sizeDelta))
        createStatus_ = TLV_SED_CreateModel(&param, &tab, &handle_);
}

SedEngineBlock::SedEngineBlock(void *model, uint32_t channels, uint32_t rate, uint32_t bits, uint32_t samplesPerCall,
                               int64_t sizeDelta)
{
    TLV_SED_CREATE_PARAM param{};
    param.channels = channels;
    param.sample_rate = rate;
    param.bits = bits;
    param.samples_per_call = samplesPerCall;
    param.model = model;
    TLV_SED_MEM_TAB tab{};
    if (place(TLV_SED_GetMemSize(&param, &tab), &tab, sizeDelta))
        createStatus_ = TLV_SED_Create(&param, &tab, &handle_);
}

int32_t SedEngineBlock::setKey(uint32_t key, int32_t value)
{
    const TLV_SED_KEY_VALUE pair{key, value};
    return TLV_SED_SetConfig(handle_, TLV_SED_CMD_SET_KEY, &pair, sizeof(pair));
}

int32_t SedEngineBlock::process(void *samples, int32_t count, TLV_SED_PROC_OUTPUT *out, uint32_t padFlag,
                                int64_t timestamp, TLV_SED_DIRECTION direction)
{
    TLV_SED_PROC_INPUT input{};
    input.samples = samples;
    input.count = count;
    input.pad_flag = padFlag;
    input.timestamp_us = timestamp;
    input.direction = direction;
    return TLV_SED_Process(handle_, &input, sizeof(input), out, sizeof(*out));
}

// Class k is 0.01 times feature bin k before the softmax, so the loudest of these bins wins.
// Weights are stored class by class: with 40 bins, class 2 has its weight at 82. Needs no more
// classes than bins.
testsupport::SedModelSpec sedSmallModel(int32_t classes)
{
    testsupport::SedModelSpec spec;
    spec.eventNum = classes;
    const int32_t bins = spec.feat[4];
    std::vector<float> weights(static_cast<size_t>(classes * bins), 0.0f);
    for (int32_t k = 0; k < classes; ++k)
        weights[static_cast<size_t>(k * bins + k)] = 0.01f;
    spec.layers = {testsupport::sedAffine("fc", "input1", "logits", bins, classes, weights,
                                          std::vector<float>(static_cast<size_t>(classes), 0.0f)),
                   testsupport::sedSoftmax("prob", "logits", "output1")};
    return spec;
}

// With zero weights only the biases remain, and no softmax follows, so the given scores come out
// for any finite features.
testsupport::SedModelSpec sedBiasModel(const std::vector<float> &scores)
{
    testsupport::SedModelSpec spec;
    const auto classes = static_cast<int32_t>(scores.size());
    spec.eventNum = classes;
    const int32_t bins = spec.feat[4];
    spec.layers = {testsupport::sedAffine("fc", "input1", "output1", bins, classes,
                                          std::vector<float>(static_cast<size_t>(classes * bins), 0.0f), scores)};
    return spec;
}

} // namespace enginetest
