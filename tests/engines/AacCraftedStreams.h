#pragma once

#include "engines/AacStreams.h"

#include <vector>

namespace enginetest {

// Hand-written raw data blocks for header and bad-input cases. Elements end with END and byte
// alignment unless told otherwise.
enum class AacElement { Single, Pair, Fill, End };

// A raw data block of silent long-window elements (max_sfb 0) in the given order, then END.
std::vector<uint8_t> silentBlock(const std::vector<AacElement> &elements);

// Writes a single channel element id, tag, global gain and a long ics_info with max_sfb.
void beginLongSce(BitWriter &w, int maxSfb);

// Ends a block: END and byte alignment.
std::vector<uint8_t> endBlock(BitWriter &w);

} // namespace enginetest
