#pragma once

#include "dovran/picture/chart/ChartSeries.h"

namespace Orlune::PictureChartExtents {

// What a picture's chart data cover, and the x range the charts show of it: the filtered recording
// spans 43 ms on a 45 ms axis, the imaging spectrum 0..96000 Hz, the discharge pattern's phases
// 0..360 degrees.
constexpr ChartExtent kWaveform{0, 43};
constexpr double kWaveformRangeMs = 45;
constexpr ChartExtent kSpectrum{0, 96000};
constexpr ChartExtent kPhases{0, 360};

} // namespace Orlune::PictureChartExtents
