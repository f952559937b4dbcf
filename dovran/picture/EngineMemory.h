#pragma once

#include <cstddef>

namespace Orlune {

// One engine's memory: a block of the size and alignment that the engine reported, taken from the
// heap with room to align its start, and freed with the object.
class EngineMemory
{
public:
    EngineMemory(std::size_t size, std::size_t alignment);
    ~EngineMemory();

    EngineMemory(const EngineMemory &) = delete;
    EngineMemory &operator=(const EngineMemory &) = delete;

    // Null when the allocation failed.
    void *base() const { return m_base; }

private:
    void *m_allocation = nullptr;
    void *m_base = nullptr;
};

} // namespace Orlune
