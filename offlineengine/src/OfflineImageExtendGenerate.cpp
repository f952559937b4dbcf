/*
 * Writes the extend block of a thermal image in the layout that readExtend reads. Space for a
 * directory is first filled with zeros, then the sub-blocks are appended while a DirectoryImage
 * collects their entries and lengths, and place is called once these are complete. Blocks of
 * varying length work alike: the header goes out first and closeBlock corrects its length at the
 * end. Totals travel outward, from extension 2 to the extend directory and on to the main
 * directory. The writers return 0 or an error code and ask for room before they write, so a
 * failure can leave an incomplete block behind.
 */
#include "OfflineImageWriter.h"
#include "OfflineLibLog.h"

#include <cstring>

using namespace offlineimage;
using offlinepic::kBlockHeaderSize;
using offlinepic::writeU32;

namespace {

constexpr int OFFLINE_GENERAL_INFO_EX2_ERR = 74;
constexpr int64_t kMeigPayload = 560;
// Room asked for in one step before the header and the fixed payload of the general information
// are written.
constexpr int64_t kMeigCheck = 588;
constexpr int64_t kRemarkImgInfo = 12;
constexpr int64_t kInterHeadSize = 32;
constexpr int64_t kInterRuleHead = 44;
// Header and directory together. The same number serves as the room check and as the length in the
// directory entry; the sub-blocks behind it are not part of it.
constexpr int64_t kExtendBlockSize = 160;
constexpr int64_t kExtension2BlockSize = 208;

const char kGenerate[] = "Offline_Pic_Generate_V2";

// One fixed or file sub-block of the extend directory.
int writeSubBlock(ThermalWriter &writer, DirectoryImage &directory, int entry, uint8_t type, uint32_t magic,
                  const void *payload, int64_t size)
{
    // The entry and the total count header plus payload, while the header's own length field gets
    // the payload size alone.
    const int64_t length = kBlockHeaderSize + size;
    if (!writer.room(length))
        return OFFLINE_PIC_BUF_OUT_OF_MEMORY_ERR;
    // Must come before the writes, while writer.offset() still gives the start of this block.
    directory.setEntry(entry, type, uint32_t(length), writer.offset());
    writer.putHeader(magic, uint32_t(size), 0);
    writer.put(payload, size);
    directory.addToTotal(length);
    return 0;
}

// A block whose length is known once written: its header's length field, entry and total.
void closeBlock(ThermalWriter &writer, int64_t start, uint32_t offset, DirectoryImage &directory, int entry,
                uint8_t type)
{
    // start and offset both mark the beginning of the block, so callers have to take them before
    // putHeader.
    const int64_t length = writer.position() - start;
    // The length field lies 4 bytes into the header. This replaces the provisional value that
    // putHeader was given, and leaves out the header itself.
    writeU32(writer.at(start) + 4, uint32_t(length - kBlockHeaderSize));
    directory.setEntry(entry, type, uint32_t(length), offset);
    directory.addToTotal(length);
}

// Sets bit position - 1 of the byte; a position outside 1 .. 8 or a value other than 0 and 1
// leaves it unchanged.
void offline_set_bit(uint8_t *byte, int position, int value)
{
    if (!byte || position < 1 || position > 8 || (value != 0 && value != 1))
        return;
    // Position 3 gives the mask 0x04: value 1 turns 0x09 into 0x0D, and value 0 turns it back.
    const uint8_t mask = uint8_t(1u << (position - 1));
    *byte = value ? uint8_t(*byte | mask) : uint8_t(*byte & ~mask);
}

// The payload starts with a fixed part of 560 bytes, followed by the label text and then the
// images, each only if present. The fixed part leads to them by size and offset, with offsets
// counted from the start of the payload.
int writeGeneralInfoEx2(ThermalWriter &writer, const OFFLINE_GENERAL_INFO_EX2 &g, DirectoryImage &directory)
{
    if (!writer.room(kMeigCheck))
        return OFFLINE_PIC_BUF_OUT_OF_MEMORY_ERR;
    const int64_t start = writer.position();
    const uint32_t offset = writer.offset();
    writer.putHeader(GENERAL_INTO_EX2_MAGIC_HEAD, uint32_t(kMeigPayload), 0);
    const int64_t payloadStart = writer.position();
    writer.put(g.values, sizeof g.values);
    // The zeros matter to the reader: a size, offset or flag left at 0 means that the part is
    // absent.
    writer.putZeros(kMeigPayload - int64_t(sizeof g.values));
    // Points at bytes already written, so the fields below can be filled in while the writer moves
    // on behind them.
    unsigned char *payload = writer.at(payloadStart);
    if (g.has_define_label_remarks_flag == 0) {
        OFFLINE_LOG_DEBUG("not define label remark\n");
    } else {
        if (!g.define_label_text || g.uTextAnnotationSize == 0) {
            OFFLINE_LOG_ERROR_FOR(kGenerate, "define_label_remarks buf or len is error\n");
            return OFFLINE_GENERAL_INFO_EX2_ERR;
        }
        if (!writer.room(g.uTextAnnotationSize))
            return OFFLINE_PIC_BUF_OUT_OF_MEMORY_ERR;
        // Flag, size and offset sit where readDefineLabel looks for them. The offset has to be
        // taken before the text is put; as the first part behind the fixed one, the text starts at
        // 560.
        payload[432] = 1;
        writeU32(payload + 440, g.uTextAnnotationSize);
        writeU32(payload + 444, uint32_t(writer.position() - payloadStart));
        writer.put(g.define_label_text, g.uTextAnnotationSize);
    }
    // Having no images does not fail the block: a line is logged, and the fields at 456 and 460
    // stay 0.
    if (g.uImgCnt == 0) {
        OFFLINE_LOG_ERROR_FOR(kGenerate, "not vis remark\n");
    } else if (g.uImgCnt > OFFLINE_REMARK_IMAGES) {
        OFFLINE_LOG_ERROR_FOR(kGenerate, "visPicNum=%d is out of max pic num\n", g.uImgCnt);
        return OFFLINE_GENERAL_INFO_EX2_ERR;
    } else {
        uint32_t sum = 0;
        // All images are checked before the first is written. The sum includes the 4-byte length
        // in front of each: images of 100 and 50 bytes give 158.
        for (int i = 0; i < g.uImgCnt; ++i) {
            if (!g.images[i].address || int32_t(g.images[i].length) <= 0) {
                OFFLINE_LOG_ERROR_FOR(kGenerate, "vis pic buf or len is error\n");
                return OFFLINE_GENERAL_INFO_EX2_ERR;
            }
            sum += 4 + g.images[i].length;
        }
        if (!writer.room(kRemarkImgInfo))
            return OFFLINE_PIC_BUF_OUT_OF_MEMORY_ERR;
        // Size and offset of the image head that comes next; readRemarkImages accepts no size
        // other than 12.
        writeU32(payload + 456, uint32_t(kRemarkImgInfo));
        writeU32(payload + 460, uint32_t(writer.position() - payloadStart));
        const unsigned char info[4] = {g.uImgCnt, g.reserved0[0], 0, 0};
        writer.put(info, 4);
        writer.putU32(sum);
        // Distance from the image head to the first image. It equals the head's size because the
        // images follow directly.
        writer.putU32(uint32_t(kRemarkImgInfo));
        for (int i = 0; i < g.uImgCnt; ++i) {
            if (!writer.room(4 + int64_t(g.images[i].length)))
                return OFFLINE_PIC_BUF_OUT_OF_MEMORY_ERR;
            writer.putU32(g.images[i].length);
            writer.put(g.images[i].address, g.images[i].length);
        }
    }
    // The length now covers the fixed part, the text and the images. An error return above skips
    // this, leaving the directory without the entry.
    closeBlock(writer, start, offset, directory, 1, EN_OFF_LINE_GENERAL_INTO_EX2);
    return 0;
}

// Stores the enabled rules only, so disabled ones are lost when the file is read back.
int writeInterTempRules(ThermalWriter &writer, const OFFLINE_PIC_INFO &info, DirectoryImage &directory)
{
    const OFFLINE_INTER_TEMP_PARAM &inter = info.inter_temp_param;
    uint8_t written = 0;
    // Counts and checks the rules before anything is written. The writing loop below must use the
    // same enable test, or the stored count would not match the rules behind it.
    for (const OFFLINE_INTER_TEMP_RULE &rule : inter.rules) {
        if (rule.uRuleEnable != 1)
            continue;
        if (rule.point_count > OFFLINE_TEMP_RULE_POINTS) {
            OFFLINE_LOG_ERROR_FOR(kGenerate, "an inter temp rule has %u points\n", rule.point_count);
            return OFFLINE_PIC_INPUT_PIC_INFO_ERR;
        }
        ++written;
    }
    if (!writer.room(kBlockHeaderSize))
        return OFFLINE_PIC_BUF_OUT_OF_MEMORY_ERR;
    const int64_t start = writer.position();
    const uint32_t offset = writer.offset();
    // The length of 0 is provisional; closeBlock fills it in after the last rule.
    writer.putHeader(INTER_TEMP_PARAM_MAGIC_HEAD, 0, 0);
    unsigned char head[kInterHeadSize] = {};
    // The head states its own size here and the size of a rule head at 8. readInterTempRules does
    // not read these fields, nor the one at 12, but uses its own constants, so both sides must
    // change together.
    writeU32(head, uint32_t(kInterHeadSize));
    // The count of the rules that follow: a reader walks exactly these.
    head[4] = written;
    writeU32(head + 8, uint32_t(kInterRuleHead));
    writeU32(head + 12, uint32_t(kInterHeadSize));
    writeU32(head + 16, inter.word16);
    head[20] = inter.byte20;
    writeU32(head + 24, inter.word24);
    writeU32(head + 28, inter.word28);
    if (!writer.room(kInterHeadSize))
        return OFFLINE_PIC_BUF_OUT_OF_MEMORY_ERR;
    writer.put(head, kInterHeadSize);

    // The file holds pixel points: normalised ones are converted on a working copy.
    OFFLINE_INTER_TEMP_RULE rules[OFFLINE_TEMP_RULE_SLOTS];
    // The size is that of the local array, so inter.rules must hold at least
    // OFFLINE_TEMP_RULE_SLOTS rules.
    std::memcpy(rules, inter.rules, sizeof rules);
    // Normalised points need the w and h of ifr_raw_pack_header, which must be set by then. info
    // itself keeps its normalised points.
    if (inter.uRuleIsNormalized == 1)
        off_coord_normalization_raw_trans(rules, info.ifr_raw_pack_header.w, info.ifr_raw_pack_header.h, 0);
    for (const OFFLINE_INTER_TEMP_RULE &rule : rules) {
        if (rule.uRuleEnable != 1)
            continue;
        // At most 31 name characters and the terminating zero.
        const uint32_t nameLength = uint32_t(strnlen(rule.name, OFFLINE_TEMP_RULE_NAME_SIZE - 1)) + 1;
        unsigned char ruleHead[kInterRuleHead] = {};
        ruleHead[0] = rule.uRuleId;
        ruleHead[1] = rule.uRuleEnable;
        ruleHead[2] = rule.uRegionType;
        ruleHead[3] = rule.switches;
        // The length includes the terminating zero: a name of five characters gives 6, an empty
        // name gives 1.
        writeU32(ruleHead + 4, nameLength);
        // Offset of the name from the start of this rule head. The name follows at once, so it is
        // the head's size.
        writeU32(ruleHead + 8, uint32_t(kInterRuleHead));
        ruleHead[12] = rule.uRuleId;
        for (int bit = 0; bit < 4; ++bit)
            offline_set_bit(&ruleHead[12], bit + 1, rule.switch_bits[bit]);
        writeU32(ruleHead + 16, rule.emissivity);
        writeU32(ruleHead + 20, rule.distance);
        writeU32(ruleHead + 24, uint32_t(rule.reflect_temp));
        writeU32(ruleHead + 28, 12);
        ruleHead[32] = uint8_t(rule.point_count);
        // The reader refuses a rule whose point size differs from its own sizeof(OFFLINE_POINT).
        writeU32(ruleHead + 36, sizeof(OFFLINE_POINT));
        // Offset of the points from the rule head: 44 + 6 = 50 for a 6-byte name. The reader does
        // not use it but goes on behind the name, so no gap may be left there.
        writeU32(ruleHead + 40, uint32_t(kInterRuleHead) + nameLength);
        const int64_t pointBytes = int64_t(sizeof(OFFLINE_POINT)) * rule.point_count;
        if (!writer.room(kInterRuleHead))
            return OFFLINE_PIC_BUF_OUT_OF_MEMORY_ERR;
        writer.put(ruleHead, kInterRuleHead);
        if (!writer.room(nameLength))
            return OFFLINE_PIC_BUF_OUT_OF_MEMORY_ERR;
        writer.put(rule.name, nameLength - 1);
        // Written separately, so a name that fills its slot without a zero still ends with one in
        // the file.
        writer.putZeros(1);
        if (!writer.room(pointBytes))
            return OFFLINE_PIC_BUF_OUT_OF_MEMORY_ERR;
        writer.put(rule.points, pointBytes);
    }
    closeBlock(writer, start, offset, directory, 2, EN_OFF_LINE_INTER_TEMP_PARAM);
    return 0;
}

int writeExtension2(ThermalWriter &writer, const OFFLINE_PIC_INFO &info, DirectoryImage &extendDirectory)
{
    if (!writer.room(kExtension2BlockSize))
        return OFFLINE_PIC_BUF_OUT_OF_MEMORY_ERR;
    extendDirectory.setEntry(9, EN_OFF_LINE_EXTEND_EX2_PARAM_INFO, uint32_t(kExtension2BlockSize), writer.offset());
    writer.putHeader(EXTEND_PARAM_EX2_MAGIC_HEAD, uint32_t(kExtend2DirectorySize), 0);
    // Takes the position before the zeros are put, while it still marks the start of the
    // directory.
    DirectoryImage directory(EXTEND_PARAM_EX2_MAGIC_HEAD, kExtend2DirectorySize, writer.position());
    writer.putZeros(kExtend2DirectorySize);
    int failed = 0;
    // The call stands behind the flag test in the same condition, so a part whose flag is not 1
    // writes nothing and leaves failed at 0.
    if (info.has_ssid_info_flag == 1 &&
        (failed = writeSubBlock(writer, directory, 0, EN_OFF_LINE_SSID_INFO, EXTEND_SSID_INFO_MAGIC_INFO,
                                info.ssid_info, sizeof info.ssid_info)) != 0)
        return failed;
    if (info.has_general_info_ex2_flag == 1 &&
        (failed = writeGeneralInfoEx2(writer, info.general_info_ex2, directory)) != 0)
        return failed;
    if (info.has_inter_temp_param_flag == 1 && (failed = writeInterTempRules(writer, info, directory)) != 0)
        return failed;
    // Has to follow the three parts above, which supply the entries and the total.
    directory.place(writer);
    // The outer total grows by this block's header and by what the inner directory has counted,
    // since the entry's length covers no sub-blocks.
    extendDirectory.addToTotal(kBlockHeaderSize + directory.total());
    return 0;
}

} // namespace

namespace offlineimage {

int writeExtend(ThermalWriter &writer, const OFFLINE_PIC_INFO &info, DirectoryImage &mainDirectory)
{
    if (!writer.room(kExtendBlockSize))
        return OFFLINE_PIC_BUF_OUT_OF_MEMORY_ERR;
    mainDirectory.setEntry(6, EN_OFF_LINE_EXTEND_PARAM_INFO, uint32_t(kExtendBlockSize), writer.offset());
    writer.putHeader(EXTEND_INFO_MAGIC_HEAD, uint32_t(kExtendDirectorySize), 0);
    DirectoryImage directory(EXTEND_INFO_MAGIC_HEAD, kExtendDirectorySize, writer.position());
    writer.putZeros(kExtendDirectorySize);

    const OFFLINE_EXTEND_FLAGS &flags = info.offline_extend_info;
    const OFFLINE_EXTEND_INFO &e = info.extend_info;
    // One row for each sub-block, in the order of writing. A client file needs a length and an
    // address besides its flag; without them it is left out and no error is raised.
    const struct {
        bool present;
        // Place in the directory, independent of the order of writing: entry 6 is written after 7
        // and 8.
        int entry;
        uint8_t type;
        uint32_t magic;
        const void *payload;
        int64_t size;
    } subs[] = {
        {flags.has_resulotion_fuse_flag == 1, 0, EN_OFF_LINE_RESULATION_INFO, RESULOTION_INFO_MAGIC_HEAD,
         &e.fuse_resolution, sizeof e.fuse_resolution},
        {flags.has_diff_param_flag == 1, 1, EN_OFF_LINE_DIFF_TEMP_INFO, DIFF_TEMP_PARAM_MAGIC_HEAD, e.diff_temp_param,
         sizeof e.diff_temp_param},
        {flags.has_geography_flag == 1, 2, EN_OFF_LINE_GEOGRAPHY_INFO, GEOGRAPHY_INFO_MAGIC_HEAD, e.geography,
         sizeof e.geography},
        {flags.has_rise_param_flag == 1, 3, EN_OFF_LINE_TEMP_RISE_INFO, TEMP_RISE_PARM_MAGIC_HEAD, e.temp_rise_param,
         sizeof e.temp_rise_param},
        {flags.has_general_info_flag == 1, 4, EN_OFF_LINE_GENERAL_INFO, GEGERAL_INFO_MAGIC_HEAD, &e.general_info,
         sizeof e.general_info},
        {flags.has_diagnosis_result_info_flag == 1, 5, EN_OFF_LINE_DIAGNOSIS_RESULT_INFO, DIAGNOSIS_RESULT_MAGIC_HEAD,
         e.diagnosis_result, sizeof e.diagnosis_result},
        {flags.has_client_fusion_bin_flag == 1 && e.client_fusion_bin.length > 0 && e.client_fusion_bin.address, 7,
         EN_OFF_LINE_CLIENT_FUSION_BIN_PARAM, CLINET_FUSION_BIN_MAGIC_HEAD, e.client_fusion_bin.address,
         e.client_fusion_bin.length},
        {flags.has_client_isp_bin_flag == 1 && e.client_isp_bin.length > 0 && e.client_isp_bin.address, 8,
         EN_OFF_LINE_CLIENT_ISP_BIN_PARAM, CLINET_ISP_BIN_MAGIC_HEAD, e.client_isp_bin.address,
         e.client_isp_bin.length},
        {flags.has_diagnosis_result_info_ex_flag == 1, 6, EN_OFF_LINE_DIAGNOSIS_RESULT_INFO_EX,
         DIAGNOSIS_RESULT_EX_MAGIC_HEAD, e.diagnosis_result_ex, sizeof e.diagnosis_result_ex},
    };
    // A failure returns before place is called, so the directory's space then still holds only
    // zeros.
    for (const auto &sub : subs)
        if (sub.present)
            if (const int failed =
                    writeSubBlock(writer, directory, sub.entry, sub.type, sub.magic, sub.payload, sub.size))
                return failed;
    // Comes before place because it adds entry 9 and its length to the directory.
    if (flags.has_extend_param_ex2_flag == 1)
        if (const int failed = writeExtension2(writer, info, directory))
            return failed;
    directory.place(writer);
    mainDirectory.addToTotal(kBlockHeaderSize + directory.total());
    return 0;
}

} // namespace offlineimage
