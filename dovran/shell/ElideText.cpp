#include "dovran/shell/ElideText.h"

#include <QFontMetrics>
#include <QWidget>

namespace Orlune {

QString elideToWidgetWidth(const QWidget *widget, const QString &text)
{
    return widget->fontMetrics().elidedText(text, Qt::ElideRight, widget->width(), Qt::TextShowMnemonic);
}

} // namespace Orlune
