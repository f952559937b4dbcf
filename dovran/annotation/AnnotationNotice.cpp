#include "dovran/annotation/AnnotationNotice.h"

#include "platform/zorvik/CModalTipDialog.h"

#include <QCoreApplication>

namespace Orlune {
namespace {

constexpr int kSmallDialog = 1;
constexpr int kNoticeModel = 1;
constexpr int kQuestionModel = 3;

} // namespace

void showAnnotationNotice(QWidget *parent, const QString &title, const QString &text)
{
    Zorvik::CModalTipDialog notice(parent);
    notice.setDialogSize(kSmallDialog);
    notice.setDialogModel(kNoticeModel);
    notice.setContentTitle(title);
    notice.setContentText(text);
    notice.SetCloseBtnVisible(true);
    notice.SetConfirmBtnVisible(false);
    notice.SetCancelBtnVisible(true);
    notice.SetCancelBtnText(QCoreApplication::translate("TextAnnotationWidget", "Close"));
    notice.exec();
}

bool askAnnotationQuestion(QWidget *parent, const QString &text, const QString &confirm, const QString &cancel)
{
    Zorvik::CModalTipDialog question(parent);
    question.setDialogSize(kSmallDialog);
    question.setDialogModel(kQuestionModel);
    question.setContentText(text);
    question.SetCancelBtnVisible(true);
    question.SetYesAndNoText(confirm, cancel);
    return question.exec() == QDialog::Accepted;
}

} // namespace Orlune
