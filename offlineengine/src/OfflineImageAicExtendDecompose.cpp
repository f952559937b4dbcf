/*
 * Reads three optional sub-blocks, reached through sub-entries 2, 3 and 4 of the extend directory,
 * from a picture in memory into info->aic_extend_info. Each public function leaves the common
 * checks to findSubBlock, then reads its own fields and checks that the variable part they
 * describe lies inside the block. An absent sub-block returns 0 and leaves the info untouched. The
 * has_ flag is set last, so it marks a completely read record. The gas leak table is copied, while
 * annotation text and PCM samples stay in the caller's buffer and are only pointed to.
 */
#include "OfflineAicBlockReader.h"
#include "OfflineImageAicInternal.h"
#include "OfflineLibLog.h"

#include <cstring>

using namespace offlineaic;
using offlinepic::kBlockHeaderSize;
using offlinepic::PicBytes;
using offlinepic::readU32;

namespace {

constexpr BlockRule kGasLeak{EN_OFF_LINE_GAS_LEAK_PARAM_EX, GAS_LEAK_PARAM_EX_MAGIC_HEAD,
                             "EN_OFF_LINE_GAS_LEAK_PARAM_EX", "GAS_LEAK_PARAM_EX_MAGIC_HEAD", false};
constexpr BlockRule kAnnotation{EN_OFF_LINE_TEXT_ANNOTATION_TEMPLATE, TEXT_ANNOTATION_TEMPLATE_MAGIC_HEAD,
                                "EN_OFF_LINE_TEXT_ANNOTATION_TEMPLATE", "TEXT_ANNOTATION_TEMPLATE_MAGIC_HEAD", false};
constexpr BlockRule kGlrPcm{EN_OFF_LINE_GLR_PCM_DATA, GAS_LEAK_PCM_DATA_MAGIC_HEAD, "EN_OFF_LINE_GLR_PCM_DATA",
                            "GAS_LEAK_PCM_DATA_MAGIC_HEAD", false};

// Finds sub-entry index of the extend directory, counted from the extend directory, and checks
// its type, magic, version 0, its length against the header's, and its fixed part. 0 with
// *taken false when the sub-block is absent; 64 when it is refused.
int findSubBlock(const char *buffer, int length, const char *extendDirectory, int index, const BlockRule &rule,
                 int64_t fixedPayload, const char *function, Block *block, bool *taken)
{
    *taken = false;
    const PicBytes bytes(buffer, length);
    const BlockReader reader(bytes, function);
    const auto *directory = reinterpret_cast<const unsigned char *>(extendDirectory);
    // Distance of the extend directory from the start of the picture, handed to locate because the
    // sub-entry's offset counts from that directory and not from the buffer.
    const int64_t base = directory - reinterpret_cast<const unsigned char *>(buffer);
    const unsigned char *entry = directory + offlinepic::kDirectoryHeadSize + offlinepic::kEntrySize * index;
    switch (reader.locate(base, entry, rule, block)) {
    case Found::Absent:
        return 0;
    case Found::Wrong:
        return OFFLINE_PIC_RAW_DATA_INFO_ERR;
    case Found::Present:
        break;
    }
    if (block->version != 0) {
        OFFLINE_LOG_ERROR_FOR(function, "p_stDataHead.version error,0x%x\n", block->version);
        return OFFLINE_PIC_RAW_DATA_INFO_ERR;
    }
    // The directory's length covers the block header and the header's own length does not, so a
    // header length of 100 needs a directory length of 100 + kBlockHeaderSize. The sum is made in
    // 64 bits so that a huge stored length cannot wrap into a match.
    if (int64_t(block->length) != int64_t(block->headerLength) + kBlockHeaderSize) {
        OFFLINE_LOG_ERROR_FOR(function, "off_line_data_len(%d) != %d + %d\n", int(block->length), int(kBlockHeaderSize),
                              int(block->headerLength));
        return OFFLINE_PIC_RAW_DATA_INFO_ERR;
    }
    // The callers read their fields at fixed payload offsets without further checks, so the fixed
    // part has to be proven present here.
    if (!reader.holds(*block, fixedPayload, rule))
        return OFFLINE_PIC_RAW_DATA_INFO_ERR;
    *taken = true;
    return 0;
}

} // namespace

int decompose_gas_leak_param_ex(const char *buffer, int length, const char *extendDirectory, OFFLINE_AIC_PIC_INFO *info)
{
    Block block;
    bool taken;
    const int refused =
        findSubBlock(buffer, length, extendDirectory, 2, kGasLeak, kGasLeakParamSize, __func__, &block, &taken);
    // One test serves both cases: for an absent sub-block refused is 0, and block must not be used
    // unless taken is true.
    if (refused != 0 || !taken)
        return refused;
    OFFLINE_AIC_EXTEND_INFO &extend = info->aic_extend_info;
    const unsigned char *payload = block.payload();
    // These two fields are stored before the table is checked, so a later refusal leaves them
    // changed with has_gas_leak_ex_flag not set by this call. Go by the flag, not by the fields.
    std::memcpy(&extend.gas_leak_param_ex, payload, sizeof extend.gas_leak_param_ex);
    extend.gas_leak_ex_switch = payload[44];
    const uint32_t itemCount = readU32(payload + 48);
    const uint32_t tableOffset = readU32(payload + 52);
    const uint32_t tableLength = readU32(payload + 56);
    // An empty table is logged but still accepted: the parameters count as present, and
    // gl_calib_table and calib_tbl_vaild_num keep whatever they held before.
    if (itemCount == 0) {
        OFFLINE_LOG_ERROR("calib_table_size is empty\n");
    } else {
        if (itemCount > OFFLINE_GL_CALIB_MAX_ITEMS) {
            OFFLINE_LOG_ERROR("calib_item_num=%d, is out of max\n", int(itemCount));
            return OFFLINE_PIC_RAW_DATA_INFO_ERR;
        }
        // Limits what the memcpy below writes into gl_calib_table; the within check covers only
        // the source side.
        if (tableLength > kCalibTableMaxBytes) {
            OFFLINE_LOG_ERROR("calib_table_data.length=%d, is out of max\n", int(tableLength));
            return OFFLINE_PIC_RAW_DATA_INFO_ERR;
        }
        const PicBytes bytes(buffer, length);
        // This table offset counts from the payload, but within takes offsets from the block's
        // start, hence the added header size. The cast to 64 bits keeps an offset near the 32-bit
        // limit from wrapping.
        if (!BlockReader(bytes, __func__)
                 .within(block, kBlockHeaderSize + int64_t(tableOffset), tableLength, "calib_table_data"))
            return OFFLINE_PIC_RAW_DATA_INFO_ERR;
        std::memcpy(extend.gl_calib_table, payload + tableOffset, tableLength);
        extend.calib_tbl_vaild_num = uint8_t(itemCount);
    }
    extend.has_gas_leak_ex_flag = 1;
    return 0;
}

int decompose_define_label_remarks(const char *buffer, int length, const char *extendDirectory,
                                   OFFLINE_AIC_PIC_INFO *info)
{
    Block block;
    bool taken;
    const int refused =
        findSubBlock(buffer, length, extendDirectory, 3, kAnnotation, kAnnotationHeadSize, __func__, &block, &taken);
    if (refused != 0 || !taken)
        return refused;
    const unsigned char *payload = block.payload();
    const uint32_t textSize = readU32(payload + 4);
    const uint32_t textOffset = readU32(payload + 8);
    // Unlike the gas leak table, the text offset counts from the block's start, so a value below
    // kBlockHeaderSize would point into the header. An empty text is refused here, not skipped.
    if (textOffset < kBlockHeaderSize || textSize == 0) {
        OFFLINE_LOG_ERROR("uTextAnnotationOffset=%d or uTextAnnotationSize=%d is error\n", int(textOffset),
                          int(textSize));
        return OFFLINE_PIC_RAW_DATA_INFO_ERR;
    }
    const PicBytes bytes(buffer, length);
    if (!BlockReader(bytes, __func__).within(block, textOffset, textSize, "uTextAnnotation"))
        return OFFLINE_PIC_RAW_DATA_INFO_ERR;
    OFFLINE_DEFINE_LABEL_REMARKS &remarks = info->aic_extend_info.define_label_remarks;
    // Points into the caller's buffer, which must therefore outlive the record. No terminator is
    // added, so the text has to be read by its length.
    remarks.buf = reinterpret_cast<const char *>(block.start + textOffset);
    remarks.length = textSize;
    remarks.define_label_remarks_code = payload[0];
    remarks.has_define_label_remarks_flag = 1;
    return 0;
}

int decompose_glr_pcm_data_info(const char *buffer, int length, const char *extendDirectory, OFFLINE_AIC_PIC_INFO *info)
{
    Block block;
    bool taken;
    const int refused =
        findSubBlock(buffer, length, extendDirectory, 4, kGlrPcm, kGlrPcmHeadSize, __func__, &block, &taken);
    if (refused != 0 || !taken)
        return refused;
    OFFLINE_AIC_EXTEND_INFO &extend = info->aic_extend_info;
    const unsigned char *payload = block.payload();
    // The offset and length words directly follow the glr_pcm_data_info bytes;
    // generate_glr_pcm_data_info places them with the same sizeof expression, so both sides move
    // together if that field changes size.
    const uint32_t sampleOffset = readU32(payload + sizeof extend.glr_pcm_data_info);
    const uint32_t sampleLength = readU32(payload + sizeof extend.glr_pcm_data_info + 4);
    if (sampleOffset < kBlockHeaderSize || sampleLength == 0) {
        OFFLINE_LOG_ERROR("glr_pcm_data_info offset=%d, length=%d is error\n", int(sampleOffset), int(sampleLength));
        return OFFLINE_PIC_RAW_DATA_INFO_ERR;
    }
    const PicBytes bytes(buffer, length);
    if (!BlockReader(bytes, __func__).within(block, sampleOffset, sampleLength, "glr_pcm_data"))
        return OFFLINE_PIC_RAW_DATA_INFO_ERR;
    // Nothing is stored until the checks have passed, so a refused block leaves the record as it
    // was. The samples are referenced in the caller's buffer, not copied.
    std::memcpy(extend.glr_pcm_data_info, payload, sizeof extend.glr_pcm_data_info);
    extend.glr_pcm_data.buf = reinterpret_cast<const char *>(block.start + sampleOffset);
    extend.glr_pcm_data.length = sampleLength;
    extend.has_glr_pcm_flag = 1;
    return 0;
}
