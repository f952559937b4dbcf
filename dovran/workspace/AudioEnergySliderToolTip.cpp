#include "dovran/workspace/AudioEnergySliderToolTip.h"

#include <QPainter>
#include <QPolygon>

namespace Orlune {

AudioEnergySliderToolTip::AudioEnergySliderToolTip(QWidget *parent) : QWidget(parent)
{
    setWindowFlags(windowFlags() | Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setContentsMargins(0, 8, 0, 8);
    resize(48, 46);
}

AudioEnergySliderToolTip::~AudioEnergySliderToolTip() = default;

void AudioEnergySliderToolTip::paintEvent(QPaintEvent *)
{
    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor("#313742"));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawRoundedRect(QRect(QPoint(0, 8), QPoint(w - 1, h - 9)), 4, 4);
    const QPolygon pointer({QPoint(w / 2 - 5, h - 8), QPoint(w / 2 + 5, h - 8), QPoint(w / 2, h - 2)});
    painter.drawPolygon(pointer);
    painter.setPen(QColor("#c1c3c6"));
    painter.drawText(QRect(0, 0, w, h), Qt::AlignCenter, text);
}

} // namespace Orlune
