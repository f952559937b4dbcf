#include "OfflineImageAicInternal.h"
#include "OfflineLibLog.h"
#include "OfflinePicContainer.h"

#include <climits>

using namespace offlineaic;
using offlinepic::kBlockHeaderSize;
using offlinepic::kTrailerSize;

namespace {

int64_t extendSize(const OFFLINE_AIC_EXTEND_INFO &extend)
{
    int64_t size = kExtendBlockSize;
    if (extend.has_acoustic_cfg_param_ex_flag == 1)
        size += kBlockHeaderSize + sizeof extend.st_acoustic_cfg_param_ex;
    if (extend.has_sensitivity_table_flag == 1)
        size += kBlockHeaderSize + sizeof extend.st_sensitivity_mapping_table;
    if (extend.has_gas_leak_ex_flag != 0) {
        if (extend.calib_tbl_vaild_num == 0)
            OFFLINE_LOG_DEBUG("calib_table_size is empty\n");
        size += kBlockHeaderSize + kGasLeakParamSize + int64_t(sizeof(OFFLINE_GL_CALIB_ITEM)) * extend.calib_tbl_vaild_num;
    }
    if (extend.define_label_remarks.has_define_label_remarks_flag != 0)
        size += kBlockHeaderSize + kAnnotationHeadSize + int64_t(extend.define_label_remarks.length);
    if (extend.has_glr_pcm_flag != 0)
        size += kBlockHeaderSize + kGlrPcmHeadSize + int64_t(extend.glr_pcm_data.length);
    return size;
}

} // namespace

extern "C" int Offline_Aic_Pic_Get_Size(const OFFLINE_AIC_PIC_INFO *info, OFFLINE_AIC_PIC_SIZE_INFO *size)
{
    OFFLINE_LOG_DEBUG("\n=================Get_Aic_Pic_Size START==================\n");
    if (!info || !size) {
        OFFLINE_LOG_ERROR("Input parameters error = <OFFLINE_PIC_INPUT_PIC_INFO_ERR>.\n");
        return OFFLINE_PIC_INPUT_PIC_INFO_ERR;
    }
    int64_t total = 0;
    if (info->has_aic_JPEG_flag == 1)
        total += info->aic_JPEG.jpeg_len;
    if (info->has_visible_JPEG_flag == 1)
        total += info->visible_JPEG.jpeg_len;
    if (info->has_raw_data_flag == 1)
        total += 4 + kRawHeaderSize + int64_t(info->rawData.raw_data_len);
    else if (info->has_raw_data_flag == 2)
        total += 4 + kPcmHeaderSize + int64_t(info->pcm_data.pcm_data_len);
    else
        OFFLINE_LOG_DEBUG("Not has_raw_data_flag!\n");
    // The writer writes the block directory and the trailer for every record.
    total += kDirectorySize + kTrailerSize;
    if (info->has_acoustic_cfg_param_flag == 1)
        total += kBlockHeaderSize + sizeof info->acoustic_cfg_param;
    else
        OFFLINE_LOG_DEBUG("Not has_acoustic_cfg_param_flag!\n");
    if (info->has_device_info_flag == 1)
        total += kBlockHeaderSize + sizeof info->device_info;
    else
        OFFLINE_LOG_DEBUG("Not has_device_info_flag!\n");
    if (info->has_fusion_info_flag == 1)
        total += kBlockHeaderSize + sizeof info->dsp_fusion_params;
    else
        OFFLINE_LOG_DEBUG("Not has_fusion_info_flag!\n");
    if (info->has_text_remark_flag == 1 && info->text_remark_info.text_file_length != 0)
        total += kBlockHeaderSize + kRemarkInfoSize + int64_t(info->text_remark_info.text_file_length);
    else
        OFFLINE_LOG_DEBUG("Not has_text_remark_flag!\n");
    if (info->has_audio_remark_flag == 1 && info->audio_remark_info.audio_file_length != 0)
        total += kBlockHeaderSize + kRemarkInfoSize + int64_t(info->audio_remark_info.audio_file_length);
    else
        OFFLINE_LOG_DEBUG("Not has_audio_remark_flag!\n");
    if (info->has_aic_extend_info_flag == 1)
        total += extendSize(info->aic_extend_info);
    else
        OFFLINE_LOG_DEBUG("Not has_aic_extend_info_flag!\n");
    // The partial-discharge term counts 16 bytes more than the writer writes, and the algorithm
    // term counts its 108 bytes even when no data makes the writer skip the block: callers only
    // ever get a buffer that is large enough.
    if (info->has_pic_prpd_flag == 1 && info->prpd_info.prpd_length != 0)
        total += 60 + int64_t(info->prpd_info.prpd_length);
    else
        OFFLINE_LOG_DEBUG("Not has_pic_prpd_flag!\n");
    if (info->has_pic_aic_image_cfg_flag == 1)
        total += kBlockHeaderSize + sizeof info->aic_image_cfg;
    else
        OFFLINE_LOG_DEBUG("Not has_pic_aic_image_cfg_flag!\n");
    if (info->has_pic_aic_detect_result_flag == 1)
        total += kBlockHeaderSize + sizeof info->aic_detect_result;
    else
        OFFLINE_LOG_DEBUG("Not has_pic_aic_detect_result_flag!\n");
    if (info->has_acc_alg_cfg_flag == 1)
        total += kBlockHeaderSize + sizeof info->acc_alg_cfg.acc + int64_t(info->acc_alg_cfg.acc_data_len);
    else
        OFFLINE_LOG_DEBUG("Not has_acc_alg_cfg_flag!\n");

    if (total > INT_MAX) {
        OFFLINE_LOG_ERROR("Input parameters error = <OFFLINE_PIC_LENGTH_ERR>.\n");
        return OFFLINE_PIC_LENGTH_ERR;
    }
    size->length = int32_t(total);
    OFFLINE_LOG_DEBUG("cur offline total length is =%d\n", size->length);
    OFFLINE_LOG_DEBUG("\n=================Get_Aic_Pic_Size END==================\n");
    return 0;
}
