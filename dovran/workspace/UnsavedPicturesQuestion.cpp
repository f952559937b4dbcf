/*
 * Decides whether a window may close while pictures hold unsaved edits. allowClose() gets the list
 * of such pictures from the manager, asks only when it is not empty, and acts on the code that the
 * dialog's exec() returns. Discarding changes nothing in the manager; it merely lets the close go
 * on.
 */
#include "dovran/workspace/UnsavedPicturesQuestion.h"

#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPictureManager.h"

#include "platform/zorvik/CModalTipDialog.h"

#include <QPushButton>

namespace Orlune {

namespace {

// The first two values are QDialog's own result codes, 0 and 1, so a dialog dismissed with a plain
// reject counts as cancel. Discard needs a number apart from both.
enum Answer { CancelAnswer = QDialog::Rejected, SaveAnswer = QDialog::Accepted, DiscardAnswer = 2 };

int ask(QWidget *parent, int unsaved)
{
    Zorvik::CModalTipDialog dialog(parent);
    dialog.setDialogSize(Zorvik::ModalTipMedium);
    dialog.setDialogModel(Zorvik::ModalTipQuestion);
    dialog.setContentTitle(UnsavedPicturesQuestion::tr("UnsavedPicturesTitle"));
    dialog.setContentText(UnsavedPicturesQuestion::tr("Pictures with unsaved edits closeMsg").arg(unsaved));
    dialog.SetConfirmBtnVisible(true);
    dialog.SetConfirmBtnText(UnsavedPicturesQuestion::tr("SaveButton"));
    dialog.GetConfirmBtn()->setObjectName(QLatin1String(UnsavedPicturesQuestion::saveButtonName));
    dialog.SetCancelBtnVisible(true);
    dialog.SetCancelBtnText(UnsavedPicturesQuestion::tr("CancelButton"));
    dialog.NewCustomBtn();
    QPushButton *discard = dialog.GetNewCustomBtn(0);
    discard->setObjectName(QLatin1String(UnsavedPicturesQuestion::discardButtonName));
    discard->setText(UnsavedPicturesQuestion::tr("DiscardButton"));
    // done() closes the dialog and makes exec() below return 2, which allowClose() reads as
    // discard.
    QObject::connect(discard, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(DiscardAnswer); });
    return dialog.exec();
}

} // namespace

const char *const UnsavedPicturesQuestion::saveButtonName = "saveUnsavedButton";
const char *const UnsavedPicturesQuestion::discardButtonName = "discardUnsavedButton";

bool UnsavedPicturesQuestion::allowClose(QWidget *parent)
{
    AudioPictureManager *manager = AudioPictureManager::find();
    // A local list, so the saves further down cannot change what the loop walks over.
    const QStringList unsaved = manager ? manager->unsavedPictureIds() : QStringList();
    if (unsaved.isEmpty())
        return true;
    switch (ask(parent, int(unsaved.size()))) {
    case DiscardAnswer:
        return true;
    case SaveAnswer:
        break;
    default:
        return false;
    }
    // Stops at the first failure: if the second of three pictures cannot be saved, the first is
    // already written, the third is not tried, and the window stays open. An id the manager no
    // longer knows is passed over.
    for (const QString &id : unsaved) {
        const AudioPicture *picture = manager->picture(id);
        QString reason;
        if (picture && !manager->savePicture(id, picture->filePath(), &reason)) {
            qWarning("[FAIL] picture not saved to %s: %s", qUtf8Printable(picture->filePath()), qUtf8Printable(reason));
            Zorvik::CModalTipDialog::ShowMessageError(tr("SaveFailed") + QLatin1Char(' ') + reason,
                                                      Zorvik::ModalTipMedium, parent);
            return false;
        }
    }
    return true;
}

} // namespace Orlune
