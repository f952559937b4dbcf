/*
 * Builds the editor's context menus once and hands them to the scene, the navigator and the
 * navigator's view, which open them. Page and cell commands go straight to the editor's slots,
 * while the row and column commands are carried out here. No table is remembered between opening a
 * menu and choosing an action: both steps look it up again with chosenTable, through the cell
 * marked as selected. That mark must therefore last until the action runs.
 */
#include "dovran/report/ReportEditorMenus.h"

#include "dovran/report/EntryView.h"
#include "dovran/report/ExportReportWidget.h"
#include "dovran/report/ReportEditView.h"
#include "dovran/svc/model/graphicsItem/AbstractTableItem.h"
#include "dovran/svc/model/graphicsItem/CustomCellItem.h"
#include "dovran/svc/model/graphicsItem/CustomTableItem.h"
#include "dovran/svc/model/graphicsItem/EntryContainer.h"
#include "dovran/svc/model/graphicsItem/ReportItemType.h"
#include "dovran/svc/model/graphicsItem/ReportPageItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportScene.h"
#include "platform/zorvik/CMenu.h"

#include <QCoreApplication>

namespace Orlune {

namespace {
// The page commands are named as on the tool bar.
QString toolBarText(const char *id) { return QCoreApplication::translate("Orlune::ReportEditorToolBar", id); }
} // namespace

ReportEditorMenus::ReportEditorMenus(ExportReportWidget *editor)
    : QObject(editor)
    , m_editor(editor)
    , m_cellMenu(new Zorvik::CMenu(editor))
    , m_tableCellMenu(new Zorvik::CMenu(editor))
    , m_pageKindMenu(new Zorvik::CMenu(tr("AddPage"), editor))
{
    m_cellMenu->setObjectName(QStringLiteral("pCellMenu"));
    connect(m_cellMenu->addAction(tr("DeleteCell")), &QAction::triggered, editor, &ExportReportWidget::onDeleteSelectedItem);
    m_setChiefCell = m_cellMenu->addAction(tr("SetChiefCell"));
    connect(m_setChiefCell, &QAction::triggered, editor, &ExportReportWidget::onSetChiefCell);
    // aboutToShow comes before the menu appears, so the entry is judged against the selection at
    // each opening. The table menu uses the same signal for its limits.
    connect(m_cellMenu, &QMenu::aboutToShow, this, &ReportEditorMenus::offerChiefCell);

    m_tableCellMenu->setObjectName(QStringLiteral("pTableCellMenu"));
    m_appendRow = m_tableCellMenu->addAction(tr("AddRow"), this, &ReportEditorMenus::onAppendTableRow);
    m_removeRow = m_tableCellMenu->addAction(tr("RemoveRow"), this, &ReportEditorMenus::onRemoveTableRow);
    m_appendColumn = m_tableCellMenu->addAction(tr("AddColumn"), this, &ReportEditorMenus::onAppendTableColumn);
    m_removeColumn = m_tableCellMenu->addAction(tr("RemoveColumn"), this, &ReportEditorMenus::onRemoveTableColumn);
    connect(m_tableCellMenu, &QMenu::aboutToShow, this, &ReportEditorMenus::enableTableActions);

    m_pageKindMenu->setObjectName(QStringLiteral("pPageKindMenu"));
    // Each row ties a text to an entry type and an editor command. QT_TRANSLATE_NOOP only marks
    // the text for translation and leaves the literal as it is; toolBarText looks up the
    // translation when the action is made. A new page kind needs just one more row.
    const struct {
        const char *text;
        int entryType;
        void (ExportReportWidget::*command)();
    } pageKinds[] = {
        {QT_TRANSLATE_NOOP("Orlune::ReportEditorToolBar", "NewPage"), ContentPageEntryItemType, &ExportReportWidget::onAddBlankPage},
        {QT_TRANSLATE_NOOP("Orlune::ReportEditorToolBar", "CoverPage"), CoverEntryItemType, &ExportReportWidget::onAddCoverPage},
        {QT_TRANSLATE_NOOP("Orlune::ReportEditorToolBar", "SummaryPage"), SummaryPageEntryItemType, &ExportReportWidget::onAddSummaryPage},
        {QT_TRANSLATE_NOOP("Orlune::ReportEditorToolBar", "AppendixPage"), AppendixPageEntryItemType, &ExportReportWidget::onAddAppendixPage},
    };
    for (const auto &kind : pageKinds) {
        QAction *action = m_pageKindMenu->addAction(toolBarText(kind.text));
        action->setData(kind.entryType);
        connect(action, &QAction::triggered, editor, kind.command);
    }

    EntryContainer *navigator = editor->navigator();
    navigator->setPageKindMenu(m_pageKindMenu);
    // The navigator owns both entry menus, so each call needs a menu of its own; one menu passed
    // twice would have its ownership claimed twice.
    navigator->setEntryMenu(newEntryMenu());
    navigator->setContentEntryMenu(newEntryMenu());
    editor->form().pEntryView->setContextMenu(m_pageKindMenu);
    // The preview must already hold a scene. The menus are set on that scene alone:
    // ReportEditView::setReportScene does not carry them over to another one.
    ReportScene *scene = editor->form().pWorkPreview->reportScene();
    scene->setCellMenu(m_cellMenu);
    scene->setTableCellMenu(m_tableCellMenu);
}

QMenu *ReportEditorMenus::newEntryMenu()
{
    // The navigator owns the entry menus; the page-kind menu stays the editor's, shared by both.
    auto *menu = new Zorvik::CMenu;
    menu->setObjectName(QStringLiteral("pEntryMenu"));
    // addMenu does not take ownership of a submenu, so deleting an entry menu leaves the shared
    // page-kind menu alive.
    menu->addMenu(m_pageKindMenu);
    menu->addSeparator();
    connect(menu->addAction(toolBarText(QT_TRANSLATE_NOOP("Orlune::ReportEditorToolBar", "DeletePage"))), &QAction::triggered, m_editor,
            &ExportReportWidget::onDeleteSelectedEntryItem);
    return menu;
}

// Searches the custom tables of the current page, row by row, and returns the first one with a
// selected cell. Without a page or a selected cell the result is null, which disables the table
// actions and makes the resize commands do nothing.
CustomTableItem *ReportEditorMenus::chosenTable() const
{
    ReportPageItemObj *page = m_editor->form().pWorkPreview->reportScene()->currentPage();
    if (!page)
        return nullptr;
    for (ReportCellItem *cell : page->cellsOfType(CustomTableItemType)) {
        CustomTableItemPrivate *grid = static_cast<CustomTableItem *>(cell)->grid();
        for (int row = 0; row < grid->rowCount(); ++row) {
            for (int column = 0; column < grid->columnCount(); ++column) {
                if (grid->cell(row, column)->cellSelected())
                    return grid->owner();
            }
        }
    }
    return nullptr;
}

void ReportEditorMenus::enableTableActions()
{
    // These conditions keep the table between one row and kMaxTableRows, and between one column
    // and kMaxTableColumns. With a single row, RemoveRow is disabled while RemoveColumn still
    // depends on the columns.
    CustomTableItem *table = chosenTable();
    m_appendRow->setEnabled(table && table->rowCount() < kMaxTableRows);
    m_removeRow->setEnabled(table && table->rowCount() > 1);
    m_appendColumn->setEnabled(table && table->columnCount() < kMaxTableColumns);
    m_removeColumn->setEnabled(table && table->columnCount() > 1);
}

void ReportEditorMenus::offerChiefCell()
{
    ReportPageItemObj *page = m_editor->form().pWorkPreview->reportScene()->currentPage();
    const QList<ReportCellItem *> selected = page ? page->selectedCells() : QList<ReportCellItem *>();
    // The size is tested first because first() must not be called on an empty list. With no cell
    // or several cells selected the entry is hidden.
    m_setChiefCell->setVisible(selected.size() == 1 && selected.first()->isTypeOf(RadiometricCellItemType));
}

// Adds the steps to the current counts: on a table of 3 rows and 4 columns, (-1, 0) sets 2 rows
// and leaves 4 columns. The limits are not checked here, so callers must respect those that
// enableTableActions applies. The table has to be looked up before the marks are cleared, since
// chosenTable finds it by them.
void ReportEditorMenus::resizeChosenTable(int rowStep, int columnStep)
{
    CustomTableItem *table = chosenTable();
    if (!table)
        return;
    // The marked cell may be one that goes; no cell stays marked for the next menu.
    table->grid()->clearCellSelection();
    table->setRowCount(table->rowCount() + rowStep);
    table->setColumnCount(table->columnCount() + columnStep);
    reportModified = true;
}

void ReportEditorMenus::onAppendTableRow() { resizeChosenTable(1, 0); }
void ReportEditorMenus::onRemoveTableRow() { resizeChosenTable(-1, 0); }
void ReportEditorMenus::onAppendTableColumn() { resizeChosenTable(0, 1); }
void ReportEditorMenus::onRemoveTableColumn() { resizeChosenTable(0, -1); }

} // namespace Orlune
