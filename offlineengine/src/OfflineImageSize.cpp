/*
 * Adds up how many bytes a record takes as a file. Offline_Pic_Get_Size sums a table of flagged
 * terms, after helpers have worked out the extend block and the number of rules. The sizes must
 * keep step with what the writer puts out, or a buffer of the reported length would be too small.
 * Sums run in 64 bits and are cut to int only at the end.
 */
#include "OfflineImageInternal.h"
#include "OfflineLibLog.h"

#include <algorithm>
#include <cstring>

using namespace offlineimage;
using offlinepic::kBlockHeaderSize;

namespace {

constexpr int OFFLINE_PIC_NO_INTER_RULES = 9;

// The inter-temperature block: the size query's estimate per rule, and never less than what the
// writer writes (its enabled rules among all 255, names cut to 31 characters).
int64_t interTempSize(const OFFLINE_INTER_TEMP_PARAM &inter)
{
    // The estimate covers the first uRuleCount slots. For a single rule named "AB" with 4 points
    // it is 48 + 96 + 1 + 16 = 161, the 1 being the name's length after its first character.
    int64_t estimate = 48;
    for (int i = 0; i < inter.uRuleCount; ++i) {
        const OFFLINE_INTER_TEMP_RULE &rule = inter.rules[i];
        const int64_t tail = int64_t(strnlen(rule.name + 1, OFFLINE_TEMP_RULE_NAME_SIZE - 1));
        estimate += 96 + tail + 4 * int64_t(rule.point_count);
    }
    // This sum goes by the enable flags instead, so it can win when more slots are enabled than
    // uRuleCount says. The same rule adds 44 + 2 + 1 + 16 = 63 here.
    int64_t written = kBlockHeaderSize + 32;
    for (const OFFLINE_INTER_TEMP_RULE &rule : inter.rules)
        if (rule.uRuleEnable == 1)
            written += 44 + int64_t(strnlen(rule.name, OFFLINE_TEMP_RULE_NAME_SIZE - 1)) + 1 +
                       4 * int64_t(rule.point_count);
    return std::max(estimate, written);
}

// General information ex2 with its remark text and images, which the writer adds behind the block.
int64_t generalInfoEx2Size(const OFFLINE_GENERAL_INFO_EX2 &g)
{
    int64_t size = 588;
    if (g.has_define_label_remarks_flag != 0)
        size += g.uTextAnnotationSize;
    // Two images of 1000 and 500 bytes add 12 + 1004 + 504 = 1520. A count outside 1 to
    // OFFLINE_REMARK_IMAGES adds nothing, which also bounds the loop.
    if (g.uImgCnt > 0 && g.uImgCnt <= OFFLINE_REMARK_IMAGES) {
        size += 12;
        for (int i = 0; i < g.uImgCnt; ++i)
            size += 4 + int64_t(g.images[i].length);
    }
    return size;
}

// 0 with *size the extend block's bytes, or 9 for an inter-temperature block without rules.
int extendSize(const OFFLINE_PIC_INFO &info, int64_t *size)
{
    const OFFLINE_EXTEND_FLAGS &f = info.offline_extend_info;
    const OFFLINE_EXTEND_INFO &e = info.extend_info;
    int64_t total = 160;
    const struct {
        bool counted;
        int64_t bytes;
    } terms[] = {
        {f.has_resulotion_fuse_flag == 1, 76},
        {f.has_diff_param_flag == 1, 716},
        {f.has_geography_flag == 1, 92},
        {f.has_rise_param_flag == 1, 112},
        {f.has_general_info_flag == 1, 684},
        {f.has_diagnosis_result_info_flag == 1, 3668},
        {f.has_client_fusion_bin_flag == 1, kBlockHeaderSize + int64_t(e.client_fusion_bin.length)},
        {f.has_client_isp_bin_flag == 1, kBlockHeaderSize + int64_t(e.client_isp_bin.length)},
        {f.has_diagnosis_result_info_ex_flag == 1, 6268},
    };
    for (const auto &term : terms)
        if (term.counted)
            total += term.bytes;
    // The three flags tested inside belong to info itself, yet they count only when the ex2 flag
    // is set.
    if (f.has_extend_param_ex2_flag == 1) {
        total += 208;
        if (info.has_ssid_info_flag == 1)
            total += 540;
        if (info.has_general_info_ex2_flag == 1)
            total += generalInfoEx2Size(info.general_info_ex2);
        if (info.has_inter_temp_param_flag == 1) {
            // Leaves before *size is written; Offline_Pic_Get_Size passes the 9 on and leaves
            // *length unset too.
            if (info.inter_temp_param.uRuleCount == 0)
                return OFFLINE_PIC_NO_INTER_RULES;
            total += interTempSize(info.inter_temp_param);
        }
    }
    *size = total;
    return 0;
}

// The rules of the temperature block: those the writer rebuilds from the inter-temperature rules.
int64_t ruleCount(const OFFLINE_PIC_INFO &info)
{
    if (info.has_inter_temp_param_flag == 1) {
        const OFFLINE_INTER_TEMP_PARAM &inter = info.inter_temp_param;
        // Widening the first count makes the whole sum 64-bit, so large counts cannot wrap.
        return int64_t(inter.point_rule_cnt) + inter.line_rule_cnt + inter.polygon_rule_cnt + inter.ellipse_rule_cnt;
    }
    return int64_t(info.point_rule_cnt) + info.line_rule_cnt + info.polygon_rule_cnt + info.ellipse_rule_cnt;
}

} // namespace

extern "C" int Offline_Pic_Get_Size(const OFFLINE_PIC_INFO *info, int *length)
{
    OFFLINE_LOG_DEBUG("\n=================Get_Size START==================\n");
    if (!info || !length) {
        OFFLINE_LOG_ERROR("Input parameters error = <OFFLINE_PIC_INPUT_PIC_INFO_ERR>.\n");
        return OFFLINE_PIC_INPUT_PIC_INFO_ERR;
    }
    int64_t extend = 0;
    if (info->has_extend_info_flag == 1)
        if (const int refused = extendSize(*info, &extend))
            return refused;
    // Only the first calibration file is counted, however far calibration_file_cnt is above zero.
    const OFFLINE_CALIBRATION_FILE &calibration = info->calibration_file[0];
    // The sizes are all computed first, and the condition decides only whether one is added. Flags
    // must equal 1; another nonzero value does not count.
    const struct {
        bool counted;
        int64_t bytes;
    } terms[] = {
        {info->has_thermal_JPEG_flag == 1, info->thermal_JPEG.length},
        {info->has_visible_JPEG_flag == 1, info->visible_JPEG.length},
        {info->has_rawData_flag == 1, 4 + kRawHeaderSize + int64_t(info->rawData.raw_data_len)},
        // The writer writes the block directory and the trailer for every record.
        {true, kDirectorySize + offlinepic::kTrailerSize},
        {info->has_temp_info_flag == 1, 196 + kTempRuleSize * ruleCount(*info)},
        {info->has_device_info_flag == 1, 152},
        {info->has_fusion_info_flag == 1, 404},
        {info->has_text_remark_flag == 1 && info->text_remark_info.text_file_length > 0,
         44 + int64_t(info->text_remark_info.text_file_length)},
        {info->has_audio_remark_flag == 1 && info->audio_remark_info.audio_file_length > 0,
         44 + int64_t(info->audio_remark_info.audio_file_length)},
        {info->has_calibration_info_flag == 1 && info->calibration_file_cnt > 0 &&
             calibration.calibration_file_length > 0,
         kBlockHeaderSize + int64_t(calibration.calibration_file_length)},
        {info->has_extend_info_flag == 1, extend},
        {info->has_body_param_info_flag == 1, 116},
        {info->has_bios_info_flag == 1, 540},
    };
    // A total above INT32_MAX is reported as INT32_MAX instead of wrapping to a negative length.
    int64_t total = 0;
    for (const auto &term : terms)
        if (term.counted)
            total += term.bytes;
    *length = int(std::min<int64_t>(total, INT32_MAX));
    OFFLINE_LOG_DEBUG("cur offline total length is =%d\n", *length);
    return 0;
}
