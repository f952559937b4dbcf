// The editing keys of a line: caret moves, line split and backspace.
#include "dovran/svc/model/graphicsItem/ContentPageItemObj.h"
#include "dovran/svc/model/graphicsItem/LineBreakItem.h"
#include "dovran/svc/model/graphicsItem/PromptItem.h"
#include "dovran/svc/model/graphicsItem/RadiometricCellItem.h"
#include "dovran/svc/model/graphicsItem/ReportLineItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportScene.h"

#include <QKeyEvent>

namespace Orlune {

namespace {

// Null when the item is in no scene or in one of another class; item itself must not be null.
ReportScene *reportSceneOf(const QGraphicsItem *item) { return qobject_cast<ReportScene *>(item->scene()); }

// Accepts null, which keyPressEvent relies on when the line has no current item.
bool isCaret(const QGraphicsItem *item) { return item && item->type() == PromptItemType; }

} // namespace

// Left and Right alternate between two states: from a cell the caret is placed beside it, and from
// the caret the next step goes onto the neighbouring cell or into the neighbouring line. Return
// and Backspace act only at the caret and on a content page.
void ReportLineItemObj::keyPressEvent(QKeyEvent *event)
{
    QGraphicsItem *current = currentItem();
    const int key = event->key();
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        if (!current)
            return;
        if (isCaret(current))
            moveCaret(key == Qt::Key_Left ? -1 : 1);
        else
            moveCaretBeside(key == Qt::Key_Right);
    } else if ((key == Qt::Key_Return || key == Qt::Key_Backspace) && isCaret(current) && page() &&
               page()->type() == ContentPageItemObjType) {
        if (key == Qt::Key_Return)
            splitAtCaret();
        else
            backspaceAtCaret();
    }
    QGraphicsWidget::keyPressEvent(event);
    // Ignored even when handled, so that the scene goes on to offer the key to the parent item.
    event->ignore();
}

// Call this after placeItem has put the caret into the line, since currentItem answers only for
// children of the line. The scene must exist; it is not checked here.
void ReportLineItemObj::makeCaretCurrent()
{
    ReportScene *scene = reportSceneOf(this);
    if (ReportPageItemObj *owner = page())
        owner->setCurrentLine(this);
    PromptItem *caret = scene->caret();
    setCurrentItem(caret);
    caret->setSelected(true);
}

void ReportLineItemObj::moveCaretBeside(bool after)
{
    ReportScene *scene = reportSceneOf(this);
    QGraphicsItem *current = currentItem();
    if (!scene || !current)
        return;
    PromptItem *caret = scene->caret();
    const int d = indexOfCell(current);
    // To the left of a cell means after its left neighbour, or index 0 when there is none. With B
    // current in A, B, Left gives A, caret, B.
    if (d == 0 || after)
        placeItem(caret, d, after ? 1 : 0);
    else
        placeItem(caret, d - 1, 1);
    // The insertion may have shifted the current cell, so its index is read again: B is now at 2
    // and the caret at 2 - 1.
    const int f = indexOfCell(current) + (after ? 1 : -1);
    if (f < 0 || f >= itemCount())
        return;
    current->setSelected(false);
    QGraphicsItem *next = itemAt(f);
    setCurrentItem(next);
    next->setSelected(true);
    next->setFocus(Qt::OtherFocusReason);
}

void ReportLineItemObj::moveCaret(int step)
{
    ReportScene *scene = reportSceneOf(this);
    if (!scene)
        return;
    PromptItem *caret = scene->caret();
    const int a = indexOfCell(caret) + step;
    if (a < 0) {
        ReportLineItemObj *previous = neighbourLine(-1);
        if (!previous)
            return;
        previous->placeItem(caret, previous->itemCount() - 1, 1);
        previous->makeCaretCurrent();
        return;
    }
    if (a >= itemCount()) {
        ReportLineItemObj *next = neighbourLine(1);
        if (!next)
            return;
        next->placeItem(caret, 0, 0);
        next->makeCaretCurrent();
        return;
    }
    caret->setSelected(false);
    QGraphicsItem *target = itemAt(a);
    if (target != m_currentItem) {
        setCurrentItem(target);
        target->setSelected(true);
    }
    target->setFocus(Qt::OtherFocusReason);
    // The caret goes last, because the target's position was counted with the caret still in the
    // layout.
    scene->destroyPromptItem();
}

void ReportLineItemObj::splitAtCaret()
{
    ReportScene *scene = reportSceneOf(this);
    ReportPageItemObj *owner = page();
    if (!scene || !owner || !isCaret(currentItem()))
        return;
    ReportLineItemObj *newLine = owner->insertLine(m_index + 1);
    PromptItem *caret = scene->caret();
    const int c = indexOfCell(caret);
    if (c < 0 || !newLine)
        return;
    QList<ReportCellItem *> moving;
    // The marker stays behind, as it belongs to this line. With three cells of 20 units, A, caret,
    // B, C, marker becomes A, marker here and caret, B, C, marker in the new line.
    for (int i = c + 1; i < itemCount(); ++i)
        if (itemAt(i) != m_lineBreak)
            moving << graphicsItemCast<ReportCellItem>(itemAt(i), ReportCellItemType);
    if (!moving.isEmpty())
        newLine->insertCellsCascading(moving, -1);
    // Both lines have new unit sums, and insertCells has taken out the new line's marker, so each
    // works out its own again.
    updateLineBreak();
    caret->setSelected(false);
    newLine->updateLineBreak();
    newLine->placeItem(caret, 0, 0);
    newLine->makeCaretCurrent();
}

void ReportLineItemObj::takeCaretAtEnd()
{
    ReportScene *scene = reportSceneOf(this);
    const int count = itemCount();
    QGraphicsItem *last = itemAt(count - 1);
    if (!scene || !last)
        return;
    PromptItem *caret = scene->caret();
    // With a shown marker, count - 2 is the item before it: in A, B, marker the caret goes after
    // position 1. A line with no cells gets the caret at its start.
    if (last == m_lineBreak) {
        if (!cellItems().isEmpty())
            placeItem(caret, qMax(count - 2, 0), 1);
        else
            placeItem(caret, count - 1, 0);
    } else {
        placeItem(caret, count - 1, 1);
    }
    makeCaretCurrent();
}

void ReportLineItemObj::backspaceAtCaret()
{
    ReportScene *scene = reportSceneOf(this);
    ReportPageItemObj *owner = page();
    if (!scene || !owner || !isCaret(currentItem()))
        return;
    const int c = indexOfCell(scene->caret());
    if (c > 0) {
        // The marker belongs to the line: a Backspace right after it is refused.
        auto *cell = graphicsItemCast<ReportCellItem>(itemAt(c - 1), ReportCellItemType);
        if (!cell || cell == m_lineBreak)
            return;
        auto *measurement = graphicsItemCast<RadiometricCellItem>(cell, RadiometricCellItemType);
        // Read before the cell is deleted. If the chief cell goes, the first measurement cell left
        // on the page takes over, or none.
        const bool wasChief = measurement && measurement->chiefCellFlag();
        removeCell(cell);
        delete cell;
        if (wasChief && owner->type() == ContentPageItemObjType) {
            const QList<ReportCellItem *> left = owner->radiometricCells();
            static_cast<ContentPageItemObj *>(owner)->setChiefCell(
                left.isEmpty() ? nullptr : static_cast<RadiometricCellItem *>(left.first()));
        }
        return;
    }
    // At the start of the line Backspace deletes no cell: the caret moves to the end of the
    // previous line, and this line is removed only if it has no cells and is not the page's last
    // one.
    if (ReportLineItemObj *previous = neighbourLine(-1)) {
        if (previous->itemCount() == 0)
            return;
        previous->takeCaretAtEnd();
    }
    if (!cellItems().isEmpty() || owner->lines().size() <= 1)
        return;
    // Without a previous line the caret still sits here and, being a child of the line, would be
    // deleted along with it.
    if (scene->hasCaret() && indexOfCell(scene->caret()) >= 0)
        scene->destroyPromptItem();
    // The line's own keyPressEvent is still running and calls its base class after this returns,
    // so the deletion is left to the event loop.
    if (owner->removeLine(m_index))
        deleteLater();
}

} // namespace Orlune
