/*
 * Builds a frameless dialog from a title row and a content widget, with the close button wired to
 * reject(). The tool tips are shared by all these dialogs but read only in the constructor, so
 * they must be set before a dialog is created. With no system frame to drag, the mouse handlers
 * move the window themselves.
 */
#include "platform/zorvik/CBaseDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace Zorvik {
namespace {
QStringList g_toolTips;
}

CBaseDialog::CBaseDialog(QWidget *parent)
    : CDialog(parent)
    , m_title(new QLabel(this))
    , m_closeBtn(new QPushButton(this))
    , m_setUpUiWidget(new QWidget(this))
    , m_frameLayout(new QVBoxLayout(this))
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    m_title->setObjectName("m_pTitleLabel");
    m_closeBtn->setObjectName("m_pCloseBtn");
    m_closeBtn->setText(QStringLiteral("\u00d7"));
    m_closeBtn->setFlat(true);
    // Entry 0 is the close button's text; a later change of the list does not reach dialogs
    // already built.
    if (!g_toolTips.isEmpty())
        m_closeBtn->setToolTip(g_toolTips.value(0));
    m_setUpUiWidget->setObjectName("m_pSetUpUiWidget");

    auto *titleBar = new QHBoxLayout;
    titleBar->addWidget(m_title, 1);
    titleBar->addWidget(m_closeBtn);
    m_frameLayout->addLayout(titleBar);
    // The stretch gives spare height to the content widget and not to the title row.
    m_frameLayout->addWidget(m_setUpUiWidget, 1);
    connect(m_closeBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void CBaseDialog::SetTitle(const QString &title)
{
    m_title->setText(title);
    setWindowTitle(title);
}

QString CBaseDialog::title() const
{
    return m_title->text();
}

void CBaseDialog::SetCloseBtnVisible(bool visible)
{
    m_closeBtn->setVisible(visible);
}

void CBaseDialog::HideTitle()
{
    m_title->hide();
    m_closeBtn->hide();
}

void CBaseDialog::setToolTipStrings(const QStringList &texts)
{
    g_toolTips = texts;
}

QStringList CBaseDialog::toolTipStrings()
{
    return g_toolTips;
}

void CBaseDialog::mousePressEvent(QMouseEvent *event)
{
    // A press at (130, 90) in a dialog at (100, 80) stores (30, 10); a move to (150, 100) then
    // puts the corner at (120, 90).
    m_dragOffset = event->globalPos() - frameGeometry().topLeft();
    CDialog::mousePressEvent(event);
}

void CBaseDialog::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPos() - m_dragOffset);
    CDialog::mouseMoveEvent(event);
}

} // namespace Zorvik
