/*
 * Joins a table cell to an embedded text editor and to the grid that keeps its row even. Text,
 * alignment and font go to the editor, while a new height also goes to the grid so that the row
 * follows. Pressing and hovering steer selection and stacking order. The observed measurement cell
 * is attached and detached in setSubject, and either side may be destroyed first.
 */
#include "dovran/svc/model/graphicsItem/CustomCellItem.h"

#include "dovran/svc/model/graphicsItem/CustomTableItem.h"
#include "dovran/svc/model/graphicsItem/CustomTableItemPrivate.h"
#include "dovran/svc/model/graphicsItem/CustomTextItem.h"
#include "dovran/svc/model/graphicsItem/RadiometricCellItem.h"
#include "dovran/svc/model/graphicsItem/ReportPageItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportScene.h"

#include <QCoreApplication>
#include <QGraphicsSceneContextMenuEvent>
#include <QMenu>
#include <QToolTip>

namespace Orlune {

CustomCellItem::CustomCellItem(int row, int column, CustomTableItemPrivate *grid, QGraphicsItem *table)
    : TableCellItem(row, column, 0, 0, table), m_grid(grid), m_editor(new CustomTextItem(this))
{
    setSelectable(true);
    setAcceptHoverEvents(true);
    m_editor->setMargins(kTextInset, 0, kTextInset, 0);
    m_editor->setPos(kTextInset, 0);
    m_editor->setAlignment(m_hAlignment);
}

// Detaches, so that a measurement cell that outlives this one does not notify a deleted observer.
CustomCellItem::~CustomCellItem() { setSubject(nullptr); }

void CustomCellItem::setWidth(double width)
{
    // With both margins at 10, a width of 200 leaves 180 for text; a width below 20 gives 0, not a
    // negative value.
    m_editor->setTextWidth(qMax(0.0, width - m_editor->leftMargin() - m_editor->rightMargin()));
    TableCellItem::setWidth(width);
}

void CustomCellItem::setHeight(double height)
{
    // A height of 20 with a minimum of 30 becomes 30. It is stored before the grid is asked to
    // bring the row into line.
    TableCellItem::setHeight(qMax(height, m_minimumHeight));
    m_grid->syncRow(row(), column());
}

void CustomCellItem::setHAlignment(int alignment)
{
    m_hAlignment = alignment;
    m_editor->setAlignment(alignment);
}

QString CustomCellItem::text() const { return m_editor->toPlainText(); }

void CustomCellItem::setText(const QString &text) { m_editor->setPlainText(text); }

void CustomCellItem::startEditing()
{
    if (m_bindingKind == FreeTextBinding)
        m_editor->startEditing();
}

void CustomCellItem::setBindingKind(int kind)
{
    // Changes only the kind and the tooltip: the text, the property and the observed cell stay as
    // they were.
    m_bindingKind = kind;
    if (kind == DocumentPropertyBinding)
        setToolTip(QCoreApplication::translate("Orlune::CustomCellItem", "DocPropertyValueName"));
    else if (kind == PicturePropertyBinding)
        setToolTip(QCoreApplication::translate("Orlune::CustomCellItem", "RadioPropertyValueName"));
    else
        setToolTip(QString());
}

void CustomCellItem::setTitleFont()
{
    QFont font = m_editor->font();
    font.setWeight(QFont::Bold);
    font.setPointSize(12);
    m_editor->setFont(font);
    QGraphicsItem::update();
}

void CustomCellItem::setSubject(RadiometricCellItem *cell)
{
    // Setting the same cell again must not attach this observer a second time.
    if (cell == m_subject)
        return;
    if (m_subject)
        m_subject->ISubject<RadiometricCellItem>::detach(this);
    m_subject = cell;
    if (cell)
        cell->ISubject<RadiometricCellItem>::attach(this);
}

void CustomCellItem::subjectDestroyed(RadiometricCellItem *cell)
{
    if (cell != m_subject)
        return;
    // No detach here, as the subject is already going. Forgetting it keeps setSubject and the
    // destructor from calling into it later.
    m_subject = nullptr;
    // Text that is free or comes from a document property does not depend on the measurement cell
    // and stays.
    if (m_bindingKind == PicturePropertyBinding)
        m_editor->setPlainText(QString());
}

void CustomCellItem::onActivePress()
{
    // Cleared first, since clearing afterwards could take away this cell's own selection. The Z
    // value of 2 lifts it above neighbours at 0.
    m_grid->clearCellSelection();
    setCellSelected(true);
    setZValue(2);
}

void CustomCellItem::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    if (isTableActive() && isSelectable())
        setZValue(2);
    TableCellItem::hoverEnterEvent(event);
}

void CustomCellItem::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    // A selected cell stays raised when the pointer leaves; one raised only by hovering drops
    // back.
    if (!cellSelected())
        setZValue(0);
    QToolTip::hideText();
    TableCellItem::hoverLeaveEvent(event);
}

void CustomCellItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    // Goes to the editor directly, because startEditing() of this class turns bound cells away.
    m_editor->startEditing();
    TableCellItem::mouseDoubleClickEvent(event);
}

void CustomCellItem::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    auto *reportScene = qobject_cast<ReportScene *>(scene());
    CustomTableItem *table = m_grid->owner();
    if (!reportScene || !table)
        return;
    ReportPageItemObj *page = table->pageObj();
    // A table without a page passes this test; one on a page of another type shows no menu.
    if (page && page->type() != ContentPageItemObjType)
        return;
    QMenu *menu = reportScene->tableCellMenu();
    if (!menu)
        return;
    // The menu opens only for a selected cell outside row -1; other cells leave the event to the
    // base class.
    if (cellSelected() && row() != -1) {
        menu->exec(event->screenPos());
        return;
    }
    TableCellItem::contextMenuEvent(event);
}

} // namespace Orlune
