/*
 * Shows modal caution dialogs for the report editor, either to announce an error or to ask a
 * yes-or-no question. Both functions prepare a dialog on the stack through setUp and block in exec
 * until the user closes it.
 */
#include "dovran/report/ReportEditorMessages.h"

#include "platform/zorvik/CModalTipDialog.h"

#include <QCoreApplication>

namespace Orlune {

namespace {

void setUp(Zorvik::CModalTipDialog &dialog, const QString &title, const QString &text, Zorvik::ModalTipDialogSize size)
{
    dialog.SetCloseBtnVisible(true);
    dialog.setDialogSize(size);
    dialog.setDialogModel(Zorvik::ModalTipCaution);
    dialog.SetTitle(title);
    dialog.setContentText(text);
}

} // namespace

void showReportError(QWidget *parent, const QString &title, const QString &text, Zorvik::ModalTipDialogSize size)
{
    Zorvik::CModalTipDialog dialog(parent);
    setUp(dialog, title, text, size);
    dialog.exec();
}

bool askReportQuestion(QWidget *parent, const QString &title, const QString &text)
{
    Zorvik::CModalTipDialog dialog(parent);
    setUp(dialog, title, text, Zorvik::ModalTipMedium);
    dialog.SetConfirmBtnVisible(true);
    dialog.SetCancelBtnVisible(true);
    dialog.SetYesAndNoText(QCoreApplication::translate("ExportReportWidget", "Yes"),
                           QCoreApplication::translate("ExportReportWidget", "No"));
    // Only a result of 0 counts as no; any other value is taken as yes.
    return dialog.exec() != 0;
}

} // namespace Orlune
