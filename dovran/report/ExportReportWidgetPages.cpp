// The report editor's page commands: adding, deleting and emptying pages, and the cell commands of
// the current page.
#include "dovran/report/ExportReportWidget.h"

#include "dovran/report/ReportEditView.h"
#include "dovran/report/ReportEditorMessages.h"
#include "dovran/report/ReportTemplate.h"
#include "dovran/report/ReportTemplateMgr.h"
#include "dovran/svc/model/graphicsItem/AppendixPageEntryItem.h"
#include "dovran/svc/model/graphicsItem/ContentPageEntryItem.h"
#include "dovran/svc/model/graphicsItem/CoverEntryItem.h"
#include "dovran/svc/model/graphicsItem/EntryContainer.h"
#include "dovran/svc/model/graphicsItem/ReportLineItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportScene.h"
#include "dovran/svc/model/graphicsItem/SummaryPageEntryItem.h"
#include "dovran/svc/model/graphicsItem/TextUnitItem.h"
#include "platform/zorvik/Controls.h"

#include <QCoreApplication>
#include <QGraphicsLinearLayout>
#include <QStackedWidget>
#include <algorithm>
#include <memory>
#include <vector>

namespace Orlune {

namespace {

// These are positions in the stacked widget, set by the order in which setupUi() adds the two
// pages.
constexpr int kEditPage = 0;
constexpr int kGuidePage = 1;

// The text is looked up on each call, so it follows the current language. Its context is the
// content page entry's, unlike the other texts here.
QString noPictureCaption() { return QCoreApplication::translate("Orlune::ContentPageEntryItem", "ThereIsNoHeatcOvjWepmcj"); }

} // namespace

// Only content pages count towards the limit; cover, summary and appendix do not. The last allowed
// page is granted at kMaxContentPages - 1. From the limit on, the person gets the message and the
// caller has to stop. The navigator must exist.
bool ExportReportWidget::contentPageRoomLeft()
{
    if (navigator()->entryItemsOfType(ContentPageEntryItemType).size() < kMaxContentPages)
        return true;
    showReportError(this, QCoreApplication::translate("ExportReportWidget", "TheNumberOfPagesReacdKgLnecV"),
                    QCoreApplication::translate("ExportReportWidget", "ContentPageLimitIsPlxYiUWCST")
                        .arg(kMaxContentPages, 0, 10, QLatin1Char(' ')),
                    Zorvik::ModalTipMedium);
    return false;
}

// With the current entry at index 2 the new one goes to index 3; with no current entry it goes to
// the end. No result is returned, so a caller that has to know whether the entry was taken must
// look it up in the navigator.
void ExportReportWidget::insertAfterCurrent(EntryItem *entry)
{
    EntryContainer *container = navigator();
    if (!container->entryItems().isEmpty() && m_pCurEntryItem)
        container->insertEntryItem(container->indexOfEntryItem(m_pCurEntryItem) + 1, entry);
    else
        container->appendEntryItem(entry);
}

void ExportReportWidget::onAddBlankPage()
{
    EntryContainer *container = navigator();
    if (!container)
        return;
    reportModified = true;
    if (!contentPageRoomLeft())
        return;
    // The guide stands for an empty report, so it gives way only once the limit has allowed the
    // page.
    if (ui.stackedWidget->currentIndex() == kGuidePage)
        ui.stackedWidget->setCurrentIndex(kEditPage);
    const bool singleLine = true;
    auto *entry = new ContentPageEntryItem(new ContentPageItemObj(singleLine));
    entry->setTitle(noPictureCaption());
    const QList<EntryItem *> selected = container->selectedEntryItems();
    // The new page follows the last entry of the selection list: if that one is at index 3, the
    // page is inserted at 4. Without a selection the index stays 0 and the page goes to the front.
    int index = 0;
    if (selected.isEmpty())
        qWarning("no entryItems has selected");
    else
        index = container->indexOfEntryItem(selected.last()) + 1;
    // An entry the navigator refuses still belongs to this method, which has to delete it. The
    // other page commands follow the same rule.
    if (!container->insertEntryItem(index, entry)) {
        delete entry;
        return;
    }
    selectOnly(entry);
    if (m_pCurEntryItem && m_pCurEntryItem->pageItem()) {
        for (ReportLineItemObj *line : m_pCurEntryItem->pageItem()->lines())
            line->updateLineBreak();
    }
}

// Returns null when the navigator or template is missing, the page cannot be read, or the
// navigator refuses the entry. It neither selects the new entry nor makes it current; that is left
// to the caller.
ContentPageEntryItem *ExportReportWidget::addContentPageFromTemplate(ReportTemplate *reportTemplate)
{
    EntryContainer *container = navigator();
    if (!container || !reportTemplate)
        return nullptr;
    auto page = std::make_unique<ContentPageItemObj>();
    // readPage() runs only after a successful beginRead(), and endRead() follows in either case,
    // before the result is judged. Until the entry takes the page over, the unique_ptr frees it on
    // a failed read.
    const bool read = reportTemplate->beginRead() && reportTemplate->readPage(page.get());
    reportTemplate->endRead();
    // A template whose page cannot be read gives no page, as a missing one does: a report of
    // blank pages would pass for a good one.
    if (!read)
        return nullptr;
    auto *entry = new ContentPageEntryItem(page.release());
    // An empty navigator gets the entry appended. Otherwise it goes right after the current entry,
    // or to the front when there is none.
    const bool added = container->entryItems().isEmpty()
                           ? container->appendEntryItem(entry)
                           : container->insertEntryItem(
                                 m_pCurEntryItem ? container->indexOfEntryItem(m_pCurEntryItem) + 1 : 0, entry);
    if (!added) {
        delete entry;
        return nullptr;
    }
    return entry;
}

// The batch calls this once for each page it wants.
ContentPageEntryItem *ExportReportWidget::addContentPageFromTemplate(const QString &templateName)
{
    ReportTemplate *reportTemplate = m_pTemplateMgr ? m_pTemplateMgr->templateByName(templateName) : nullptr;
    if (!reportTemplate)
        return nullptr;
    ContentPageEntryItem *entry = addContentPageFromTemplate(reportTemplate);
    if (entry) {
        entry->setTitle(templateName);
        // Making the last entry current keeps a batch in order. Starting from an empty navigator,
        // the first page lands at index 0 and becomes current, the second is inserted at 0 + 1 and
        // becomes current in turn, and so on. Without this step the next page would not be placed
        // after the one just added.
        m_pCurEntryItem = navigator()->entryItems().last();
    }
    return entry;
}

void ExportReportWidget::onAddCoverPage()
{
    ui.stackedWidget->setCurrentIndex(kEditPage);
    reportModified = true;
    // A report has one cover at most: a second request shows the edit page and creates nothing.
    // Summary and appendix are held to one in the same way.
    if (navigator()->containsEntryType(CoverEntryItemType))
        return;
    auto *entry = new CoverEntryItem(new CoverPageItemObj);
    // The cover goes to index 0, ahead of the pages already there, whichever entry is current.
    if (!navigator()->insertEntryItem(0, entry)) {
        delete entry;
        return;
    }
    selectOnly(entry);
}

void ExportReportWidget::onAddSummaryPage()
{
    ui.stackedWidget->setCurrentIndex(kEditPage);
    reportModified = true;
    if (navigator()->containsEntryType(SummaryPageEntryItemType))
        return;
    auto *entry = new SummaryPageEntryItem;
    insertAfterCurrent(entry);
    // insertAfterCurrent() reports no result, so a negative index is the sign that the navigator
    // did not take the entry.
    if (navigator()->indexOfEntryItem(entry) < 0) {
        delete entry;
        return;
    }
    // The person sees the page the command added.
    selectOnly(entry);
}

void ExportReportWidget::onAddAppendixPage()
{
    ui.stackedWidget->setCurrentIndex(kEditPage);
    reportModified = true;
    if (navigator()->containsEntryType(AppendixPageEntryItemType))
        return;
    auto *entry = new AppendixPageEntryItem;
    // The appendix goes behind the pages present now, regardless of the current entry.
    if (!navigator()->appendEntryItem(entry)) {
        delete entry;
        return;
    }
    selectOnly(entry);
}

// A text cell as wide as its line has no room to move in it: its text takes the alignment. The
// text cells chosen (selected, or the one being typed in) and their lines take it; with none
// chosen, every line and text cell of the page.
void ExportReportWidget::setLineAlignment(Qt::Alignment alignment)
{
    ReportPageItemObj *page = m_pCurEntryItem ? m_pCurEntryItem->pageItem() : nullptr;
    if (!page)
        return;
    reportModified = true;
    QList<TextUnitItem *> chosen, all;
    // While a person types, the focus is on an item inside the text cell and the cell itself need
    // not be selected, hence the ancestor test below. A page that is in no scene has no focus
    // item, and only the selection counts.
    const QGraphicsItem *typingIn = page->scene() ? page->scene()->focusItem() : nullptr;
    for (ReportCellItem *cell : page->cellsOfType(-1)) {
        if (!cell->isTypeOf(TextUnitItemType))
            continue;
        auto *text = static_cast<TextUnitItem *>(cell);
        all << text;
        if (text->isSelected() || (typingIn && text->isAncestorOf(typingIn)))
            chosen << text;
    }
    // With nothing chosen the page aligns its lines in this one call, and the loop below then sets
    // only the texts. Otherwise the loop aligns the line of each chosen cell as well.
    if (chosen.isEmpty())
        page->setLineAlignment(alignment);
    for (TextUnitItem *text : chosen.isEmpty() ? all : chosen) {
        text->setAlignment(int(alignment));
        if (chosen.isEmpty())
            continue;
        // The line takes the alignment twice: for the cells within it, and for its own place in
        // the page's layout.
        ReportLineItemObj *line = page->lineAt(text->lineIndex());
        line->setCellAlignment(alignment);
        page->pageLayout()->setAlignment(line, alignment);
    }
}

void ExportReportWidget::onLeftAlignment() { setLineAlignment(Qt::AlignLeft); }
void ExportReportWidget::onCenterAlignment() { setLineAlignment(Qt::AlignHCenter); }
void ExportReportWidget::onRightAlignment() { setLineAlignment(Qt::AlignRight); }

// Works on content pages only, since they alone have a chief cell here; the type test is also what
// makes the cast below valid.
void ExportReportWidget::onDeleteSelectedItem()
{
    ReportPageItemObj *page = m_pCurEntryItem ? m_pCurEntryItem->pageItem() : nullptr;
    if (!page || page->type() != ContentPageItemObjType)
        return;
    reportModified = true;
    auto *content = static_cast<ContentPageItemObj *>(page);
    bool chiefDeleted = false;
    for (ReportCellItem *cell : page->selectedCells()) {
        // The comparison has to come before the delete, and the result is kept over the whole
        // loop, because the chief cell may be any one of those selected.
        chiefDeleted = chiefDeleted || cell == content->chiefCell();
        const int line = page->lineIndexOf(cell);
        // The cell leaves its line before it is deleted, or the line would keep a dangling
        // pointer. A cell without a line is simply deleted.
        if (ReportLineItemObj *owner = page->lineAt(line))
            owner->removeCell(cell);
        delete cell;
    }
    // The successor is chosen after the loop, so it cannot be a cell that is about to go. With
    // radiometric cells A, B and C, chief A, and A and B deleted, C becomes chief; with none left
    // the page has no chief cell.
    if (chiefDeleted) {
        const QList<ReportCellItem *> remaining = page->radiometricCells();
        content->setChiefCell(remaining.isEmpty() ? nullptr : static_cast<RadiometricCellItem *>(remaining.first()));
    }
}

// Takes effect only when exactly one cell is selected and it is a radiometric one; any other
// selection leaves the chief cell as it was.
void ExportReportWidget::onSetChiefCell()
{
    ReportPageItemObj *page = m_pCurEntryItem ? m_pCurEntryItem->pageItem() : nullptr;
    if (!page || page->type() != ContentPageItemObjType)
        return;
    reportModified = true;
    const QList<ReportCellItem *> selected = page->selectedCells();
    if (selected.size() == 1 && selected.first()->isTypeOf(RadiometricCellItemType))
        static_cast<ContentPageItemObj *>(page)->setChiefCell(static_cast<RadiometricCellItem *>(selected.first()));
}

// The scene, the view and the current entry let go of the page before the guide appears. The
// navigator's entries are not touched.
void ExportReportWidget::showGuidePage()
{
    ReportScene *scene = ui.pWorkPreview->reportScene();
    scene->setCurrentPage(nullptr);
    ui.pWorkPreview->adjustSceneRect(nullptr);
    m_pCurEntryItem = nullptr;
    ui.stackedWidget->setCurrentIndex(kGuidePage);
}

void ExportReportWidget::onShowEmptyPageGuidePage() { showGuidePage(); }

void ExportReportWidget::onDeleteSelectedEntryItem()
{
    if (!askReportQuestion(this, QCoreApplication::translate("ExportReportWidget", "AreYouSureYouWantToDCGmTBKTB"),
                           QCoreApplication::translate("ExportReportWidget", "DeletedPageDataCannoTkfVBGlJ")))
        return;
    EntryContainer *container = navigator();
    const QList<EntryItem *> selected = container ? container->selectedEntryItems() : QList<EntryItem *>();
    if (selected.isEmpty())
        return;
    reportModified = true;
    // The starting values lie outside the valid range, so the first index examined replaces both.
    // The order of the selection list does not matter.
    int first = container->entryItems().size();
    int last = -1;
    for (EntryItem *entry : selected) {
        const int index = container->indexOfEntryItem(entry);
        first = qMin(first, index);
        last = qMax(last, index);
    }
    // Holding the removed entries until the method returns keeps the pointers valid while the
    // display moves to another page and for the comparison at the end. Each index is looked up
    // afresh, because every removal shifts the entries behind it.
    std::vector<std::unique_ptr<EntryItem>> removed;
    for (EntryItem *entry : selected)
        removed.emplace_back(container->takeEntryItemAt(container->indexOfEntryItem(entry)));
    const QList<EntryItem *> left = container->entryItems();
    // This is the new index of the page that stood right after the last one deleted. With six
    // pages and 2 and 3 deleted, it is 3 - 2 + 1 = 2, where old page 4 now stands. With 4 and 5
    // deleted it is 4, past the four pages left, so page 3, the one before the first deleted, is
    // chosen instead.
    const int following = last - int(selected.size()) + 1;
    if (following >= 0 && following < left.size()) {
        selectOnly(left.at(following));
    } else if (first - 1 >= 0 && first - 1 < left.size()) {
        EntryItem *previous = left.at(first - 1);
        selectOnly(previous);
        if (previous->type() == SummaryPageEntryItemType)
            static_cast<SummaryPageEntryItem *>(previous)->updateSummaryTable();
    } else {
        showGuidePage();
    }
    // If the current entry is still one of those removed, it is cleared here, before they are
    // freed on return.
    if (m_pCurEntryItem && std::any_of(removed.begin(), removed.end(), [this](const auto &entry) {
            return entry.get() == m_pCurEntryItem;
        }))
        m_pCurEntryItem = nullptr;
}

// Only asks and returns the answer; discarding is up to the caller.
bool ExportReportWidget::askDiscardChanges()
{
    return askReportQuestion(this, QCoreApplication::translate("ExportReportWidget", "Caution"),
                             QCoreApplication::translate("ExportReportWidget", "UnsavedDataWillBeLosvfxLfsck"));
}

bool ExportReportWidget::allowClose()
{
    // The flag is process-wide: a batch report run elsewhere sets it too, so an empty report has
    // nothing to lose.
    if (!reportModified || navigator()->entryItems().isEmpty())
        return true;
    return askDiscardChanges();
}

void ExportReportWidget::onQuitReportExportWidget()
{
    if (reportModified && !askDiscardChanges())
        return;
    // The prompt and the page leave the scene before the navigator is cleared, so the scene does
    // not keep showing a page whose entry is gone.
    ReportScene *scene = ui.pWorkPreview->reportScene();
    scene->destroyPromptItem();
    scene->setCurrentPage(nullptr);
    navigator()->clear();
    m_pCurEntryItem = nullptr;
    // The counter and the stacked widget go back to the state setupUi() gave them.
    ui.pCurIndex->setText(QStringLiteral("0"));
    ui.pTotalNum->setText(QStringLiteral("0"));
    ui.stackedWidget->setCurrentIndex(kEditPage);
}

} // namespace Orlune
