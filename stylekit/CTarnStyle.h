#pragma once

#include <QProxyStyle>

namespace TarnStyleToolkit {

// The platform's default style with four changes for the whole workstation: no focus
// rectangles, single-line item texts elided at the right edge, a 3-pixel menu panel frame
// and 24-pixel small icons.
class CTarnStyle : public QProxyStyle
{
    Q_OBJECT

public:
    void drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette, bool enabled,
                      const QString &text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
    void drawPrimitive(QStyle::PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    int pixelMetric(QStyle::PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
};

} // namespace TarnStyleToolkit
