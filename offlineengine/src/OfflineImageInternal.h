// Internal steps of the thermal reader. Each logs under its own name; every read stays inside the
// caller's buffer and every copy inside its record member.
#pragma once

#include "OfflineImage.h"
#include "OfflinePicContainer.h"

#include <cstddef>
#include <cstdint>

// Block magics and types of the thermal kind, beside the shared ones of the container.
constexpr uint32_t TEMP_PARAM_INFO_MAGIC_HEAD = offlinepic::magicOf("HIPT");
constexpr uint32_t CALIBRATION_INFO_MAGIC_HEAD = offlinepic::magicOf("HIAC");
constexpr uint32_t BODY_PARAM_INFO_MAGIC_HEAD = offlinepic::magicOf("HIPB");
constexpr uint32_t BIOS_INFO_MAGIC_HEAD = offlinepic::magicOf("HMIB");
constexpr uint32_t RESULOTION_INFO_MAGIC_HEAD = offlinepic::magicOf("HMRF");
constexpr uint32_t DIFF_TEMP_PARAM_MAGIC_HEAD = offlinepic::magicOf("MPTD");
constexpr uint32_t GEOGRAPHY_INFO_MAGIC_HEAD = offlinepic::magicOf("HMIG");
constexpr uint32_t TEMP_RISE_PARM_MAGIC_HEAD = offlinepic::magicOf("MPRT");
constexpr uint32_t GEGERAL_INFO_MAGIC_HEAD = offlinepic::magicOf("HMPG");
constexpr uint32_t DIAGNOSIS_RESULT_MAGIC_HEAD = offlinepic::magicOf("HPRG");
constexpr uint32_t DIAGNOSIS_RESULT_EX_MAGIC_HEAD = offlinepic::magicOf("MERD");
constexpr uint32_t CLINET_FUSION_BIN_MAGIC_HEAD = offlinepic::magicOf("MBFC");
constexpr uint32_t CLINET_ISP_BIN_MAGIC_HEAD = offlinepic::magicOf("MBIC");
constexpr uint32_t EXTEND_PARAM_EX2_MAGIC_HEAD = offlinepic::magicOf("HEPE");
constexpr uint32_t EXTEND_SSID_INFO_MAGIC_INFO = offlinepic::magicOf("HISE");
constexpr uint32_t GENERAL_INTO_EX2_MAGIC_HEAD = offlinepic::magicOf("MEIG");
constexpr uint32_t INTER_TEMP_PARAM_MAGIC_HEAD = 0x4839251Du; // bytes 1D 25 39 48

enum EN_OFF_LINE_THERMAL_TYPE : uint8_t {
    EN_OFF_LINE_DATA_TEMP_PARAM = 2,
    EN_OFF_LINE_DATA_CALIBRATION = 7,
    EN_OFF_LINE_DATA_BODY_PARAM = 8,
    EN_OFF_LINE_DATA_BIOS_INFO = 9,
    EN_OFF_LINE_RESULATION_INFO = 11,
    EN_OFF_LINE_DIFF_TEMP_INFO = 12,
    EN_OFF_LINE_GEOGRAPHY_INFO = 13,
    EN_OFF_LINE_TEMP_RISE_INFO = 14,
    EN_OFF_LINE_GENERAL_INFO = 15,
    EN_OFF_LINE_DIAGNOSIS_RESULT_INFO = 16,
    EN_OFF_LINE_CLIENT_FUSION_BIN_PARAM = 18,
    EN_OFF_LINE_CLIENT_ISP_BIN_PARAM = 19,
    EN_OFF_LINE_DIAGNOSIS_RESULT_INFO_EX = 20,
    EN_OFF_LINE_EXTEND_EX2_PARAM_INFO = 21,
    EN_OFF_LINE_SSID_INFO = 22,
    EN_OFF_LINE_GENERAL_INTO_EX2 = 23,
    EN_OFF_LINE_INTER_TEMP_PARAM = 30,
};

namespace offlineimage {

constexpr int64_t kRawHeaderSize = 40;
constexpr int64_t kDirectorySize = 120;         // head and nine entries
constexpr int64_t kExtendDirectorySize = 132;   // head and ten entries
constexpr int64_t kExtend2DirectorySize = 180;  // head and fourteen entries
constexpr int64_t kRemarkInfoSize = 16;
constexpr int64_t kTempRuleSize = 92;
constexpr int32_t kRefused = -1;

// Version bits of the temperature-parameter block.
constexpr uint32_t kTempV12 = 0x8000;
constexpr uint32_t kTempV11 = 0x10000;
constexpr uint32_t kTempCtrlCfg = 2;
constexpr uint32_t kTempV11Humidity = 1;

// A typed block as its directory entry names it.
struct Block {
    const unsigned char *start; // the block header
    uint32_t entryLength;       // off_line_data_len, header included
    uint32_t headerLength;      // the header's length field
    uint32_t version;
    const unsigned char *payload() const { return start + offlinepic::kBlockHeaderSize; }
};

enum class Lookup { Absent, Outside, WrongType, WrongMagic, Present };

// Where the buffer is and where its block directory begins; every entry offset counts from it.
class ThermalFile
{
public:
    ThermalFile(const char *buffer, int length, int64_t directory) : m_bytes(buffer, length), m_directory(directory) {}

    const offlinepic::PicBytes &bytes() const { return m_bytes; }
    int64_t directory() const { return m_directory; }

    // The block of the entry at entryBytes. Outside when its header does not lie in the buffer;
    // WrongType or WrongMagic (block still filled) when those differ from the expected ones.
    Lookup lookUp(const unsigned char *entryBytes, uint8_t type, uint32_t magic, Block *block) const;

    // Whether length bytes at address lie inside the buffer.
    bool holds(const unsigned char *address, int64_t length) const
    {
        return m_bytes.contains(address - m_bytes.at(0), length);
    }

private:
    offlinepic::PicBytes m_bytes;
    int64_t m_directory;
};

// Entry index of a directory whose head is 12 bytes.
inline const unsigned char *entryOf(const unsigned char *directory, int index)
{
    return directory + offlinepic::kDirectoryHeadSize + offlinepic::kEntrySize * index;
}

// Reads the "HIPT" block (present, of the right type and magic) into the record; false fails the
// directory stage.
bool readTempParam(const ThermalFile &file, const Block &block, OFFLINE_PIC_INFO *info);

// The temperature range step that follows the device block; never fails.
void lookUpTempRange(OFFLINE_PIC_INFO *info);

// The extend block of entry 6 with its sub-blocks, or the fusion-resolution fallback when it is
// absent. False fails the directory stage.
bool readExtend(const ThermalFile &file, const unsigned char *directory, OFFLINE_PIC_INFO *info);

// Table lookups of the reader.
int resolutionWidth(uint32_t index);
int resolutionHeight(uint32_t index);
// The temperature range of a camera model (its name read within nameCapacity bytes) and range
// index; false when the model or the range is not in the tables.
bool tempRange(const char *name, size_t nameCapacity, int rangeIndex, float *high, float *low);

} // namespace offlineimage

// Step 1 of decomposition: the JPEGs and the raw block; *directoryPosition is the byte after the
// raw data. 0, or non-zero on a failure.
int Offline_Pic_Decompose_Thm_Vis_Raw(const char *buffer, int length, int64_t *directoryPosition,
                                      OFFLINE_PIC_INFO *info);

// Step 2: the block directory at directoryPosition, its blocks and the trailer. 0, or non-zero.
int Offline_Pic_Decompose_Raw_Data_Info_Header(const char *buffer, int length, int64_t directoryPosition,
                                               OFFLINE_PIC_INFO *info);

// Sub-entry 1 of extension 2: 0 when absent or read, 74 when refused, 32 for a null argument.
int decompose_general_info_ex2(const unsigned char *entry, const offlineimage::ThermalFile &file,
                               OFFLINE_PIC_INFO *info);

// Rule points between the normalised range 0 .. 1000 (direction 1 makes them normalised) and pixel
// coordinates of a width x height image (direction 0). 0; 32 for a null argument or a side of 1 or
// less; -1 for another direction. The set form converts every point slot of the 255 rules and stops
// at the first failure.
int off_coord_normal_raw_point(OFFLINE_POINT *point, uint32_t width, uint32_t height, int direction);
int off_coord_normalization_raw_trans(OFFLINE_INTER_TEMP_RULE *rules, uint32_t width, uint32_t height, int direction);
// value x 10^decimals moved 0.0001 away from zero, rounded half away from zero (or truncated), / 10^decimals.
float off_coord_rounding(float value, int decimals, bool rounding);

// Even-odd test of a pixel against a rule's pixel polygon (the working list of the geometry), and
// the ellipse test; 1 with *inside set, -1 for bad arguments or a zero semi-axis.
int iva_tm_point_in_polygon(const OFFLINE_RULE_PIXEL *pixel, const void *polygonList, uint8_t *inside);
int iva_tm_point_in_ellipse(const OFFLINE_RULE_PIXEL *pixel, int32_t cx, int32_t cy, int32_t a, int32_t b,
                            uint8_t *inside);

namespace offlineimage {
// The entries a rule's shape needs (0 for a rule without a shape).
int64_t rulePixelRoom(const OFFLINE_TEMP_RULE &rule, uint32_t width, uint32_t height);
// The pixels of a rule into the list, never more than capacity entries; 1 or -1.
int ruleCoordinates(const OFFLINE_TEMP_RULE &rule, uint32_t width, uint32_t height, OFFLINE_RULE_PIXEL_LIST &list,
                    int64_t capacity);
} // namespace offlineimage
