/*
 * Edits the text of a cell and hands the result back through endEditing, where Return, Tab and
 * focus loss all lead. While the document changes, fitCell asks the parent cell to adjust its
 * height. The cell is looked up from the parent item on each use, so without a matching parent
 * both steps do nothing to it.
 */
#include "dovran/svc/model/graphicsItem/EditTextItem.h"

#include "dovran/svc/model/graphicsItem/EditorKeys.h"
#include "dovran/svc/model/graphicsItem/TextUnitItem.h"

#include <QGraphicsSceneContextMenuEvent>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTextDocument>

namespace Orlune {

namespace {
TextUnitItem *cellOf(QGraphicsItem *parent) { return graphicsItemCast<TextUnitItem>(parent, TextUnitItemType); }
} // namespace

EditTextItem::EditTextItem(QGraphicsItem *cell) : QGraphicsTextItem(cell)
{
    setAcceptHoverEvents(true);
    useDocumentTabStops(this);
    connect(document(), &QTextDocument::contentsChanged, this, &EditTextItem::fitCell);
    connect(document(), &QTextDocument::cursorPositionChanged, this, &EditTextItem::fitCell);
}

void EditTextItem::fitCell()
{
    if (TextUnitItem *cell = cellOf(parentItem()))
        cell->fitHeightToText();
}

void EditTextItem::endEditing()
{
    // A call made when the flags are already off returns here and does not touch the cell.
    if (!isEditing())
        return;
    setTextInteractionFlags(Qt::NoTextInteraction);
    if (TextUnitItem *cell = cellOf(parentItem()))
        cell->setText(toPlainText());
}

void EditTextItem::focusOutEvent(QFocusEvent *event)
{
    // Runs whatever the focus reason, unlike CustomTextItem, which stops editing here just for the
    // mouse.
    endEditing();
    QGraphicsTextItem::focusOutEvent(event);
}

void EditTextItem::keyPressEvent(QKeyEvent *event)
{
    if (!handleEditorKey(this, event, [this]() { endEditing(); }))
        QGraphicsTextItem::keyPressEvent(event);
}

bool EditTextItem::sceneEvent(QEvent *event)
{
    // Tab would go to the item's focus chain before any key handler sees it: it ends editing.
    if (event->type() == QEvent::KeyPress && isEditing()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Shift+Tab arrives as Key_Backtab, so both directions end editing. Outside editing, the
        // keys take the normal route.
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            endEditing();
            event->accept();
            return true;
        }
    }
    return QGraphicsTextItem::sceneEvent(event);
}

void EditTextItem::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    // The event is used up while editing, so no text menu opens over the editor.
    if (isEditing()) {
        event->accept();
        return;
    }
    QGraphicsTextItem::contextMenuEvent(event);
}

} // namespace Orlune
