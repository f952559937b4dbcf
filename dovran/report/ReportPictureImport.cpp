/*
 * Answers the scene's request for a picture by asking for a file, checking that it loads and
 * giving its path to the cell. The cell is touched only after it has been found again on the
 * current page.
 */
#include "dovran/report/ReportPictureImport.h"

#include "dovran/report/ExportReportWidget.h"
#include "dovran/report/ReportEditView.h"
#include "dovran/report/ReportEditorMessages.h"
#include "dovran/svc/model/graphicsItem/ContentPageEntryItem.h"
#include "dovran/svc/model/graphicsItem/PictureUnitItem.h"
#include "dovran/svc/model/graphicsItem/ReportPageItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportScene.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

namespace Orlune {

ReportPictureImport::ReportPictureImport(ExportReportWidget *editor) : QObject(editor), m_editor(editor)
{
    connect(editor->form().pWorkPreview->reportScene(), &ReportScene::signalPictureImportRequested, this,
            &ReportPictureImport::onPictureImportRequested);
}

void ReportPictureImport::onPictureImportRequested(PictureUnitItem *cell)
{
    // The same words and file kinds as the logo choice of the export dialog.
    const QString file = QFileDialog::getOpenFileName(
        m_editor, QCoreApplication::translate("Orlune::ExportDocumentDialog", "SelectAPicture"), m_folder,
        QStringLiteral("Images (*.png *.jpeg *.jpg)"));
    if (file.isEmpty())
        return;
    // Remembered before the file is checked, so the next dialog opens in this folder even if the
    // picture is refused.
    m_folder = QFileInfo(file).absolutePath();
    // The dialog ran an event loop: the page and its cell may have gone meanwhile.
    ReportScene *scene = m_editor->form().pWorkPreview->reportScene();
    ReportPageItemObj *page = scene->currentPage();
    // The cell pointer is only compared, not followed, until the current page is known to hold it.
    // If it was deleted or another page became current, the choice is dropped.
    if (!page || !page->cellsOfType(-1).contains(cell))
        return;
    // Loaded here just as a test; the cell is given the path, not this image.
    if (PictureUnitItem::loadPictureFile(file).isNull()) {
        showReportError(m_editor, tr("PictureUnreadableTitle"), tr("PictureUnreadable").arg(QFileInfo(file).fileName()),
                        Zorvik::ModalTipSmall);
        return;
    }
    cell->setPicturePath(file);
    reportModified = true;
    EntryItem *entry = m_editor->currentEntry();
    // The type is checked before the static_cast, and the entry is refreshed only when it stands
    // for the page that changed.
    if (entry && entry->pageItem() == page && entry->type() == ContentPageEntryItemType)
        static_cast<ContentPageEntryItem *>(entry)->refreshPicture();
}

} // namespace Orlune
