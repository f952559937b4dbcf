/*
 * Links a picture cell to the cached pixmap drawing: it paints white or grey behind the picture,
 * supplies the function that decodes the file, and hands the outcome of loading back to the cell.
 */
#include "dovran/svc/model/graphicsItem/shapeEntity/PictureItemEntity.h"

#include "dovran/svc/model/graphicsItem/PictureUnitItem.h"

#include <QPainter>

namespace Orlune {

PictureItemEntity::PictureItemEntity(PictureUnitItem *cell) : PixmapWithCacheEntity(cell), m_cell(cell) {}

void PictureItemEntity::paintBackground(QPainter *painter, const QRectF &rect)
{
    if (!owner())
        return;
    painter->save();
    painter->setBrush(m_cell->hasPicture() ? QColor(Qt::white) : QColor("#e6e6e6"));
    painter->drawRect(rect);
    painter->restore();
}

std::function<QImage()> PictureItemEntity::sourceReader() const
{
    const QString file = m_cell->sourcePictureFile();
    // An empty function stands for a cell without a file to read.
    if (file.isEmpty())
        return {};
    // The path is captured by value and the decoder is static, so the function needs neither this
    // entity nor the cell when it runs.
    return [file] { return PictureUnitItem::decodePictureFile(file); };
}

void PictureItemEntity::sourceLoaded(bool readable) { m_cell->takeLoadedPicture(readable); }

void PictureItemEntity::pictureArrived() { m_cell->pictureArrived(); }

} // namespace Orlune
