/*
 * Shows a chart by encoding it to PNG in memory and decoding that into the label's pixmap; a null
 * chart leaves an empty pixmap.
 */
#include "platform/chartkit/QChartViewer.h"

#include "platform/chartkit/BaseChart.h"

#include <QPixmap>

QChartViewer::QChartViewer(QWidget *parent) : QLabel(parent) {}

void QChartViewer::setChart(BaseChart *chart)
{
    QPixmap picture;
    if (chart) {
        const MemBlock png = chart->makeChart(Chart::PNG);
        picture.loadFromData(reinterpret_cast<const uchar *>(png.data), static_cast<uint>(png.len), "PNG");
    }
    setPixmap(picture);
}
