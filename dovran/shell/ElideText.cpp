/*
 * Measures the room a widget has for its text and elides the text to it; ElidingText calls this at
 * every paint, so the cut follows resizing.
 */
#include "dovran/shell/ElideText.h"

#include <QFontMetrics>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

namespace Orlune {

namespace {

int textWidth(const QWidget *widget)
{
    const auto *radio = qobject_cast<const QRadioButton *>(widget);
    if (!radio)
        return widget->contentsRect().width();
    QStyleOptionButton option;
    option.initFrom(radio);
    option.icon = radio->icon();
    option.iconSize = radio->iconSize();
    option.text = radio->text();
    QRect contents = radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
    // The style's contents rectangle includes the icon: with 120 pixels and a 16-pixel icon, 120 -
    // (16 + 4) = 100 remain for the text.
    if (!radio->icon().isNull())
        contents.setLeft(contents.left() + radio->iconSize().width() + 4);
    return contents.width();
}

} // namespace

QString elideToWidgetWidth(const QWidget *widget, const QString &text)
{
    return widget->fontMetrics().elidedText(text, Qt::ElideRight, textWidth(widget), Qt::TextShowMnemonic);
}

} // namespace Orlune
