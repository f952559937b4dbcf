#include "dovran/shell/ElideRadioButton.h"

#include "dovran/shell/ElideText.h"

namespace Orlune {

ElideRadioButton::ElideRadioButton(QWidget *parent)
    : Zorvik::CRadioButton(parent)
{
}

ElideRadioButton::~ElideRadioButton() = default;

void ElideRadioButton::setText(const QString &text)
{
    QAbstractButton::setText(text);
    m_fullText = text;
}

void ElideRadioButton::paintEvent(QPaintEvent *event)
{
    QAbstractButton::setText(elideToWidgetWidth(this, m_fullText));
    setToolTip(m_fullText);
    Zorvik::CRadioButton::paintEvent(event);
}

} // namespace Orlune
