/*
 * Builds the annotation dialogs' modal boxes as locals and runs them with a blocking exec, so the
 * caller goes on only after the user has answered.
 */
#include "dovran/annotation/AnnotationNotice.h"

#include "platform/zorvik/CModalTipDialog.h"

namespace Orlune {

void showAnnotationNotice(QWidget *parent, const QString &title, const QString &text, const QString &closeText,
                          Zorvik::ModalTipDialogModel model)
{
    Zorvik::CModalTipDialog notice(parent);
    notice.setDialogSize(Zorvik::ModalTipMedium);
    notice.setDialogModel(model);
    notice.setContentTitle(title);
    notice.setContentText(text);
    notice.SetCloseBtnVisible(true);
    // With the confirm button hidden, the cancel button is what closes the notice, so it carries
    // the caller's text; exec's result is dropped because there is nothing to decide.
    notice.SetConfirmBtnVisible(false);
    notice.SetCancelBtnVisible(true);
    notice.SetCancelBtnText(closeText);
    notice.exec();
}

bool askAnnotationQuestion(QWidget *parent, const QString &title, const QString &text, const QString &confirm,
                           const QString &cancel, Zorvik::ModalTipDialogModel model)
{
    Zorvik::CModalTipDialog question(parent);
    question.setDialogSize(Zorvik::ModalTipMedium);
    question.setDialogModel(model);
    question.setContentTitle(title);
    question.setContentText(text);
    question.SetCloseBtnVisible(true);
    question.SetCancelBtnVisible(true);
    question.SetYesAndNoText(confirm, cancel);
    // Any result but Accepted counts as a no.
    return question.exec() == QDialog::Accepted;
}

} // namespace Orlune
