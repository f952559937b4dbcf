#pragma once

#include "platform/zorvik/CBaseDialog.h"

#include <QList>

namespace Zorvik {

// CBaseDialog with a bottom bar of confirm and cancel buttons. Confirm accepts (exec() answers
// QDialog::Accepted), cancel rejects.
class CBaseDialogWithBottom : public CBaseDialog
{
    Q_OBJECT
public:
    explicit CBaseDialogWithBottom(QWidget *parent = nullptr);

    QPushButton *GetConfirmBtn() const { return m_confirmBtn; }
    QPushButton *GetCancelBtn() const { return m_cancelBtn; }
    void SetConfirmBtnText(const QString &text);
    void SetCancelBtnText(const QString &text);
    void SetConfirmBtnVisible(bool visible);
    void SetCancelBtnVisible(bool visible);
    void HideBottom();
    // Margins of the bottom bar around its buttons.
    void setBtnLayout(int left, int top, int right, int bottom);
    // Adds a button to the bottom bar, left of confirm. Its clicks leave the dialog open.
    void NewCustomBtn();
    // The custom button of that index in the order of creation, or null.
    QPushButton *GetNewCustomBtn(int index) const;

Q_SIGNALS:
    void SignalOk();

private:
    QWidget *m_bottom;
    QPushButton *m_confirmBtn;
    QPushButton *m_cancelBtn;
    QList<QPushButton *> m_customBtns;
};

} // namespace Zorvik
