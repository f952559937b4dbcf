#include "dovran/workspace/AudioEnergySliderToolTip.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QRegion>

#include <algorithm>

namespace Orlune {

namespace {

// The rounded box with the pointer below it, in a bubble of that size.
QPainterPath bubbleShape(const QSize &size)
{
    const int w = size.width();
    const int h = size.height();
    QPainterPath shape;
    shape.setFillRule(Qt::WindingFill);
    shape.addRoundedRect(QRectF(QPointF(0, 8), QPointF(w - 1, h - 9)), 4, 4);
    shape.addPolygon(QPolygonF(QPolygon({QPoint(w / 2 - 5, h - 9), QPoint(w / 2 + 5, h - 9), QPoint(w / 2, h - 2)})));
    shape.closeSubpath();
    return shape;
}

QRegion regionOf(const QPainterPath &shape)
{
    QRegion region;
    for (const QPolygonF &part : shape.toFillPolygons())
        region += QRegion(part.toPolygon());
    return region;
}

} // namespace

AudioEnergySliderToolTip::AudioEnergySliderToolTip(QWidget *parent) : QWidget(parent)
{
    setWindowFlags(windowFlags() | Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setContentsMargins(0, 8, 0, 8);
    // Wide enough for a level with its unit ("100.0dB").
    resize(std::max(48, fontMetrics().horizontalAdvance(QStringLiteral("100.0dB")) + 16), 46);
    // A translucent window shows black where no compositor blends it (a plain X server): the
    // window itself takes the bubble's shape.
    setMask(regionOf(bubbleShape(size())));
}

AudioEnergySliderToolTip::~AudioEnergySliderToolTip() = default;

void AudioEnergySliderToolTip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor("#313742"));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPath(bubbleShape(size()));
    painter.setPen(QColor("#c1c3c6"));
    painter.drawText(QRect(QPoint(0, 0), size()), Qt::AlignCenter, text);
}

} // namespace Orlune
