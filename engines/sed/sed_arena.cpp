/*
 * Serves requests by moving one address forward through the caller's block, with an inclusive end
 * that makes the room left end - rounded + 1.
 */
#include "engines/sed/sed_arena.h"

#include <cstring>

void sed_arena_open(SED_ARENA *arena, void *base, uint64_t size)
{
    const auto start = reinterpret_cast<uintptr_t>(base);
    arena->start = start;
    arena->current = start;
    // An empty arena has its end before its start, so that every non-empty request fails.
    arena->end = start + size - 1;
    if (size == 0 || !base)
        arena->end = start - 1;
}

void *sed_arena_alloc(SED_ARENA *arena, uint64_t n)
{
    const uintptr_t rounded = (arena->current + (kSedAlign - 1)) & ~uintptr_t{kSedAlign - 1};
    // Rounding up near the top of the address space can wrap to a small address.
    if (rounded < arena->current)
        return nullptr;
    if (n == 0)
        return reinterpret_cast<void *>(rounded);
    // Comparing the remaining room with n avoids computing rounded + n, which could overflow.
    if (arena->start == 0 || arena->end < arena->start || rounded > arena->end || arena->end - rounded + 1 < n)
        return nullptr;
    auto *p = reinterpret_cast<void *>(rounded);
    std::memset(p, 0, n);
    arena->current = rounded + n;
    return p;
}

uint64_t sed_arena_used(const SED_ARENA *arena)
{
    return sed_round128(arena->current - arena->start);
}
