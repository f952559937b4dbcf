#pragma once

#include "platform/zorvik/CBaseDialogWithBottom.h"

#include <memory>

class QCheckBox;
class QLabel;

namespace Ui {
class CheckBoxDialogWithButton;
}

namespace Orlune {

// A modal message: an icon by kind, a short or long message and an optional check-box row above
// the confirm and cancel buttons; it sizes itself by the message's length. The owner sets
// hasCheckBox (and shows the row) before setMessageText, sets the texts and runs it.
class CheckBoxDialogWithButton : public Zorvik::CBaseDialogWithBottom
{
    Q_OBJECT
public:
    enum MessageKind { Success = 0, Error = 1, Notice = 2, Question = 3, Info = 4 };

    CheckBoxDialogWithButton();
    ~CheckBoxDialogWithButton() override;

    // The check-box row and its parts, which the owner sets directly.
    QWidget *checkboxWidget() const;
    QCheckBox *checkBoxState() const;
    QLabel *checkBoxMsg() const;

    // The icon: 0 success, 1 error, 2 notice, 4 information, any other value a question.
    void setMessageType(int kind);
    // Shows the trimmed message (in the long field from 300 characters) and fixes the size.
    void setMessageText(const QString &text);

    bool hasCheckBox = false;
    bool hasTitleButton = false;

private:
    void initDialog();

    std::unique_ptr<Ui::CheckBoxDialogWithButton> m_ui;
};

} // namespace Orlune
