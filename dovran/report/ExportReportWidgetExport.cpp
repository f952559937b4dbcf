// The report editor's export: the pages in navigator order go to the report generator while the
// progress overlay counts them; the end is told by a success or a failure message.
#include "dovran/report/ExportReportWidget.h"

#include "dovran/report/ReportEditView.h"
#include "dovran/report/ReportEditorMessages.h"
#include "dovran/report/ReportGenerator.h"
#include "dovran/shell/dialogs/ProgressWidget.h"
#include "dovran/svc/model/graphicsItem/EntryContainer.h"
#include "dovran/svc/model/graphicsItem/ReportScene.h"
#include "dovran/svc/model/graphicsItem/SummaryPageEntryItem.h"
#include "platform/zorvik/CModalTipDialog.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPushButton>
#include <QUrl>

namespace Orlune {

namespace {

// The suffix is the text after the last dot, in lower case: "Scan.PDF" passes, while
// "scan.pdf.bak" gives "bak" and a name without a dot gives an empty suffix, so both are refused.
bool exportableSuffix(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("pdf") || suffix == QLatin1String("odt");
}

// Deselects every cell of the page and their child items, so that no frame or handle is written.
void deselectCells(ReportPageItemObj *page)
{
    for (ReportCellItem *cell : page->cellsOfType(-1)) {
        for (QGraphicsItem *child : cell->childItems())
            child->setSelected(false);
        cell->setSelected(false);
    }
}

} // namespace

// The format is checked before anything is touched, so a refused name leaves the pages and the
// overlay as they were. The generator receives plain pointers to the entries' page items, so the
// entries have to outlive the writing; a batch hands them to retireEntries() for that.
void ExportReportWidget::onExportDocument(QString qstrReportName)
{
    if (!exportableSuffix(qstrReportName)) {
        showReportError(this, QCoreApplication::translate("ExportReportWidget", "InvalidFormatKVIDANEx"),
                        QCoreApplication::translate("ExportReportWidget", "FileFormatNotSupported"),
                        Zorvik::ModalTipSmall);
        return;
    }
    EntryContainer *container = navigator();
    if (!container || container->entryItems().isEmpty())
        return;
    if (m_pCurEntryItem && m_pCurEntryItem->pageItem() && m_pCurEntryItem->pageItem()->scene()) {
        if (ReportScene *scene = ui.pWorkPreview->reportScene())
            scene->destroyPromptItem();
        deselectCells(m_pCurEntryItem->pageItem());
    }
    QList<DocPageSource *> pages;
    // The type test makes the cast valid. A summary's table is refreshed before its page joins the
    // list, so that it matches the report's other pages when it is written.
    for (EntryItem *entry : container->entryItems()) {
        if (entry->type() == SummaryPageEntryItemType)
            static_cast<SummaryPageEntryItem *>(entry)->updateSummaryTable();
        pages.append(entry->pageItem());
    }
    // The overlay counts the document's build after its pages, so it reaches 100 % at the end.
    m_pProgressWidget->begin(QCoreApplication::translate("ExportReportWidget", "GenerateTheDocumentBtpqqgKTQw"),
                             ReportGenerator::exportSteps(pages.size()));
    m_pProgressWidget->setCancelVisible(true);
    m_pReportGenerator->write(QFileInfo(qstrReportName).absoluteFilePath(), pages);
}

void ExportReportWidget::retireEntries()
{
    EntryContainer *container = navigator();
    // The scene and the current entry let go first; otherwise they would still point at entries
    // that may be released a few lines below.
    ui.pWorkPreview->reportScene()->setCurrentPage(nullptr);
    m_pCurEntryItem = nullptr;
    for (EntryItem *entry : container->takeAllEntryItems())
        m_retiredEntries.keep(std::unique_ptr<EntryItem>(entry));
    // A running generator still uses the pages, so their entries are kept until
    // onGenerateReportFinished() or onCancelExport() releases them. With no writing under way
    // there is nothing to wait for.
    if (!m_pReportGenerator->isWriting())
        m_retiredEntries.release();
}

// One cancel serves every phase of a batch: the flag stops the statistics and the building of
// pages, the generator's cancel() the writing. The retired entries are released last, after the
// generator has been told to stop.
void ExportReportWidget::onCancelExport()
{
    m_batchCancelled = true;
    m_pReportGenerator->cancel();
    m_pProgressWidget->setCancelVisible(false);
    m_pProgressWidget->resetAndHide();
    m_retiredEntries.release();
}

// The overlay closes before either modal message opens. The batch also calls this itself, with
// false and an empty path, when it has no pages; the path is read only on success.
void ExportReportWidget::onGenerateReportFinished(bool bIsSuccessed, QString filePath)
{
    m_pProgressWidget->setCancelVisible(false);
    m_pProgressWidget->resetAndHide();
    m_retiredEntries.release();
    if (!bIsSuccessed) {
        const QString reason = m_pReportGenerator->failureReason();
        showReportError(this, QCoreApplication::translate("ExportReportWidget", "ExportingFailed"),
                        reason.isEmpty()
                            ? QString()
                            : QCoreApplication::translate("ExportReportWidget", "ReportCannotBeWritten").arg(reason),
                        Zorvik::ModalTipSmall);
        return;
    }
    Zorvik::CModalTipDialog dialog(this);
    dialog.setDialogSize(Zorvik::ModalTipMedium);
    dialog.setDialogModel(Zorvik::ModalTipSuccess);
    dialog.SetTitle(QCoreApplication::translate("ExportReportWidget", "Succeeded"));
    dialog.SetCancelBtnVisible(false);
    dialog.SetConfirmBtnVisible(true);
    dialog.SetConfirmBtnText(QCoreApplication::translate("ExportReportWidget", "Confirm"));
    dialog.setContentText(QCoreApplication::translate("ExportReportWidget", "ExportSuccessful"));
    dialog.NewCustomBtn();
    QPushButton *openFolder = dialog.GetNewCustomBtn(0);
    openFolder->setText(QCoreApplication::translate("ExportReportWidget", "OpenFolder"));
    // For "/home/a/report.pdf" the last slash is at index 7, so the folder is "/home/a".
    const QString folder = filePath.left(filePath.lastIndexOf(QLatin1Char('/')));
    connect(openFolder, &QPushButton::clicked, &dialog,
            [folder] { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); });
    if (dialog.exec() == 0)
        qDebug("the export's success message was closed without confirming");
}

// The explicit launch policy makes the job start on its own thread; the default one could put it
// off until someone waits. The caller has to hold the future, because destroying it blocks until
// the job is done.
std::future<void> ExportReportWidget::startStatisticsJob(std::function<void()> job)
{
    return std::async(std::launch::async, std::move(job));
}

} // namespace Orlune
