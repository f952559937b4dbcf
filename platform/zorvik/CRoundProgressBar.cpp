/*
 * Stores a clamped percentage and paints it as an arc over a full grey ring, with the whole-number
 * part as text.
 */
#include "platform/zorvik/CRoundProgressBar.h"

#include <QPainter>
#include <algorithm>

namespace Zorvik {

CRoundProgressBar::CRoundProgressBar(QWidget *parent)
    : QWidget(parent)
{
    setMinimumSize(48, 48);
}

void CRoundProgressBar::setPercentage(float percentage)
{
    m_percentage = std::clamp(percentage, 0.0f, 100.0f);
    update();
}

void CRoundProgressBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 8 pixels keep the 4-pixel pen, half of which falls outside the ring, within the widget.
    const int side = std::min(width(), height()) - 8;
    const QRectF ring((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    painter.setPen(QPen(palette().mid(), 4));
    painter.drawEllipse(ring);
    painter.setPen(QPen(palette().highlight(), 4));
    // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock: 90 * 16 starts
    // at the top and a negative span runs clockwise, so 25 % gives -1440.
    painter.drawArc(ring, 90 * 16, -static_cast<int>(m_percentage * 360.0f / 100.0f * 16.0f));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignCenter, QString::number(static_cast<int>(m_percentage)) + '%');
}

} // namespace Zorvik
