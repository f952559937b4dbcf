// An AAC stream from a picture file's voice remark, whatever its bytes: decoded call after call on
// the rest of the input until a call fails or consumes nothing, as the voice-remark player does.
// Every call gets exactly the remaining bytes in a buffer of their own size, so the sanitizers see
// any read past the input and any write past the output or the decoder block. The first byte
// chooses how many bytes the first call sees (a short first call leaves the format undecided).
#include "engines/aacdec/tlv_aacdec.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct AlignedFree {
    void operator()(void *p) const { std::free(p); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const size_t firstCall = data[0] < 8 ? data[0] : size;
    ++data;
    --size;
    const char parameters[16] = {};
    TLV_AACDEC_MEM mem{};
    if (TLV_AACDEC_GetMemSize(parameters, &mem) != TLV_AACDEC_OK)
        std::abort();
    std::unique_ptr<void, AlignedFree> block(std::aligned_alloc(mem.alignment, mem.size / mem.alignment * mem.alignment + mem.alignment));
    mem.base = block.get();
    mem.size = TLV_AACDEC_MEM_SIZE;
    void *handle = nullptr;
    if (TLV_AACDEC_Create(parameters, &mem, &handle) != TLV_AACDEC_OK)
        std::abort();
    std::unique_ptr<int16_t[]> pcm(new int16_t[2048]);
    size_t offset = 0;
    for (int call = 0; call < 4096; ++call) {
        const size_t left = call == 0 && firstCall < size ? firstCall : size - offset;
        std::unique_ptr<uint8_t[]> input(new uint8_t[left ? left : 1]);
        if (left)
            std::memcpy(input.get(), data + offset, left);
        TLV_AACDEC_FRAME_IO io{};
        io.input = input.get();
        io.input_bytes = static_cast<uint32_t>(left);
        io.output = pcm.get();
        const int32_t status = TLV_AACDEC_DecodeFrame(handle, &io);
        if (call == 0 && left < size && status != TLV_AACDEC_OK)
            continue; // the short first call; the next one sees everything
        if (status != TLV_AACDEC_OK)
            break;
        if (io.consumed_bytes > left || io.output_bytes != io.channels * 2048u || io.channels < 1 || io.channels > 2)
            std::abort();
        if (io.consumed_bytes == 0)
            break;
        offset += io.consumed_bytes;
    }
    return 0;
}
