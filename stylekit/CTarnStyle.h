#pragma once

#include <QPointer>
#include <QProxyStyle>
#include <QRgb>

class QFocusFrame;

namespace TarnStyleToolkit {

// The platform's default style with four changes for the whole workstation: a focus ring only
// where the focus was moved with the keyboard, single-line item texts elided at the right edge, a
// 3-pixel menu panel frame and 24-pixel small icons. As the application's style it rings the
// focused control itself (a focus frame that follows the focus), whatever its style sheet draws.
class CTarnStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // Light blue, 2 pixels: at least 3:1 against the dark panels and the accent-blue buttons.
    static constexpr QRgb kFocusRingColor = 0xFF9FD0FF;
    static constexpr int kFocusRingWidth = 2;

    void drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette, bool enabled,
                      const QString &text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
    void drawPrimitive(QStyle::PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(QStyle::ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    void polish(QApplication *application) override;
    void unpolish(QApplication *application) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;
    int pixelMetric(QStyle::PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;

private:
    void onFocusChanged(QWidget *previous, QWidget *current);

    QPointer<QFocusFrame> m_focusFrame;
    QMetaObject::Connection m_focusWatch;
};

} // namespace TarnStyleToolkit
