#pragma once

#include <QString>

class QWidget;

namespace Orlune {

// The annotation dialogs' modal notice: a title, a text and one close button.
void showAnnotationNotice(QWidget *parent, const QString &title, const QString &text);

// A modal question with a confirm and a cancel button; true when confirmed.
bool askAnnotationQuestion(QWidget *parent, const QString &text, const QString &confirm, const QString &cancel);

} // namespace Orlune
