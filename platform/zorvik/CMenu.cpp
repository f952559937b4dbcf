/*
 * Makes each plain action checkable as it is added, leaving separators and submenu entries alone.
 */
#include "platform/zorvik/CMenu.h"

#include <QActionEvent>

namespace Zorvik {

void CCheckMenu::actionEvent(QActionEvent *event)
{
    if (event->type() == QEvent::ActionAdded && !event->action()->isSeparator() && !event->action()->menu())
        event->action()->setCheckable(true);
    CMenu::actionEvent(event);
}

} // namespace Zorvik
