#pragma once

#include <QString>

#include <cstdint>

namespace Orlune {

// The user's display edits of a picture. A value counts only when the changed flag before it is
// set; otherwise the value that the file carries applies.
struct AudioImgCfg
{
    std::uint8_t grayChanged = 0;
    std::uint8_t gray = 0;
    std::uint8_t paletteChanged = 0;
    std::int32_t palette = 0;
    std::uint8_t opacityChanged = 0;
    std::uint8_t opacity = 0;
    std::uint8_t lowerLimitChanged = 0;
    float lowerLimit = 0;
    std::uint8_t remarkChanged = 0;
    QString remark;
    std::uint8_t priceTypeChanged = 0;
    std::int32_t gasPriceControlType = 0; // 0 the settings price, 1 the price stored in the file
    double storedPrice = 0;               // the gas price that the file carries
    std::uint8_t priceInUseChanged = 0;
    double priceInUse = 1.0;
    std::int32_t reservedValue = 30;
};

} // namespace Orlune
