#include "CTarnStyle.h"

#include <QApplication>
#include <QFocusFrame>
#include <QFontMetrics>
#include <QPainter>
#include <QStyleOption>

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

// Where the focus was moved with the keyboard. Item views set the option's keyboard flag on every
// focus rectangle, so the window is asked when there is one.
bool focusMovedByKeyboard(const QStyleOption *option, const QWidget *widget)
{
    return widget ? widget->window()->testAttribute(Qt::WA_KeyboardFocusChange)
                  : (option->state & QStyle::State_KeyboardFocusChange) != 0;
}

void paintFocusRing(QPainter *painter, const QRect &rect)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(QColor(CTarnStyle::kFocusRingColor), CTarnStyle::kFocusRingWidth));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect.adjusted(1, 1, -1, -1));
    painter->restore();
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
    if (element == QStyle::PE_FrameFocusRect) {
        // A click moves the focus without a mark; a person who moves it with the keyboard must see
        // where it is, on the dark panels and on the accent-blue buttons alike.
        if (focusMovedByKeyboard(option, widget))
            paintFocusRing(painter, option->rect);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void CTarnStyle::drawControl(QStyle::ControlElement element, const QStyleOption *option, QPainter *painter,
                             const QWidget *widget) const
{
    if (element == QStyle::CE_FocusFrame) {
        paintFocusRing(painter, option->rect);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void CTarnStyle::polish(QApplication *application)
{
    QProxyStyle::polish(application);
    disconnect(m_focusWatch);
    m_focusWatch = connect(application, &QApplication::focusChanged, this, &CTarnStyle::onFocusChanged);
}

void CTarnStyle::unpolish(QApplication *application)
{
    disconnect(m_focusWatch);
    delete m_focusFrame;
    QProxyStyle::unpolish(application);
}

// The frame sits beside the control, over its edges, and lets every click through.
void CTarnStyle::onFocusChanged(QWidget *, QWidget *current)
{
    if (!current || current->isWindow() || !current->window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        if (m_focusFrame)
            m_focusFrame->setWidget(nullptr);
        return;
    }
    if (!m_focusFrame)
        m_focusFrame = new QFocusFrame(current);
    m_focusFrame->setWidget(current);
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
