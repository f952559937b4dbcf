/*
 * Reads the extend block of a thermal image into an OFFLINE_PIC_INFO. readExtend finds it through
 * entry 6 of the main directory; its payload is a second directory, whose entries lead to
 * fixed-size records, two client files and, at entry 9, the third directory that readExtension2
 * handles. An absent block is skipped and leaves its flag alone, while one that runs outside the
 * buffer makes the whole read fail. Without an extend block, fuseResolutionFallback derives the
 * fusion resolution instead. The fusion parameters and temp_ctrl_cfg must be filled in beforehand,
 * because the fallback and applyGeneralInfo read them.
 */
#include "OfflineImageInternal.h"
#include "OfflineLibLog.h"

#include <cmath>
#include <cstring>

using namespace offlineimage;
using offlinepic::kBlockHeaderSize;
using offlinepic::readU32;

namespace {

constexpr uint32_t kFusionVersion2 = 0x10000;
// These are resolution indexes, not pixel counts; resolutionWidth and resolutionHeight turn them
// into sizes.
constexpr int kResolutionVisDefault = 27;
constexpr int kResolutionThmDefault = 12;
constexpr int kResolutionVisV2 = 17;
constexpr int kResolutionThmV2 = 16;
// Byte offsets of the two resolution indexes, counted from the start of dsp_fusion_params.
constexpr int64_t kFusionVisIndex = 188;
constexpr int64_t kFusionThmIndex = 192;
// Bytes that must lie inside the block before the fixed fields of the block head, or of a rule
// head, are read.
constexpr int64_t kInterTempHeadSize = 32;
constexpr int64_t kInterRuleHeadSize = 44;

// One fixed-size sub-block of the extend directory.
struct SubBlock {
    int entry;
    uint8_t type;
    uint32_t magic;
    // Receives the block's version, or kRefused when that version is not 0.
    int32_t *word;
    void *member;
    // Bytes copied to member. The block must hold at least this many; further bytes are ignored.
    int64_t size;
    // Set to 1 only after the copy, so it tells a filled member from a skipped one.
    uint8_t *flag;
    bool versionFails; // a refused version fails the stage (the fusion resolution)
};

// Tests two limits: the length given by the directory entry, less the header, and the end of the
// buffer. The subtraction is done in signed 64 bits, so an entryLength smaller than the header
// gives a negative number and fails instead of wrapping round to a huge length.
bool payloadFits(const ThermalFile &file, const Block &block, int64_t size)
{
    if (int64_t(block.entryLength) - kBlockHeaderSize >= size && file.holds(block.payload(), size))
        return true;
    OFFLINE_LOG_ERROR("sub-block with off_line_data_len=%u is shorter than %lld payload bytes\n", block.entryLength,
                      static_cast<long long>(size));
    return false;
}

// Returns true when reading may go on, which does not mean that something was read: an absent
// entry gives true as well, and only the flag shows that member was filled. Lookup results other
// than Present and Absent give false.
bool takeSubBlock(const ThermalFile &file, const unsigned char *extendDirectory, const SubBlock &sub)
{
    Block block;
    const Lookup found = file.lookUp(entryOf(extendDirectory, sub.entry), sub.type, sub.magic, &block);
    if (found != Lookup::Present)
        return found == Lookup::Absent;
    *sub.word = int32_t(block.version);
    // Only version 0 has a layout known here. Another version leaves member and flag untouched,
    // and versionFails decides whether it also ends the read.
    if (block.version != 0) {
        *sub.word = kRefused;
        return !sub.versionFails;
    }
    if (!payloadFits(file, block, sub.size))
        return false;
    std::memcpy(sub.member, block.payload(), size_t(sub.size));
    *sub.flag = 1;
    return true;
}

// A client file: the whole payload, its length the header's length field.
bool takeClientFile(const ThermalFile &file, const unsigned char *extendDirectory, int entry, uint8_t type,
                    uint32_t magic, int32_t *word, OFFLINE_CLIENT_FILE *member, uint8_t *flag)
{
    Block block;
    const Lookup found = file.lookUp(entryOf(extendDirectory, entry), type, magic, &block);
    if (found != Lookup::Present)
        return found == Lookup::Absent;
    *word = int32_t(block.version);
    // The signed test refuses a length of 0 and also one of 0x80000000 or more, which turns
    // negative. The member is then emptied and the read goes on.
    if (block.version != 0 || int32_t(block.headerLength) <= 0) {
        *word = kRefused;
        member->length = 0;
        member->address = nullptr;
        return true;
    }
    // Unlike a bad version or length, a file that reaches past the buffer ends the whole read.
    if (!file.holds(block.payload(), block.headerLength)) {
        OFFLINE_LOG_ERROR("client file of %u bytes runs past the buffer\n", block.headerLength);
        return false;
    }
    member->length = block.headerLength;
    // Nothing is copied: address points into the buffer behind file, so that buffer must outlive
    // each use of member.
    member->address = reinterpret_cast<const char *>(block.payload());
    *flag = 1;
    return true;
}

// Drops the fraction on either side of zero: 126.5 becomes 126 and -29.5 becomes -29, where floor
// would give -30.
float cutTowardZero(double value)
{
    return float(std::trunc(value));
}

// What the general information does once copied: the humidity it may carry, and the range
// temperatures it derives from the temperature range when it holds none.
void applyGeneralInfo(OFFLINE_PIC_INFO *info)
{
    OFFLINE_GENERAL_INFO &general = info->extend_info.general_info;
    if (general.b_humidity_temp_flag == 1)
        info->temp_param.humidity_temp = general.humidity;
    // One non-zero value is enough to keep all four fields as they were read, including those that
    // are 0.
    if (general.aboveMaxRangeTemp != 0.0f || general.underMinRangeTemp != 0.0f || general.maxRangeTemp != 0.0f ||
        general.minRangeTemp != 0.0f)
        return;
    const float high = info->temp_ctrl_cfg.temprange_high_temperature;
    const float low = info->temp_ctrl_cfg.temprange_low_temperature;
    // With both ends at 0 there is no range to derive from. The fields get -1, which keeps them
    // apart from the 0 that stands for an empty field in the test above.
    if (high == 0.0f && low == 0.0f) {
        general.aboveMaxRangeTemp = general.underMinRangeTemp = general.maxRangeTemp = general.minRangeTemp = -1.0f;
        return;
    }
    general.maxRangeTemp = high;
    general.minRangeTemp = low;
    // The upper limit lies 5 percent above the high end, the lower one 10 below the low end. A
    // high of 120 gives 126 + 0.5, cut to 126; a low of 20 gives 10 + 0.5, cut to 10.
    general.aboveMaxRangeTemp = cutTowardZero(double(high) * 1.05 + 0.5);
    general.underMinRangeTemp = cutTowardZero((double(low) - 10.0) + 0.5);
}

// Makes no range check: offset must leave four bytes inside dsp_fusion_params.
uint32_t fusionIndex(const OFFLINE_PIC_INFO *info, int64_t offset)
{
    return readU32(reinterpret_cast<const unsigned char *>(&info->dsp_fusion_params) + offset);
}

// Without an extend block the fusion resolution comes from the fusion block's resolution indexes.
bool fuseResolutionFallback(OFFLINE_PIC_INFO *info)
{
    if (info->has_fusion_info_flag == 1) {
        info->offline_extend_info.has_resulotion_fuse_flag = 1;
        int vis = int(fusionIndex(info, kFusionVisIndex));
        int thm = int(fusionIndex(info, kFusionThmIndex));
        // Both stored indexes must be valid even if the version replaces them below, so a bad
        // index fails the read for version 0 too.
        if (resolutionWidth(uint32_t(thm)) == -1 || resolutionWidth(uint32_t(vis)) == -1) {
            OFFLINE_LOG_ERROR("Offline_Pic_Get_Resolution_Width error! index is error\n");
            return false;
        }
        // Version 0 takes the pair 27 and 12 whatever the file stores. Version 0x10000 takes 17
        // and 16 only when both stored indexes are 0; a single non-zero index keeps the stored
        // pair. Other versions use the stored pair as it is.
        const uint32_t version = uint32_t(info->version_info.dsp_fusion_params_version);
        if (version == 0) {
            vis = kResolutionVisDefault;
            thm = kResolutionThmDefault;
        } else if (version == kFusionVersion2 && vis == 0 && thm == 0) {
            vis = kResolutionVisV2;
            thm = kResolutionThmV2;
        }
        OFFLINE_FUSE_RESOLUTION &fuse = info->extend_info.fuse_resolution;
        fuse.vis_width = uint32_t(resolutionWidth(uint32_t(vis)));
        fuse.vis_height = uint32_t(resolutionHeight(uint32_t(vis)));
        fuse.thm_width = uint32_t(resolutionWidth(uint32_t(thm)));
        fuse.thm_height = uint32_t(resolutionHeight(uint32_t(thm)));
    } else {
        OFFLINE_LOG_DEBUG("Not has_fusion_info_flag!\n");
    }
    // Clears both indexes, with or without a fusion block, so that afterwards only fuse_resolution
    // carries the resolution. This has to follow the reads above.
    auto *fusion = reinterpret_cast<unsigned char *>(&info->dsp_fusion_params);
    offlinepic::writeU32(fusion + kFusionVisIndex, 0);
    offlinepic::writeU32(fusion + kFusionThmIndex, 0);
    return true;
}

// The inter-temperature rules of extension 2, read inside their block.
bool readInterTempRules(const ThermalFile &file, const Block &block, OFFLINE_PIC_INFO *info)
{
    const int64_t payloadLength = int64_t(block.entryLength) - kBlockHeaderSize;
    const unsigned char *payload = block.payload();
    // A range must end inside the payload, as measured by the directory entry, and inside the
    // buffer. The sums are 64-bit, so 32-bit lengths and offsets from the file cannot overflow
    // them.
    auto inside = [&](int64_t at, int64_t length) {
        return at >= 0 && length >= 0 && at + length <= payloadLength && file.holds(payload + at, length);
    };
    if (!inside(0, kInterTempHeadSize)) {
        OFFLINE_LOG_ERROR("inter temp param block of %u bytes is too short\n", block.entryLength);
        return false;
    }
    OFFLINE_INTER_TEMP_PARAM &param = info->inter_temp_param;
    param.uRuleCount = payload[4];
    // These values are kept without being interpreted; writeInterTempRules puts them back at the
    // same offsets.
    param.word16 = readU32(payload + 16);
    param.byte20 = payload[20];
    param.word24 = readU32(payload + 24);
    param.word28 = readU32(payload + 28);
    // The block does not supply these counters. They are built up below, from enabled rules only.
    param.point_rule_cnt = param.line_rule_cnt = param.polygon_rule_cnt = param.ellipse_rule_cnt = 0;
    // Each rule is a head, a name found through the head's nameOffset, and the points right behind
    // the name. With nameOffset 44 and a 6-byte name, the first head is at 32, its name at 76 and
    // its points at 82.
    int64_t position = kInterTempHeadSize;
    for (int r = 0; r < param.uRuleCount; ++r) {
        if (!inside(position, kInterRuleHeadSize)) {
            OFFLINE_LOG_ERROR("inter temp rule %d runs past its block\n", r);
            return false;
        }
        const unsigned char *head = payload + position;
        OFFLINE_INTER_TEMP_RULE &rule = param.rules[r];
        // Clearing the record first leaves 0 in the points and name bytes that the file does not
        // supply.
        std::memset(&rule, 0, sizeof rule);
        rule.uRuleId = head[0];
        rule.uRuleEnable = head[1];
        rule.uRegionType = head[2];
        rule.switches = head[3];
        // Bit 0 goes to switch_bits[0], bit 3 to switch_bits[3]: a byte of 0x05 gives 1, 0, 1, 0.
        for (int bit = 0; bit < 4; ++bit)
            rule.switch_bits[bit] = (head[3] >> bit) & 1;
        rule.emissivity = readU32(head + 16);
        rule.distance = readU32(head + 20);
        rule.reflect_temp = int32_t(readU32(head + 24));
        rule.point_count = head[32];
        const uint32_t nameLength = readU32(head + 4);
        const uint32_t nameOffset = readU32(head + 8);
        const uint32_t pointSize = readU32(head + 36);
        // Bounds the two copies below by the sizes of the record. The points are copied as raw
        // structures, so a different point size cannot be accepted.
        if (nameLength > OFFLINE_TEMP_RULE_NAME_SIZE || rule.point_count > OFFLINE_TEMP_RULE_POINTS ||
            pointSize != sizeof(OFFLINE_POINT)) {
            OFFLINE_LOG_ERROR("inter temp rule %d: name length %u, %u points of %u bytes do not fit the record\n", r,
                              nameLength, rule.point_count, pointSize);
            return false;
        }
        // A disabled rule is stored all the same and merely not counted; so is a rule of an
        // unlisted region type.
        if (rule.uRuleEnable == 1) {
            switch (rule.uRegionType) {
            case OFFLINE_POINT_TYPE:
                ++param.point_rule_cnt;
                break;
            // Rectangles share the polygon counter, and circles below go to the ellipse counter.
            case OFFLINE_RECTANGULAR_TYPE:
                ++param.polygon_rule_cnt;
                break;
            case OFFLINE_LINE_TYPE:
                ++param.line_rule_cnt;
                break;
            case OFFLINE_CIRCLE_TYPE:
                ++param.ellipse_rule_cnt;
                break;
            default:
                break;
            }
        }
        // nameOffset counts from this rule's head, so position must still stand at the head here.
        position += nameOffset;
        if (!inside(position, nameLength)) {
            OFFLINE_LOG_ERROR("inter temp rule %d: its name runs past its block\n", r);
            return false;
        }
        // The name is text: it ends at its first zero, inside its slot, and nothing follows it.
        std::memcpy(rule.name, payload + position, nameLength);
        // A name that fills its slot loses its last byte to this zero, which guarantees that the
        // text length found next is shorter than the slot.
        rule.name[OFFLINE_TEMP_RULE_NAME_SIZE - 1] = '\0';
        const size_t textLength = strnlen(rule.name, OFFLINE_TEMP_RULE_NAME_SIZE);
        std::memset(rule.name + textLength, 0, OFFLINE_TEMP_RULE_NAME_SIZE - textLength);
        position += nameLength;
        const int64_t pointBytes = int64_t(rule.point_count) * pointSize;
        if (!inside(position, pointBytes)) {
            OFFLINE_LOG_ERROR("inter temp rule %d: its points run past its block\n", r);
            return false;
        }
        std::memcpy(rule.points, payload + position, size_t(pointBytes));
        // The next head is expected directly behind these points.
        position += pointBytes;
    }
    return true;
}

// Extension 2 ("HEPE"), sub-entry 9 of the extend directory.
bool readExtension2(const ThermalFile &file, const unsigned char *extendDirectory, OFFLINE_PIC_INFO *info)
{
    Block block;
    const unsigned char *entry = entryOf(extendDirectory, 9);
    const Lookup found = file.lookUp(entry, EN_OFF_LINE_EXTEND_EX2_PARAM_INFO, EXTEND_PARAM_EX2_MAGIC_HEAD, &block);
    if (found != Lookup::Present)
        return found == Lookup::Absent;
    // An extension of another version is skipped as a whole: the read succeeds, but
    // has_extend_param_ex2_flag is not set.
    if (block.version != 0) {
        OFFLINE_LOG_DEBUG("p_stDataHead.version error,0x%x\n", block.version);
        return true;
    }
    if (!payloadFits(file, block, kExtend2DirectorySize))
        return false;
    const unsigned char *directory = block.payload();

    Block sub;
    switch (file.lookUp(entryOf(directory, 0), EN_OFF_LINE_SSID_INFO, EXTEND_SSID_INFO_MAGIC_INFO, &sub)) {
    case Lookup::Absent:
        break;
    case Lookup::Outside:
        return false;
    default:
        // Stricter than for the inter-temperature rules below: another version here fails the
        // whole read, there it only leaves the rules out.
        if (sub.version != 0) {
            OFFLINE_LOG_DEBUG("p_stDataHead.version error,0x%x\n", sub.version);
            return false;
        }
        if (!payloadFits(file, sub, sizeof info->ssid_info))
            return false;
        std::memcpy(info->ssid_info, sub.payload(), sizeof info->ssid_info);
        info->has_ssid_info_flag = 1;
    }

    // An absent block also returns 0, so a non-zero result means that the block was found but
    // could not be used.
    if (decompose_general_info_ex2(entryOf(directory, 1), file, info) != 0) {
        OFFLINE_LOG_ERROR("decompose_general_info_ex2 failed\n");
        return false;
    }

    switch (file.lookUp(entryOf(directory, 2), EN_OFF_LINE_INTER_TEMP_PARAM, INTER_TEMP_PARAM_MAGIC_HEAD, &sub)) {
    case Lookup::Absent:
        break;
    case Lookup::Outside:
        return false;
    default:
        // This break leaves only the switch, so the extension still counts as read, without its
        // rules.
        if (sub.version != 0)
            break;
        if (!readInterTempRules(file, sub, info))
            return false;
        info->has_inter_temp_param_flag = 1;
    }
    // Set even when the three sub-blocks are absent: it says that the extension's directory was
    // read, not what it held.
    info->offline_extend_info.has_extend_param_ex2_flag = 1;
    return true;
}

} // namespace

namespace offlineimage {

// True covers two outcomes: an extend block was read, or the fallback ran without one;
// has_extend_info_flag is set only in the first. After false, info may be partly filled, since
// blocks read before the failure keep their values and flags.
bool readExtend(const ThermalFile &file, const unsigned char *directory, OFFLINE_PIC_INFO *info)
{
    Block block;
    switch (file.lookUp(entryOf(directory, 6), EN_OFF_LINE_EXTEND_PARAM_INFO, EXTEND_INFO_MAGIC_HEAD, &block)) {
    case Lookup::Absent:
        return fuseResolutionFallback(info);
    case Lookup::Present:
        break;
    default:
        return false;
    }
    OFFLINE_PIC_VERSION_INFO &versions = info->version_info;
    // Stored before the test, so the version stays visible in info even when it is refused.
    versions.extend_info_version = int32_t(block.version);
    if (block.version != 0) {
        OFFLINE_LOG_DEBUG("p_stDataHead.version error,0x%x\n", block.version);
        return false;
    }
    if (!payloadFits(file, block, kExtendDirectorySize))
        return false;
    const unsigned char *extendDirectory = block.payload();
    OFFLINE_EXTEND_FLAGS &flags = info->offline_extend_info;
    OFFLINE_EXTEND_INFO &extend = info->extend_info;
    // The last column is true for the fusion resolution alone, so another version of any other
    // record here is skipped and the loop goes on.
    const SubBlock leading[] = {
        {0, EN_OFF_LINE_RESULATION_INFO, RESULOTION_INFO_MAGIC_HEAD, &versions.fuse_resulation_info_version,
         &extend.fuse_resolution, sizeof extend.fuse_resolution, &flags.has_resulotion_fuse_flag, true},
        {1, EN_OFF_LINE_DIFF_TEMP_INFO, DIFF_TEMP_PARAM_MAGIC_HEAD, &versions.diff_temp_param_version,
         extend.diff_temp_param, sizeof extend.diff_temp_param, &flags.has_diff_param_flag, false},
        {2, EN_OFF_LINE_GEOGRAPHY_INFO, GEOGRAPHY_INFO_MAGIC_HEAD, &versions.geography_info_version, extend.geography,
         sizeof extend.geography, &flags.has_geography_flag, false},
        {3, EN_OFF_LINE_TEMP_RISE_INFO, TEMP_RISE_PARM_MAGIC_HEAD, &versions.temp_rise_param_version,
         extend.temp_rise_param, sizeof extend.temp_rise_param, &flags.has_rise_param_flag, false},
        {4, EN_OFF_LINE_GENERAL_INFO, GEGERAL_INFO_MAGIC_HEAD, &versions.general_info_version, &extend.general_info,
         sizeof extend.general_info, &flags.has_general_info_flag, false},
        {5, EN_OFF_LINE_DIAGNOSIS_RESULT_INFO, DIAGNOSIS_RESULT_MAGIC_HEAD, &versions.diagnosis_result_info_version,
         extend.diagnosis_result, sizeof extend.diagnosis_result, &flags.has_diagnosis_result_info_flag, false},
    };
    for (const SubBlock &sub : leading) {
        if (!takeSubBlock(file, extendDirectory, sub))
            return false;
        // Has to wait for the copy of entry 4, whose fields it tests and completes. An absent or
        // refused block does not set the flag.
        if (sub.entry == 4 && flags.has_general_info_flag)
            applyGeneralInfo(info);
    }
    if (!takeClientFile(file, extendDirectory, 7, EN_OFF_LINE_CLIENT_FUSION_BIN_PARAM, CLINET_FUSION_BIN_MAGIC_HEAD,
                        &versions.client_fusion_bin_version, &extend.client_fusion_bin,
                        &flags.has_client_fusion_bin_flag) ||
        !takeClientFile(file, extendDirectory, 8, EN_OFF_LINE_CLIENT_ISP_BIN_PARAM, CLINET_ISP_BIN_MAGIC_HEAD,
                        &versions.client_isp_bin_version, &extend.client_isp_bin, &flags.has_client_isp_bin_flag))
        return false;
    // Entry 6 follows 7 and 8, as in writeExtend. Blocks are found through their entries, so none
    // depends on where the previous one ended.
    const SubBlock diagnosisEx{6, EN_OFF_LINE_DIAGNOSIS_RESULT_INFO_EX, DIAGNOSIS_RESULT_EX_MAGIC_HEAD,
                               &versions.diagnosis_result_info_ex_version, extend.diagnosis_result_ex,
                               sizeof extend.diagnosis_result_ex, &flags.has_diagnosis_result_info_ex_flag, false};
    if (!takeSubBlock(file, extendDirectory, diagnosisEx) || !readExtension2(file, extendDirectory, info))
        return false;
    // Set last, after each step above has succeeded.
    info->has_extend_info_flag = 1;
    return true;
}

} // namespace offlineimage
