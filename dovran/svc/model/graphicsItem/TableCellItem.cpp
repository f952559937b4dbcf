#include "dovran/svc/model/graphicsItem/TableCellItem.h"

#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/svc/model/graphicsItem/TextUnitItem.h"

#include <QCoreApplication>
#include <QGraphicsSceneMouseEvent>
#include <QLocale>
#include <QPainter>
#include <QThread>
#include <QTimer>

namespace Orlune {

const QColor TableCellItem::kHoverColour(120, 141, 245, 255);

namespace {

// The next interface language, read from the store once per event-loop turn of the GUI thread: a
// page read from a template makes hundreds of cells in one turn, and opening the store for each
// was a third of the page's time. The language only changes in a turn of its own (the settings
// dialog), so the next turn reads it again.
int languageOfThisTurn()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return InternationalSetting().newLanguage();
    static int turnLanguage = -1;
    if (turnLanguage < 0) {
        turnLanguage = InternationalSetting().newLanguage();
        QTimer::singleShot(0, app, [] { turnLanguage = -1; });
    }
    return turnLanguage;
}

} // namespace

QFont tableCellFont()
{
    QFont font = reportDefaultFont();
    font.setPixelSize(languageOfThisTurn() == QLocale::Chinese ? 38 : 37);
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
