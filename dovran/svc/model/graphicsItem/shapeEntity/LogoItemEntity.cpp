/*
 * Picks the colour behind the logo afresh at each paint, so a logo file that has appeared or
 * vanished shows its effect at the next repaint.
 */
#include "dovran/svc/model/graphicsItem/shapeEntity/LogoItemEntity.h"

#include "dovran/svc/model/graphicsItem/LogoItem.h"

#include <QFile>
#include <QPainter>

namespace Orlune {

LogoItemEntity::LogoItemEntity(LogoItem *cell) : PixmapWithCacheEntity(cell) {}

void LogoItemEntity::paintBackground(QPainter *painter, const QRectF &rect)
{
    if (!owner())
        return;
    const QString path = LogoItem::currentLogoPath();
    painter->fillRect(rect, !path.isEmpty() && QFile::exists(path) ? QColor(Qt::white) : QColor("#e6e6e6"));
}

} // namespace Orlune
