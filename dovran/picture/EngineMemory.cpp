#include "dovran/picture/EngineMemory.h"

#include <cstdint>
#include <cstdlib>

namespace Orlune {

EngineMemory::EngineMemory(std::size_t size, std::size_t alignment)
{
    if (alignment == 0 || (alignment & (alignment - 1)) != 0)
        return;
    m_allocation = std::malloc(size + alignment + 8);
    if (!m_allocation)
        return;
    const auto start = reinterpret_cast<std::uintptr_t>(m_allocation) + 8;
    m_base = reinterpret_cast<void *>((start + alignment - 1) & ~std::uintptr_t(alignment - 1));
}

EngineMemory::~EngineMemory()
{
    std::free(m_allocation);
}

} // namespace Orlune
