#pragma once

#include <QString>

class QWidget;

namespace Orlune {

// The report editor's message dialogs, modal on parent: an error (title and text, dialog size code)
// and a yes-or-no question, true when answered yes. GUI thread only.
void showReportError(QWidget *parent, const QString &title, const QString &text, int sizeValue);
bool askReportQuestion(QWidget *parent, const QString &title, const QString &text);

} // namespace Orlune
