#include "dovran/workspace/WorkspaceMessage.h"

#include "platform/zorvik/CNomalMessage.h"

namespace Orlune {

void showWorkspaceMessage(Zorvik::CNomalMessage *bar, QWidget *owner, int alertState, const QString &text)
{
    if (!bar)
        return;
    bar->hide();
    bar->setCloseEable(true);
    bar->setMsgText(text);
    bar->setState(alertState);
    QWidget *top = owner->window();
    const QPoint topLeft = top->mapToGlobal(QPoint(0, 0));
    bar->customMove(topLeft.x() + (top->width() - bar->width()) / 2, topLeft.y() + 64);
    bar->show();
}

} // namespace Orlune
