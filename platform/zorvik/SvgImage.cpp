/*
 * Renders an SVG at device resolution on a transparent pixmap.
 */
#include "platform/zorvik/SvgImage.h"

#include <QPainter>
#include <QSvgRenderer>

namespace Zorvik {

QPixmap GetSvgImageByDPR(const QString &path, const QSize &size, qreal devicePixelRatio)
{
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(path);
    if (renderer.isValid()) {
        QPainter painter(&pixmap);
        renderer.render(&painter);
    }
    // A 24 by 24 size at ratio 1.5 has 36 by 36 pixels but is still laid out as 24 by 24.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

} // namespace Zorvik
