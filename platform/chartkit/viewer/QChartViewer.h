#pragma once

#include <QLabel>

class BaseChart;

// Shows a chart in a label. The chart is rendered when handed over; the viewer keeps only the
// picture, so the chart may be deleted afterwards.
class QChartViewer : public QLabel
{
    Q_OBJECT
public:
    explicit QChartViewer(QWidget *parent = nullptr);

    // Renders the chart and shows it; a null chart clears the view.
    void setChart(BaseChart *chart);
};
