#pragma once

#include "platform/zorvik/ModalTipDialogValues.h"

class QString;
class QWidget;

namespace Orlune {

// The confirm dialog of the picture helpers (AudioPubicFunc). It lives with the picture widgets so
// that the picture library declares and needs no widget.
class AudioPubicFuncDialog
{
public:
    // Asks the user to confirm: a modal tip dialog with confirm and cancel, in the look of model.
    // Answers its exec result (QDialog::Accepted when confirmed).
    static int showConfirmDialog(QWidget *parent, Zorvik::ModalTipDialogModel model, const QString &text);
};

} // namespace Orlune
