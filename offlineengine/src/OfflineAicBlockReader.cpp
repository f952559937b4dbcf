/*
 * Turns a directory entry into a bounds-checked view of its block, then answers whether a payload
 * or byte range fits in it. The view points into the caller's buffer, so it is valid only while
 * that buffer lives.
 */
#include "OfflineAicBlockReader.h"

#include "OfflineLibLog.h"

namespace offlineaic {

using offlinepic::kBlockHeaderSize;

// Fills *block only when the answer is Present. An absent entry is not logged, while each Wrong
// is.
Found BlockReader::locate(int64_t base, const unsigned char *entryBytes, const BlockRule &rule, Block *block) const
{
    const offlinepic::Entry entry = offlinepic::readEntry(entryBytes);
    if (entry.absent())
        return Found::Absent;
    if (entry.type != rule.type) {
        if (rule.shortTypeLine)
            OFFLINE_LOG_ERROR_FOR(m_function, "Not %s!\n", rule.typeName);
        else
            OFFLINE_LOG_ERROR_FOR(m_function, "off_line_data_type=%d is not %s!\n", entry.type, rule.typeName);
        return Found::Wrong;
    }
    // The sum is 64-bit, so a large offset cannot wrap round to a position inside the buffer.
    const int64_t start = base + entry.offset;
    // Has to pass before the header is read below.
    if (entry.length < kBlockHeaderSize || !m_bytes.contains(start, entry.length)) {
        OFFLINE_LOG_ERROR_FOR(m_function, "%s off_line_data_offset=%u, off_line_data_len=%u is out of the buffer\n",
                              rule.typeName, entry.offset, entry.length);
        return Found::Wrong;
    }
    const unsigned char *header = m_bytes.at(start);
    const uint32_t magic = offlinepic::readU32(header);
    if (magic != rule.magic) {
        OFFLINE_LOG_ERROR_FOR(m_function, "magic_head %s error,0x%x\n", rule.magicName, magic);
        return Found::Wrong;
    }
    *block = Block{header, entry.length, offlinepic::readU32(header + 4), offlinepic::readU32(header + 8)};
    return Found::Present;
}

bool BlockReader::holds(const Block &block, int64_t payloadBytes, const BlockRule &rule) const
{
    // The payload excludes the header, whereas the logged lengths include it.
    if (block.payloadLength() >= payloadBytes)
        return true;
    OFFLINE_LOG_ERROR_FOR(m_function, "%s off_line_data_len=%u is shorter than %lld\n", rule.typeName, block.length,
                          static_cast<long long>(kBlockHeaderSize + payloadBytes));
    return false;
}

bool BlockReader::within(const Block &block, int64_t offset, int64_t length, const char *what) const
{
    // Subtracting avoids overflow in offset + length. In a 100-byte block, offset 90 with length
    // 20 fails as 20 > 10, while offset 100 with length 0 passes.
    if (offset >= 0 && length >= 0 && offset <= block.length && length <= block.length - offset)
        return true;
    OFFLINE_LOG_ERROR_FOR(m_function, "%s offset=%lld, length=%lld runs past its block of %u bytes\n", what,
                          static_cast<long long>(offset), static_cast<long long>(length), block.length);
    return false;
}

} // namespace offlineaic
