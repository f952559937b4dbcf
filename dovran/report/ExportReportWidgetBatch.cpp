// The report editor's batch report: the chosen pictures become a report document in one step.
#include "dovran/report/ExportReportWidget.h"

#include "dovran/app/TServer.h"
#include "dovran/app/cache/CommonFreeCache.h"
#include "dovran/base/settings/LocationsSetting.h"
#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPictureManager.h"
#include "dovran/report/CoverTableDialog.h"
#include "dovran/report/ExportDocumentDialog.h"
#include "dovran/report/batch/BatchPictureReader.h"
#include "dovran/report/batch/BatchReportPages.h"
#include "dovran/report/batch/BatchReportTexts.h"
#include "dovran/report/batch/CoverRowsRecord.h"
#include "dovran/report/batch/StatisticsTask.h"
#include "dovran/shell/dialogs/ProgressWidget.h"
#include "dovran/svc/model/graphicsItem/EntryContainer.h"
#include "dovran/svc/model/graphicsItem/EntryItem.h"

#include <QCoreApplication>

namespace Orlune {

void ExportReportWidget::onExportAudioReports(QStringList picIds)
{
    if (picIds.isEmpty())
        return;
    AudioPictureManager *manager = AudioPictureManager::find();
    const AudioPicture *first = manager ? manager->picture(picIds.first()) : nullptr;
    if (!first)
        return;
    const int mode = first->detectMode();
    // The cover's blank rows are the person's to fill; the date is the report's own.
    TextPairs coverRows;
    for (const TextPair &row : BatchReportTexts::coverRows(QDateTime::currentDateTime()))
        if (row.second.isEmpty())
            coverRows.push_back(row);
    CoverTableDialog cover(this, CoverRowsRecord::withStoredValues(coverRows));
    if (cover.exec() != QDialog::Accepted)
        return;
    ExportDocumentDialog dialog(this, navigator());
    dialog.setTitleAndDefaultName(BatchReportTexts::reportTitle(mode), BatchReportTexts::typedReportName(cover.rows()));
    if (dialog.exec() != QDialog::Accepted)
        return;
    exportAudioReports(picIds, mode, dialog.documentPath());
}

void ExportReportWidget::exportAudioReports(const QStringList &picIds, int mode, const QString &path)
{
    // The batch's pictures pass through the pixmap budget one by one: it says so once a batch.
    if (TServer::instance && TServer::instance->pixmapCache())
        TServer::instance->pixmapCache()->startWarningRound();
    AudioReportInfo info = BatchReportTexts::initialReportInfo(mode, QDateTime::currentDateTime());
    info.coverRows = CoverRowsRecord::withStoredValues(info.coverRows);
    m_batchCancelled = false;
    m_pProgressWidget->begin(BatchReportTexts::statisticsProgressText(), picIds.size());
    m_pProgressWidget->setCancelVisible(true);
    BatchPictureReader reader(mode);
    StatisticsTask task(info, mode, picIds, LocationsSetting().cachePath(), reader, &m_batchCancelled);
    task.runAndWait([this](int progress) { emit signalStatisticsProgress(progress); },
                    [this] { emit signalStatisticsOver(); },
                    [this](std::function<void()> job) { return startStatisticsJob(std::move(job)); });
    if (m_batchCancelled)
        return;

    BatchReportPages::fillReportInfo(
        info, mode, [this](const QString &name) { addContentPageFromTemplate(name); },
        [this] {
            QList<ReportPageItemObj *> pages;
            for (EntryItem *entry : navigator()->entryItems())
                pages << entry->pageItem();
            return pages;
        },
        // Hundreds of pages: the event loop is served between them. The overlay keeps input from
        // every other window, and its cancel stops the pages.
        [this] {
            QCoreApplication::processEvents();
            return !m_batchCancelled;
        });
    // A cancel leaves no pages behind, and the overlay has gone with it.
    if (m_batchCancelled) {
        retireEntries();
        return;
    }
    // No page came from the templates (none found, or none readable): there is nothing to write,
    // and the batch ends as a failed export, so the overlay does not keep the window locked.
    if (navigator()->entryItems().isEmpty()) {
        onGenerateReportFinished(false, QString());
        return;
    }
    onExportDocument(path);
    retireEntries();
}

std::vector<int> ExportReportWidget::generateGradientColors(QString color1Hex, QString color2Hex, int iNumber)
{
    return LeakSummaryChart::generateGradientColors(color1Hex, color2Hex, iNumber);
}

bool ExportReportWidget::generateLDSumPic(QPixmap &outPixMap, const LeakSummaryChart::PieValues &pieValueDict)
{
    return LeakSummaryChart::generateLDSumPic(outPixMap, pieValueDict);
}

} // namespace Orlune
