#include "dovran/shell/ElideLabelBasedLabel.h"

#include "dovran/shell/ElideText.h"
#include "ui_ElideLabelBasedLabel.h"

namespace Orlune {

ElideLabelBasedLabel::ElideLabelBasedLabel(QWidget *parent)
    : QLabel(parent, Qt::WindowFlags())
{
    Ui::ElideLabelBasedLabel form;
    form.setupUi(this);
}

ElideLabelBasedLabel::~ElideLabelBasedLabel() = default;

void ElideLabelBasedLabel::setText(const QString &text)
{
    QLabel::setText(text);
    m_fullText = text;
}

void ElideLabelBasedLabel::paintEvent(QPaintEvent *event)
{
    QLabel::setText(elideToWidgetWidth(this, m_fullText));
    setToolTip(m_fullText);
    QLabel::paintEvent(event);
}

} // namespace Orlune
