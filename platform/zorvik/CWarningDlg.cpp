#include "platform/zorvik/CWarningDlg.h"

#include <QHBoxLayout>
#include <QLabel>

namespace Zorvik {

QSize CWidgetSizeFactory::sizeFor(ModalTipDialogSize size)
{
    switch (size) {
    case ModalTipSmall: return QSize(360, 180);
    case ModalTipMedium: return QSize(440, 220);
    case ModalTipLarge: break;
    }
    return QSize(520, 280);
}

CWarningDlg::CWarningDlg(QWidget *parent, bool compact)
    : CBaseDialogWithBottom(parent)
    , m_icon(new QLabel(GetSetUpUiWidget()))
    , m_text(new QLabel(GetSetUpUiWidget()))
{
    m_icon->setObjectName("m_pIconLabel");
    m_text->setObjectName("m_pTextLabel");
    m_text->setTextFormat(Qt::RichText);
    m_text->setWordWrap(true);
    // The library draws its dialogs dark and callers write their messages in white; the message
    // panel keeps that look under any application style (a style sheet may still restyle it).
    QPalette dark = GetSetUpUiWidget()->palette();
    dark.setColor(QPalette::Window, QColor(0x2b, 0x2e, 0x33));
    dark.setColor(QPalette::WindowText, QColor(0xe6, 0xe6, 0xe6));
    GetSetUpUiWidget()->setPalette(dark);
    GetSetUpUiWidget()->setAutoFillBackground(true);
    auto *layout = new QHBoxLayout(GetSetUpUiWidget());
    layout->addWidget(m_icon, 0, Qt::AlignTop);
    layout->addWidget(m_text, 1);
    resize(sizeFor(compact ? ModalTipSmall : ModalTipMedium));
}

void CWarningDlg::SetIcon(const QPixmap &icon) { m_icon->setPixmap(icon); }
void CWarningDlg::SetText(const QString &richText) { m_text->setText(richText); }
QString CWarningDlg::text() const { return m_text->text(); }

} // namespace Zorvik
