/*
 * Keeps the stack's current page, the Page values and the checked button in step. A click goes to
 * showPage, which opens the page area and leaves one button checked; a page's close signal goes to
 * closePageArea, which hides the stack and unchecks that page's button. The pages themselves come
 * from ensureDocks, and each method that uses a page pointer calls it first. Page values serve
 * directly as stack indices, so the order in which the pages are added matters.
 */
#include "dovran/workspace/MainDockWidget.h"

#include "dovran/annotation/PictureInfoDockWidget.h"
#include "dovran/annotation/PictureNoteDockWidget.h"
#include "dovran/workspace/AnalysisDockWidget.h"
#include "dovran/picture/AudioPictureManager.h"
#include "dovran/workspace/WorkspaceResources.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace Orlune {

namespace {

const QSize dockIconSize(36, 36);

// One icon with an Off and an On picture: a checkable button draws the On one while it is checked,
// so setChecked alone swaps the picture.
QIcon dockIcon(const QString &name)
{
    const QString folder = QStringLiteral(":/Editor/DockWidget/Images/DockWidget/");
    QIcon icon;
    icon.addFile(folder + name + QStringLiteral(".svg"), dockIconSize, QIcon::Normal, QIcon::Off);
    icon.addFile(folder + name + QStringLiteral("_sel.svg"), dockIconSize, QIcon::Normal, QIcon::On);
    return icon;
}

// The note page is as tall as its annotation tree (up to 480 pixels) and the remark below it: held at
// that height, it kept the whole window taller than a 768-pixel screen. In a scroll area a short
// window scrolls the page; its width stays the dock's, the scroll bar taking from its margin.
QScrollArea *scrolling(QWidget *page)
{
    // The area has no parent here; the stack takes it over when it is added, and the area in turn
    // owns the page. Its object name is built from the page's, so the page has to be named before
    // this call.
    auto *area = new QScrollArea;
    area->setObjectName(page->objectName() + QStringLiteral("ScrollArea"));
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    // With the horizontal bar switched off, whatever a minimum width pushed past the right edge
    // could not be scrolled into view.
    page->setMinimumWidth(0);
    area->setWidget(page);
    return area;
}

} // namespace

MainDockWidget::MainDockWidget(QWidget *parent) : QWidget(parent)
{
    // The order is fixed: the icons are loaded from resource paths, and initButtons works on the
    // buttons that setupForm creates.
    initWorkspaceResources();
    setupForm();
    initButtons();
}

MainDockWidget::~MainDockWidget() = default;

void MainDockWidget::setupForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("MainDockWidget"));
    resize(460, 482);
    setWindowTitle(tr("MainDockWidget"));
    auto *row = new QHBoxLayout(this);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    dockStackedWidget = new QStackedWidget(this);
    dockStackedWidget->setObjectName(QStringLiteral("dockStackedWidget"));
    dockStackedWidget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    dockStackedWidget->setMinimumWidth(400);
    row->addWidget(dockStackedWidget);
    dockButtonsGroupWidget = new QWidget(this);
    dockButtonsGroupWidget->setObjectName(QStringLiteral("dockButtonsGroupWidget"));
    dockButtonsGroupWidget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    dockButtonsGroupWidget->setMinimumWidth(60);
    row->addWidget(dockButtonsGroupWidget);
    auto *column = new QVBoxLayout(dockButtonsGroupWidget);
    column->setObjectName(QStringLiteral("verticalLayout_2"));
    column->setSpacing(10);
    column->setContentsMargins(10, 10, 10, 10);
    auto addButton = [&](const char *name, const QString &toolTip) {
        auto *button = new QPushButton(dockButtonsGroupWidget);
        button->setObjectName(QLatin1String(name));
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        button->setMinimumSize(40, 40);
        button->setCheckable(true);
        button->setToolTip(toolTip);
        column->addWidget(button);
        return button;
    };
    // The buttons stand in call order, analysis on top, while the analysis page has stack index 1.
    // buttonOf links the two orders, so a button may move in the column without touching the Page
    // values.
    analysisDockPushButton = addButton("analysisDockPushButton", tr("DetectionAnalysisName"));
    pictureInfoDockPushButton = addButton("pictureInfoDockPushButton", tr("Imaging informationName"));
    pictureNoteDockPushButton = addButton("pictureNoteDockPushButton", tr("ColorTagName"));
    // Takes up the spare height, which keeps the buttons together at the top.
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

void MainDockWidget::initButtons()
{
    pictureInfoDockPushButton->setIcon(dockIcon(QStringLiteral("common_picture")));
    analysisDockPushButton->setIcon(dockIcon(QStringLiteral("common_information")));
    pictureNoteDockPushButton->setIcon(dockIcon(QStringLiteral("notations")));
    for (QPushButton *button : {pictureInfoDockPushButton, analysisDockPushButton, pictureNoteDockPushButton})
        button->setIconSize(dockIconSize);
    // clicked comes from the user only, so the setChecked calls in showPage cannot start it again.
    // A click on the button already checked unchecks it first; showPage then checks it again and
    // the page stays open.
    connect(pictureInfoDockPushButton, &QPushButton::clicked, this, [this] { showPage(PictureInfoPage); });
    connect(analysisDockPushButton, &QPushButton::clicked, this, [this] { showPage(AnalysisPage); });
    connect(pictureNoteDockPushButton, &QPushButton::clicked, this, [this] { showPage(PictureNotePage); });
}

// Builds the three pages once; m_analysisDock marks that this has been done. The pages must be
// added in the order of the Page values: information 0, analysis 1, note 2.
void MainDockWidget::ensureDocks()
{
    if (m_analysisDock)
        return;
    m_pictureInfoDock = new PictureInfoDockWidget;
    dockStackedWidget->addWidget(m_pictureInfoDock);
    m_analysisDock = new AnalysisDockWidget;
    dockStackedWidget->addWidget(m_analysisDock);
    m_pictureNoteDock = new PictureNoteDockWidget;
    // The stack's third widget is the scroll area, not the note page, so the page has to be
    // selected by its index; the stack would not find m_pictureNoteDock among its widgets.
    dockStackedWidget->addWidget(scrolling(m_pictureNoteDock));
    // A stack makes the first widget added its current one, which would be the information page.
    dockStackedWidget->setCurrentIndex(AnalysisPage);
    connect(m_pictureInfoDock, &PictureInfoDockWidget::signalCloseDock, this,
            [this] { closePageArea(pictureInfoDockPushButton); });
    connect(m_analysisDock, &AnalysisDockWidget::signalCloseDock, this,
            [this] { closePageArea(analysisDockPushButton); });
    connect(m_pictureNoteDock, &PictureNoteDockWidget::signalCloseDock, this,
            [this] { closePageArea(pictureNoteDockPushButton); });
}

void MainDockWidget::showEvent(QShowEvent *event)
{
    ensureDocks();
    QWidget::showEvent(event);
}

PictureInfoDockWidget *MainDockWidget::pictureInfoDock()
{
    ensureDocks();
    return m_pictureInfoDock;
}

AnalysisDockWidget *MainDockWidget::analysisDock()
{
    ensureDocks();
    return m_analysisDock;
}

PictureNoteDockWidget *MainDockWidget::pictureNoteDock()
{
    ensureDocks();
    return m_pictureNoteDock;
}

// The null result covers an index without a page, such as the -1 an empty stack reports. showPage
// passes only the three valid values and can use the result unchecked.
QPushButton *MainDockWidget::buttonOf(int index) const
{
    switch (index) {
    case PictureInfoPage:
        return pictureInfoDockPushButton;
    case AnalysisPage:
        return analysisDockPushButton;
    case PictureNotePage:
        return pictureNoteDockPushButton;
    default:
        return nullptr;
    }
}

// Also opens the area again after closePageArea has hidden it, hence the explicit show. The loop
// sets all three buttons, so the one checked before is released.
void MainDockWidget::showPage(int index)
{
    ensureDocks();
    dockStackedWidget->setCurrentIndex(index);
    dockStackedWidget->show();
    for (int page : {PictureInfoPage, AnalysisPage, PictureNotePage})
        buttonOf(page)->setChecked(page == index);
}

// Hiding the stack keeps its current index, so the area comes back on the same page unless another
// one is chosen.
void MainDockWidget::closePageArea(QPushButton *button)
{
    dockStackedWidget->hide();
    button->setChecked(false);
}

void MainDockWidget::onPictureChanged(const QString &id)
{
    AudioPictureManager *manager = AudioPictureManager::find();
    AudioPicture *picture = manager ? manager->picture(id) : nullptr;
    // Leaves before ensureDocks, so an unknown id or an absent manager does not cause the pages to
    // be built.
    if (!picture)
        return;
    ensureDocks();
    if (QPushButton *button = buttonOf(dockStackedWidget->currentIndex()))
        button->setChecked(true);
    m_pictureInfoDock->updatePictureInfo(picture);
    m_analysisDock->updateAnalysisInfo(picture);
    m_pictureNoteDock->updatePictureNote(picture);
}

} // namespace Orlune
