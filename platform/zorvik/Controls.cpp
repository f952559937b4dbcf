/*
 * Switches a button's horizontal size policy without touching the vertical one, and gives icon
 * buttons a flat look and hand cursor.
 */
#include "platform/zorvik/Controls.h"

namespace Zorvik {

void CPushButton::setLayoutExpand(bool expand)
{
    setSizePolicy(expand ? QSizePolicy::Expanding : QSizePolicy::Minimum, sizePolicy().verticalPolicy());
}

CIconPushButton::CIconPushButton(QWidget *parent)
    : QPushButton(parent)
{
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
}

} // namespace Zorvik
