/*
 * Gives a flat button the look of a link, with the underline following its mode and the text
 * alignment set through a style sheet.
 */
#include "platform/zorvik/FormControls.h"

#include <QStyle>

namespace Zorvik {

CLinkButton::CLinkButton(QWidget *parent)
    : QPushButton(parent)
{
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
}

CLinkButton::CLinkButton(const QString &text, QWidget *parent)
    : CLinkButton(parent)
{
    setText(text);
}

void CLinkButton::setMode(int mode)
{
    m_mode = mode;
    QFont underlined = font();
    underlined.setUnderline(mode == 1);
    setFont(underlined);
    // The style sheet selects on the mode property.
    style()->unpolish(this);
    // Without this repolish, rules that select on the old mode value would stay in effect.
    style()->polish(this);
}

void CLinkButton::setTextAlignment(Qt::Alignment alignment)
{
    // This replaces the button's whole own style sheet. Left is tested before right, and flags
    // with neither, such as Qt::AlignVCenter, centre the text.
    setStyleSheet(alignment & Qt::AlignLeft ? QStringLiteral("text-align: left;")
                                            : alignment & Qt::AlignRight ? QStringLiteral("text-align: right;")
                                                                         : QStringLiteral("text-align: center;"));
}

} // namespace Zorvik
