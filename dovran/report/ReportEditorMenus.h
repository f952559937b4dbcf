#pragma once

#include <QObject>

class QAction;
class QMenu;

namespace Orlune {

class CustomTableItem;
class ExportReportWidget;

// The report editor's context menus: the cell menu of content-page cells (delete, make the chief
// measurement picture), the menu of custom-table cells (a row or a column more or less), and the
// page navigator's menus (new page, cover, summary and appendix pages, delete the page), the last
// also on the navigator's empty space. The scene and the navigator open them; the actions forward
// to the editor's page commands. GUI thread only.
class ReportEditorMenus : public QObject
{
    Q_OBJECT
public:
    // Sets the menus on the editor's scene, navigator and navigator view; the editor must have run init.
    explicit ReportEditorMenus(ExportReportWidget *editor);

    QMenu *cellMenu() const { return m_cellMenu; }
    QMenu *tableCellMenu() const { return m_tableCellMenu; }
    QMenu *pageKindMenu() const { return m_pageKindMenu; }

public slots:
    // Act on the table of the custom-table cell whose menu was opened; nothing without one.
    void onAppendTableRow();
    void onRemoveTableRow();
    void onAppendTableColumn();
    void onRemoveTableColumn();

private:
    // The custom table of the current page whose cell menu is open: the one with a marked cell.
    CustomTableItem *chosenTable() const;
    void resizeChosenTable(int rowStep, int columnStep);
    void enableTableActions();
    // The main-picture entry is offered only on a measurement picture cell: on any other cell it
    // did nothing.
    void offerChiefCell();
    // A new menu for the navigator, which owns it: the page kinds and the page deletion.
    QMenu *newEntryMenu();

    ExportReportWidget *m_editor;
    QMenu *m_cellMenu;
    QMenu *m_tableCellMenu;
    QMenu *m_pageKindMenu;
    QAction *m_setChiefCell = nullptr;
    QAction *m_appendRow = nullptr;
    QAction *m_removeRow = nullptr;
    QAction *m_appendColumn = nullptr;
    QAction *m_removeColumn = nullptr;
};

} // namespace Orlune
