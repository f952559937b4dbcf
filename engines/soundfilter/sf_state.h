#ifndef KELDRA_ENGINES_SF_STATE_H
#define KELDRA_ENGINES_SF_STATE_H

#include "engines/soundfilter/tlv_sf.h"

namespace sf {

constexpr int kMaxOrder = 8;
constexpr int kMaxSections = 4;
constexpr int kMaxFrame = 8192;
// The work arrays hold this many history samples in front of the frame.
constexpr int kHistory = 8;

// One second-order section, direct form I. Histories: [0] is the sample before the frame's first,
// [1] the one before that.
struct SfSection {
    double q;
    double a1, a2;
    double b0, b1, b2;
    double xHist[2];
    double yHist[2];
};

// Coefficients of the direct form: a[0] = 1, a[1..order], b[0..order].
struct SfDirect {
    int order;
    double a[kMaxOrder + 1];
    double b[kMaxOrder + 1];
};

// The filter state at the base of the caller's block.
struct alignas(128) SfState {
    uint32_t enable;
    uint32_t sampleRate;
    uint32_t frameLength;
    uint32_t bits;
    // Stored configuration; the coefficients below are those of the last design that succeeded.
    uint32_t pass;
    uint32_t type;
    uint32_t order;
    uint32_t cutoff;
    double prototype[kMaxOrder];
    SfDirect direct;
    int32_t sectionCount;
    SfSection sections[kMaxSections];
    // Direct-form work: the last kHistory inputs and outputs, followed by the frame. Between frames
    // the history part holds the stream's most recent samples, oldest first.
    alignas(64) double x[kHistory + kMaxFrame];
    alignas(64) double y[kHistory + kMaxFrame];
};

static_assert(sizeof(SfState) <= TLV_SF_MEM_SIZE, "the filter state fits the reported size");

} // namespace sf

#endif
