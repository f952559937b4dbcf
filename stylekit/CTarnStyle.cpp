#include "CTarnStyle.h"

#include <QFontMetrics>
#include <QPainter>

namespace TarnStyleToolkit {

namespace {

// The text as shown: "&x" shows as "x", "&&" as "&".
QString withoutMnemonicMarkers(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        shown.append(text.at(i));
    }
    return shown;
}

} // namespace

void CTarnStyle::drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette,
                              bool enabled, const QString &text, QPalette::ColorRole textRole) const
{
    if (text.isEmpty())
        return;
    QString shown = text;
    const bool wraps = text.contains(QLatin1Char('\n')) || (flags & (Qt::TextWrapAnywhere | Qt::TextWordWrap));
    // Mnemonic markers take no room on screen, so they must not count towards the width. Qt's
    // eliding counts a marker that ends a script run (the "&" of "(&N)" after Chinese), so a text
    // is only handed to it when it does not fit without its markers.
    if (!wraps && painter->fontMetrics().horizontalAdvance(withoutMnemonicMarkers(text)) > rect.width()) {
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
