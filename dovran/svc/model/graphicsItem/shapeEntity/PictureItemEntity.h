#pragma once

#include "dovran/svc/model/graphicsItem/shapeEntity/PixmapWithCacheEntity.h"

namespace Orlune {

class PictureUnitItem;

// The content of a picture cell: its picture over white while it holds one, else over grey. The
// cell's picture file is read by a worker of the pool, never by a paint.
class PictureItemEntity : public PixmapWithCacheEntity
{
public:
    explicit PictureItemEntity(PictureUnitItem *cell);

    std::function<QImage()> sourceReader() const override;

protected:
    void paintBackground(QPainter *painter, const QRectF &rect) override;
    void sourceLoaded(bool readable) override;
    void pictureArrived() override;

private:
    PictureUnitItem *m_cell;
};

} // namespace Orlune
