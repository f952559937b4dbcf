#pragma once

#include <QPixmap>
#include <QString>

namespace Zorvik {

// An SVG picture rendered sharp for a screen: size in logical pixels, device pixel ratio of the
// widget that shows it. A picture that cannot be read gives a transparent pixmap of that size.
QPixmap GetSvgImageByDPR(const QString &path, const QSize &size, qreal devicePixelRatio);

} // namespace Zorvik
