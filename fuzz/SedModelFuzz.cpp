// A sound-event model image, whatever its bytes: the size-only pass and the parse refuse it, or
// the model is created in a block of exactly the size the first pass reported; an engine is then
// sized and created on it for the model's own stream and runs one silent block. The sanitizers
// catch every read outside the image or the blocks and every undefined conversion.
#include "engines/sed/sed_model.h"
#include "engines/sed/tlv_sed.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Blocks past these sizes are skipped: a lying model may ask for gigabytes legitimately.
constexpr uint64_t kMaxBlock = 32u << 20;
constexpr uint64_t kMaxSamples = 1u << 18;

struct Free {
    void operator()(void *p) const { std::free(p); }
};
using Block = std::unique_ptr<void, Free>;

Block place(TLV_SED_MEM_TAB *tab)
{
    const uint64_t size = tab->desc[0].size;
    if (size == 0 || size > kMaxBlock)
        return nullptr;
    Block block(std::aligned_alloc(TLV_SED_ALIGNMENT, (size + 127) / 128 * 128));
    tab->desc[0].base = block.get();
    return block;
}

void runEngine(void *model, uint32_t rate, uint32_t bits, uint32_t samples, uint32_t channels)
{
    TLV_SED_CREATE_PARAM param{};
    param.channels = channels;
    param.sample_rate = rate;
    param.bits = bits;
    param.samples_per_call = samples;
    param.model = model;
    TLV_SED_MEM_TAB tab{};
    if (TLV_SED_GetMemSize(&param, &tab) != TLV_SED_OK)
        return;
    Block block = place(&tab);
    void *engine = nullptr;
    if (!block || TLV_SED_Create(&param, &tab, &engine) != TLV_SED_OK)
        return;
    const uint64_t count = static_cast<uint64_t>(channels > 1 ? channels : 1) * samples;
    if (count > kMaxSamples)
        return;
    std::vector<float> input(static_cast<size_t>(count) + 1, 0.0f);
    TLV_SED_PROC_INPUT in{};
    in.samples = input.data();
    in.count = static_cast<int32_t>(count);
    TLV_SED_PROC_OUTPUT out{};
    TLV_SED_Process(engine, &in, sizeof(in), &out, sizeof(out));
    TLV_SED_Release(engine);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The image in a buffer of exactly its size, as a model file is read.
    std::vector<uint8_t> image(data, data + size);
    TLV_SED_MODEL_PARAM param{1, 0, TLV_SED_ATTRIBUTE, static_cast<uint32_t>(size), image.data()};
    TLV_SED_MEM_TAB tab{};
    if (TLV_SED_GetModelMemSize(&param, &tab) != TLV_SED_OK)
        return 0;
    Block block = place(&tab);
    void *model = nullptr;
    if (!block || TLV_SED_CreateModel(&param, &tab, &model) != TLV_SED_OK)
        return 0;
    image.assign(image.size(), 0xEE); // the model keeps copies of everything it needs
    // The stream the model asks for: its rate, bits and block length, 64 channels for an array
    // front-end.
    const auto *m = static_cast<const SED_MODEL *>(model);
    runEngine(model, static_cast<uint32_t>(m->sampleRate), static_cast<uint32_t>(m->bits),
              static_cast<uint32_t>(m->procSize), m->bfType >= 1 && m->bfType != 3 ? 64u : 1u);
    return 0;
}
