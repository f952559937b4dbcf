#pragma once

#include "platform/zorvik/ModalTipDialogValues.h"

#include <QString>

class QWidget;

namespace Orlune {

// The annotation dialogs' modal notice: a title (may be empty), a text and one button that closes
// it, in the look of the model.
void showAnnotationNotice(QWidget *parent, const QString &title, const QString &text, const QString &closeText,
                          Zorvik::ModalTipDialogModel model = Zorvik::ModalTipNotice);

// A modal question with a confirm and a cancel button; true when confirmed.
bool askAnnotationQuestion(QWidget *parent, const QString &title, const QString &text, const QString &confirm,
                           const QString &cancel, Zorvik::ModalTipDialogModel model = Zorvik::ModalTipQuestion);

} // namespace Orlune
