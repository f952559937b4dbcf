#pragma once

#include <QString>

class QWidget;

namespace Orlune {

// The annotation dialogs' modal notice: a title (may be empty), a text and one button that closes
// it. The model number selects the dialog's look (1 notice, 2 failure).
void showAnnotationNotice(QWidget *parent, const QString &title, const QString &text, const QString &closeText,
                          int model = 1);

// A modal question with a confirm and a cancel button; true when confirmed.
bool askAnnotationQuestion(QWidget *parent, const QString &title, const QString &text, const QString &confirm,
                           const QString &cancel, int model = 3);

} // namespace Orlune
