// The one dialog of the picture helpers; it lives with the picture widgets so that the picture
// library itself needs no widget.
#include "dovran/picture/AudioPubicFunc.h"

#include "platform/zorvik/CModalTipDialog.h"

namespace Orlune {

int AudioPubicFunc::showConfirmDialog(QWidget *parent, int model, const QString &text)
{
    Zorvik::CModalTipDialog dialog(parent);
    dialog.setDialogSize(1);
    dialog.SetConfirmBtnVisible(true);
    dialog.SetCancelBtnVisible(true);
    dialog.SetYesAndNoText(tr("ConfirmVRJ8P15E"), tr("UndoMerge"));
    dialog.setDialogModel(model);
    dialog.setContentText(text);
    return dialog.exec();
}

} // namespace Orlune
