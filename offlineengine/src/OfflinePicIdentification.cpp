/*
 * Decides which kind of picture file a buffer holds and reduces the answer to yes or no. The last
 * 16 bytes are compared with the known identify forms first; the JPEG markers at the front are
 * searched when no form matches. Picture types and error codes travel in the same int without
 * overlapping, since types end at 5 and errors start at 32.
 */
#include "OfflinePicIdentification.h"

#include "OfflineLibLog.h"
#include "OfflinePic.h"
#include "OfflinePicContainer.h"

#include <cstring>
#include <initializer_list>

using offlinepic::PicBytes;

int Sub_Offline_Pic_No_Tag_Identify(const char *buffer, int length)
{
    if (const int refused = offlinepic::refuseBuffer(buffer, length == 0, __func__))
        return refused;
    const PicBytes bytes(buffer, length);
    const int64_t start = bytes.findMarker(0, 0xD8);
    const int64_t end = start < 0 ? -1 : bytes.findMarker(start + 2, 0xD9);
    if (end < 0) {
        OFFLINE_LOG_ERROR("Input parameters error = <OFFLINE_PIC_THM_JPEG_ERR>.\n");
        return OFFLINE_PIC_THM_JPEG_ERR;
    }
    int64_t position = end + 2;
    const int64_t secondStart = bytes.findMarker(position, 0xD8);
    if (secondStart >= 0) {
        const int64_t secondEnd = bytes.findMarker(secondStart + 2, 0xD9);
        if (secondEnd >= 0) {
            position = secondEnd + 2;
        } else {
            OFFLINE_LOG_DEBUG("Not found visible_JPEG!\n");
            // An unclosed second JPEG leaves the position on its FF D8. Those bytes cannot equal
            // "HDRI", so the magic check below ends in 64.
            position = secondStart;
        }
    } else {
        OFFLINE_LOG_DEBUG("Not found visible_JPEG!\n");
    }
    if (position >= bytes.size()) {
        OFFLINE_LOG_ERROR("Normal JPEG file, do not have any useful thermal infomations!\n");
        return OFFLINE_PIC_RAW_DATA_INFO_ERR;
    }
    if (!bytes.contains(position, 4) || offlinepic::readU32(bytes.at(position)) != IMAGE_RAW_DATA_MAGIC_HEAD) {
        OFFLINE_LOG_DEBUG("IMAGE_RAW_DATA_MAGIC_HEAD != magic\n");
        return OFFLINE_PIC_RAW_DATA_INFO_ERR;
    }
    return OFFLINE_PIC_TYPE_NO_TAG;
}

int Sub_Pic_Type_Identification(const char *buffer, int length)
{
    // No form fits a buffer shorter than one, and a negative length holds nothing.
    if (const int refused = offlinepic::refuseBuffer(buffer, length < OFFLINE_PIC_IDENTIFY_FORM_SIZE, __func__))
        return refused;
    unsigned char st_off_line_pic_form_info[OFFLINE_PIC_IDENTIFY_FORM_SIZE];
    // The length is at least 16 here, so the copy cannot begin ahead of the buffer.
    std::memcpy(st_off_line_pic_form_info, buffer + length - OFFLINE_PIC_IDENTIFY_FORM_SIZE,
                sizeof st_off_line_pic_form_info);
    for (int type : {OFFLINE_PIC_TYPE_BINARY_FORM, OFFLINE_PIC_TYPE_RADIOMETRIC, OFFLINE_PIC_TYPE_ACOUSTIC}) {
        const unsigned char *form = get_offine_pic_identify_form_table(type);
        if (form && std::memcmp(form, st_off_line_pic_form_info, OFFLINE_PIC_IDENTIFY_FORM_SIZE) == 0) {
            OFFLINE_LOG_DEBUG("offine_pic_identify_index=0x%x\n", unsigned(type));
            return type;
        }
    }
    if (Sub_Offline_Pic_No_Tag_Identify(buffer, length) == OFFLINE_PIC_TYPE_NO_TAG) {
        OFFLINE_LOG_DEBUG("offine_pic_identify_index=0x%x\n", unsigned(OFFLINE_PIC_TYPE_NO_TAG));
        return OFFLINE_PIC_TYPE_NO_TAG;
    }
    return OFFLINE_PIC_TYPE_NONE;
}

extern "C" bool Offline_Pic_Identification(const char *buffer, int length)
{
    OFFLINE_LOG_DEBUG("\n==============Pic_Identification START==============\n");
    // Lengths of 1 to 15 and negative ones pass this check; the next call answers 33 for them,
    // which is not among the accepted types.
    if (offlinepic::refuseBuffer(buffer, length == 0, __func__) != 0)
        return false;
    const int type = Sub_Pic_Type_Identification(buffer, length);
    // The accepted types are listed one by one because a result other than 0 may also be an error
    // code, and because type 2 is recognised but still answered with false.
    if (type == OFFLINE_PIC_TYPE_NO_TAG || type == OFFLINE_PIC_TYPE_RADIOMETRIC || type == OFFLINE_PIC_TYPE_ACOUSTIC)
        return true;
    OFFLINE_LOG_ERROR("err_num=[%d]! = <Sub_Pic_Type_Identification ERR>.\n", type);
    return false;
}
