// Moving cells between the lines of a page by drag and drop, with the caret showing where a drop
// would land.
#include "dovran/svc/model/graphicsItem/GrahphicsItemMimeStruct.h"
#include "dovran/svc/model/graphicsItem/LineBreakItem.h"
#include "dovran/svc/model/graphicsItem/PromptItem.h"
#include "dovran/svc/model/graphicsItem/ReportCellItem.h"
#include "dovran/svc/model/graphicsItem/ReportLineItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportPageItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportScene.h"

#include <QGraphicsSceneDragDropEvent>
#include <QMimeData>
#include <cmath>

namespace Orlune {

// The payload names an item that is looked up in this page's scene. Null when the payload cannot
// be read or the item found is not a report cell.
ReportCellItem *ReportPageItemObj::draggedCell(const QGraphicsSceneDragDropEvent *event) const
{
    GrahphicsItemMimeStruct payload;
    if (!payload.readFrom(event->mimeData()))
        return nullptr;
    return graphicsItemCast<ReportCellItem>(payload.itemIn(scene()), ReportCellItemType);
}

// Looks at the format alone; the payload is decoded in dragMoveEvent and dropEvent, which ignore
// the event when it yields no cell.
void ReportPageItemObj::dragEnterEvent(QGraphicsSceneDragDropEvent *event)
{
    event->setAccepted(event->mimeData() && event->mimeData()->hasFormat(kGraphicItemMimeType));
}

void ReportPageItemObj::dragLeaveEvent(QGraphicsSceneDragDropEvent *)
{
    if (auto *reportScene = qobject_cast<ReportScene *>(scene()))
        reportScene->destroyPromptItem();
}

void ReportPageItemObj::dragMoveEvent(QGraphicsSceneDragDropEvent *event)
{
    if (!event->mimeData())
        return;
    ReportCellItem *cell = draggedCell(event);
    if (!cell) {
        event->ignore();
        return;
    }
    const QPointF cursor = event->scenePos();
    ReportLineItemObj *target = nullptr;
    for (ReportLineItemObj *line : lines()) {
        const QRectF bounds = line->sceneBoundingRect();
        // Compares in thousandths of a pixel, both edges included, so rounding noise loses no hit:
        // a cursor 0.0004 above the top gives -0.4, which rounds to 0 and still counts.
        if (std::lround((cursor.y() - bounds.top()) * 1000) >= 0 && std::lround((cursor.y() - bounds.bottom()) * 1000) <= 0) {
            target = line;
            break;
        }
    }
    // Between lines or in the margins the dragged cell's own line stands in, provided that it is
    // on this page.
    if (!target)
        target = ReportLineItemObj::fromItem(cell->parentItem());
    if (!target || target->page() != this) {
        event->ignore();
        return;
    }
    int position = -1;
    int side = 0;
    const QRectF lineRect = target->sceneBoundingRect();
    const int x = qRound(cursor.x());
    for (int i = 0; i < target->itemCount() && position < 0; ++i) {
        QGraphicsItem *item = target->itemAt(i);
        if (item->type() == PromptItemType || !target->cellAt(i))
            continue;
        const QRect cellRect = item->sceneBoundingRect().toRect();
        if (lineRect.contains(cursor) && x >= cellRect.left() && x <= cellRect.right())
            position = i;
    }
    // Without a cell under the cursor the caret goes to the last cell with side 1, or to position
    // 0 of an empty line.
    if (position < 0) {
        const QList<ReportCellItem *> cells = target->cellItems();
        position = cells.isEmpty() ? 0 : target->indexOfCell(cells.last());
        side = cells.isEmpty() ? 0 : 1;
    }
    showDropCaret(target->index(), position, side);
    event->accept();
}

bool ReportPageItemObj::showDropCaret(int lineIndex, int position, int side)
{
    auto *reportScene = qobject_cast<ReportScene *>(scene());
    ReportLineItemObj *line = lineAt(lineIndex);
    if (!reportScene || !line)
        return false;
    // At the line break side 1 is not allowed, whatever the caller asked for.
    if (line->cellAt(position) == line->lineBreak())
        side = 0;
    PromptItem *caret = reportScene->caret();
    line->placeItem(caret, position, side);
    caret->show();
    return true;
}

void ReportPageItemObj::dropEvent(QGraphicsSceneDragDropEvent *event)
{
    if (!event->mimeData())
        return;
    reportModified = true;
    ReportCellItem *cell = draggedCell(event);
    if (!cell) {
        event->ignore();
        return;
    }
    auto *reportScene = qobject_cast<ReportScene *>(scene());
    if (!reportScene)
        return;
    int lineIndex = -1;
    int position = -1;
    // The caret is the sole record of where the drop lands, so its place is read before
    // destroyPromptItem deletes it. Without a caret both stay -1, which canDropCells takes as the
    // current line.
    if (reportScene->hasCaret()) {
        lineIndex = lineIndexOf(reportScene->caret());
        position = positionInLine(reportScene->caret());
    }
    reportScene->destroyPromptItem();
    if (canDropCells({cell}, position, lineIndex))
        dropCells({cell}, position, lineIndex);
    event->accept();
}

// More than a query: it takes the line break out of the current line and the target line before
// asking whether the cells fit. Line index -1 means the current line; another index without a line
// gives false.
bool ReportPageItemObj::canDropCells(const QList<ReportCellItem *> &cells, int position, int lineIndex)
{
    ReportLineItemObj *target = lineIndex == -1 ? currentLine() : lineAt(lineIndex);
    if (currentLine())
        currentLine()->removeLineBreak();
    if (ReportLineItemObj *line = lineAt(lineIndex))
        line->removeLineBreak();
    if (cells.isEmpty() || !target)
        return false;
    return target->canInsertCells(cells, position);
}

bool ReportPageItemObj::dropCells(const QList<ReportCellItem *> &cells, int position, int lineIndex)
{
    if (!canDropCells(cells, position, lineIndex))
        return false;
    ReportLineItemObj *target = lineIndex == -1 ? currentLine() : lineAt(lineIndex);
    const bool inserted = target->insertCellsCascading(cells, position);
    // The current line and the target may be two different lines, and canDropCells took the mark
    // from both, so both are updated once the cells are in.
    if (currentLine())
        currentLine()->updateLineBreak();
    if (ReportLineItemObj *line = lineAt(lineIndex))
        line->updateLineBreak();
    return inserted;
}

} // namespace Orlune
