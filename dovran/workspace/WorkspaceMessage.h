#pragma once

#include <QString>

class QWidget;

namespace Zorvik {
class CNomalMessage;
}

namespace Orlune {

// Shows a transient message of the workspace: closable, with the alert state (0 success, 1
// failure), centred horizontally over the owner's top-level window with its top 64 pixels below
// the window's top. Without a bar (its creation failed) the message is dropped.
void showWorkspaceMessage(Zorvik::CNomalMessage *bar, QWidget *owner, int alertState, const QString &text);

} // namespace Orlune
