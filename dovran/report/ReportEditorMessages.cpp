#include "dovran/report/ReportEditorMessages.h"

#include "platform/zorvik/CModalTipDialog.h"

#include <QCoreApplication>

namespace Orlune {

namespace {

constexpr int kMessageModel = 2;

void setUp(Zorvik::CModalTipDialog &dialog, const QString &title, const QString &text, int sizeValue)
{
    dialog.SetCloseBtnVisible(true);
    dialog.setDialogSize(sizeValue);
    dialog.setDialogModel(kMessageModel);
    dialog.SetTitle(title);
    dialog.setContentText(text);
}

} // namespace

void showReportError(QWidget *parent, const QString &title, const QString &text, int sizeValue)
{
    Zorvik::CModalTipDialog dialog(parent);
    setUp(dialog, title, text, sizeValue);
    dialog.exec();
}

bool askReportQuestion(QWidget *parent, const QString &title, const QString &text)
{
    Zorvik::CModalTipDialog dialog(parent);
    setUp(dialog, title, text, 1);
    dialog.SetConfirmBtnVisible(true);
    dialog.SetCancelBtnVisible(true);
    dialog.SetYesAndNoText(QCoreApplication::translate("ExportReportWidget", "Yes"),
                           QCoreApplication::translate("ExportReportWidget", "No"));
    return dialog.exec() != 0;
}

} // namespace Orlune
