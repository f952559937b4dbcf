#include "platform/zorvik/CWarningDlg.h"

#include <QHBoxLayout>
#include <QLabel>

namespace Zorvik {

QSize CWidgetSizeFactory::sizeFor(int sizeValue)
{
    if (sizeValue <= 0)
        return QSize(360, 180);
    if (sizeValue == 1)
        return QSize(440, 220);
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
    auto *layout = new QHBoxLayout(GetSetUpUiWidget());
    layout->addWidget(m_icon, 0, Qt::AlignTop);
    layout->addWidget(m_text, 1);
    resize(sizeFor(compact ? 0 : 1));
}

void CWarningDlg::SetIcon(const QPixmap &icon) { m_icon->setPixmap(icon); }
void CWarningDlg::SetText(const QString &richText) { m_text->setText(richText); }
QString CWarningDlg::text() const { return m_text->text(); }

} // namespace Zorvik
