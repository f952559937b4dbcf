/*
 * Renders a chart to an image once and keeps the resulting pixmap in the label.
 */
#include "platform/chartkit/viewer/QChartViewer.h"

#include "platform/chartkit/BaseChart.h"

#include <QPixmap>

QChartViewer::QChartViewer(QWidget *parent) : QLabel(parent) {}

void QChartViewer::setChart(BaseChart *chart)
{
    setPixmap(chart ? QPixmap::fromImage(chart->makeImage()) : QPixmap());
}
