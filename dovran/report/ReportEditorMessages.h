#pragma once

#include "platform/zorvik/ModalTipDialogValues.h"

#include <QString>

class QWidget;

namespace Orlune {

// The report editor's message dialogs, modal on parent: an error (title, text and dialog size)
// and a yes-or-no question, true when answered yes. GUI thread only.
void showReportError(QWidget *parent, const QString &title, const QString &text, Zorvik::ModalTipDialogSize size);
bool askReportQuestion(QWidget *parent, const QString &title, const QString &text);

} // namespace Orlune
