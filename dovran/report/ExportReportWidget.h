#pragma once

#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/report/ExportReportWidgetForm.h"
#include "dovran/report/RetiredEntries.h"
#include "dovran/report/batch/LeakSummaryChart.h"
#include "dovran/workspace/AbstractReportEditor.h"

#include <QStringList>
#include <QWidget>
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <vector>

class QPushButton;

namespace Orlune {

class ContentPageEntryItem;
class CustomCellPropertyModel;
class EntryContainer;
class EntryItem;
class ProgressWidget;
class ReportCellItem;
class ReportGenerator;
class ReportTemplate;
class ReportTemplateMgr;

// The report editor window. On the left the page navigator (one entry per report page, in report
// order), in the middle the page being edited (or the empty-report guide when the report has no
// page), on the right the template settings and the attribute panel. It owns what an export needs:
// the report generator, the progress overlay, the document property model and the template manager.
// The batch report's chart pictures are rendered without widgets (ReportChartPictures).
//
// Life: construct, then call init once. The analysis window keeps one hidden; the main frame's report
// tab shows another. The navigator's entries own their pages; the edit view shows the current one.
// An export runs from onExportDocument to the generator's end signal; the overlay is application-modal
// meanwhile. The pages handed to the generator must live until the export ends.
//
// The batch report (pictures -> report document) builds on this window: onExportAudioReports
// receives the chosen picture ids; it adds pages with addContentPageFromTemplate, fills their cells,
// starts the export with onExportDocument and takes the entries out again right after (they live on
// until the export ends). Its statistics job runs through startStatisticsJob and reports with
// signalStatisticsProgress (from any thread; the overlay follows on the GUI thread) and
// signalStatisticsOver.
//
// GUI thread only, except the two statistics signals.
class ExportReportWidget : public QWidget, public AbstractReportEditor
{
    Q_OBJECT
public:
    // At most this many content pages through the page commands.
    static constexpr int kMaxContentPages = 300;

    explicit ExportReportWidget(QWidget *parent = nullptr);
    ~ExportReportWidget() override;

    // The second stage: scene, show/hide button, template manager (templates from templateFolder,
    // which ends in "/"; empty: the application's template folder) and the connections. Once.
    void init(const QString &templateFolder = QString());
    QWidget *editorWidget() override { return this; }

    const ExportReportWidgetForm &form() const { return ui; }
    EntryContainer *navigator() const;
    EntryItem *currentEntry() const { return m_pCurEntryItem; }
    ReportTemplateMgr *templateManager() const { return m_pTemplateMgr; }
    ReportGenerator *generator() const { return m_pReportGenerator; }
    ProgressWidget *progressWidget() const { return m_pProgressWidget; }
    CustomCellPropertyModel *propertyModel() const { return m_pPropertyModel; }
    QPushButton *showHideButton() const { return m_pShowHideBtn; }

    // A content page read from the named template, inserted after the current entry, captioned with
    // the name; the navigator's last entry becomes the current entry (not selected). Null when no
    // template bears the name or it cannot be read. Not counted against kMaxContentPages.
    ContentPageEntryItem *addContentPageFromTemplate(const QString &templateName);
    // The common part: a full content page read from the template, its entry inserted after the
    // current entry (first without one; appended to an empty navigator). Null, adding nothing,
    // without navigator or template, or when the template's page cannot be read.
    ContentPageEntryItem *addContentPageFromTemplate(ReportTemplate *reportTemplate);

    // Takes every entry out of the navigator. While an export runs they (and their pages, which
    // the generator writes) live on until it ends; otherwise their deletion starts at once (a few
    // go at once, the rest in later turns of the event loop, see RetiredEntries).
    void retireEntries();

    // Runs job on a thread of its own at once (never deferred: the caller waits for it in a local
    // event loop, where a deferred job would never start). Keep the future until the job is done.
    std::future<void> startStatisticsJob(std::function<void()> job);

    // The batch report after its export dialog: report data of the pictures (mode 0 partial
    // discharge, any other the gas-leak statistics) computed while the overlay counts them, the
    // cover's values from the cover table record, pages from the templates filled, the export to
    // path started, the entries taken out again.
    void exportAudioReports(const QStringList &picIds, int mode, const QString &path);

    // The leak summary's colour run and pie chart (LeakSummaryChart).
    Q_INVOKABLE std::vector<int> generateGradientColors(QString color1Hex, QString color2Hex, int iNumber);
    Q_INVOKABLE bool generateLDSumPic(QPixmap &outPixMap, const LeakSummaryChart::PieValues &pieValueDict);

signals:
    void signalPageGenerateFinished(bool bIsGenerateSuccessed);
    void signalStatisticsOver();
    void signalStatisticsProgress(int progress);

public slots:
    // The batch report of the pictures with these ids (picture-manager ids): the cover's values
    // (CoverTableDialog), then the export dialog. An empty list does nothing.
    void onExportAudioReports(QStringList picIds) override;

    void onShowHidePageThumbnail();
    void onCellItemSelectedChanged(Orlune::ReportCellItem *pCurrentCell, Orlune::ReportCellItem *pPreviousCell);
    void onTempUnitChanged(Orlune::InternationalSetting::TempUnitEnum previous,
                           Orlune::InternationalSetting::TempUnitEnum current);
    void onDisUnitChanged(Orlune::InternationalSetting::MetricSystemEnum previous,
                          Orlune::InternationalSetting::MetricSystemEnum current);
    void onPageSelectedChanged();
    void onEntryItemCountChanged(int count);

    // Page commands. Those adding a content page refuse one beyond kMaxContentPages with a message.
    void onDeleteSelectedItem();
    void onSetChiefCell();
    void onAddBlankPage();
    void onAddCoverPage();
    void onAddSummaryPage();
    void onAddAppendixPage();
    void onLeftAlignment();
    void onCenterAlignment();
    void onRightAlignment();
    // Asks first; removes the selected entries and selects the entry after them (before them when
    // they were the last), or shows the empty-report guide when none is left.
    void onDeleteSelectedEntryItem();
    // Empties the report, asking first when it was changed.
    void onQuitReportExportWidget();
    // Whether the window holding the editor may close: true when the report has no pages or was not
    // changed, else the answer to the unsaved-data question. Leaves the report as it is.
    bool allowClose() override;
    void onShowEmptyPageGuidePage();

    // Writes the report's pages to qstrReportName (suffix .odt or .pdf, any case) with the progress
    // overlay; the end is told by a success or failure message. Nothing without pages.
    void onExportDocument(QString qstrReportName);
    void onPageGenerateFinished(bool bIsGenerateSuccessed);
    void onGenerateOnePageFinished(bool bIsSuccessed);
    void onGenerateReportFinished(bool bIsSuccessed, QString filePath);
    // Gives the running export up (the overlay's cancel button or Escape): the overlay goes and
    // no file is written under the report's name.
    void onCancelExport();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeShowHideButton();
    void selectOnly(EntryItem *entry);
    // Inserts the entry after the current entry, or appends it when there is none or the navigator
    // is empty.
    void insertAfterCurrent(EntryItem *entry);
    // False (after the limit message) when the navigator holds kMaxContentPages content pages.
    bool contentPageRoomLeft();
    void showGuidePage();
    // The unsaved-data question; true when answered yes.
    bool askDiscardChanges();
    void setLineAlignment(Qt::Alignment alignment);
    template <class Call>
    void forEachCell(Call call) const;

    ExportReportWidgetForm ui;
    EntryItem *m_pCurEntryItem = nullptr;
    QPushButton *m_pShowHideBtn = nullptr;
    ReportTemplateMgr *m_pTemplateMgr = nullptr;
    ReportGenerator *m_pReportGenerator;
    CustomCellPropertyModel *m_pPropertyModel;
    ProgressWidget *m_pProgressWidget;
    RetiredEntries m_retiredEntries;
    // Set by a cancel while a batch report reads its pictures or fills its pages; the statistics
    // job reads it on its own thread.
    std::atomic<bool> m_batchCancelled{false};
};

} // namespace Orlune
