#pragma once

namespace Orlune {

// Detection mode of a picture as the camera stores it; files carry other values too, which
// select neither mode.
enum DetectMode {
    DetectModePartialDischarge = 0,
    DetectModeGasLeak = 1,
};

} // namespace Orlune
