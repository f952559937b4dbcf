/*
 * Scaling happens lazily inside paint: setting a source only empties the scaled copy, and the next
 * paint with a non-empty rectangle rebuilds it.
 */
#include "dovran/svc/model/graphicsItem/shapeEntity/PixmapEntity.h"

#include <QPainter>

namespace Orlune {

void PixmapEntity::setSourcePixmap(const QPixmap &pixmap)
{
    m_sourcePixmap = pixmap;
    m_scaledPixmap = QPixmap();
}

bool PixmapEntity::refreshScaledPixmap(const QSize &size)
{
    // A null pixmap reports the size 0 x 0, so without the null check an empty rectangle would
    // count as already scaled.
    if (m_scaledPixmap.size() == size && !m_scaledPixmap.isNull())
        return true;
    if (m_sourcePixmap.isNull() || size.isEmpty())
        return false;
    m_scaledPixmap = m_sourcePixmap.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return true;
}

void PixmapEntity::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF r = rect();
    if (refreshScaledPixmap(r.size().toSize()))
        painter->drawPixmap(r.topLeft(), m_scaledPixmap);
}

} // namespace Orlune
