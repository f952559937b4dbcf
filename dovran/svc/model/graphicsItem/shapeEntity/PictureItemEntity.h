#pragma once

#include "dovran/svc/model/graphicsItem/shapeEntity/PixmapWithCacheEntity.h"

namespace Orlune {

class PictureUnitItem;

// The content of a picture cell: its picture over white while it holds one, else over grey.
class PictureItemEntity : public PixmapWithCacheEntity
{
public:
    explicit PictureItemEntity(PictureUnitItem *cell);

protected:
    void paintBackground(QPainter *painter, const QRectF &rect) override;

private:
    PictureUnitItem *m_cell;
};

} // namespace Orlune
