#pragma once

#include "dovran/picture/ChartStyle.h"
#include "dovran/picture/PRPDInfo.h"
#include "dovran/picture/chart/ChartSeries.h"

#include <QImage>

namespace Orlune {

// A picture's phase-resolved partial-discharge data and the x extent its phases map onto.
struct PRPDChartData
{
    PRPDInfo info;
    ChartExtent extent;
};

// The phase-resolved partial-discharge chart of a picture, a scatter chart. Any thread; the
// point data are shared with the picture and only read.
class PRPDChartRenderer
{
public:
    // Every frame with points becomes one series pair: x = extent x phase / 360 + extent minimum,
    // y = amplitude. Then filtered to the style's x range.
    static ChartSeries series(const PRPDChartData &data, const ChartStyle &style);

    // The chart of the data at the style's size.
    static QImage render(const PRPDChartData &data, const ChartStyle &style);
};

} // namespace Orlune
