/*
 * Builds the report editor window and keeps the page strip, the edit view, the page counters and
 * the progress overlay in step. The constructor makes the generator, the property model and the
 * overlay; init then adds the scene, the thumbnail button and the template manager and wires the
 * signals. Selecting a navigator entry leads to onPageSelectedChanged, which puts that entry's
 * page into the scene. Generator and statistics progress share the overlay's one counter.
 */
#include "dovran/report/ExportReportWidget.h"

#include "dovran/app/TServer.h"
#include "dovran/report/CustomCellPropertyModel.h"
#include "dovran/report/EntryView.h"
#include "dovran/report/ReportEditView.h"
#include "dovran/report/ReportAttributePanel.h"
#include "dovran/report/ReportEditorMenus.h"
#include "dovran/report/ReportEditorToolBar.h"
#include "dovran/report/ReportPictureImport.h"
#include "dovran/report/ReportGenerator.h"
#include "dovran/report/writer/ReportResources.h"
#include "dovran/report/ReportTemplateMgr.h"
#include "dovran/shell/dialogs/ProgressWidget.h"
#include "dovran/svc/model/graphicsItem/EntryContainer.h"
#include "dovran/svc/model/graphicsItem/EntryItem.h"
#include "dovran/svc/model/graphicsItem/ReportPageItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportScene.h"
#include "platform/zorvik/Controls.h"

#include <QLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>

namespace Orlune {

ExportReportWidget::ExportReportWidget(QWidget *parent)
    : QWidget(parent)
    , m_pReportGenerator(new ReportGenerator(this))
    , m_pPropertyModel(new CustomCellPropertyModel(this))
{
    ui.setupUi(this);
    // Lets the program's style sheet paint the window's background.
    setAttribute(Qt::WA_StyledBackground);
    m_pProgressWidget = new ProgressWidget(this);
    // The statistics job may emit this from its own thread; with the window as context object the
    // lambda is queued to the GUI thread, where the overlay may be touched. The value replaces the
    // count, whereas onGenerateOnePageFinished adds one to it.
    connect(this, &ExportReportWidget::signalStatisticsProgress, this, [this](int progress) {
        m_pProgressWidget->m_nCurrentCount = progress;
        m_pProgressWidget->updateProgress();
    });
}

ExportReportWidget::~ExportReportWidget()
{
    delete m_pProgressWidget;
    // The child widgets are destroyed in the base class destructor, when this class's members are
    // already gone, so the navigator's last selection and count signals must not reach the slots
    // here.
    disconnect(navigator(), nullptr, this, nullptr);
    // The scene must not delete the page it shows: the page belongs to its navigator entry.
    if (ReportScene *scene = ui.pWorkPreview->reportScene())
        scene->setCurrentPage(nullptr);
}

EntryContainer *ExportReportWidget::navigator() const { return ui.pEntryView->entryContainer(); }

void ExportReportWidget::init(const QString &templateFolder)
{
    auto *scene = new ReportScene;
    ui.pWorkPreview->setReportScene(scene);
    scene->setWatchedView(ui.pWorkPreview);
    ui.pWorkPreview->installEventFilter(scene);

    // The button is in no layout; placeShowHideButton moves it by hand. Until init has made it the
    // pointer is null, which showEvent and placeShowHideButton test.
    m_pShowHideBtn = new QPushButton(QString(), this);
    m_pShowHideBtn->setObjectName(QStringLiteral("m_pShowHideBtn"));
    m_pShowHideBtn->setCheckable(true);
    m_pShowHideBtn->setChecked(false);
    m_pShowHideBtn->setFixedSize(15, 46);
    m_pShowHideBtn->setVisible(true);

    ensureReportResources();
    ui.pTipLabel->setPixmap(QPixmap(QStringLiteral(":/Editor/Button/Images/Button/default_error_d.svg")));
    setStyleSheet(QStringLiteral("QWidget#scrollAreaWidgetContents{ background-color:#282D36;}"));
    m_pTemplateMgr = new ReportTemplateMgr(this, templateFolder);

    connect(m_pShowHideBtn, &QPushButton::clicked, this, &ExportReportWidget::onShowHidePageThumbnail);
    connect(ui.pWorkPreview, &ReportEditView::currentCellChanged, this, &ExportReportWidget::onCellItemSelectedChanged);
    connect(navigator(), &EntryContainer::selectionChanged, this, &ExportReportWidget::onPageSelectedChanged);
    connect(navigator(), &EntryContainer::signalEntryItemCountChanged, this,
            &ExportReportWidget::onEntryItemCountChanged);
    // Without a server object the editor still works, but its cells are then not told of unit
    // changes.
    if (TServer *app = TServer::instance) {
        connect(app, &TServer::signalTempUnitChanged, this, &ExportReportWidget::onTempUnitChanged);
        connect(app, &TServer::signalDistanceUnitChanged, this, &ExportReportWidget::onDisUnitChanged);
    }
    connect(this, &ExportReportWidget::signalPageGenerateFinished, this, &ExportReportWidget::onPageGenerateFinished);
    connect(ui.pAddPageBtn, &QPushButton::clicked, this, &ExportReportWidget::onAddBlankPage);
    connect(m_pReportGenerator, &ReportGenerator::signalGeneOnePageFinished, this,
            &ExportReportWidget::onGenerateOnePageFinished);
    connect(m_pReportGenerator, &ReportGenerator::signalEndGenerateReport, this,
            &ExportReportWidget::onGenerateReportFinished);
    // Build steps advance the same counter as pages: 3 steps and 5 pages raise it by 8.
    connect(m_pReportGenerator, &ReportGenerator::signalBuildStepFinished, this,
            [this] { onGenerateOnePageFinished(true); });
    connect(m_pProgressWidget, &ProgressWidget::signalCancel, this, &ExportReportWidget::onCancelExport);
    connect(ui.pEntryView, &EntryView::signalDeleteSelectPage, this, &ExportReportWidget::onDeleteSelectedEntryItem);
    // These four get the finished window, so they come after the scene, the button and the
    // template manager.
    new ReportEditorToolBar(this);
    new ReportEditorMenus(this);
    new ReportPictureImport(this);
    new ReportAttributePanel(this);
}

void ExportReportWidget::showEvent(QShowEvent *event)
{
    // A person who opens an empty report meets the guide with its new-page button, not a blank view.
    if (m_pShowHideBtn && navigator()->entryItems().isEmpty())
        ui.stackedWidget->setCurrentIndex(1);
    placeShowHideButton();
    QWidget::showEvent(event);
}

void ExportReportWidget::resizeEvent(QResizeEvent *event)
{
    placeShowHideButton();
    QWidget::resizeEvent(event);
}

void ExportReportWidget::placeShowHideButton()
{
    if (!m_pShowHideBtn)
        return;
    const QFrame *column = ui.m_pPageThumbnailFrame;
    if (column->isVisible()) {
        // Centres the button on the column's right edge: a column at y 40 with height 600 puts the
        // 46 high button at 40 + 554 / 2 = 317.
        m_pShowHideBtn->move(column->x() + column->width(), column->y() + (column->height() - m_pShowHideBtn->height()) / 2);
    } else {
        const QFrame *work = ui.m_pWorkAreaFrame;
        m_pShowHideBtn->move(0, work->y() + qRound((work->height() - m_pShowHideBtn->height()) * 0.5));
    }
    // The button lies over the work area, so it is lifted above the window's other children.
    m_pShowHideBtn->raise();
}

void ExportReportWidget::onShowHidePageThumbnail()
{
    ui.m_pPageThumbnailFrame->setVisible(!ui.m_pPageThumbnailFrame->isVisible());
    // The column's new width reaches the other frames only once the layout has run.
    if (layout())
        layout()->activate();
    placeShowHideButton();
}

void ExportReportWidget::onPageSelectedChanged()
{
    EntryContainer *container = navigator();
    if (!container)
        return;
    // An entry that left the navigator (taken out or deleted) is no longer the current one.
    if (m_pCurEntryItem && container->indexOfEntryItem(m_pCurEntryItem) < 0)
        m_pCurEntryItem = nullptr;
    // The page being left gets a fresh thumbnail before the current entry changes; content pages
    // are left out here.
    if (m_pCurEntryItem && m_pCurEntryItem->pageItem()
        && m_pCurEntryItem->pageItem()->type() != ContentPageItemObjType)
        m_pCurEntryItem->setThumbnail(m_pCurEntryItem->pageItem()->entryPixmap());
    // The scene answers its selection in no particular order: the last selected entry in
    // navigator order is taken.
    EntryItem *last = nullptr;
    // With the entries at 2 and 5 selected, the one at 5 becomes current.
    for (EntryItem *entry : container->entryItems()) {
        if (entry->isSelected())
            last = entry;
    }
    // An empty selection, such as the moment between clearing and selecting in selectOnly, leaves
    // the shown page in place.
    if (!last || !last->pageItem())
        return;
    m_pCurEntryItem = last;
    ui.pWorkPreview->reportScene()->setCurrentPage(m_pCurEntryItem->pageItem());
    ui.pWorkPreview->adjustSceneRect(m_pCurEntryItem->pageItem());
    ui.pWorkPreview->verticalScrollBar()->setValue(ui.pWorkPreview->verticalScrollBar()->minimum());
    // Indexes start at 0, the label at 1.
    ui.pCurIndex->setText(QString::number(container->indexOfEntryItem(m_pCurEntryItem) + 1));
    // The parameters stay hidden on a newly shown page until onCellItemSelectedChanged brings them
    // back.
    ui.paramConfigWidgetContents->hide();
}

void ExportReportWidget::onCellItemSelectedChanged(ReportCellItem *, ReportCellItem *)
{
    ui.paramConfigWidgetContents->show();
}

void ExportReportWidget::onEntryItemCountChanged(int count)
{
    if (!navigator())
        return;
    // Any change of the count marks the report as changed, also while pages are being generated;
    // onPageGenerateFinished takes the mark back.
    reportModified = true;
    ui.pTotalNum->setText(QString::number(count));
}

// Runs call at once on the cells of each entry that has a page, so the callers' lambdas may
// capture their arguments by reference. The body stands in this source file, so other source files
// cannot instantiate it.
template <class Call>
void ExportReportWidget::forEachCell(Call call) const
{
    for (EntryItem *entry : navigator()->entryItems()) {
        if (ReportPageItemObj *page = entry->pageItem()) {
            for (ReportCellItem *cell : page->cellsOfType(-1))
                call(cell);
        }
    }
}

void ExportReportWidget::onTempUnitChanged(InternationalSetting::TempUnitEnum previous,
                                           InternationalSetting::TempUnitEnum current)
{
    forEachCell([&](ReportCellItem *cell) { cell->tempUnitChanged(previous, current); });
}

void ExportReportWidget::onDisUnitChanged(InternationalSetting::MetricSystemEnum previous,
                                          InternationalSetting::MetricSystemEnum current)
{
    forEachCell([&](ReportCellItem *cell) { cell->distanceUnitChanged(previous, current); });
}

void ExportReportWidget::onGenerateOnePageFinished(bool)
{
    // The success flag is not looked at: a page reported as failed moves the count on too.
    ++m_pProgressWidget->m_nCurrentCount;
    m_pProgressWidget->updateProgress();
}

void ExportReportWidget::onPageGenerateFinished(bool)
{
    ui.pEntryView->setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    const QList<EntryItem *> entries = navigator()->entryItems();
    if (entries.isEmpty())
        return;
    selectOnly(entries.first());
    // Reset last, after the pages were added and the first one selected, so that a freshly
    // generated report counts as unchanged. An empty navigator has returned above and keeps its
    // mark.
    reportModified = false;
}

void ExportReportWidget::selectOnly(EntryItem *entry)
{
    // setSelected adds to a selection rather than replacing it. Without the clearing, an entry at
    // 5 still selected would win over a requested one at 2, because onPageSelectedChanged takes
    // the last.
    if (QGraphicsScene *scene = navigator()->scene())
        scene->clearSelection();
    entry->setSelected(true);
    // A page added at the end of a long report is scrolled into the strip.
    ui.pEntryView->ensureVisible(entry);
}

} // namespace Orlune
