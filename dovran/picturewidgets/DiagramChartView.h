#pragma once

#include "platform/chartkit/viewer/QChartViewer.h"

namespace Orlune {

// The chart viewer of the chart widgets.
class DiagramChartView : public QChartViewer
{
    Q_OBJECT
public:
    using QChartViewer::QChartViewer;
};

} // namespace Orlune
