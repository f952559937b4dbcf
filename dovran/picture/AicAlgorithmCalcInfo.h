#pragma once

#include <QImage>

#include <cstdint>
#include <memory>
#include <vector>

namespace Orlune {

// Result of the acoustic imaging of a picture.
struct AicAlgorithmCalcInfo
{
    std::shared_ptr<std::vector<std::uint8_t>> energyMap; // 32 rows of 40 columns
    QImage cloudImage;
    std::shared_ptr<std::vector<float>> spectrum;
    float centerDb = 0;
    float maxDb = 0;
    float minDb = 0;
    double maxColumnFraction = 0; // 1-based column / 40
    double maxRowFraction = 0;    // 1-based row / 32
    std::int32_t found = 0;
};

} // namespace Orlune
