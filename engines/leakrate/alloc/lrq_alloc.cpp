// The one allocating function of the leak-rate engine, kept in its own library so that the engine
// proper stays free of the heap.
#include "engines/leakrate/tlv_lrq.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr uint64_t kFront = 8; // the allocation's own address, kept in front of the base

void release(TLV_LRQ_MEM_DESC &desc)
{
    if (!desc.base)
        return;
    void *allocation;
    std::memcpy(&allocation, static_cast<uint8_t *>(desc.base) - kFront, sizeof allocation);
    std::free(allocation);
    desc.base = nullptr;
}

bool allocate(TLV_LRQ_MEM_DESC &desc)
{
    const uint64_t total = uint64_t{desc.size} + desc.alignment + kFront;
    if (desc.alignment == 0 || total > UINT32_MAX)
        return false;
    void *allocation = std::malloc(total);
    if (!allocation)
        return false;
    const uintptr_t start = reinterpret_cast<uintptr_t>(allocation) + kFront;
    const uintptr_t base = (start + desc.alignment - 1) / desc.alignment * desc.alignment;
    std::memcpy(reinterpret_cast<void *>(base - kFront), &allocation, sizeof allocation);
    desc.base = reinterpret_cast<void *>(base);
    return true;
}

} // namespace

extern "C" int32_t TLV_LRQ_AllocMem(TLV_LRQ_MEM_TAB *mem)
{
    if (!mem)
        return TLV_LRQ_ERR_NULL;
    mem->desc[0].base = nullptr;
    mem->desc[1].base = nullptr;
    for (TLV_LRQ_MEM_DESC &desc : mem->desc)
        if (!allocate(desc)) {
            release(mem->desc[0]);
            mem->desc[1].base = nullptr;
            return TLV_LRQ_ERR_PARAM;
        }
    return TLV_LRQ_OK;
}
