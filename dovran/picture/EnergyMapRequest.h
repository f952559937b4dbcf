#pragma once

#include "dovran/picture/AicPcmInfo.h"

#include <QString>

#include <memory>

namespace Orlune {

// What the imaging at a lower limit reads of a picture (AudioPubicFunc::energyMapRequest). Equal
// requests make equal energy maps. The recording is held, not only named, so that a new recording
// can never pass for an old one that happened to sit at the same address.
struct EnergyMapRequest
{
    std::shared_ptr<AicPcmInfo> recording; // null when the picture has no imaging result
    QString algorithmVersion;
    float limits[2] = {0, 0};
    float range[2] = {0, 0};
    bool aboveSensitivity = false;

    bool operator==(const EnergyMapRequest &other) const
    {
        return recording == other.recording && algorithmVersion == other.algorithmVersion
               && limits[0] == other.limits[0] && limits[1] == other.limits[1] && range[0] == other.range[0]
               && range[1] == other.range[1] && aboveSensitivity == other.aboveSensitivity;
    }
};

} // namespace Orlune
