/*
 * Provides aligned raw memory and keeps one block per kind and thread, so repeated requests reuse
 * it without locking. A block is replaced when it is too small or its alignment differs.
 */
#include "dovran/picture/EngineMemory.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace Orlune {

EngineMemory::EngineMemory(std::size_t size, std::size_t alignment)
{
    if (alignment == 0 || (alignment & (alignment - 1)) != 0)
        return;
    m_allocation = std::malloc(size + alignment + 8);
    if (!m_allocation)
        return;
    const auto start = reinterpret_cast<std::uintptr_t>(m_allocation) + 8;
    // Rounds up to the alignment: from 0x1008 with 64 the base becomes 0x1040. The extra bytes
    // allocated above cover this shift.
    m_base = reinterpret_cast<void *>((start + alignment - 1) & ~std::uintptr_t(alignment - 1));
    m_size = size;
    m_alignment = alignment;
}

void *EngineMemory::forThisThread(Kind kind, std::size_t size, std::size_t alignment, bool *fresh)
{
    thread_local std::unique_ptr<EngineMemory> kept[KindCount];
    std::unique_ptr<EngineMemory> &block = kept[kind];
    const bool replace = !block || !block->base() || block->m_size < size || block->m_alignment != alignment;
    if (replace) {
        // The old block is freed before the new one is allocated, so both never coexist; pointers
        // handed out earlier for this kind become invalid.
        block.reset();
        block = std::make_unique<EngineMemory>(size, alignment);
    }
    if (fresh)
        *fresh = replace;
    return block->base();
}

EngineMemory::~EngineMemory()
{
    std::free(m_allocation);
}

} // namespace Orlune
