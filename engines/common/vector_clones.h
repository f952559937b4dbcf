#ifndef KELDRA_ENGINES_VECTOR_CLONES_H
#define KELDRA_ENGINES_VECTOR_CLONES_H

// Marks a hot loop function for an AVX2 copy beside the baseline one, chosen when the program
// loads, where the toolchain and platform resolve such copies. Both copies compute the same
// operations in the same order (no fused multiply-add), so results do not depend on the machine.
// Sanitizer builds keep the baseline only: the copy is chosen by a resolver that runs before the
// sanitizer runtime is ready.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__linux__) &&                   \
    !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define KELDRA_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
// With an AVX-512 copy as well, for loops that hold more values than sixteen registers: the copy
// has thirty-two. AVX-512 has fused multiply-add, so a library with such loops is compiled with
// -ffp-contract=off to keep the copies' operations the same.
#define KELDRA_WIDE_VECTOR_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define KELDRA_VECTOR_CLONES
#define KELDRA_WIDE_VECTOR_CLONES
#endif

// For the helpers of such a function: inlined into each copy, so that each compiles them for its
// own target.
#if defined(__GNUC__)
#define KELDRA_CLONE_INLINE __attribute__((always_inline)) inline
#else
#define KELDRA_CLONE_INLINE inline
#endif

#endif
