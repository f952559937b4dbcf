#include "dovran/svc/model/graphicsItem/TableCellItem.h"

#include "dovran/app/settings/InternationalSetting.h"
#include "dovran/svc/model/graphicsItem/TextUnitItem.h"

#include <QGraphicsSceneMouseEvent>
#include <QLocale>
#include <QPainter>

namespace Orlune {

const QColor TableCellItem::kHoverColour(120, 141, 245, 255);

QFont tableCellFont()
{
    QFont font = reportDefaultFont();
    font.setPixelSize(InternationalSetting().newLanguage() == QLocale::Chinese ? 38 : 37);
    return font;
}

TableCellItem::TableCellItem(int row, int column, double width, double height, QGraphicsItem *parent)
    : AbstractTableItem(row, column, width, height, parent)
{
}

void TableCellItem::setWidth(double width)
{
    if (qAbs(width - m_width) <= 1e-8)
        return;
    prepareGeometryChange();
    m_width = width;
}

void TableCellItem::setHeight(double height)
{
    if (qAbs(height - m_height) <= 1e-8)
        return;
    prepareGeometryChange();
    m_height = height;
}

void TableCellItem::setMinimumHeight(double height)
{
    if (height > m_height)
        setHeight(height);
    m_minimumHeight = height;
}

void TableCellItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->save();
    paintTableBorders(painter, boundingRect(), m_borders);
    if (cellSelected()) {
        painter->setPen(QPen(QBrush(QColor("#078DF5")), 2 * screenPixelLength(painter)));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(selectionFrameRect());
    }
    painter->restore();
}

bool TableCellItem::isTableActive() const
{
    const QGraphicsItem *table = parentItem();
    if (!table)
        return false;
    if (table->isSelected())
        return true;
    const QList<QGraphicsItem *> children = table->childItems();
    return std::any_of(children.begin(), children.end(), [](const QGraphicsItem *child) { return child->isSelected(); });
}

void TableCellItem::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    if (parentItem() && isTableActive() && isSelectable())
        setBordersLook(kHoverColour, true);
    AbstractTableItem::hoverEnterEvent(event);
}

void TableCellItem::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    setBordersLook(QColor(0, 0, 0, 255), false);
    AbstractTableItem::hoverLeaveEvent(event);
}

void TableCellItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (parentItem()) {
        if (!isTableActive()) {
            event->ignore();
            return;
        }
        if (isSelectable())
            onActivePress();
    }
    AbstractTableItem::mousePressEvent(event);
}

} // namespace Orlune
