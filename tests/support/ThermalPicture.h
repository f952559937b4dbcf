#pragma once

#include "support/AcousticPicture.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace keldratest {

// What a thermal (radiometric) picture file holds, part by part, before it is laid out. Fixed-size
// payloads must have their exact size; buildThermalPicture lays the parts out as the camera's writer
// does (block order, lengths, versions, directory entries counted from the block directory) and
// fills in every length, offset and count itself.
struct ThermalPicture {
    struct Remark {
        Bytes info; // 16 bytes
        Bytes file;
    };
    // "HIPT". Versions with bit 0x8000 are laid out as V1_2: the 64 parameter bytes, the rule counts
    // and array offsets, agc, four bytes and (with bit 2) the 56-byte control configuration, then the
    // four rule arrays. Other versions as V1_1: parameters, four u8 counts and 21 small rules, agc at
    // 2000, four bytes at 2012 and the control configuration at 2016.
    struct TempParams {
        std::uint32_t version = 0x8002;
        Bytes params;  // 64 bytes
        Bytes agc;     // 12 bytes
        Bytes further; // 4 bytes
        Bytes ctrlCfg; // 56 bytes
        std::array<std::vector<Bytes>, 4> rules; // V1_2: point, line, polygon, ellipse rules of 92 bytes
        std::array<std::uint8_t, 4> smallCounts{}; // V1_1: the stored counts
        std::vector<Bytes> smallRules;             // V1_1: up to 21 rules of 92 bytes
    };
    struct InterRule {
        std::uint8_t id = 0;
        std::uint8_t enable = 1;
        std::uint8_t region = 0;
        std::uint8_t switches = 0;
        std::string name; // written with its terminating zero
        std::uint32_t emissivity = 0;
        std::uint32_t distance = 0;
        std::int32_t reflect = 0;
        std::vector<std::array<std::uint16_t, 2>> points;
    };
    struct InterTemp {
        std::uint32_t word16 = 0;
        std::uint8_t byte20 = 0;
        std::uint32_t word24 = 0;
        std::uint32_t word28 = 0;
        std::vector<InterRule> rules;
    };
    struct GeneralEx2 {
        Bytes values; // 408 bytes
        std::optional<Bytes> defineLabel; // the define-label text
        std::vector<Bytes> images;        // visible remark JPEGs
    };
    struct Extension2 {
        std::optional<Bytes> ssid; // 512 bytes
        std::optional<GeneralEx2> generalEx2;
        std::optional<InterTemp> interTemp;
    };
    struct Extend {
        std::optional<Bytes> fuseResolution; // "HMRF", 48 bytes
        std::optional<Bytes> diffTemp;       // "MPTD", 688
        std::optional<Bytes> geography;      // "HMIG", 64
        std::optional<Bytes> tempRise;       // "MPRT", 84
        std::optional<Bytes> general;        // "HMPG", 656
        std::optional<Bytes> diagnosis;      // "HPRG", 3640
        std::optional<Bytes> clientFusion;   // "MBFC"
        std::optional<Bytes> clientIsp;      // "MBIC"
        std::optional<Bytes> diagnosisEx;    // "MERD", 6240
        std::optional<Extension2> extension2; // "HEPE"
    };

    Bytes thermalJpeg;
    Bytes visibleJpeg; // empty: none
    Bytes rawHeader;   // 40 bytes; totalLen is set by the builder
    Bytes raw;
    std::optional<TempParams> temp;    // "HIPT"
    std::optional<Bytes> deviceInfo;   // "HMID", 124 bytes
    std::optional<Bytes> fusion;       // "HPOC", 376 bytes, version 0x10000
    std::optional<Remark> textRemark;  // "IRET"
    std::optional<Remark> voiceRemark; // "IRUA"
    std::optional<Bytes> calibration;  // "HIAC"
    std::optional<Extend> extend;      // "HMIE"
    std::optional<Bytes> bodyParams;   // "HIPB", 88 bytes
    std::optional<Bytes> bios;         // "HMIB", 512 bytes
    bool trailer = true;               // "HMIP" with "RADIOMETRICIMAGE"
};

// A laid-out thermal file and where its parts lie, for tests that inspect or damage them.
struct BuiltThermal {
    Bytes bytes;
    std::size_t raw = 0;       // position of "HDRI"
    std::size_t directory = 0; // position of "HIDR"
    std::map<std::string, std::size_t> blocks; // position of each block header by magic ("INTR" for the rules)

    std::size_t entry(int k) const { return directory + 12 + 12 * std::size_t(k); }
    // Entry k of the directory held in the payload of the block with this magic ("HMIE", "HEPE").
    std::size_t subEntry(const std::string &magic, int k) const
    {
        return blocks.at(magic) + 28 + 12 + 12 * std::size_t(k);
    }
    void putU32(std::size_t position, std::uint32_t value);
    std::uint32_t u32(std::size_t position) const;
};

BuiltThermal buildThermalPicture(const ThermalPicture &picture);

struct ThermalPictureOptions {
    int width = 8; // raw pixels, 16 bits each, followed by two additional rows
    int height = 6;
    bool visibleJpeg = true;
    std::uint16_t rangeIndexWord = 1; // item 13 of the first additional row
    std::string model = "IR-201";     // device model name at the start of the device information
    std::size_t jpegPadding = 0;      // grows both JPEGs to a camera's size
    std::uint32_t seed = 1;
};

// A picture with every block present, filled with pseudo-random bytes from seed, except what gives
// the format meaning: the model name, fusion resolution indexes 27 and 12, a temperature range,
// valid rules (at most ten points, names that end in a zero), remark images that are JPEGs.
ThermalPicture fullThermalPicture(const ThermalPictureOptions &options = {});

// One 92-byte temperature rule.
Bytes thermalRule(std::uint8_t id, std::uint8_t region, const std::string &name,
                  const std::vector<std::array<std::uint16_t, 2>> &points, std::uint8_t enable = 1);

} // namespace keldratest
