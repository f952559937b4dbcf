/*
 * Turns one modal dialog into a BatchCollisionChoice: the standard confirm and cancel buttons
 * carry overwrite and skip, and an added custom button carries keep both.
 */
#include "dovran/workspace/BatchCollisionQuestion.h"

#include "platform/zorvik/CModalTipDialog.h"

#include <QPushButton>

namespace Orlune {

namespace {

// QDialog's Rejected is 0 and Accepted is 1, so 2 is free for the third answer.
enum Answer { SkipAnswer = QDialog::Rejected, OverwriteAnswer = QDialog::Accepted, KeepBothAnswer = 2 };

} // namespace

const char *const BatchCollisionQuestion::overwriteButtonName = "overwriteButton";
const char *const BatchCollisionQuestion::keepBothButtonName = "keepBothButton";

BatchCollisionChoice BatchCollisionQuestion::ask(QWidget *parent, int collisions)
{
    Zorvik::CModalTipDialog dialog(parent);
    dialog.setDialogSize(Zorvik::ModalTipMedium);
    dialog.setDialogModel(Zorvik::ModalTipQuestion);
    dialog.setContentTitle(tr("BatchSaveNameTakenTitle"));
    dialog.setContentText(tr("BatchSaveNameTakenMsg").arg(collisions));
    dialog.SetConfirmBtnVisible(true);
    dialog.SetConfirmBtnText(tr("OverwriteButton"));
    dialog.GetConfirmBtn()->setObjectName(QLatin1String(overwriteButtonName));
    dialog.SetCancelBtnVisible(true);
    dialog.SetCancelBtnText(tr("SkipButton"));
    dialog.NewCustomBtn();
    // Index 0 is the button just added by NewCustomBtn, which must therefore run first.
    QPushButton *keepBoth = dialog.GetNewCustomBtn(0);
    keepBoth->setObjectName(QLatin1String(keepBothButtonName));
    keepBoth->setText(tr("KeepBothButton"));
    // Ends exec() with the 2 that the switch below reads.
    QObject::connect(keepBoth, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(KeepBothAnswer); });
    switch (dialog.exec()) {
    case OverwriteAnswer:
        return BatchCollisionChoice::Overwrite;
    case KeepBothAnswer:
        return BatchCollisionChoice::KeepBoth;
    // Any result other than the two above, a closed dialog included, skips the colliding pictures.
    default:
        return BatchCollisionChoice::Skip;
    }
}

} // namespace Orlune
