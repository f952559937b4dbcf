#pragma once

namespace Zorvik {

// The sizes of a message dialog (setDialogSize and the static helpers), smallest first.
enum ModalTipDialogSize : int { ModalTipSmall = 0, ModalTipMedium = 1, ModalTipLarge = 2 };
// The looks of a message dialog (setDialogModel): what its icon tells.
enum ModalTipDialogModel : int {
    ModalTipSuccess = 0,
    ModalTipNotice = 1,
    ModalTipCaution = 2,
    ModalTipQuestion = 3,
    ModalTipConfirm = 5,
};

} // namespace Zorvik
