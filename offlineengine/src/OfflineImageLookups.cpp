/*
 * Answers lookups for the thermal reader by scanning constant tables from the front, and reads one
 * item out of the raw data. A resolution index gives width and height; a camera name and a range
 * index give the temperature limits. The range index comes from
 * Offline_Pic_Get_Raw_Add_Cow_1_Data, so lookUpTempRange calls that first and passes the result to
 * tempRange.
 */
#include "OfflineImageInternal.h"
#include "OfflineImageTables.h"
#include "OfflineLibLog.h"

#include <cstring>

namespace {

const offlineimage::ResolutionRow *resolutionOf(uint32_t index)
{
    for (const offlineimage::ResolutionRow &row : offlineimage::kResolutionTable)
        if (row.index == index)
            return &row;
    OFFLINE_LOG_ERROR("index = %d\n", int(index));
    return nullptr;
}

// Item 13 of the first additional row: the picture's temperature range index.
constexpr int kRangeIndexItem = 13;
// Items are two bytes wide, so item 13 starts at 13 * 2 = 26.
constexpr int64_t kRangeIndexOffset = 26;

} // namespace

namespace offlineimage {

int resolutionWidth(uint32_t index)
{
    const ResolutionRow *row = resolutionOf(index);
    return row ? int(row->width) : -1;
}

int resolutionHeight(uint32_t index)
{
    const ResolutionRow *row = resolutionOf(index);
    return row ? int(row->height) : -1;
}

bool tempRange(const char *name, size_t nameCapacity, int rangeIndex, float *high, float *low)
{
    if (!name)
        return false;
    const size_t length = strnlen(name, nameCapacity);
    const CameraModelRow *model = nullptr;
    // Length and bytes must both agree, so a name that merely begins like a table entry does not
    // match.
    for (const CameraModelRow &row : kCameraModelTable)
        if (std::strlen(row.name) == length && std::memcmp(row.name, name, length) == 0) {
            model = &row;
            break;
        }
    if (!model) {
        OFFLINE_LOG_ERROR("not find temp_range_index\n");
        return false;
    }
    // The signed 64-bit cast keeps a negative rangeIndex from matching a large unsigned table
    // value.
    for (const TempRangeRow &row : kTempRangeTable)
        if (row.rangeGroup == model->rangeGroup && int64_t(row.rangeIndex) == rangeIndex) {
            *high = row.high;
            *low = row.low;
            return true;
        }
    OFFLINE_LOG_ERROR("not find dev_temp_range_index\n");
    return false;
}

} // namespace offlineimage

extern "C" int Offline_Pic_Get_Raw_Add_Cow_1_Data(const OFFLINE_PIC_INFO *info, int item, void *value)
{
    if (!info || !value) {
        OFFLINE_LOG_ERROR("input param err!\n");
        return OFFLINE_PIC_BUF_ERR;
    }
    // Other items return success with *value untouched.
    if (item != kRangeIndexItem)
        return 0;
    const OFFLINE_IFR_RAW_PACK_HEADER &header = info->ifr_raw_pack_header;
    // Two bytes per pixel; w x h alone fits 64 bits, and is checked before anything is added.
    const uint64_t pixels = uint64_t(header.w) * uint64_t(header.h);
    const uint64_t rawLength = info->rawData.raw_data_len;
    if (!info->rawData.raw_data_address || pixels > rawLength || pixels * 2 + kRangeIndexOffset + 2 > rawLength) {
        OFFLINE_LOG_ERROR("additional row of %ux%u pixels lies outside the raw data of %u bytes\n", header.w,
                          header.h, info->rawData.raw_data_len);
        return OFFLINE_PIC_BUF_ERR;
    }
    // For 256 x 192 pixels the offset is 49152 * 2 + 26 = 98330, and the raw data must hold at
    // least 98332 bytes.
    const uint64_t offset = pixels * 2 + kRangeIndexOffset;
    uint16_t word;
    std::memcpy(&word, info->rawData.raw_data_address + offset, sizeof word);
    const uint32_t stored = word;
    // Four bytes are written although the item has two, so value must point to room for a
    // uint32_t.
    std::memcpy(value, &stored, sizeof stored);
    return 0;
}
