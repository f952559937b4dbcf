/*
 * Opens the confirm dialog once for each answer, clicks the button from a timer and checks the
 * result as well as the texts that the user saw.
 */
#include "dovran/picturewidgets/AudioPubicFuncDialog.h"
#include "platform/zorvik/CModalTipDialog.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Orlune;

TEST(AudioPubicFuncDialog, ConfirmDialogAnswersWhatTheUserClicked)
{
    for (bool confirm : {true, false}) {
        SCOPED_TRACE(confirm ? "confirm" : "cancel");
        QString yes, no, text;
        int model = -1;
        // showConfirmDialog does not return before the dialog is answered, so the click is queued
        // first and runs inside the dialog's event loop. The texts are copied before the click,
        // because the dialog may be gone once the call returns.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<Zorvik::CModalTipDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            yes = dialog->GetConfirmBtn()->text();
            no = dialog->GetCancelBtn()->text();
            text = dialog->text();
            model = dialog->dialogModel();
            EXPECT_FALSE(dialog->GetConfirmBtn()->isHidden());
            EXPECT_FALSE(dialog->GetCancelBtn()->isHidden());
            (confirm ? dialog->GetConfirmBtn() : dialog->GetCancelBtn())->click();
        });
        const int result =
            AudioPubicFuncDialog::showConfirmDialog(nullptr, Zorvik::ModalTipQuestion, "Delete the picture?");
        EXPECT_EQ(result, confirm ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(yes, "ConfirmVRJ8P15E");
        EXPECT_EQ(no, "UndoMerge");
        EXPECT_EQ(text, "Delete the picture?");
        EXPECT_EQ(model, 3);
    }
}
