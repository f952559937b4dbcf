/*
 * Passes its arguments unchanged to QToolTip, which shows the tip.
 */
#include "platform/zorvik/CToolTip.h"

#include <QToolTip>

namespace Zorvik {

void CToolTip::showText(const QPoint &globalPos, const QString &text, QWidget *widget)
{
    QToolTip::showText(globalPos, text, widget);
}

} // namespace Zorvik
