#ifndef KELDRA_ENGINES_AAC_VECTOR_LANES_H
#define KELDRA_ENGINES_AAC_VECTOR_LANES_H

#include <emmintrin.h>

namespace aacdec {

// The four lanes of v in the opposite order: the transform and the windows read one half of a
// block backwards.
inline __m128 reversedLanes(__m128 v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(0, 1, 2, 3)); }

} // namespace aacdec

#endif
