/*
 * Forwards a message to the bar that displays it, so callers may pass a null bar without checking.
 */
#include "dovran/workspace/WorkspaceMessage.h"

#include "platform/zorvik/CNomalMessage.h"

namespace Orlune {

void showWorkspaceMessage(Zorvik::CNomalMessage *bar, QWidget *owner, int alertState, const QString &text,
                          const QStringList &details)
{
    if (bar)
        bar->showOver(owner, alertState, text, details);
}

} // namespace Orlune
