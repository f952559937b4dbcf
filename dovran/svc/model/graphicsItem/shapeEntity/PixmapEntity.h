#pragma once

#include "dovran/svc/model/graphicsItem/shapeEntity/RectAreaEntity.h"

#include <QPixmap>

namespace Orlune {

// Draws a source picture stretched over its rectangle; the smooth-scaled copy is kept until the
// rectangle's size changes.
class PixmapEntity : public RectAreaEntity
{
public:
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    QPixmap sourcePixmap() const { return m_sourcePixmap; }
    // Also drops the scaled copy.
    void setSourcePixmap(const QPixmap &pixmap);
    QPixmap scaledPixmap() const { return m_scaledPixmap; }

protected:
    // Brings the scaled copy to size (smooth); false when there is no source to scale.
    bool refreshScaledPixmap(const QSize &size);

private:
    QPixmap m_sourcePixmap;
    QPixmap m_scaledPixmap;
};

} // namespace Orlune
