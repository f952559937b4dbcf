/*
 * Keeps the page on show, the current cell and the one caret in step. A selection change runs
 * onSelectionChanged, which finds the cell on the current page, lets makeCurrentCell record it in
 * its line and page, and emits currentCellChanged. The caret is made on demand by caret() and
 * deleted by destroyPromptItem, so a pointer to it should not be kept across calls.
 */
#include "dovran/svc/model/graphicsItem/ReportScene.h"

#include "dovran/svc/model/graphicsItem/PromptItem.h"
#include "dovran/svc/model/graphicsItem/ReportLineItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportPageItemObj.h"

namespace Orlune {

ReportScene::ReportScene(QObject *parent) : GraphicsScene(parent), m_caret(new PromptItem(this))
{
    // Registered under its full name so that signals carrying a cell pointer also work over queued
    // connections.
    qRegisterMetaType<ReportCellItem *>("Orlune::ReportCellItem*");
    connect(this, &QGraphicsScene::selectionChanged, this, &ReportScene::onSelectionChanged);
}

ReportScene::~ReportScene()
{
    if (m_currentPage) {
        // QGraphicsScene deletes the items it still holds, and the page belongs to its navigator
        // entry, so it is taken out first.
        removeItem(m_currentPage);
        m_currentPage = nullptr;
    }
    destroyPromptItem();
}

PromptItem *ReportScene::caret()
{
    if (!m_caret)
        m_caret = new PromptItem(this);
    return m_caret;
}

void ReportScene::forgetCaret(PromptItem *caret)
{
    // Another caret than the one held now leaves the pointer as it is.
    if (m_caret == caret)
        m_caret = nullptr;
}

void ReportScene::destroyPromptItem()
{
    PromptItem *caret = m_caret;
    // Cleared before the delete, so that code run by the destructor finds no caret instead of a
    // half-destroyed one.
    m_caret = nullptr;
    delete caret;
}

void ReportScene::setCurrentPage(ReportPageItemObj *page)
{
    if (page == m_currentPage)
        return;
    if (m_currentPage) {
        m_currentPage->hide();
        if (m_currentPage->scene() == this)
            removeItem(m_currentPage);
    }
    m_currentPage = page;
    if (page) {
        if (page->scene() != this)
            addItem(page);
        page->show();
        page->setPos(0, 0);
    }
}

void ReportScene::makeCurrentCell(ReportCellItem *cell)
{
    if (!cell) {
        // Only the current item is cleared; the page keeps its current line.
        if (m_currentPage && m_currentPage->currentLine() && m_currentPage->currentLine()->currentItem())
            m_currentPage->currentLine()->setCurrentItem(nullptr);
        return;
    }
    ReportLineItemObj *line = ReportLineItemObj::fromItem(cell->parentItem());
    if (!line)
        return;
    // setSelected re-enters here through onSelectionChanged. Recording the cell first makes this
    // test fail the second time, which ends the recursion.
    if (line->currentItem() != cell) {
        line->setCurrentItem(cell);
        cell->setSelected(true);
    }
    ReportPageItemObj *page = line->page();
    if (!page)
        return;
    page->setCurrentLine(line);
    setCurrentPage(page);
}

void ReportScene::onSelectionChanged()
{
    if (!m_currentPage)
        return;
    ReportLineItemObj *currentLine = m_currentPage->currentLine();
    // Read before makeCurrentCell overwrites it, as the signal has to report the cell left behind.
    QGraphicsItem *previousItem = currentLine ? currentLine->currentItem() : nullptr;
    auto *previous = graphicsItemCast<ReportCellItem>(previousItem, ReportCellItemType);
    const QList<QGraphicsItem *> selected = selectedItems();
    if (!selected.isEmpty()) {
        QGraphicsItem *item = selected.first();
        for (ReportLineItemObj *line : m_currentPage->lines()) {
            if (!line->isAncestorOf(item))
                continue;
            if (auto *cell = graphicsItemCast<ReportCellItem>(line->cellContaining(item), ReportCellItemType)) {
                makeCurrentCell(cell);
                emit currentCellChanged(cell, previous);
                return;
            }
        }
    }
    if (previousItem) {
        makeCurrentCell(nullptr);
        emit currentCellChanged(nullptr, previous);
    }
}

} // namespace Orlune
