#pragma once

#include "dovran/svc/model/graphicsItem/shapeEntity/PixmapWithCacheEntity.h"

namespace Orlune {

class LogoItem;

// The content of a logo cell: the shared logo over white while its file exists, else over grey.
class LogoItemEntity : public PixmapWithCacheEntity
{
public:
    explicit LogoItemEntity(LogoItem *cell);

protected:
    void paintBackground(QPainter *painter, const QRectF &rect) override;
};

} // namespace Orlune
