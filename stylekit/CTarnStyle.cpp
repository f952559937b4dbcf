#include "CTarnStyle.h"

#include <QFontMetrics>
#include <QPainter>

namespace TarnStyleToolkit {

void CTarnStyle::drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette,
                              bool enabled, const QString &text, QPalette::ColorRole textRole) const
{
    if (text.isEmpty())
        return;
    QString shown = text;
    const bool wraps = text.contains(QLatin1Char('\n')) || (flags & (Qt::TextWrapAnywhere | Qt::TextWordWrap));
    if (!wraps) {
        // Mnemonic markers take no room on screen, so they must not count towards the width.
        shown = painter->fontMetrics().elidedText(text, Qt::ElideRight, rect.width(),
                                                  flags | Qt::TextShowMnemonic);
    }
    QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, shown, textRole);
}

void CTarnStyle::drawPrimitive(QStyle::PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                               const QWidget *widget) const
{
    if (element == QStyle::PE_FrameFocusRect)
        return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

int CTarnStyle::pixelMetric(QStyle::PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    switch (metric) {
    case QStyle::PM_MenuPanelWidth:
        return 3;
    case QStyle::PM_SmallIconSize:
        return 24;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

} // namespace TarnStyleToolkit
