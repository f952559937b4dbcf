/*
 * Paints a checkable button as a pill-shaped track with a round knob, taking colour and knob side
 * from the checked state; clicks and signals come from QAbstractButton.
 */
#include "platform/zorvik/CSwitchControl.h"

#include <QPainter>

namespace Zorvik {

CSwitchControl::CSwitchControl(QWidget *parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
}

CSwitchControl::~CSwitchControl() = default;

void CSwitchControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = track.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(isChecked() ? QColor("#078df5") : QColor("#4a505a"));
    painter.drawRoundedRect(track, radius, radius);
    const qreal knob = track.height() - 4;
    // At 48 by 24 the track is 46 by 22 and the knob 18 wide, at x = 3 when off and 47 - 18 - 2 =
    // 27 when on.
    const qreal x = isChecked() ? track.right() - knob - 2 : track.left() + 2;
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
}

} // namespace Zorvik
