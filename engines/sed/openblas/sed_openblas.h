#ifndef KELDRA_ENGINES_SED_OPENBLAS_H
#define KELDRA_ENGINES_SED_OPENBLAS_H

// OpenBLAS for the sound-event engine's matrix products, loaded on the process's first product
// instead of with the program: the library is large (its start-up binds some 16 000 symbols and,
// in its pthread build, starts a pool of worker threads), and a session that never classifies a
// leak recording needs none of it. Kept apart from the engine library because loading is file
// input and allocation, which the engine itself never does.

#include <cblas.h>

struct SED_OPENBLAS {
    decltype(&cblas_sgemm) sgemm;
    decltype(&cblas_sgemv) sgemv;
    decltype(&cblas_sscal) sscal;
};

// The products of the loaded library, or null when it cannot be loaded (the caller then computes
// in plain loops). The first call loads the library for the rest of the process, sets its thread
// count to 1 and ends the worker pool that its pthread build started on loading: the engine runs
// on the import's worker threads, one picture each, where a pool would only compete with them.
// Any thread; callers racing the first call wait for it.
const SED_OPENBLAS *sed_openblas();

#endif
