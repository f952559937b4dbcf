// A leak-rate model blob as a model file carries it, whatever its bytes: loading refuses it, or
// the engine runs frames of its leak type on it, with and without the band limit, and answers a
// rate or the bounded failure of a network that never turns positive. The sanitizers catch every
// read outside the blob or the engine's blocks and every undefined conversion.
#include "engines/leakrate/tlv_lrq.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t kFrame = 8192;

struct Fixture {
    TLV_LRQ_MEM_TAB mem{};
    std::vector<int16_t> pcm = std::vector<int16_t>(kFrame);

    Fixture()
    {
        int32_t frame = kFrame;
        if (TLV_LRQ_GetMemSize(&frame, &mem) != TLV_LRQ_OK || TLV_LRQ_AllocMem(&mem) != TLV_LRQ_OK)
            std::abort();
        uint32_t noise = 11;
        for (int i = 0; i < kFrame; ++i) {
            noise = noise * 1664525u + 1013904223u;
            pcm[size_t(i)] = static_cast<int16_t>(2000.0 * std::sin(0.9 * i) + static_cast<int>(noise >> 22) - 512);
        }
    }
};

int32_t frame(void *handle, const Fixture &fixture, uint8_t leakType, int32_t n, float distance)
{
    TLV_LRQ_PROC_PARAM param{leakType, {}, distance, 400.0f};
    TLV_LRQ_PROC_INPUT input{12, n, 1, 1, fixture.pcm.data(), {}};
    TLV_LRQ_OUTPUT output{};
    const TLV_LRQ_RESULT *detail = nullptr;
    int32_t size = 0;
    return TLV_LRQ_Process(handle, &param, &input, &output, &detail, &size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Fixture fixture;
    // The blob in a buffer of exactly its size, as a model file is read.
    std::vector<uint8_t> blob(data, data + size);
    const int32_t frameLength = kFrame;
    void *handle = nullptr;
    if (TLV_LRQ_Create(&frameLength, &fixture.mem, &handle) != TLV_LRQ_OK)
        std::abort();
    if (TLV_LRQ_LoadModel(handle, blob.data(), static_cast<int32_t>(size)) != TLV_LRQ_OK)
        return 0;
    int32_t leakType;
    std::memcpy(&leakType, blob.data(), sizeof leakType);
    // A frame near the leak over the whole band, then one far from it with the band limit: both
    // sample counts, both distance branches, the transform tables built twice.
    int32_t status = frame(handle, fixture, static_cast<uint8_t>(leakType), 8192, 1.0f);
    if (status == TLV_LRQ_ERR_NETWORK)
        return 0;
    const TLV_LRQ_KEY_LIST band{
        3, {{TLV_LRQ_KEY_BAND_LOW, 20}, {TLV_LRQ_KEY_BAND_HIGH, 60}, {TLV_LRQ_KEY_BAND_LIMIT, 1}}};
    if (status != TLV_LRQ_OK || TLV_LRQ_SetParamList(handle, &band) != TLV_LRQ_OK)
        std::abort();
    status = frame(handle, fixture, static_cast<uint8_t>(leakType), 4096, 40.0f);
    if (status != TLV_LRQ_OK && status != TLV_LRQ_ERR_NETWORK)
        std::abort();
    return 0;
}
