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

    // The engines whose memory a thread keeps; RegeneratedFile: a picture file written again from
    // its split record, to compare with the file read or to be saved; PictureFile: the file being
    // loaded; VisibleImage: the visible JPEG decoded, of which a picture keeps a scaled copy only.
    enum Kind { Imaging, SoundFilter, RegeneratedFile, PictureFile, VisibleImage, KindCount };

    // A block of at least size bytes, aligned, that the calling thread keeps for its life and
    // hands to every engine of the kind it runs: a fresh block for each picture costs a page fault
    // per 4 KiB touched (glibc maps blocks of this size anew each time). One engine of a kind at a
    // time per thread; a larger request replaces the block. Null when the allocation failed.
    // fresh, when given, tells whether the block is new to this call (it holds no engine of an
    // earlier one, so an engine that can start again in its old block must be created anew).
    static void *forThisThread(Kind kind, std::size_t size, std::size_t alignment, bool *fresh = nullptr);

private:
    void *m_allocation = nullptr;
    void *m_base = nullptr;
    std::size_t m_size = 0;
    std::size_t m_alignment = 0;
};

} // namespace Orlune
