/*
 * Reads the temperature block of a thermal file into the picture record, in a layout chosen by
 * bits of the block's version. V1_2 blocks carry four rule arrays found through counts and
 * offsets; the other accepted versions carry one fixed table of small rules, which is sorted into
 * the same four arrays. readTempParam checks the sizes, copies the common parts and leaves the
 * rest to a helper for each layout. lookUpTempRange must run afterwards, since it needs the stored
 * version; for one V1_1 form it finds the range limits from the raw data and camera name.
 */
#include "OfflineImageInternal.h"
#include "OfflineLibLog.h"

#include <cstring>

using namespace offlineimage;
using offlinepic::kBlockHeaderSize;
using offlinepic::readU32;

namespace {

// V1_2 payload: parameters, rule counts and offsets, agc, four bytes, control configuration.
constexpr int64_t kV12RuleCfg = 64;
// Four counts and four offsets of 4 bytes each take 32 bytes from 64 on, so agc starts at 96.
constexpr int64_t kV12Agc = 96;
constexpr int64_t kV12Further = 108;
constexpr int64_t kV12CtrlCfg = 112;
// V1_1 payload: parameters, the small rules, agc, four bytes, control configuration.
constexpr int64_t kV11SmallRules = 64;
// Between 64 and 2000 there is room for four count bytes and 21 rules of up to 92 bytes: 4 + 21 *
// 92 = 1936.
constexpr int64_t kV11Agc = 2000;
constexpr int64_t kV11Further = 2012;
constexpr int64_t kV11CtrlCfg = 2016;
constexpr int kSmallRules = 21;

int64_t layoutSize(uint32_t version)
{
    if (version & kTempV12)
        return kV12CtrlCfg + ((version & kTempCtrlCfg) ? int64_t(sizeof(OFFLINE_TEMP_CTRL_CFG)) : 0);
    // Mirrors readV11, which copies the control configuration only when all three bits are set.
    // The two conditions must change together, or the size check would no longer cover that copy.
    const bool withCtrlCfg = (version & kTempV11) && (version & kTempV11Humidity) && (version & kTempCtrlCfg);
    return kV11CtrlCfg + (withCtrlCfg ? int64_t(sizeof(OFFLINE_TEMP_CTRL_CFG)) : 0);
}

float floatOfInt(const unsigned char *p)
{
    int32_t v;
    std::memcpy(&v, p, sizeof v);
    return float(v);
}

// The array index means point, line, polygon, ellipse here, in rulesOf and in arrayOfRegion; the
// order must stay the same in all three.
uint32_t *countOf(OFFLINE_PIC_INFO *info, int array)
{
    uint32_t *counts[] = {&info->point_rule_cnt, &info->line_rule_cnt, &info->polygon_rule_cnt,
                          &info->ellipse_rule_cnt};
    return counts[array];
}

OFFLINE_TEMP_RULE *rulesOf(OFFLINE_PIC_INFO *info, int array)
{
    OFFLINE_TEMP_RULE *rules[] = {info->point_rules, info->line_rules, info->polygon_rules, info->ellipse_rules};
    return rules[array];
}

// The four arrays of a V1_2 block, each at its offset from the block's first byte.
bool readRuleArrays(const ThermalFile &file, const Block &block, OFFLINE_PIC_INFO *info)
{
    const unsigned char *cfg = block.payload() + kV12RuleCfg;
    for (int array = 0; array < 4; ++array) {
        const uint32_t count = readU32(cfg + 4 * array);
        const uint32_t offset = readU32(cfg + 16 + 4 * array);
        *countOf(info, array) = count;
        if (count == 0)
            continue;
        const int64_t bytes = int64_t(count) * kTempRuleSize;
        // The count is limited first because the destination has a fixed number of slots. The
        // offset counts from the block's start, header included, so it is compared with
        // entryLength and not with the payload size.
        if (count > OFFLINE_TEMP_RULE_SLOTS || int64_t(offset) + bytes > int64_t(block.entryLength) ||
            !file.holds(block.start + offset, bytes)) {
            OFFLINE_LOG_ERROR("temp rule array %d: count=%u, offset=%u does not fit its block\n", array, count, offset);
            return false;
        }
        std::memcpy(rulesOf(info, array), block.start + offset, size_t(bytes));
    }
    return true;
}

// Array of a small rule's region type: point, line, polygon, ellipse; -1 for none.
int arrayOfRegion(uint8_t region)
{
    switch (region) {
    case 0:
        return 0;
    case 2:
        return 1;
    case 1:
    case 4:
        return 2;
    case 3:
    case 5:
        return 3;
    default:
        return -1;
    }
}

void sortSmallRules(const unsigned char *small, float distance, bool setDistance, OFFLINE_PIC_INFO *info)
{
    // The stored counts serve only for the comparison below. The counts kept in the end are those
    // of the rules really sorted in, so a disabled rule or one of unknown region drops out.
    uint32_t stored = 0;
    for (int array = 0; array < 4; ++array) {
        *countOf(info, array) = small[array];
        stored += small[array];
    }
    uint32_t counted[4] = {};
    for (int k = 0; k < kSmallRules; ++k) {
        OFFLINE_TEMP_RULE rule;
        std::memcpy(&rule, small + 4 + kTempRuleSize * k, sizeof rule);
        if (setDistance)
            rule.distance = distance;
        const int array = arrayOfRegion(rule.region_type);
        if (rule.enable != 1 || array < 0)
            continue;
        OFFLINE_LOG_DEBUG("[k=%d],region_type=%d,point_num=%d\n", k, rule.region_type, rule.point_count);
        rulesOf(info, array)[counted[array]++] = rule;
    }
    if (counted[0] + counted[1] + counted[2] + counted[3] != stored)
        OFFLINE_LOG_DEBUG(
            "<<< small_rules turn to dynamic_rules error! (point+polygon+line+ellipse) != total_rules>>>\n");
    for (int array = 0; array < 4; ++array)
        *countOf(info, array) = counted[array];
}

void readV11(const Block &block, OFFLINE_PIC_INFO *info)
{
    const uint32_t version = block.version;
    const unsigned char *payload = block.payload();
    // With both bits set, only the humidity is converted from an integer; otherwise five
    // parameters and two agc limits are. A stored 25 becomes 25.0f here, and this must follow
    // readTempParam's plain copies, which would overwrite the result.
    const bool humidityAsInt = (version & kTempV11) && (version & kTempV11Humidity);
    if (humidityAsInt) {
        info->temp_param.humidity_temp = floatOfInt(payload + 20);
        if (version & kTempCtrlCfg)
            std::memcpy(&info->temp_ctrl_cfg, payload + kV11CtrlCfg, sizeof info->temp_ctrl_cfg);
    } else {
        OFFLINE_TEMP_PARAM &t = info->temp_param;
        t.enviro_temp = floatOfInt(payload + 16);
        t.humidity_temp = floatOfInt(payload + 20);
        t.correct_temp = floatOfInt(payload + 24);
        t.high_temperature = floatOfInt(payload + 56);
        t.low_temperature = floatOfInt(payload + 60);
        info->agc_param.HighTemperature = floatOfInt(payload + kV11Agc + 4);
        info->agc_param.LowTemperature = floatOfInt(payload + kV11Agc + 8);
    }
    // Version 0 also stores the distance as an integer. It is converted before the sort, because
    // sortSmallRules puts it into each rule it keeps.
    const bool integerDistance = version == 0;
    if (integerDistance)
        info->temp_param.distance = float(readU32(payload + 36));
    sortSmallRules(payload + kV11SmallRules, info->temp_param.distance, integerDistance, info);
}

} // namespace

namespace offlineimage {

bool readTempParam(const ThermalFile &file, const Block &block, OFFLINE_PIC_INFO *info)
{
    const uint32_t version = block.version;
    info->version_info.temp_cfg_version = int32_t(version);
    info->has_temp_info_flag = 1;
    if (!(version & (kTempV12 | kTempV11)) && version != 0) {
        info->version_info.temp_cfg_version = kRefused;
        OFFLINE_LOG_DEBUG("int temp_cfg_version error,0x%x\n", version);
        return false;
    }
    const int64_t size = layoutSize(version);
    // The length is widened to signed 64 bits, so an entry shorter than its header gives a
    // negative size and fails instead of wrapping.
    if (int64_t(block.entryLength) - kBlockHeaderSize < size || !file.holds(block.payload(), size)) {
        OFFLINE_LOG_ERROR("temp_param_info version 0x%x needs %lld payload bytes, off_line_data_len=%u\n", version,
                          static_cast<long long>(size), block.entryLength);
        return false;
    }
    const unsigned char *payload = block.payload();
    std::memcpy(&info->temp_param, payload, sizeof info->temp_param);
    if (version & kTempV12) {
        std::memcpy(&info->agc_param, payload + kV12Agc, sizeof info->agc_param);
        std::memcpy(info->further_bytes, payload + kV12Further, sizeof info->further_bytes);
        if (version & kTempCtrlCfg)
            std::memcpy(&info->temp_ctrl_cfg, payload + kV12CtrlCfg, sizeof info->temp_ctrl_cfg);
        return readRuleArrays(file, block, info);
    }
    std::memcpy(&info->agc_param, payload + kV11Agc, sizeof info->agc_param);
    std::memcpy(info->further_bytes, payload + kV11Further, sizeof info->further_bytes);
    readV11(block, info);
    return true;
}

void lookUpTempRange(OFFLINE_PIC_INFO *info)
{
    const uint32_t version = uint32_t(info->version_info.temp_cfg_version);
    if (!(version & kTempV11) || !(version & kTempV11Humidity)) {
        OFFLINE_LOG_DEBUG("NOT DEC!\n");
        return;
    }
    // readTempParam has already copied the limits from the block, and they must not be
    // overwritten.
    if (version & kTempCtrlCfg)
        return;
    uint32_t rangeIndex = 0;
    if (Offline_Pic_Get_Raw_Add_Cow_1_Data(info, 13, &rangeIndex) != 0) {
        OFFLINE_LOG_ERROR("Offline_Pic_Get_Raw_Add_Cow_1_Data error\n");
        // A failed read falls back to range index 0, and the lookup still goes on.
        rangeIndex = 0;
    }
    OFFLINE_LOG_DEBUG("temp_range_idx:%d\n", rangeIndex);
    // tempRange writes the limits only on a match, so these zeros are what is stored for an
    // unknown camera or range.
    float high = 0.0f;
    float low = 0.0f;
    const auto *model = reinterpret_cast<const char *>(info->device_info.data);
    if (!tempRange(model, sizeof info->device_info.data, int(rangeIndex), &high, &low))
        OFFLINE_LOG_ERROR("Offline_Pic_Get_Temp_Range error, %.*s\n", int(sizeof info->device_info.data), model);
    info->temp_ctrl_cfg.temprange_high_temperature = high;
    info->temp_ctrl_cfg.temprange_low_temperature = low;
}

} // namespace offlineimage
