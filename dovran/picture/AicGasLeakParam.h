#pragma once

#include <cstdint>

namespace Orlune {

// Leak rate, level, costs and prices of a gas-leak picture. Rates are in sccm, money and CO2
// amounts per minute.
struct AicGasLeakParam
{
    std::int32_t leakRate = 0; // from the file
    std::uint8_t leakLevel = 0;
    double cost = 0;
    double fileGasPrice = 0;
    std::uint8_t detectFlag = 0; // byte 21 of the detection result
    double co2 = 0;
    double modelLeakRate = 0;
    // The picture's own prices, seeded from the settings at load time.
    double gasPrice = 0;
    double electricPrice = 0;
    double systemPowerRatio = 0;
};

} // namespace Orlune
