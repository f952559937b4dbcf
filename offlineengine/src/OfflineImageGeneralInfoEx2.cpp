/*
 * Reads the second general information block into info->general_info_ex2.
 * decompose_general_info_ex2 finds the block, checks its version and length and copies the fixed
 * values; readRemarkImages and readDefineLabel then follow sizes and offsets in the payload's head
 * to the variable parts, using Payload to check ranges. Images and text are not copied but pointed
 * to, so the file's buffer must outlive their use. The result is 0 for a block that was read or is
 * absent, and an error code otherwise.
 */
#include "OfflineImageInternal.h"
#include "OfflineLibLog.h"

#include <cstring>

using namespace offlineimage;
using offlinepic::kBlockHeaderSize;
using offlinepic::readU32;

namespace {

constexpr int OFFLINE_GENERAL_INFO_EX2_ERR = 74;
constexpr int64_t kValuesSize = 408;
constexpr int64_t kDefineLabelFlag = 432;
constexpr int64_t kDefineLabelCode = 436;
constexpr int64_t kTextAnnotationSize = 440;
constexpr int64_t kTextAnnotationOffset = 444;
constexpr int64_t kImgRemarkInfoSize = 456;
constexpr int64_t kImgRemarkInfoOffset = 460;
constexpr int64_t kHeadSize = 464;
constexpr int64_t kImgRemarkInfoBytes = 12;

// Ranges inside the block's payload and the buffer.
class Payload
{
public:
    Payload(const ThermalFile &file, const Block &block)
        : m_file(file), m_start(block.payload()), m_length(int64_t(block.entryLength) - kBlockHeaderSize)
    {
    }
    // Checks nothing itself; the range must have passed holds first.
    const unsigned char *at(int64_t offset) const { return m_start + offset; }
    bool holds(int64_t offset, int64_t length) const
    {
        // The block's length is tested first, so the pointer is formed only for an offset inside
        // the payload.
        return offset >= 0 && length >= 0 && offset + length <= m_length && m_file.holds(m_start + offset, length);
    }

private:
    // A reference, so the ThermalFile must live longer than this object.
    const ThermalFile &m_file;
    const unsigned char *m_start;
    int64_t m_length;
};

// Logs and returns the error code in one step, so callers can write return refuse(...). The text
// goes through "%s", which prints a percent sign in it unchanged.
int refuse(const char *line)
{
    OFFLINE_LOG_ERROR_FOR("decompose_general_info_ex2", "%s", line);
    return OFFLINE_GENERAL_INFO_EX2_ERR;
}

// The visible remark images behind inter_remark_img; at most five are stored.
int readRemarkImages(const Payload &payload, OFFLINE_GENERAL_INFO_EX2 &target)
{
    const uint32_t infoSize = readU32(payload.at(kImgRemarkInfoSize));
    const uint32_t infoOffset = readU32(payload.at(kImgRemarkInfoOffset));
    // Either field at 0 means that there are no images, which is no error.
    if (infoSize == 0 || infoOffset == 0) {
        OFFLINE_LOG_DEBUG("Not Vis Remark!\n");
        return 0;
    }
    if (infoSize != kImgRemarkInfoBytes || !payload.holds(infoOffset, kImgRemarkInfoBytes))
        return refuse("uImgRemarkInfoSize is error\n");
    const unsigned char *info = payload.at(infoOffset);
    const uint8_t count = info[0];
    if (count == 0)
        return refuse("uImgCnt is zero, error\n");
    if (count > OFFLINE_REMARK_IMAGES)
        offline_lib_log_print(KEY_WARN, OFFLINE_LIB, __FILE__, __LINE__, "decompose_general_info_ex2",
                              "uImgCnt=%d out of max image num\n", count);
    target.uImgCnt = count;
    // The value at info + 8 counts from the image head, not from the payload: a head at 560 with
    // the value 12 puts the first image length at 572.
    int64_t position = int64_t(infoOffset) + readU32(info + 8);
    int64_t sum = 0;
    for (int i = 0; i < count && i < OFFLINE_REMARK_IMAGES; ++i) {
        // The length field must lie inside the block before it is read, and the image it announces
        // is then checked in turn.
        if (!payload.holds(position, 4))
            return refuse("remark image length runs past its block\n");
        const uint32_t length = readU32(payload.at(position));
        if (!payload.holds(position + 4, length))
            return refuse("remark image runs past its block\n");
        const unsigned char *jpeg = payload.at(position + 4);
        // A JPEG starts with the bytes FF D8. Testing the length first keeps a shorter image from
        // being read beyond its end.
        if (length < 2 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) {
            OFFLINE_LOG_ERROR_FOR("decompose_general_info_ex2", "JPEG head is error, %x, %x\n",
                                  length > 0 ? jpeg[0] : 0, length > 1 ? jpeg[1] : 0);
            return OFFLINE_GENERAL_INFO_EX2_ERR;
        }
        target.images[i].length = length;
        target.images[i].address = reinterpret_cast<const char *>(jpeg);
        position += 4 + int64_t(length);
        sum += 4 + int64_t(length);
    }
    // The stored sum includes the 4-byte length fields: a single image of 1000 bytes gives 1004.
    if (sum != int64_t(readU32(info + 4)))
        return refuse("uImgSumSize is error\n");
    return 0;
}

int readDefineLabel(const Payload &payload, OFFLINE_GENERAL_INFO_EX2 &target)
{
    // Needs no range check here, because the caller has made sure that the whole head is present.
    if (*payload.at(kDefineLabelFlag) == 0) {
        OFFLINE_LOG_DEBUG("Not Define Label Remark!\n");
        return 0;
    }
    const uint32_t size = readU32(payload.at(kTextAnnotationSize));
    const uint32_t offset = readU32(payload.at(kTextAnnotationOffset));
    // Once the flag is set, a missing text is an error and no longer counts as absent.
    if (size == 0 || offset == 0 || !payload.holds(offset, size))
        return refuse("uTextAnnotationSize or uTextAnnotationOffset is error\n");
    target.define_label_text = reinterpret_cast<const char *>(payload.at(offset));
    target.uTextAnnotationSize = size;
    target.define_label_remarks_code = *payload.at(kDefineLabelCode);
    target.has_define_label_remarks_flag = 1;
    return 0;
}

} // namespace

int decompose_general_info_ex2(const unsigned char *entry, const ThermalFile &file, OFFLINE_PIC_INFO *info)
{
    if (!entry || !info) {
        OFFLINE_LOG_ERROR("Invaild Input Argument\n");
        return OFFLINE_PIC_BUF_ERR;
    }
    Block block;
    switch (file.lookUp(entry, EN_OFF_LINE_GENERAL_INTO_EX2, GENERAL_INTO_EX2_MAGIC_HEAD, &block)) {
    case Lookup::Absent:
        OFFLINE_LOG_DEBUG("Not satisfied st_general_info_ex2!\n");
        return 0;
    case Lookup::Outside:
        return OFFLINE_GENERAL_INFO_EX2_ERR;
    case Lookup::WrongType:
        return refuse("Not EN_OFF_LINE_GENERAL_INTO_EX2!\n");
    case Lookup::WrongMagic:
        OFFLINE_LOG_ERROR("magic_head GENERAL_INTO_EX2_MAGIC_HEAD error,0x%x\n", readU32(block.start));
        return OFFLINE_GENERAL_INFO_EX2_ERR;
    case Lookup::Present:
        break;
    }
    if (block.version != 0) {
        OFFLINE_LOG_ERROR("p_stDataHead.version error,0x%x\n", block.version);
        return OFFLINE_GENERAL_INFO_EX2_ERR;
    }
    // Entry and header must agree exactly here, whereas payloadFits accepts a block that is longer
    // than needed.
    if (int64_t(block.entryLength) != int64_t(block.headerLength) + kBlockHeaderSize) {
        OFFLINE_LOG_ERROR("off_line_data_len(%d) != %d + %d\n", int(block.entryLength), int(kBlockHeaderSize),
                          int(block.headerLength));
        return OFFLINE_GENERAL_INFO_EX2_ERR;
    }
    const Payload payload(file, block);
    // Covers the fixed offsets that the two helpers read without a check of their own.
    if (!payload.holds(0, kHeadSize))
        return refuse("general_info_ex2 block is shorter than its head\n");
    OFFLINE_GENERAL_INFO_EX2 &target = info->general_info_ex2;
    std::memcpy(target.values, payload.at(0), kValuesSize);
    if (const int refused = readRemarkImages(payload, target))
        return refused;
    if (const int refused = readDefineLabel(payload, target))
        return refused;
    // Set only at the end: after a refusal, target may already hold values or images, and the
    // missing flag marks them as incomplete.
    info->has_general_info_ex2_flag = 1;
    return 0;
}
