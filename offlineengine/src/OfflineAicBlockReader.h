// Finds the typed blocks of a picture file through their directory entries, refusing any entry
// whose block lies outside the buffer. Lines are logged under the name of the step it serves.
#pragma once

#include "OfflinePicContainer.h"

namespace offlineaic {

struct BlockRule {
    uint8_t type;
    uint32_t magic;
    const char *typeName;
    const char *magicName;
    bool shortTypeLine; // "Not <type>!" instead of "off_line_data_type=<n> is not <type>!"
};

struct Block {
    const unsigned char *start; // the block header
    uint32_t length;            // off_line_data_len, header included
    uint32_t headerLength;      // the header's length field
    uint32_t version;
    const unsigned char *payload() const { return start + offlinepic::kBlockHeaderSize; }
    int64_t payloadLength() const { return int64_t(length) - offlinepic::kBlockHeaderSize; }
};

enum class Found { Absent, Wrong, Present };

class BlockReader
{
public:
    BlockReader(const offlinepic::PicBytes &bytes, const char *function) : m_bytes(bytes), m_function(function) {}

    // The block of the entry at entry, its offset counted from base (a position in the buffer).
    // Wrong: the type byte or the magic differ, or the block does not lie inside the buffer.
    Found locate(int64_t base, const unsigned char *entry, const BlockRule &rule, Block *block) const;

    // Whether the block carries at least payloadBytes of payload; logs when not.
    bool holds(const Block &block, int64_t payloadBytes, const BlockRule &rule) const;

    // Whether length bytes from offset (counted from the block's first byte) lie inside the block.
    bool within(const Block &block, int64_t offset, int64_t length, const char *what) const;

private:
    const offlinepic::PicBytes &m_bytes;
    const char *m_function;
};

} // namespace offlineaic
