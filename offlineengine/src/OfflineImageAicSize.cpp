/*
 * Works out how many bytes a buffer needs for the acoustic container that a record describes. The
 * entry point builds a table with one row for each part, holding the condition that includes it
 * and its size, then sums the included rows. The extend part nests optional sub-blocks of its own,
 * so a helper totals those first. All sums are 64-bit, and narrowing to the 32-bit result comes
 * after the range check.
 */
#include "OfflineImageAicInternal.h"
#include "OfflineLibLog.h"
#include "OfflinePicContainer.h"

#include <climits>

using namespace offlineaic;
using offlinepic::kBlockHeaderSize;
using offlinepic::kTrailerSize;

namespace {

// Starts from the 148 bytes that are there even with no sub-block, then adds each flagged one with
// its own block header. With only a label remark of length 10, the sum is 148 + 28 + 12 + 10 =
// 198.
int64_t extendSize(const OFFLINE_AIC_EXTEND_INFO &extend)
{
    int64_t size = kExtendBlockSize;
    // The two fixed-size sub-blocks count only for a flag of exactly 1, the three variable ones
    // below for any non-zero flag.
    if (extend.has_acoustic_cfg_param_ex_flag == 1)
        size += kBlockHeaderSize + sizeof extend.st_acoustic_cfg_param_ex;
    if (extend.has_sensitivity_table_flag == 1)
        size += kBlockHeaderSize + sizeof extend.st_sensitivity_mapping_table;
    if (extend.has_gas_leak_ex_flag != 0) {
        // An empty table is only logged: the sub-block still counts with its header and 124
        // parameter bytes.
        if (extend.calib_tbl_vaild_num == 0)
            OFFLINE_LOG_DEBUG("calib_table_size is empty\n");
        size += kBlockHeaderSize + kGasLeakParamSize +
                int64_t(sizeof(OFFLINE_GL_CALIB_ITEM)) * extend.calib_tbl_vaild_num;
    }
    if (extend.define_label_remarks.has_define_label_remarks_flag != 0)
        size += kBlockHeaderSize + kAnnotationHeadSize + int64_t(extend.define_label_remarks.length);
    if (extend.has_glr_pcm_flag != 0)
        size += kBlockHeaderSize + kGlrPcmHeadSize + int64_t(extend.glr_pcm_data.length);
    return size;
}

} // namespace

// Returns 0 or an error code; size->length is written only on success.
extern "C" int Offline_Aic_Pic_Get_Size(const OFFLINE_AIC_PIC_INFO *info, OFFLINE_AIC_PIC_SIZE_INFO *size)
{
    OFFLINE_LOG_DEBUG("\n=================Get_Aic_Pic_Size START==================\n");
    if (!info || !size) {
        OFFLINE_LOG_ERROR("Input parameters error = <OFFLINE_PIC_INPUT_PIC_INFO_ERR>.\n");
        return OFFLINE_PIC_INPUT_PIC_INFO_ERR;
    }
    // Flag 1 selects raw data and 2 selects PCM; any other value drops the row, and the PCM figure
    // computed for it goes unused. For raw data of 1000 bytes the row holds 4 + 40 + 1000 = 1044.
    const bool data = info->has_raw_data_flag == 1 || info->has_raw_data_flag == 2;
    const int64_t dataBytes = info->has_raw_data_flag == 1 ? kRawHeaderSize + int64_t(info->rawData.raw_data_len)
                                                           : kPcmHeaderSize + int64_t(info->pcm_data.pcm_data_len);
    const OFFLINE_AIC_TEXT_REMARK_INFO &text = info->text_remark_info;
    const OFFLINE_AIC_AUDIO_REMARK_INFO &audio = info->audio_remark_info;
    const OFFLINE_AIC_PRPD_INFO &prpd = info->prpd_info;
    const OFFLINE_AIC_ACC_ALG_CFG &alg = info->acc_alg_cfg;
    // The sizes of all rows are evaluated before any condition is tested, so extendSize runs, and
    // may log, even when the extend row is not counted.
    const struct {
        bool counted;
        int64_t bytes;
        const char *notCountedLine;
    } terms[] = {
        {info->has_aic_JPEG_flag == 1, info->aic_JPEG.jpeg_len, "Not has_aic_JPEG_flag!\n"},
        {info->has_visible_JPEG_flag == 1, info->visible_JPEG.jpeg_len, "Not has_visible_JPEG_flag!\n"},
        {data, 4 + dataBytes, "Not has_raw_data_flag!\n"},
        // The writer writes the block directory and the trailer for every record.
        {true, kDirectorySize + kTrailerSize, ""},
        {info->has_acoustic_cfg_param_flag == 1, kBlockHeaderSize + int64_t(sizeof info->acoustic_cfg_param),
         "Not has_acoustic_cfg_param_flag!\n"},
        {info->has_device_info_flag == 1, kBlockHeaderSize + int64_t(sizeof info->device_info),
         "Not has_device_info_flag!\n"},
        {info->has_fusion_info_flag == 1, kBlockHeaderSize + int64_t(sizeof info->dsp_fusion_params),
         "Not has_fusion_info_flag!\n"},
        {info->has_text_remark_flag == 1 && text.text_file_length != 0,
         kBlockHeaderSize + kRemarkInfoSize + int64_t(text.text_file_length), "Not has_text_remark_flag!\n"},
        {info->has_audio_remark_flag == 1 && audio.audio_file_length != 0,
         kBlockHeaderSize + kRemarkInfoSize + int64_t(audio.audio_file_length), "Not has_audio_remark_flag!\n"},
        {info->has_aic_extend_info_flag == 1, extendSize(info->aic_extend_info), "Not has_aic_extend_info_flag!\n"},
        // The partial-discharge term counts 16 bytes more than the writer writes, and the
        // algorithm term counts its 108 bytes even when no data makes the writer skip the block:
        // callers only ever get a buffer that is large enough.
        {info->has_pic_prpd_flag == 1 && prpd.prpd_length != 0, 60 + int64_t(prpd.prpd_length),
         "Not has_pic_prpd_flag!\n"},
        {info->has_pic_aic_image_cfg_flag == 1, kBlockHeaderSize + int64_t(sizeof info->aic_image_cfg),
         "Not has_pic_aic_image_cfg_flag!\n"},
        {info->has_pic_aic_detect_result_flag == 1, kBlockHeaderSize + int64_t(sizeof info->aic_detect_result),
         "Not has_pic_aic_detect_result_flag!\n"},
        {info->has_acc_alg_cfg_flag == 1, kBlockHeaderSize + int64_t(sizeof alg.acc) + int64_t(alg.acc_data_len),
         "Not has_acc_alg_cfg_flag!\n"},
    };
    int64_t total = 0;
    for (const auto &term : terms) {
        if (term.counted)
            total += term.bytes;
        else
            OFFLINE_LOG_DEBUG("%s", term.notCountedLine);
    }

    // The result field is 32 bits wide, so a larger total must be refused before the cast below,
    // which could not represent it.
    if (total > INT_MAX) {
        OFFLINE_LOG_ERROR("Input parameters error = <OFFLINE_PIC_LENGTH_ERR>.\n");
        return OFFLINE_PIC_LENGTH_ERR;
    }
    size->length = int32_t(total);
    OFFLINE_LOG_DEBUG("cur offline total length is =%d\n", size->length);
    OFFLINE_LOG_DEBUG("\n=================Get_Aic_Pic_Size END==================\n");
    return 0;
}
