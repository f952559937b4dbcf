/*
 * Keeps a table row as tall as the text typed into one of its cells. Document signals lead to
 * onSizeChanged, which passes the needed height to the cell's grid and then has the table
 * refitted. Margins feed both that height and the bounding rectangle. The text saved when focus
 * arrives is compared when focus leaves, and a difference marks the report modified.
 */
#include "dovran/svc/model/graphicsItem/CustomTextItem.h"

#include "dovran/svc/model/graphicsItem/CustomCellItem.h"
#include "dovran/svc/model/graphicsItem/CustomTableItemPrivate.h"
#include "dovran/svc/model/graphicsItem/EditorKeys.h"
#include "dovran/svc/model/graphicsItem/ReportPageItemObj.h"

#include <QGraphicsSceneContextMenuEvent>
#include <QStyleOptionGraphicsItem>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

namespace Orlune {

CustomTextItem::CustomTextItem(CustomCellItem *cell) : QGraphicsTextItem(cell), m_cell(cell)
{
    setFont(tableCellFont());
    setDefaultTextColor(QColor(0, 0, 0, 255));
    useDocumentTabStops(this);
    // Connected after the font and tab stops are set, so nothing emitted by that set-up reaches
    // the row.
    connect(document(), &QTextDocument::cursorPositionChanged, this, &CustomTextItem::onSizeChanged);
    connect(document(), &QTextDocument::contentsChanged, this, &CustomTextItem::onSizeChanged);
}

void CustomTextItem::setAlignment(int code)
{
    // Changes a copy of the current option, so the tab stop distance set in the constructor
    // survives.
    QTextOption option = document()->defaultTextOption();
    switch (code) {
    // AlignAbsolute keeps codes 1 and 2 on their physical side even in right-to-left text; the
    // default case has no such flag.
    case 1: option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute); break;
    case 2: option.setAlignment(Qt::AlignRight | Qt::AlignAbsolute); break;
    case 4: option.setAlignment(Qt::AlignHCenter); break;
    default: option.setAlignment(Qt::AlignLeft); break;
    }
    document()->setDefaultTextOption(option);
}

void CustomTextItem::setMargins(double left, double top, double right, double bottom)
{
    // Must precede the new values: boundingRect depends on the margins, and the scene has to see
    // the old rectangle first.
    prepareGeometryChange();
    m_left = left;
    m_top = top;
    m_right = right;
    m_bottom = bottom;
}

void CustomTextItem::startEditing()
{
    // Comes first because an item without interaction flags cannot take the focus requested below.
    setTextInteractionFlags(Qt::TextEditorInteraction);
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::End);
    setTextCursor(cursor);
    setFocus(Qt::OtherFocusReason);
}

void CustomTextItem::onSizeChanged()
{
    // A cell of zero height is left alone, as is an editor without a cell.
    if (!m_cell || qAbs(m_cell->height()) < 1e-12)
        return;
    // A document 40 high with margins of 2 above and below asks for a row of 44.
    m_cell->grid()->setRowHeight(m_cell->row(), document()->size().height() + m_top + m_bottom);
    m_cell->grid()->fitTableHeight();
}

QRectF CustomTextItem::boundingRect() const
{
    if (!m_cell)
        return QGraphicsTextItem::boundingRect();
    return QRectF(0, 0, m_cell->width() - m_left - m_right, m_cell->height() - m_top - m_bottom);
}

void CustomTextItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    if (!hasFocus()) {
        QGraphicsTextItem::paint(painter, option, widget);
        return;
    }
    // Clearing the state on a copy stops the base class from drawing its dashed focus frame around
    // the text.
    QStyleOptionGraphicsItem plain(*option);
    plain.state = QStyle::State_None;
    QGraphicsTextItem::paint(painter, &plain, widget);
}

void CustomTextItem::focusInEvent(QFocusEvent *event)
{
    m_textAtFocusIn = toPlainText();
    QGraphicsTextItem::focusInEvent(event);
}

void CustomTextItem::focusOutEvent(QFocusEvent *event)
{
    // Other reasons, such as switching windows, leave the text editable.
    if (event->reason() == Qt::MouseFocusReason)
        endEditing();
    QTextCursor cursor = textCursor();
    cursor.clearSelection();
    setTextCursor(cursor);
    // Compares whole texts, so typing something and undoing it leaves the flag as it was.
    if (toPlainText() != m_textAtFocusIn)
        reportModified = true;
    QGraphicsTextItem::focusOutEvent(event);
}

void CustomTextItem::keyPressEvent(QKeyEvent *event)
{
    // Return ends editing but still reaches the base class, which by then has no editable text to
    // break.
    if (!handleEditorKey(this, event, [this]() { endEditing(); }))
        QGraphicsTextItem::keyPressEvent(event);
}

void CustomTextItem::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    // Accepting without calling the base keeps the standard text menu closed during editing.
    if (isEditing()) {
        event->accept();
        return;
    }
    QGraphicsTextItem::contextMenuEvent(event);
}

} // namespace Orlune
