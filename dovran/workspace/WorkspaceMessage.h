#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace Zorvik {
class CNomalMessage;
}

namespace Orlune {

// Shows a transient message of the workspace: closable, with the alert state (0 success, 1
// failure), centred horizontally over the owner's top-level window with its top 64 pixels below
// the window's top, and never wider than the window: a longer text wraps. Details are listed
// below the text, and keep the message until it is closed. Without a bar (its creation failed)
// the message is dropped.
void showWorkspaceMessage(Zorvik::CNomalMessage *bar, QWidget *owner, int alertState, const QString &text,
                          const QStringList &details = QStringList());

} // namespace Orlune
