#pragma once

#include "dovran/svc/model/graphicsItem/GraphicsScene.h"
#include "dovran/svc/model/graphicsItem/ReportCellItem.h"
#include "dovran/svc/model/graphicsItem/ReportPageItemObj.h"

#include <QPointer>

class QMenu;

namespace Orlune {

class PictureUnitItem;
class PromptItem;
class ReportPageItemObj;

// The scene of the report editor's page view: shows one page at a time (not owned; its navigator
// entry owns it), owns the single editing caret, and turns selection changes into the current cell.
// GUI thread only.
class ReportScene : public GraphicsScene
{
    Q_OBJECT
public:
    explicit ReportScene(QObject *parent = nullptr);
    ~ReportScene() override;

    // The caret, created anew when the scene has none. Fetch it each time; do not keep it.
    PromptItem *caret();
    // Deletes the caret; the next caret() makes a new one.
    void destroyPromptItem();
    bool hasCaret() const { return m_caret != nullptr; }
    // Called by a caret of this scene that is being deleted (with its line or page, say).
    void forgetCaret(PromptItem *caret);

    ReportPageItemObj *currentPage() const { return m_currentPage; }
    // Hides and removes the old page (not deleted); adds, shows and places the new one at (0, 0).
    void setCurrentPage(ReportPageItemObj *page);
    // Makes cell the current item of its line, the line the current line of its page and that page
    // the current page; null clears the current item of the current line.
    void makeCurrentCell(ReportCellItem *cell);

    QMenu *cellMenu() const { return m_cellMenu; }
    void setCellMenu(QMenu *menu) { m_cellMenu = menu; }
    QMenu *tableCellMenu() const { return m_tableCellMenu; }
    void setTableCellMenu(QMenu *menu) { m_tableCellMenu = menu; }

signals:
    void currentCellChanged(Orlune::ReportCellItem *pCurrentCell, Orlune::ReportCellItem *pPreviousCell);
    // A picture cell of the shown page was double-clicked for a picture file (the editor asks for one).
    void signalPictureImportRequested(Orlune::PictureUnitItem *cell);

public slots:
    void onSelectionChanged();

private:
    // Forgotten by itself when its entry deletes the page.
    QPointer<ReportPageItemObj> m_currentPage;
    PromptItem *m_caret = nullptr;
    QMenu *m_cellMenu = nullptr;
    QMenu *m_tableCellMenu = nullptr;
};

} // namespace Orlune

Q_DECLARE_METATYPE(Orlune::ReportCellItem *)
