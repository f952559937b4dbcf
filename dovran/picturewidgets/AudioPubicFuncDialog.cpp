#include "dovran/picturewidgets/AudioPubicFuncDialog.h"

#include "platform/zorvik/CModalTipDialog.h"

#include <QCoreApplication>

namespace Orlune {

int AudioPubicFuncDialog::showConfirmDialog(QWidget *parent, Zorvik::ModalTipDialogModel model, const QString &text)
{
    Zorvik::CModalTipDialog dialog(parent);
    dialog.setDialogSize(Zorvik::ModalTipMedium);
    dialog.SetConfirmBtnVisible(true);
    dialog.SetCancelBtnVisible(true);
    // The texts keep the translation context of the picture helpers they belong to.
    dialog.SetYesAndNoText(QCoreApplication::translate("Orlune::AudioPubicFunc", "ConfirmVRJ8P15E"),
                           QCoreApplication::translate("Orlune::AudioPubicFunc", "UndoMerge"));
    dialog.setDialogModel(model);
    dialog.setContentText(text);
    return dialog.exec();
}

} // namespace Orlune
