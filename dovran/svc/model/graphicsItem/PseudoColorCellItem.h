#pragma once

#include "dovran/svc/model/graphicsItem/ReportCellItemWithLinkedPic.h"

namespace Orlune {

class PseudoColorEntity;

// The colour bar at the right edge of a measurement cell: a 3-unit child of that cell, linked to
// it, showing a palette between an upper and a lower range label. Never in a line, never persisted
// by itself, not selectable or movable. GUI thread only.
class PseudoColorCellItem : public ReportCellItemWithLinkedPic
{
public:
    static constexpr qreal kBarWidth = 78;

    explicit PseudoColorCellItem(QGraphicsItem *measurementCell);

    bool isTypeOf(int type) const override { return type == PseudoColorCellItemType || ReportCellItemWithLinkedPic::isTypeOf(type); }
    int type() const override { return PseudoColorCellItemType; }
    QDataStream &writeStream(QDataStream &stream) override { return stream; }
    QDataStream &readStream(QDataStream &stream) override { return stream; }

    // A measurement cell with data shows the palette; one without clears the bar.
    void update(RadiometricCellItem *cell) override;
    using ReportCellItemWithLinkedPic::update;
    void showPaletteBar(QGraphicsItem *cell);
    void clearPaletteBar();
    // The range labels in the temperature unit of the settings, one decimal.
    void updateRangeTexts();

    double upperValue() const { return m_upperValue; }
    double lowerValue() const { return m_lowerValue; }
    PseudoColorEntity *barEntity() const;

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    bool drawsFrame() const override { return false; }

private:
    double m_upperValue = 0;
    double m_lowerValue = 0;
};

} // namespace Orlune
