/*
 * Adds a bar of buttons below the base dialog's title row and content widget. Confirm and cancel
 * end the dialog, while custom buttons join the same bar and are listed for access by index. The
 * bar is their parent and deletes them, so the list holds plain pointers.
 */
#include "platform/zorvik/CBaseDialogWithBottom.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace Zorvik {

CBaseDialogWithBottom::CBaseDialogWithBottom(QWidget *parent)
    : CBaseDialog(parent)
    , m_bottom(new QWidget(this))
    , m_confirmBtn(new QPushButton(QStringLiteral("OK"), m_bottom))
    , m_cancelBtn(new QPushButton(QStringLiteral("Cancel"), m_bottom))
{
    m_bottom->setObjectName("m_pBottomWidget");
    m_confirmBtn->setObjectName("m_pConfirmBtn");
    m_cancelBtn->setObjectName("m_pCancelBtn");
    // Enter presses confirm unless another auto-default button has the focus.
    m_confirmBtn->setDefault(true);
    auto *layout = new QHBoxLayout(m_bottom);
    layout->addStretch(1);
    layout->addWidget(m_confirmBtn);
    layout->addWidget(m_cancelBtn);
    frameLayout()->addWidget(m_bottom);
    connect(m_confirmBtn, &QPushButton::clicked, this, [this] {
        // The signal goes out before accept(), so directly connected slots run before this handler
        // closes the dialog.
        Q_EMIT SignalOk();
        accept();
    });
    connect(m_cancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void CBaseDialogWithBottom::SetConfirmBtnText(const QString &text) { m_confirmBtn->setText(text); }
void CBaseDialogWithBottom::SetCancelBtnText(const QString &text) { m_cancelBtn->setText(text); }
void CBaseDialogWithBottom::SetConfirmBtnVisible(bool visible) { m_confirmBtn->setVisible(visible); }
void CBaseDialogWithBottom::SetCancelBtnVisible(bool visible) { m_cancelBtn->setVisible(visible); }
void CBaseDialogWithBottom::HideBottom() { m_bottom->hide(); }
void CBaseDialogWithBottom::setBtnLayout(int left, int top, int right, int bottom)
{
    m_bottom->layout()->setContentsMargins(left, top, right, bottom);
}

void CBaseDialogWithBottom::NewCustomBtn()
{
    auto *button = new QPushButton(m_bottom);
    // The cast holds because the constructor gave the bar a QHBoxLayout; another layout type there
    // would break it.
    auto *layout = static_cast<QHBoxLayout *>(m_bottom->layout());
    // Inserting at confirm's current index keeps creation order from left to right: after A,
    // adding B gives stretch, A, B, confirm, cancel.
    layout->insertWidget(layout->indexOf(m_confirmBtn), button);
    m_customBtns.append(button);
}

QPushButton *CBaseDialogWithBottom::GetNewCustomBtn(int index) const
{
    // value() answers null for a negative or too large index, where operator[] would need a valid
    // one.
    return m_customBtns.value(index, nullptr);
}

} // namespace Zorvik
