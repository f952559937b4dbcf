/*
 * Writes the sub-blocks for sub-entries 2, 3 and 4 of the extend directory straight into the
 * destination. Each generator validates its record, asks fits for the whole block, lets
 * openSubBlock write the header and the directory data, and then fills the payload. The shared
 * state is the extend directory, with its running length at byte 8, and the caller's extendOffset,
 * which moves past each block. Both change only after the checks, so a failing generator leaves
 * them as they were.
 */
#include "OfflineImageAicInternal.h"
#include "OfflineLibLog.h"
#include "OfflinePicContainer.h"

#include <cstring>

using namespace offlineaic;
using offlinepic::kBlockHeaderSize;
using offlinepic::readU32;
using offlinepic::writeU32;

namespace {

// Counted from the payload, whereas the two offsets below count from the block's start and so
// include the header. The matching decompose functions rely on this difference.
constexpr uint32_t kGasLeakTableOffset = uint32_t(kGasLeakParamSize);
constexpr uint32_t kAnnotationTextOffset = uint32_t(kBlockHeaderSize + kAnnotationHeadSize);
constexpr uint32_t kGlrSamplesOffset = uint32_t(kBlockHeaderSize + kGlrPcmHeadSize);

bool fits(const unsigned char *extendDirectory, int extendOffset, const unsigned char *end, int64_t amount)
{
    // The space left is a signed difference compared in 64 bits, so an offset already past the end
    // gives a negative number and is refused for a positive amount.
    return end - (extendDirectory + extendOffset) >= amount;
}

// Header of the sub-block at the extend offset, its sub-entry, and the running lengths.
unsigned char *openSubBlock(unsigned char *extendDirectory, int *extendOffset, int index, uint8_t type, uint32_t magic,
                            uint32_t payloadLength, const char *function)
{
    // No room check happens here: the caller must have called fits for the header plus
    // payloadLength first.
    unsigned char *start = extendDirectory + *extendOffset;
    const uint32_t blockLength = uint32_t(kBlockHeaderSize) + payloadLength;
    offlinepic::writeBlockHeader(start, magic, payloadLength, 0);
    // The entry takes the offset before it is advanced. With *extendOffset at 400 and a block of
    // 120 bytes, the entry says 400 and the next block starts at 520.
    offlinepic::writeEntry(extendDirectory + offlinepic::kDirectoryHeadSize + offlinepic::kEntrySize * index, type,
                           blockLength, uint32_t(*extendOffset));
    // Adds to the length already stored in the directory, so the extend directory must have been
    // initialised with its own size beforehand, as writeExtendBlock does.
    writeU32(extendDirectory + 8, readU32(extendDirectory + 8) + blockLength);
    offline_lib_log_print(DEBUG_INFO, OFFLINE_LIB, __FILE__, __LINE__, function, "p_data_info.off_line_data_len = %d\n",
                          int(blockLength));
    offline_lib_log_print(DEBUG_INFO, OFFLINE_LIB, __FILE__, __LINE__, function,
                          "p_data_info.off_line_data_type = %d\n", type);
    offline_lib_log_print(DEBUG_INFO, OFFLINE_LIB, __FILE__, __LINE__, function,
                          "p_data_info.off_line_data_offset = %d\n", *extendOffset);
    *extendOffset += int(blockLength);
    return start + kBlockHeaderSize;
}

} // namespace

int generate_gas_leak_param_ex(unsigned char *extendDirectory, int *extendOffset, const unsigned char *end,
                               const OFFLINE_AIC_PIC_INFO *info)
{
    const OFFLINE_AIC_EXTEND_INFO &extend = info->aic_extend_info;
    const uint32_t itemCount = extend.calib_tbl_vaild_num;
    // Checked before the count sets the size of the copy out of gl_calib_table.
    if (itemCount > OFFLINE_GL_CALIB_MAX_ITEMS) {
        OFFLINE_LOG_DEBUG("calib_tbl_vaild_num=%d, is out of max\n", int(itemCount));
        return OFFLINE_PIC_GAS_LEAK_PARAM_EX_ERR;
    }
    const uint32_t tableLength = itemCount * sizeof(OFFLINE_GL_CALIB_ITEM);
    const uint32_t payloadLength = kGasLeakTableOffset + tableLength;
    if (!fits(extendDirectory, *extendOffset, end, kBlockHeaderSize + payloadLength))
        return OFFLINE_PIC_BUF_OUT_OF_MEMORY_ERR;
    unsigned char *payload = openSubBlock(extendDirectory, extendOffset, 2, EN_OFF_LINE_GAS_LEAK_PARAM_EX,
                                          GAS_LEAK_PARAM_EX_MAGIC_HEAD, payloadLength, __func__);
    // The destination is the caller's memory and may hold old bytes; clearing the fixed part gives
    // the bytes that no field covers a defined value.
    std::memset(payload, 0, kGasLeakTableOffset);
    std::memcpy(payload, &extend.gas_leak_param_ex, sizeof extend.gas_leak_param_ex);
    // Still a success: tableLength is 0 here, so the block was opened with just the fixed part,
    // and the table's count, offset and length are not written.
    if (itemCount == 0) {
        OFFLINE_LOG_DEBUG("calib_table_size is empty\n");
        return 0;
    }
    payload[44] = extend.gas_leak_ex_switch;
    writeU32(payload + 48, itemCount);
    // The table starts right behind the fixed part. The reader adds the block header size to this
    // value before its bounds check.
    writeU32(payload + 52, kGasLeakTableOffset);
    writeU32(payload + 56, tableLength);
    std::memcpy(payload + kGasLeakTableOffset, extend.gl_calib_table, tableLength);
    return 0;
}

int generate_define_label_remarks(unsigned char *extendDirectory, int *extendOffset, const unsigned char *end,
                                  const OFFLINE_AIC_PIC_INFO *info)
{
    const OFFLINE_DEFINE_LABEL_REMARKS &remarks = info->aic_extend_info.define_label_remarks;
    // An empty text is an error and not a skipped block, in line with
    // decompose_define_label_remarks, which refuses a text size of 0.
    if (!remarks.buf || remarks.length == 0) {
        OFFLINE_LOG_ERROR("define_label_remarks.buf or length is error\n");
        return OFFLINE_PIC_EXTEND_SUB_BLOCK_ERR;
    }
    // Adding in 64 bits keeps a length near the 32-bit limit from wrapping to a small amount that
    // would seem to fit.
    if (!fits(extendDirectory, *extendOffset, end, int64_t(kAnnotationTextOffset) + remarks.length))
        return OFFLINE_PIC_BUF_OUT_OF_MEMORY_ERR;
    unsigned char *payload =
        openSubBlock(extendDirectory, extendOffset, 3, EN_OFF_LINE_TEXT_ANNOTATION_TEMPLATE,
                     TEXT_ANNOTATION_TEMPLATE_MAGIC_HEAD, uint32_t(kAnnotationHeadSize) + remarks.length, __func__);
    std::memset(payload, 0, kAnnotationHeadSize);
    payload[0] = remarks.define_label_remarks_code;
    writeU32(payload + 4, remarks.length);
    writeU32(payload + 8, kAnnotationTextOffset);
    std::memcpy(payload + kAnnotationHeadSize, remarks.buf, remarks.length);
    return 0;
}

int generate_glr_pcm_data_info(unsigned char *extendDirectory, int *extendOffset, const unsigned char *end,
                               const OFFLINE_AIC_PIC_INFO *info)
{
    const OFFLINE_AIC_EXTEND_INFO &extend = info->aic_extend_info;
    // The samples are required once the caller has asked for this block; writeExtendBlock turns
    // this error into a failure of the whole picture.
    if (!extend.glr_pcm_data.buf || extend.glr_pcm_data.length == 0) {
        OFFLINE_LOG_ERROR("glr_pcm_data.buf or length is error\n");
        return OFFLINE_PIC_EXTEND_SUB_BLOCK_ERR;
    }
    if (!fits(extendDirectory, *extendOffset, end, int64_t(kGlrSamplesOffset) + extend.glr_pcm_data.length))
        return OFFLINE_PIC_BUF_OUT_OF_MEMORY_ERR;
    unsigned char *payload =
        openSubBlock(extendDirectory, extendOffset, 4, EN_OFF_LINE_GLR_PCM_DATA, GAS_LEAK_PCM_DATA_MAGIC_HEAD,
                     uint32_t(kGlrPcmHeadSize) + extend.glr_pcm_data.length, __func__);
    std::memcpy(payload, extend.glr_pcm_data_info, sizeof extend.glr_pcm_data_info);
    // Counts from the block's start, so it names the same byte as payload + kGlrPcmHeadSize, where
    // the samples are copied below.
    writeU32(payload + sizeof extend.glr_pcm_data_info, kGlrSamplesOffset);
    writeU32(payload + sizeof extend.glr_pcm_data_info + 4, extend.glr_pcm_data.length);
    std::memcpy(payload + kGlrPcmHeadSize, extend.glr_pcm_data.buf, extend.glr_pcm_data.length);
    return 0;
}
