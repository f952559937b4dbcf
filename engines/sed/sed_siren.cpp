/*
 * Groups blocks with a detected class into episodes and reports a code with start and end time.
 * sed_siren_update appends an entry per block; the first detection opens an episode, which closes
 * after three blocks without one, at end of stream or when the entries are full. Timestamp,
 * duration and end-of-stream flag are read from the SED_SIREN record, so they must be set before
 * the update. The report is left in the same record for the caller.
 */
#include "engines/sed/sed_siren.h"

#include "engines/sed/sed_vec.h"
#include "engines/sed/tlv_sed.h"

#include <cstring>

namespace {

static_assert(sizeof(SED_SIREN) <= kSedSirenBytes, "the siren tracker fits its 1152 bytes");

constexpr int32_t kCodeOpen = 0;
constexpr int32_t kCodeLongRise = 3;
constexpr int32_t kCodeSteady = 4;
constexpr int32_t kCodeNone = 5;
constexpr int32_t kPatternMinEntries = 50;
constexpr float kActiveShare = 0.4f;

int32_t countZeros(const SED_SIREN *siren)
{
    int32_t zeros = 0;
    for (int32_t i = 0; i < siren->count; ++i)
        zeros += siren->entries[i].cls == 0 ? 1 : 0;
    return zeros;
}

bool stillOpen(const SED_SIREN *siren)
{
    const int32_t n = siren->count;
    bool recentDetection = n < 3;
    for (int32_t i = n - 3; i < n && !recentDetection; ++i)
        recentDetection = i >= 0 && siren->entries[i].cls != 0;
    // The limit on n closes a full episode, and clear then empties the list, so the next update
    // has a free entry.
    return recentDetection && siren->endOfStream != 1 && n < kSedSirenEntries;
}

int64_t micros(float seconds)
{
    return static_cast<int64_t>(static_cast<double>(seconds) * 1e6);
}

void clear(SED_SIREN *siren)
{
    // Puts back -1, meaning no episode, and leaves the report fields alone so that they can still
    // be read after an episode closed.
    std::memset(siren->entries, 0, sizeof(siren->entries));
    siren->count = 0;
    siren->episodeStart = -1;
    siren->lastActive = -1;
    siren->blockTimestamp = -1;
    siren->endOfStream = 0;
}

} // namespace

int32_t sed_siren_create(int32_t classes, SED_ARENA *arena, SED_SIREN **out)
{
    auto *siren = static_cast<SED_SIREN *>(sed_arena_alloc(arena, kSedSirenBytes));
    if (!siren)
        return TLV_SED_ERR_NO_MEMORY;
    siren->classes = classes;
    *out = siren;
    return sed_siren_reset(siren);
}

int32_t sed_siren_reset(SED_SIREN *siren)
{
    clear(siren);
    return 1;
}

int32_t sed_siren_pattern(const SED_SIREN *siren, int32_t n)
{
    int32_t transitions = 0;
    int32_t ones = 0;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t cls = siren->entries[i].cls;
        ones += cls == 1 ? 1 : 0;
        // Leaving a class counts, coming from 0 does not: 1, 1, 0, 1, 2 has two transitions.
        if (i > 0 && siren->entries[i - 1].cls != 0 && siren->entries[i - 1].cls != cls)
            ++transitions;
    }
    if (n == 0)
        return kCodeSteady;
    if (transitions <= 5 && ones > 45)
        return kCodeLongRise;
    if (transitions < 20)
        return transitions > 5 && ones > 20 && ones <= 44 ? 1 : kCodeSteady;
    return ones < 20 ? 2 : kCodeSteady;
}

int32_t sed_siren_update(SED_SIREN *siren, float threshold, const float *scores)
{
    if (!siren || !scores)
        return TLV_SED_ERR_NO_MEMORY;
    const int32_t best = sed_vec_argmax(scores, siren->classes);
    const int32_t cls = scores[best] > threshold ? best : 0;
    SED_SIREN_ENTRY &entry = siren->entries[siren->count++];
    entry = SED_SIREN_ENTRY{cls, siren->blockDuration, siren->blockTimestamp};
    siren->reportCode = kCodeOpen;
    // Blocks without a detection ahead of an episode are reported singly and not kept, so entry 0
    // is a detection. The start doubles as the open mark, so timestamps must not be negative.
    if (siren->episodeStart < 0) {
        if (cls == 0) {
            siren->reportCode = kCodeNone;
            siren->reportStart = siren->blockTimestamp;
            siren->reportEnd = siren->blockTimestamp + micros(siren->blockDuration);
            clear(siren);
            return 1;
        }
        siren->episodeStart = siren->blockTimestamp;
    }
    if (stillOpen(siren)) {
        siren->reportStart = siren->episodeStart;
        siren->reportEnd = -1;
        return 1;
    }
    const int32_t n = siren->count;
    if (n >= kPatternMinEntries) {
        siren->reportCode = sed_siren_pattern(siren, n);
    } else {
        // Short episodes go by their active share: 1, 1, 0, 0, 0 gives 0.4 and the steady code; 1,
        // 0, 0, 0 gives 0.25 and kCodeNone.
        const float active = static_cast<float>(n - countZeros(siren)) / static_cast<float>(n);
        siren->reportCode = active >= kActiveShare ? kCodeSteady : kCodeNone;
    }
    int32_t last = n - 1;
    // The reported end is that of the last detection, so trailing zeros are not part of the span.
    while (last > 0 && siren->entries[last].cls == 0)
        --last;
    siren->lastActive = siren->entries[last].timestamp;
    siren->reportStart = siren->episodeStart;
    siren->reportEnd = siren->lastActive + micros(siren->entries[last].duration);
    clear(siren);
    return 1;
}
