#ifndef KELDRA_ENGINES_SED_ARENA_H
#define KELDRA_ENGINES_SED_ARENA_H

#include <cstddef>
#include <cstdint>

// Bump allocator over a caller's block. Every allocation starts on a 128-byte boundary and is
// zeroed; nothing is ever given back except by rewinding the whole arena.
struct SED_ARENA {
    uintptr_t start;
    uintptr_t end; // last usable byte
    uintptr_t current;
};

constexpr uint64_t kSedAlign = 128;

constexpr uint64_t sed_round128(uint64_t bytes)
{
    return (bytes + kSedAlign - 1) / kSedAlign * kSedAlign;
}

// Opens an arena over `size` bytes at `base` (size 0 gives an arena that serves nothing).
void sed_arena_open(SED_ARENA *arena, void *base, uint64_t size);

// n zeroed bytes at the next 128-byte boundary, or null when they do not fit (the arena is then
// unchanged). n = 0 answers the boundary and reserves nothing.
void *sed_arena_alloc(SED_ARENA *arena, uint64_t n);

// Bytes taken so far, counted up to the next 128-byte boundary.
uint64_t sed_arena_used(const SED_ARENA *arena);

#endif
