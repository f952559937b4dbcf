#pragma once

#include "dovran/picture/PRPDInfo.h"

#include <memory>
#include <vector>

namespace Orlune {

// What the diagram widget shows of one picture. A null pointer means the picture has no such
// data, and the chart keeps what it showed before.
struct AudioDiagramData
{
    std::shared_ptr<const std::vector<short>> filteredSamples;  // channel 0 of the recording, filtered
    std::shared_ptr<const std::vector<float>> spectrum;         // from the acoustic imaging
    bool fullBand = true;                                       // the spectrum spans 0..96000 Hz
    int lowerBandHz = 0;                                        // else it spans this band
    int upperBandHz = 0;
    int detectMode = 0;                                         // 0 partial discharge, 1 gas leak
    std::shared_ptr<const PRPDInfo> prpd;
};

} // namespace Orlune
