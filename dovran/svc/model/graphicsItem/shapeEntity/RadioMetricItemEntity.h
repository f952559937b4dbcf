#pragma once

#include "dovran/svc/model/graphicsItem/shapeEntity/PixmapWithCacheEntity.h"

namespace Orlune {

class RadiometricCellItem;

// The content of a measurement-picture cell: a grey area with the cell's picture (the default
// measurement picture when it has none) and, on the selected chief cell, the chief badge.
class RadioMetricItemEntity : public PixmapWithCacheEntity
{
public:
    explicit RadioMetricItemEntity(RadiometricCellItem *cell);

    QString defaultPicturePath() const override;
    int number() const { return m_number; }
    void setNumber(int number) { m_number = number; }
    bool showNumber() const { return m_showNumber; }
    void setShowNumber(bool show) { m_showNumber = show; }

protected:
    void paintBackground(QPainter *painter, const QRectF &rect) override;
    void paintOverlay(QPainter *painter, const QRectF &rect) override;

private:
    bool showsBadge() const;

    RadiometricCellItem *m_cell;
    int m_number = 0;
    bool m_showNumber = false;
};

} // namespace Orlune
