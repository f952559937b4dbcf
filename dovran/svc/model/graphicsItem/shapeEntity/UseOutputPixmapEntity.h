#pragma once

#include "dovran/svc/model/graphicsItem/shapeEntity/RectAreaEntity.h"

#include <QPixmap>

namespace Orlune {

class OutputPixmap;

// Paints what a picture provider displays; a grey area with the default picture when it has none.
// The provider is not owned and must outlive the entity.
class UseOutputPixmapEntity : public RectAreaEntity
{
public:
    explicit UseOutputPixmapEntity(const OutputPixmap *source) : m_source(source) {}

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    // The provider's pictures; null pixmaps without a provider.
    virtual QPixmap sourcePixmap() const;
    virtual QPixmap exportPixmap() const;

private:
    const OutputPixmap *m_source;
};

// Draws picture centred in rect, scaled down (keeping its aspect ratio) only when it is larger.
void drawCentredFallback(QPainter *painter, const QRectF &rect, QPixmap picture);

} // namespace Orlune
