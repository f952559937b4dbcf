/*
 * Lays out the analysis window and carries the person's commands from its list, tool bar and
 * buttons to the picture manager, the batch save and the report editor. It is built in two steps:
 * the constructor makes the frame and the empty views, and the buttons and picture page follow
 * when first needed. A change of the current card passes through onCurrentPicChanged, which
 * reloads the picture if required and then tells each panel. Single saves meet in savePictureTo;
 * batch saves turn chosen cards into targets, run them and report one combined result. The manager
 * is looked up anew for each action and may be absent.
 */
#include "dovran/workspace/AudioMainWindow.h"

#include "dovran/base/settings/LocationsSetting.h"
#include "dovran/picturewidgets/AudioDiagramWidget.h"
#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPictureManager.h"
#include "dovran/shell/BaseEmptyView.h"
#include "dovran/workspace/AbstractReportEditor.h"
#include "dovran/workspace/AudioCenterPictureWidget.h"
#include "dovran/workspace/AudioFileListView.h"
#include "dovran/workspace/AudioPseudoColorBarWidget.h"
#include "dovran/workspace/AudioRangeSlider.h"
#include "dovran/workspace/BatchCollisionQuestion.h"
#include "dovran/workspace/BatchSaveRun.h"
#include "dovran/workspace/BatchSaveTargets.h"
#include "dovran/workspace/FoldHandleButton.h"
#include "dovran/workspace/ImageSelectWidget.h"
#include "dovran/workspace/MainDockWidget.h"
#include "dovran/workspace/ReportEditorEntry.h"
#include "dovran/workspace/SavedPictureFolder.h"
#include "dovran/workspace/TopToolWidget.h"
#include "dovran/workspace/WorkspaceMessage.h"
#include "dovran/workspace/WorkspaceResources.h"
#include "platform/zorvik/CMenu.h"
#include "platform/zorvik/CModalTipDialog.h"
#include "platform/zorvik/CNomalMessage.h"
#include "platform/zorvik/WorkspaceControls.h"

#include <QCursor>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <new>

namespace Orlune {

namespace {

// Equal to Qt's own upper limit for widget sizes, so as a maximum height it sets no bound.
const int maxSize = 16777215;
// The list page's margin: the list's first card and the picture start at one height.
const int kListPageMargin = 11;

void noMargins(QLayout *layout, int spacing)
{
    layout->setSpacing(spacing);
    layout->setContentsMargins(0, 0, 0, 0);
}

// Widgets built after their window join the end of its tab chain. This moves the focusable widgets
// of `part` to follow `anchor` in their own order; a widget whose focus goes to a child of its own
// moves with its children, so they are not moved again.
void followInTabOrder(QWidget *anchor, QWidget *part)
{
    // The widgets are gathered first and moved afterwards, because setTabOrder rewrites the very
    // chain this loop walks. The chain is a ring, so the walk ends when it is back at the window.
    QList<QWidget *> moving;
    QWidget *window = part->window();
    for (QWidget *w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
        if (!part->isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        const bool carried = std::any_of(moving.begin(), moving.end(), [w](QWidget *m) {
            return m->isAncestorOf(w) && m->focusProxy() && m->isAncestorOf(m->focusProxy());
        });
        if (!carried)
            moving << w;
    }
    // Each moved widget becomes the anchor of the next, which keeps their order: anchor A with x
    // and y gives A, x, y.
    QWidget *previous = anchor;
    for (QWidget *w : moving) {
        QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

} // namespace

// The order of the steps matters: initUi adds the empty views to the stacks made by setupForm, and
// initConnections needs showHideButton, which initUi creates.
AudioMainWindow::AudioMainWindow(QWidget *parent) : QWidget(parent)
{
    initWorkspaceResources();
    setupForm();
    initUi();
    initConnections();
}

AudioMainWindow::~AudioMainWindow() = default;

void AudioMainWindow::setupForm()
{
    if (objectName().isEmpty())
        setObjectName("AudioMainWindow");
    resize(1139, 552);
    setWindowTitle(tr("AudioMainWindow"));
    auto *top = new QHBoxLayout(this);
    top->setObjectName("horizontalLayout_3");
    noMargins(top, 0);
    auto *widget = new QWidget(this);
    widget->setObjectName("widget");
    top->addWidget(widget);
    auto *column = new QVBoxLayout(widget);
    column->setObjectName("verticalLayout");
    noMargins(column, 0);
    topToolWidget = new TopToolWidget(widget);
    topToolWidget->setObjectName("topToolWidget");
    topToolWidget->setMinimumSize(0, 50);
    column->addWidget(topToolWidget);
    auto *bottomWidget = new QWidget(widget);
    bottomWidget->setObjectName("bottomWidget");
    column->addWidget(bottomWidget);
    auto *bottom = new QHBoxLayout(bottomWidget);
    bottom->setObjectName("horizontalLayout");
    noMargins(bottom, 0);
    auto *columns = new QHBoxLayout();
    columns->setObjectName("horizontalLayout_2");
    columns->setSpacing(0);
    bottom->addLayout(columns);

    listViewStackedWidget = new QStackedWidget(bottomWidget);
    listViewStackedWidget->setObjectName("listViewStackedWidget");
    // Minimum and maximum width are equal, so the column stays 230 wide and only its height
    // follows the window.
    listViewStackedWidget->setMinimumSize(230, 500);
    listViewStackedWidget->setMaximumSize(230, maxSize);
    auto *listPage = new QWidget(listViewStackedWidget);
    listPage->setObjectName("stackedWidget_2Page1");
    auto *listGrid = new QGridLayout(listPage);
    listGrid->setObjectName("gridLayout");
    listGrid->setSpacing(6);
    listGrid->setContentsMargins(kListPageMargin, kListPageMargin, kListPageMargin, kListPageMargin);
    listView = new AudioFileListView(listPage);
    listView->setObjectName("listView");
    listView->setSizeAdjustPolicy(QAbstractScrollArea::AdjustIgnored);
    listView->setAutoScrollMargin(0);
    listGrid->addWidget(listView, 0, 0);
    // The list page is added first and so gets index 0; initUi adds the empty view as index 1. The
    // picture stack is filled the same way, and the rest of the class switches pages by these two
    // numbers.
    listViewStackedWidget->addWidget(listPage);
    columns->addWidget(listViewStackedWidget);

    stackedWidget = new QStackedWidget(bottomWidget);
    stackedWidget->setObjectName("stackedWidget");
    // Its parts are built with the first picture (buildPicturePages): the empty view shows until then.
    picInfoPageWidget = new QWidget(stackedWidget);
    picInfoPageWidget->setObjectName("picInfoPageWidget");
    stackedWidget->addWidget(picInfoPageWidget);
    columns->addWidget(stackedWidget);
}

void AudioMainWindow::buildPicturePages()
{
    // A non-null saveButton stands for both parts being built, so callers may ask as often as they
    // like. The buttons must come first: buildPicturePage uses exportReportButtonDrop as its
    // anchor in the tab order.
    if (saveButton)
        return;
    buildFileButtons();
    buildPicturePage();
}

void AudioMainWindow::buildFileButtons()
{
    QWidget *listPage = listView->parentWidget();
    // The cast relies on setupForm having given the list's parent a QGridLayout. The list holds
    // row 0 and the buttons go into row 1 below it.
    auto *listGrid = static_cast<QGridLayout *>(listPage->layout());
    auto *buttons = new QVBoxLayout();
    buttons->setObjectName("verticalLayout_2");
    buttons->setSpacing(6);
    listGrid->addLayout(buttons, 1, 0);
    // The button pointers are taken by reference, so that one helper can create both rows and
    // store the new widgets straight into the members.
    auto addButtonRow = [&](const char *layoutName, Zorvik::CPrimaryButton *&primary, const char *primaryName,
                            Zorvik::CDropDownTextButton *&drop, const char *dropName) {
        auto *row = new QHBoxLayout();
        row->setObjectName(layoutName);
        row->setSpacing(6);
        primary = new Zorvik::CPrimaryButton(listPage);
        primary->setObjectName(primaryName);
        primary->setMinimumSize(96, 32);
        primary->setMaximumSize(9999, 32);
        drop = new Zorvik::CDropDownTextButton(listPage);
        drop->setObjectName(dropName);
        drop->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        drop->setFixedSize(32, 32);
        drop->setIconSize(QSize(18, 18));
        row->addWidget(primary);
        row->addWidget(drop);
        buttons->addLayout(row);
    };
    addButtonRow("horizontalLayout_4", saveButton, "saveButton", saveButtonDrop, "saveButtonDrop");
    addButtonRow("horizontalLayout_5", exportReportButton, "exportReportButton", exportReportButtonDrop,
                 "exportReportButtonDrop");

    saveButton->setText(tr("SaveName"));
    exportReportButton->setText(tr("ReportButton"));
    QIcon saveIcon(QStringLiteral(":/Editor/Button/Images/Button/batch_save.svg"));
    // The second file is used only for the disabled state; without it Qt would derive a greyed
    // picture from the normal one.
    saveIcon.addFile(QStringLiteral(":/Editor/Button/Images/Button/batch_save_dis.svg"), QSize(32, 32), QIcon::Disabled);
    saveButton->setIcon(saveIcon);
    saveButton->setIconSize(QSize(32, 32));
    QIcon reportIcon(QStringLiteral(":/Editor/Button/Images/Button/report.svg"));
    reportIcon.addFile(QStringLiteral(":/Editor/Button/Images/Button/report_dis.svg"), QSize(32, 32), QIcon::Disabled);
    exportReportButton->setIcon(reportIcon);
    exportReportButton->setIconSize(QSize(32, 32));
    const QIcon arrow(QStringLiteral(":/Editor/Arrow/Images/Arrow/common_angle_down_sm.svg"));
    saveButtonDrop->setIcon(arrow);
    saveButtonDrop->setIconSize(QSize(24, 24));
    exportReportButtonDrop->setIcon(arrow);
    exportReportButtonDrop->setIconSize(QSize(24, 24));

    // These are connected here and not in initConnections, because the buttons do not exist yet
    // when the constructor runs.
    connect(saveButton, &QPushButton::clicked, this, &AudioMainWindow::saveCurrentPicture);
    connect(saveButtonDrop, &QPushButton::clicked, this, &AudioMainWindow::onSaveMenuButtonClicked);
    connect(exportReportButtonDrop, &QPushButton::clicked, this, &AudioMainWindow::onReportMenuButtonCliked);
    connect(exportReportButton, &QPushButton::clicked, this, &AudioMainWindow::exportCurrentPictureReport);
    // Keyboard focus passes from the list to its buttons, as in the window's own order.
    followInTabOrder(listView, listPage);
}

// Fills the page that setupForm left empty: a row with the centre column and the dock, and in the
// column a splitter with the picture, colour bar and range slider above the charts. It must run
// once only, since the page takes a single layout, and after buildFileButtons.
void AudioMainWindow::buildPicturePage()
{
    auto *pageGrid = new QGridLayout(picInfoPageWidget);
    pageGrid->setObjectName("gridLayout_3");
    pageGrid->setSpacing(0);
    pageGrid->setContentsMargins(15, 0, 0, 0);
    auto *pageRow = new QHBoxLayout();
    pageRow->setObjectName("picInfoPageHorizontalWidget");
    pageRow->setSpacing(6);
    pageGrid->addLayout(pageRow, 0, 0);
    auto *centerColumn = new QVBoxLayout();
    centerColumn->setObjectName("centerVerticalLayout");
    centerColumn->setSpacing(6);
    // Drawn to the full height of a wide window, the picture would otherwise touch the tool bar.
    const QMargins margins = centerColumn->contentsMargins();
    // Only the top and bottom are replaced; the left and right margins keep what the style gave
    // the layout.
    centerColumn->setContentsMargins(margins.left(), kListPageMargin, margins.right(), 6);
    pageRow->addLayout(centerColumn);
    mainDockWidget = new MainDockWidget(picInfoPageWidget);
    mainDockWidget->setObjectName("mainDockWidget");
    mainDockWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    mainDockWidget->setMinimumSize(0, 0);
    pageRow->addWidget(mainDockWidget);

    // The picture and the charts are built inside their splitter: a part moved there after the page
    // had been polished would have every widget of it styled a second time.
    splitter = new QSplitter(Qt::Vertical, picInfoPageWidget);
    splitter->setHandleWidth(5);
    // While the handle is dragged only a line moves, and the picture and charts are resized once,
    // on release.
    splitter->setOpaqueResize(false);
    splitter->setChildrenCollapsible(false);
    splitter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    frame_3 = new QFrame(splitter);
    frame_3->setObjectName("frame_3");
    auto *frameGrid = new QGridLayout(frame_3);
    frameGrid->setObjectName("gridLayout_4");
    noMargins(frameGrid, 0);
    auto *pictureAndColorBar = new QWidget(frame_3);
    pictureAndColorBar->setObjectName("pictureAndColorBarWidget");
    pictureAndColorBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *pictureRow = new QHBoxLayout(pictureAndColorBar);
    pictureRow->setObjectName("horizontalLayout_6");
    noMargins(pictureRow, 6);
    centerPicWidget = new AudioCenterPictureWidget(pictureAndColorBar);
    centerPicWidget->setObjectName("centerPicWidget");
    centerPicWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    audioPseudoColorBarWidget = new AudioPseudoColorBarWidget(pictureAndColorBar);
    audioPseudoColorBarWidget->setObjectName("audioPseudoColorBarWidget");
    audioPseudoColorBarWidget->setFixedWidth(AudioPseudoColorBarWidget::kMinimumWidth);
    // The picture and its colour bar stay together in the middle of the row.
    // The picture takes the room first (up to its own width); what is left goes to both sides.
    pictureRow->addStretch(1);
    // With factors 1, 1000 and 1 the side stretches get almost nothing while the picture can still
    // grow. Once it has reached its maximum width, the two equal stretches share the remainder and
    // keep it centred.
    pictureRow->addWidget(centerPicWidget, 1000);
    pictureRow->addWidget(audioPseudoColorBarWidget);
    pictureRow->addStretch(1);
    frameGrid->addWidget(pictureAndColorBar, 0, 0);
    audioRangeSlider = new AudioRangeSlider(frame_3);
    audioRangeSlider->setObjectName("audioRangeSlider");
    audioRangeSlider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    audioRangeSlider->setFixedHeight(40);
    frameGrid->addWidget(audioRangeSlider, 1, 0);

    widget_2 = new QWidget(splitter);
    widget_2->setObjectName("widget_2");
    widget_2->setMinimumSize(0, 160);
    auto *chartGrid = new QGridLayout(widget_2);
    chartGrid->setObjectName("gridLayout_2");
    noMargins(chartGrid, 0);
    audioDiagramWidget = new AudioDiagramWidget(widget_2);
    audioDiagramWidget->setObjectName("audioDiagramWidget");
    audioDiagramWidget->setMinimumSize(0, 160);
    chartGrid->addWidget(audioDiagramWidget, 0, 0);

    // The order fixes the indexes: the picture frame is 0 and the charts are 1. The stretch
    // factors below and the sizes set in eventFilter rely on it.
    splitter->addWidget(frame_3);
    splitter->addWidget(widget_2);
    // 70 : 30 from the first real height on (see eventFilter); space the window gains or loses is
    // shared alike, so that the picture grows with the window instead of the charts alone.
    splitter->setStretchFactor(0, 7);
    splitter->setStretchFactor(1, 3);
    // The splitter has no real height yet, so the first split is left to eventFilter, which waits
    // for a resize with a height above zero.
    splitter->installEventFilter(this);
    centerColumn->addWidget(splitter);
    // Hidden explicitly, so that showing the page does not bring the dock along; onPicImportOver
    // shows it.
    mainDockWidget->hide();

    // The receivers exist only from here on, although the tool bar sending the first of these
    // signals dates from setupForm.
    connect(topToolWidget, &TopToolWidget::signalPseudoColorChanged, audioPseudoColorBarWidget,
            &AudioPseudoColorBarWidget::setPseudoColor);
    connect(audioRangeSlider, &AudioRangeSlider::signalEnergyChanged, audioPseudoColorBarWidget,
            &AudioPseudoColorBarWidget::setEnergyRange);
    connect(audioRangeSlider, &AudioRangeSlider::signalSetUnvalidEnergyRange, audioPseudoColorBarWidget,
            &AudioPseudoColorBarWidget::setInvalidRange);
    // Keyboard focus passes from the file list's buttons to the page, as in the window's own order.
    followInTabOrder(exportReportButtonDrop, picInfoPageWidget);
}

void AudioMainWindow::setEmptyContent(BaseEmptyView *view, const QString &tips)
{
    view->setContent(QPixmap(QStringLiteral(":/Editor/Default/Images/Default/default_no_data_d.svg")), tips,
                     tr("New"));
    // The button gets its text from setContent but is not shown, so the empty views carry a
    // picture and a message only.
    view->form()->NewAddBtn->setVisible(false);
}

void AudioMainWindow::initUi()
{
    pictureEmptyView = new BaseEmptyView(stackedWidget);
    setEmptyContent(pictureEmptyView, tr("NoMateriallWNYhAPOPR"));
    stackedWidget->addWidget(pictureEmptyView);
    listEmptyView = new BaseEmptyView(listViewStackedWidget);
    setEmptyContent(listEmptyView, tr("Please import the maMsg"));
    listViewStackedWidget->addWidget(listEmptyView);
    // Index 1 is the empty view in both stacks, which is the state before any picture is loaded.
    stackedWidget->setCurrentIndex(1);
    listViewStackedWidget->setCurrentIndex(1);

    // The button belongs to no layout. The event filter on the picture stack places it whenever
    // that stack is resized.
    showHideButton = new FoldHandleButton(this);
    stackedWidget->installEventFilter(this);

    m_message = new (std::nothrow) Zorvik::CNomalMessage(this);

    // Both menus are made once and opened by the arrow buttons. The batch entries all lead to
    // batchSelectWidget and differ only in the mode they pass, which decides what happens to the
    // chosen pictures.
    reportMenu = new Zorvik::CMenu(this);
    connect(reportMenu->addAction(tr("BatchExportOfRepoButton")), &QAction::triggered, this,
            [this] { batchSelectWidget(ImageSelectWidget::ReportMode); });
    saveMenu = new Zorvik::CMenu(this);
    connect(saveMenu->addAction(tr("SaveAs")), &QAction::triggered, this, &AudioMainWindow::onSaveAsPicture);
    connect(saveMenu->addAction(tr("batchSaveButton")), &QAction::triggered, this,
            [this] { batchSelectWidget(ImageSelectWidget::SaveInPlaceMode); });
    connect(saveMenu->addAction(tr("SaveBatchAsButton")), &QAction::triggered, this,
            [this] { batchSelectWidget(ImageSelectWidget::SaveIntoFolderMode); });

}

void AudioMainWindow::initConnections()
{
    connect(topToolWidget, &TopToolWidget::signalImportPicOver, this, &AudioMainWindow::onPicImportOver);
    connect(showHideButton, &QPushButton::clicked, this, &AudioMainWindow::onShowHideFileListView);
    connect(listView, &AudioFileListView::signalCurrentPicChanged, this, &AudioMainWindow::onCurrentPicChanged);
    // A list that has become empty takes the same path as an import without pictures, back to the
    // two empty views.
    connect(listView, &AudioFileListView::signalListViewClear, this, [this] { onPicImportOver(false); });
}

// Asking for the widget creates the editor if there is none yet. The result is null when no editor
// could be created.
QWidget *AudioMainWindow::reportEditor()
{
    AbstractReportEditor *editor = builtReportEditor();
    return editor ? editor->editorWidget() : nullptr;
}

// The editor is created at first use and kept. A failed creation is not remembered, so the next
// call tries again.
AbstractReportEditor *AudioMainWindow::builtReportEditor()
{
    if (m_reportEditor)
        return m_reportEditor;
    m_reportEditor = ReportEditorEntry::create(this);
    if (!m_reportEditor)
        return nullptr;
    QWidget *window = m_reportEditor->editorWidget();
    // The new flags are joined to the present ones, because setWindowFlags replaces the whole set.
    // The widget is then kept hidden, so creating the editor shows nothing by itself.
    window->setWindowFlags(window->windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint);
    window->hide();
    return m_reportEditor;
}

void AudioMainWindow::onPicImportOver(bool hasPictures)
{
    // Needed even when there are no pictures: the dock shown at the end of this method exists only
    // once the pages are built.
    buildPicturePages();
    stackedWidget->setCurrentIndex(hasPictures ? 0 : 1);
    listViewStackedWidget->setCurrentIndex(hasPictures ? 0 : 1);
    topToolWidget->setPictureControlsVisible(hasPictures);
    mainDockWidget->show();
}

// The page comes first, then the reload, then the panels, so the panels are told of a picture only
// after any pending reload has succeeded. If the id is unknown or the reload fails, they are not
// told and keep what they showed.
void AudioMainWindow::onCurrentPicChanged(QString id)
{
    if (!showPicturePage(id) || !reloadPictureIfNeeded(id))
        return;
    mainDockWidget->onPictureChanged(id);
    topToolWidget->updateForPicture(id);
    audioDiagramWidget->onCurrentPicChanged(id);
    audioRangeSlider->onCurrentPicChanged(id);
    centerPicWidget->onCurrentPicChanged(id);
}

// Returns false for an id the manager does not know, before anything on screen has changed. It
// builds the pages itself, so a current picture may be announced before onPicImportOver has run.
bool AudioMainWindow::showPicturePage(const QString &id)
{
    AudioPictureManager *manager = AudioPictureManager::find();
    if (!manager || !manager->picture(id))
        return false;
    setEmptyContent(pictureEmptyView, tr("NoMateriallWNYhAPOPR"));
    buildPicturePages();
    stackedWidget->setCurrentIndex(0);
    topToolWidget->setPictureControlsVisible(true);
    stackedWidget->setEnabled(true);
    return true;
}

// True means the picture can be shown, either because no reload was pending or because the reload
// succeeded. The pending mark is set in onSaveAsPicture when another picture's file is
// overwritten.
bool AudioMainWindow::reloadPictureIfNeeded(const QString &id)
{
    AudioPictureManager *manager = AudioPictureManager::find();
    AudioPicture *picture = manager ? manager->picture(id) : nullptr;
    if (!picture)
        return false;
    if (!picture->reloadPending())
        return true;
    return manager->reloadPicture(id);
}

void AudioMainWindow::saveCurrentPicture()
{
    if (AudioPictureManager *manager = AudioPictureManager::find())
        onSavePicture(manager->currentPictureId());
}

// Saves to the picture's own file. An unknown or empty id ends here without a message.
void AudioMainWindow::onSavePicture(QString id)
{
    AudioPictureManager *manager = AudioPictureManager::find();
    AudioPicture *picture = manager ? manager->picture(id) : nullptr;
    if (!picture)
        return;
    savePictureTo(id, picture->filePath());
}

// Shared end of save and save as, and the place where the person learns the result. A missing
// manager counts as a failure with an empty reason; otherwise the manager's reason goes both to
// the log and to the message.
void AudioMainWindow::savePictureTo(const QString &id, const QString &path)
{
    AudioPictureManager *manager = AudioPictureManager::find();
    QString reason;
    if (manager && manager->savePicture(id, path, &reason)) {
        showSaveSuccessDialog(path, tr("SaveSuccess"));
        return;
    }
    qWarning("[FAIL] picture not saved to %s: %s", qUtf8Printable(path), qUtf8Printable(reason));
    showSaveMessage(1, tr("SaveFailed") + QLatin1Char(' ') + reason);
}

void AudioMainWindow::onSaveAsPicture()
{
    AudioPictureManager *manager = AudioPictureManager::find();
    const QString id = manager ? manager->currentPictureId() : QString();
    AudioPicture *picture = manager ? manager->picture(id) : nullptr;
    if (!picture)
        return;
    // cleanPath removes the double slash left by a folder that already ends in one: "D:/out/" and
    // "a" give "D:/out/a.jpeg".
    const QString proposal =
        QDir::cleanPath(LocationsSetting().audioSaveAsPath() + QLatin1Char('/') + picture->name() + ".jpeg");
    const QString chosen = SavedPictureFolder::chooseSaveAsTarget(window(), tr("SaveThePictureAsOnVyMtEt"), proposal,
                                                                  tr("Images (*.jpeg)"));
    if (chosen.isEmpty())
        return;
    // The folder is remembered before the save is tried, so it is proposed next time even if this
    // save fails.
    LocationsSetting().setAudioSaveAsPath(QFileInfo(chosen).absolutePath());
    // Choosing the picture's own file is an ordinary save. It leaves here, before the search for
    // another picture with that path.
    if (chosen == picture->filePath()) {
        saveCurrentPicture();
        return;
    }
    // The target may be the file of another loaded picture, whose content in memory will no longer
    // match the disk. That picture is marked before the write, and onCurrentPicChanged later acts
    // on the mark.
    const QString otherId = manager->otherPictureIdByPath(chosen);
    if (!otherId.isEmpty()) {
        AudioPicture *other = manager->picture(otherId);
        if (!other)
            return;
        // The other picture is read again from the overwritten file when it next becomes current.
        other->setReloadPending(true);
        other->setFilePath(chosen);
    }
    savePictureTo(id, chosen);
}

// The callers here pass state 1 for a failed or cancelled save and 2 when nothing was saved
// because pictures were skipped. The details carry the paths of the files that failed.
void AudioMainWindow::showSaveMessage(int alertState, const QString &text, const QStringList &details)
{
    showWorkspaceMessage(m_message, this, alertState, text, details);
}

void AudioMainWindow::showSaveSuccessDialog(const QString &path, const QString &text)
{
    Zorvik::CModalTipDialog dialog(this);
    dialog.setDialogSize(Zorvik::ModalTipMedium);
    dialog.setDialogModel(Zorvik::ModalTipSuccess);
    dialog.setContentTitle(tr("Succeeded"));
    dialog.SetCancelBtnVisible(false);
    dialog.SetConfirmBtnVisible(true);
    dialog.SetConfirmBtnText(tr("Confirm"));
    dialog.setContentText(text);
    // The custom button has to be created before it can be fetched by index 0.
    dialog.NewCustomBtn();
    QPushButton *openFolder = dialog.GetNewCustomBtn(0);
    openFolder->setText(tr("OpenFolder"));
    // Capturing the local dialog by reference holds because exec() blocks until it closes and the
    // connection ends with the dialog. The path is copied.
    connect(openFolder, &QPushButton::clicked, &dialog, [&dialog, path] { SavedPictureFolder::open(&dialog, path); });
    dialog.exec();
}

void AudioMainWindow::exportCurrentPictureReport()
{
    if (AudioPictureManager *manager = AudioPictureManager::find())
        exportReports({manager->currentPictureId()});
}

// Single and batch reports both arrive here, a single one as a list of one id. If no editor can be
// created, the request ends with a line in the log.
void AudioMainWindow::exportReports(const QStringList &ids)
{
    if (AbstractReportEditor *editor = builtReportEditor())
        editor->onExportAudioReports(ids);
    else
        qWarning("[FAIL] no report editor took the %d pictures of the report", int(ids.size()));
}

void AudioMainWindow::batchSelectWidget(int mode)
{
    const QList<BatchSavePicture> chosen = chooseBatchPictures(mode);
    // An empty list means the dialog was cancelled or nothing was chosen. Stopping here also
    // guarantees batchSaveInPlace the non-empty list it needs.
    if (chosen.isEmpty())
        return;
    if (mode == ImageSelectWidget::ReportMode) {
        QStringList ids;
        for (const BatchSavePicture &picture : chosen)
            ids << picture.id;
        exportReports(ids);
    } else if (mode == ImageSelectWidget::SaveInPlaceMode) {
        batchSaveInPlace(chosen);
    } else if (mode == ImageSelectWidget::SaveIntoFolderMode) {
        batchSaveIntoFolder(chosen);
    }
}

// Runs the selection dialog and returns id and path pairs, or an empty list unless it was
// accepted. The dialog is a member only while it is open, and the selection is copied out before
// it is deleted.
QList<BatchSavePicture> AudioMainWindow::chooseBatchPictures(int mode)
{
    batchDialog = new ImageSelectWidget(mode, this);
    batchDialog->initPictureList();
    QList<BatchSavePicture> chosen;
    if (batchDialog->exec() == QDialog::Accepted) {
        const QStringList ids = batchDialog->selectedPictureIds();
        const QStringList paths = batchDialog->selectedPicturePaths();
        // Ids and paths are parallel lists. value(i) yields an empty path if the second list is
        // shorter, where at(i) would be out of range.
        for (int i = 0; i < ids.size(); ++i)
            chosen << BatchSavePicture{ids.at(i), paths.value(i)};
    }
    delete batchDialog;
    batchDialog = nullptr;
    return chosen;
}

// Writes each picture to its own file, so there are no name collisions to settle and the skipped
// count is 0. The list must not be empty, because the first target's path is used for the success
// dialog.
void AudioMainWindow::batchSaveInPlace(const QList<BatchSavePicture> &chosen)
{
    AudioPictureManager *manager = AudioPictureManager::find();
    if (!manager)
        return;
    // A picture gone from the list since it was chosen is named by the file its card showed.
    QList<BatchSaveTarget> targets;
    for (const BatchSavePicture &card : chosen) {
        const AudioPicture *picture = manager->picture(card.id);
        targets << BatchSaveTarget{card.id, picture ? picture->filePath() : card.filePath};
    }
    const QString firstPath = targets.first().path;
    showBatchSaveResult(runBatchSave(targets), 0, firstPath);
}

void AudioMainWindow::batchSaveIntoFolder(const QList<BatchSavePicture> &chosen)
{
    const QString chosenFolder =
        SavedPictureFolder::chooseFolder(nullptr, tr("Please select the saMsg"), LocationsSetting().audioSaveAsPath());
    // Looked up after the folder has been chosen, so the pointer is not held while the person is
    // still answering.
    AudioPictureManager *manager = AudioPictureManager::find();
    if (chosenFolder.isEmpty() || !manager)
        return;
    const QString folder = QFileInfo(chosenFolder).absoluteFilePath();
    LocationsSetting().setAudioSaveAsPath(folder);
    QList<BatchSavePicture> pictures;
    QStringList gone;
    // The cards are split by whether the manager still knows them. Known ones get their present
    // file path; the others cannot be saved and are added to the failures after the run.
    for (const BatchSavePicture &card : chosen) {
        if (const AudioPicture *picture = manager->picture(card.id))
            pictures << BatchSavePicture{card.id, picture->filePath()};
        else
            gone << card.filePath;
    }
    QList<BatchSaveTarget> targets = planFolderTargets(pictures, folder);
    // The question appears only if at least one target collides; otherwise the plan is used as it
    // is.
    if (const int collisions = collisionCount(targets))
        targets = resolveCollisions(targets, BatchCollisionQuestion::ask(this, collisions));
    // Pictures left without a target count as skipped. With 10 cards chosen, 1 gone and 2 skipped,
    // there are 9 pictures and 7 targets: 9 - 7 = 2, and the gone card is reported as failed
    // instead.
    const int skipped = int(pictures.size() - targets.size());
    BatchSaveOutcome outcome = runBatchSave(targets);
    outcome.failed << gone;
    showBatchSaveResult(outcome, skipped, folder);
}

BatchSaveOutcome AudioMainWindow::runBatchSave(const QList<BatchSaveTarget> &targets)
{
    // If each picture was skipped or gone there is nothing to run, and the run with its progress
    // display is not started.
    if (targets.isEmpty())
        return BatchSaveOutcome();
    BatchSaveRun run(targets, topToolWidget->progress());
    return run.exec(tr("BatchSavingText"));
}

// Reports one result, tested in this order: cancelled, some failed, nothing saved, success. A run
// with 5 saved, 1 failed and 2 skipped therefore ends in the failure message, which gives 5 and 1,
// adds the skipped text and lists the failed path as a detail.
void AudioMainWindow::showBatchSaveResult(const BatchSaveOutcome &outcome, int skipped, const QString &successPath)
{
    const int saved = outcome.saved;
    const int failures = int(outcome.failed.size());
    // Pictures the person chose to skip are neither saved nor failed: they are named apart.
    const QString skippedText =
        skipped > 0 ? QLatin1Char(' ') + tr("BatchSaveSkippedMsg").arg(skipped, 0, 10, QLatin1Char(' ')) : QString();
    // The first arg() fills the lowest-numbered place in the text and the second the next, so the
    // saved count must come before the failures. Like the skipped text it begins with a space for
    // joining, which is trimmed where it stands first.
    const QString failedText =
        failures > 0 ? QLatin1Char(' ') + tr("ImagesSavedSuccMsg").arg(saved, 0, 10, QLatin1Char(' ')).arg(failures, 0, 10, QLatin1Char(' '))
                     : QString();
    if (outcome.cancelled) {
        showSaveMessage(1, tr("BatchSaveCancelledMsg").arg(saved, 0, 10, QLatin1Char(' ')) + skippedText,
                        outcome.failed);
        return;
    }
    if (failures > 0) {
        showSaveMessage(1, failedText.trimmed() + skippedText, outcome.failed);
        return;
    }
    if (saved == 0) {
        showSaveMessage(2, skippedText.trimmed());
        return;
    }
    // A single picture gets the same wording as an ordinary save, without a count.
    const QString savedText =
        saved == 1 ? tr("SaveSuccess") : tr("BatchSaveSuccessMsg").arg(saved, 0, 10, QLatin1Char(' '));
    if (!successPath.isEmpty())
        showSaveSuccessDialog(successPath, savedText + skippedText);
}

void AudioMainWindow::onSaveMenuButtonClicked()
{
    // popup() returns at once; the chosen entry acts through the connections made in initUi.
    saveMenu->popup(QCursor::pos());
}

void AudioMainWindow::onReportMenuButtonCliked()
{
    reportMenu->popup(QCursor::pos());
}

void AudioMainWindow::onShowHideFileListView()
{
    listViewStackedWidget->setVisible(!listViewStackedWidget->isVisible());
    // Read after the switch, so the button is checked while the list is hidden. The picture stack
    // changes width with it, and that resize makes eventFilter move the button to the new edge.
    showHideButton->setChecked(!listViewStackedWidget->isVisible());
}

bool AudioMainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == stackedWidget && event->type() == QEvent::Resize) {
        // The button is a child of the window and not of the stack, so the stack's left edge has
        // to be expressed in window coordinates.
        const QPoint topLeft = stackedWidget->mapTo(this, QPoint(0, 0));
        showHideButton->move(topLeft.x(), (stackedWidget->height() - showHideButton->height()) / 2);
    }
    // Done for the first real height only. Later resizes follow the stretch factors, and a
    // position the person has dragged the handle to is not reset.
    if (watched == splitter && event->type() == QEvent::Resize && !m_splitSet && splitter->height() > 0) {
        m_splitSet = true;
        const int height = splitter->height() - splitter->handleWidth();
        // The handle's 5 pixels are taken off first: a splitter 606 high leaves 601, which gives
        // 420 and 181. Subtracting for the second part hands the rounding remainder to the charts
        // and keeps the sum exact.
        splitter->setSizes({height * 7 / 10, height - height * 7 / 10});
    }
    // The filter only observes: the event goes on to the base class, so the watched widgets still
    // handle their own resize.
    return QWidget::eventFilter(watched, event);
}

} // namespace Orlune
