#pragma once

#include <cstdint>

namespace Orlune {

// Which blocks a picture's file holds: 22 flags of 0 or 1.
struct AudioOfflineCap
{
    enum Flag {
        AcousticJpeg = 1,
        VisibleJpeg = 2,
        RawOrPcmData = 3,
        AcousticConfig = 4,
        DeviceInfo = 5,
        FusionInfo = 6,
        VoiceRemark = 7,
        TextRemark = 8,
        ExtensionBlock = 9,
        PictureIdentification = 10,
        ImageConfig = 11,
        DetectResult = 12,
        AlgorithmConfig = 13,
        PrpdData = 14,
        ExtendedAcousticConfig = 15,
        ExtendedAcousticConfigCopy = 16, // always equal to ExtendedAcousticConfig
        Severity = 17,
        LeakModelPcmValid = 18,          // leak-model PCM present and the result valid
        LeakModelPcm = 20,
        ResultValid = 21,
        FlagCount = 22,
    };

    std::uint8_t flags[FlagCount] = {};

    bool has(Flag flag) const { return flags[flag] != 0; }
};

} // namespace Orlune
