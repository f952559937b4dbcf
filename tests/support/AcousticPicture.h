#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace keldratest {

using Bytes = std::vector<std::uint8_t>;

// What an acoustic picture file holds, part by part, before it is laid out. Fixed-size payloads
// must have their exact size; AcousticPictureBuilder lays the parts out as the camera's writer
// does and fills in every length, offset, version and header field itself.
struct AcousticPicture {
    enum class Data { None, Raw, Pcm };

    struct Remark {
        Bytes info; // 16 bytes
        Bytes file;
    };
    struct GasLeak {
        Bytes levels; // 44 bytes: level count, 3 reserved, ten u32 level bounds
        std::uint8_t calibrationSwitch = 0;
        std::vector<std::array<std::uint32_t, 3>> calibration; // at most 20 items
    };
    struct Annotation {
        std::uint8_t code = 2;
        Bytes text;
    };
    struct GasLeakRecording {
        Bytes parameters; // 80 bytes
        Bytes samples;
    };
    struct Extend {
        std::optional<Bytes> acousticCfgEx;    // "HRRH", 84 bytes
        std::optional<Bytes> sensitivityTable; // "MTMS", 16 bytes
        std::optional<GasLeak> gasLeak;        // "EPLG"
        std::optional<Annotation> annotation;  // "MTAT"
        std::optional<GasLeakRecording> gasLeakRecording; // "DPLG"
    };
    struct Prpd {
        Bytes head; // 16 bytes
        Bytes frames;
    };
    struct Algorithm {
        Bytes head; // 80 bytes; its u32 at 56 is set to the data length
        Bytes data;
    };

    Bytes acousticJpeg;
    Bytes visibleJpeg; // empty: none
    Data data = Data::Pcm;
    Bytes dataHeader; // 40 bytes (raw) or 88 bytes (PCM); the data length is set by the builder
    Bytes samples;
    std::optional<Bytes> acousticCfg;  // "HPRH", 1652 bytes
    std::optional<Bytes> deviceInfo;   // "HMID", 124 bytes
    std::optional<Bytes> fusion;       // "HPOC", 376 bytes
    std::optional<Remark> textRemark;  // "IRET"
    std::optional<Remark> voiceRemark; // "IRUA"
    std::optional<Extend> extend;      // "HMIE"
    std::optional<Prpd> prpd;          // "MIIP"
    std::optional<Bytes> imageCfg;     // "MCIA", 228 bytes
    std::optional<Bytes> detectResult; // "MRDA", 40 bytes
    std::optional<Algorithm> algorithm; // "JDRA"
    bool trailer = true;               // "HMIP" with "ACOUSTICDEVIMAGE"
};

struct AcousticPictureOptions {
    int channels = 4;
    int frames = 64; // samples per channel, 16 bits each
    bool rawData = false;
    bool visibleJpeg = true;
    bool exifThumbnail = true;
    std::size_t jpegPadding = 0;
    std::size_t algorithmDataBytes = 256; // the camera stores 176548 bytes of imaging calibration
    std::uint32_t seed = 1;
};

// A picture with every block present, filled with pseudo-random bytes from seed, except what
// gives the format meaning: the PCM header's bits (16) and channel count, the data itself as
// interleaved 16-bit samples, a few calibration items and a UTF-8 annotation text.
AcousticPicture fullAcousticPicture(const AcousticPictureOptions &options = {});

// Drops every block a picture may lack: all but the acoustic configuration and the device
// information.
void dropOptionalBlocks(AcousticPicture &picture);

} // namespace keldratest
