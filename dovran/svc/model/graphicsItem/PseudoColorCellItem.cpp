/*
 * Draws the palette strip of a measurement cell together with the two labels of its range. A
 * notification from the linked cell arrives in update(), which either loads the palette picture or
 * empties the bar. The labels are written separately from the stored Celsius values, so a change
 * of temperature unit needs only updateRangeTexts().
 */
#include "dovran/svc/model/graphicsItem/PseudoColorCellItem.h"

#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/base/text/UnitTexts.h"
#include "dovran/picture/PictureResources.h"
#include "dovran/report/writer/PictureContentGenerator.h"
#include "dovran/svc/model/graphicsItem/RadiometricCellItem.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/PseudoColorEntity.h"

#include <QGraphicsSceneContextMenuEvent>

namespace Orlune {

namespace {

QString rangeText(double celsius, int unit)
{
    double value = celsius;
    // Unit 1 shifts and unit 2 scales: 100 becomes 373.15 or 212. Other units keep the Celsius
    // value.
    if (unit == 1)
        value = celsius + 273.15;
    else if (unit == 2)
        value = celsius * 1.8 + 32;
    return formatNumber(value, 1) + tempUnitText(unit);
}

} // namespace

PseudoColorCellItem::PseudoColorCellItem(QGraphicsItem *measurementCell)
    : ReportCellItemWithLinkedPic(3, 0, 0, new PseudoColorEntity, measurementCell)
{
    setContentGenerator(new PictureContentGenerator);
    setFlag(ItemIsMovable, false);
    setFlag(ItemIsSelectable, false);
    // With no accepted button, presses pass to the items beneath instead of stopping at the bar.
    setAcceptedMouseButtons(Qt::NoButton);
}

PseudoColorEntity *PseudoColorCellItem::barEntity() const { return static_cast<PseudoColorEntity *>(contentEntity()); }

void PseudoColorCellItem::update(RadiometricCellItem *cell)
{
    // A null cell clears the bar too.
    if (cell && cell->pictureDataFlag())
        showPaletteBar(cell);
    else
        clearPaletteBar();
}

void PseudoColorCellItem::showPaletteBar(QGraphicsItem *cell)
{
    if (!barEntity() || !graphicsItemCast(cell, RadiometricCellItemType))
        return;
    ensurePictureResources();
    barEntity()->setSourcePixmap(QPixmap(QStringLiteral(":/Editor/ColorMode/Images/ColorCode/bairen.png")));
    m_upperValue = 0;
    m_lowerValue = 0;
    barEntity()->setTopText(QString());
    barEntity()->setBottomText(QString());
    // Qualified to request a repaint; the update() of this class that takes a cell is the observer
    // callback.
    QGraphicsItem::update();
}

void PseudoColorCellItem::clearPaletteBar()
{
    if (!barEntity())
        return;
    barEntity()->setSourcePixmap(QPixmap());
    barEntity()->setTopText(QString());
    barEntity()->setBottomText(QString());
    QGraphicsItem::update();
}

void PseudoColorCellItem::updateRangeTexts()
{
    if (!barEntity())
        return;
    const int unit = InternationalSetting().tempUnit();
    barEntity()->setTopText(rangeText(m_upperValue, unit));
    barEntity()->setBottomText(rangeText(m_lowerValue, unit));
    QGraphicsItem::update();
}

void PseudoColorCellItem::contextMenuEvent(QGraphicsSceneContextMenuEvent *event) { event->ignore(); }

} // namespace Orlune
