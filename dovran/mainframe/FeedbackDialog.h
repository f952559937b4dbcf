#pragma once

#include "platform/zorvik/CBaseDialogWithBottom.h"

#include <memory>

namespace Ui {
class FeedbackDialog;
}

namespace Orlune {

// Greets the user, apologises and shows the QR code of the maker's feedback channel. The main
// window offers it when the program runs in Chinese; it changes nothing and has only a close
// button.
class FeedbackDialog : public Zorvik::CBaseDialogWithBottom
{
    Q_OBJECT
public:
    explicit FeedbackDialog(QWidget *parent = nullptr);
    ~FeedbackDialog() override;

private:
    std::unique_ptr<Ui::FeedbackDialog> m_form;
};

} // namespace Orlune
