#include "dovran/mainframe/EditorMainFrame.h"

#include "dovran/annotation/AnnotationTemplateEvents.h"
#include "dovran/annotation/NotationTemplateFiles.h"
#include "dovran/app/InstanceChannel.h"
#include "dovran/app/SvgIconEngine.h"
#include "dovran/app/TServer.h"
#include "dovran/base/settings/AppearanceSetting.h"
#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/base/settings/LocationsSetting.h"
#include "dovran/base/settings/SettingKeys.h"
#include "dovran/base/text/SharedConstants.h"
#include "dovran/mainframe/AfterFirstFrame.h"
#include "dovran/mainframe/EditorMainFramePrivate.h"
#include "dovran/shell/ShellResources.h"
#include "dovran/mainframe/TabWindow.h"
#include "dovran/mainframe/WindowPlacement.h"
#include "dovran/mainframe/frameless/FramelessHelper.h"
#include "dovran/workspace/AbstractReportEditor.h"
#include "dovran/workspace/AudioMainWindow.h"
#include "dovran/workspace/ReportEditorEntry.h"
#include "dovran/workspace/UnsavedPicturesQuestion.h"
#include "platform/zorvik/CMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDebug>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>

namespace Orlune {
namespace {

EditorMainFrame *g_instance = nullptr;

const QString kIconFolder = QStringLiteral(":/Editor/Button/Images/Button/");

QIcon iconAt(const QString &file)
{
    return SvgIconEngine::icon(kIconFolder + file);
}

// True without a report tab or before its editor is built (the tab builds it when first shown).
bool reportEditorAllowsClose(const TabWindow *reportTab)
{
    auto *editor = reportTab ? dynamic_cast<AbstractReportEditor *>(reportTab->centralWidget()) : nullptr;
    return !editor || editor->allowClose();
}

} // namespace

EditorMainFrame::EditorMainFrame()
    : QWidget(nullptr, Qt::FramelessWindowHint)
    , d(std::make_unique<EditorMainFramePrivate>())
{
    // The application's style sheet paints the frame's background.
    setAttribute(Qt::WA_StyledBackground);
    g_instance = this;
    AnnotationTemplateEvents::setSubscriber([this](QObject *receiver, std::function<void()> handler) {
        connect(this, &EditorMainFrame::signalTemplateChanged, receiver, std::move(handler));
    });
}

EditorMainFrame::~EditorMainFrame()
{
    if (g_instance == this) {
        g_instance = nullptr;
        AnnotationTemplateEvents::setSubscriber(nullptr);
    }
}

EditorMainFrame *EditorMainFrame::instance()
{
    return g_instance;
}

QString EditorMainFrame::saveAsFolderFor(const QString &applicationName)
{
    return applicationName.contains(QStringLiteral("Keldra")) ? brandedSaveAsFolder() : neutralSaveAsFolder();
}

void EditorMainFrame::init()
{
    initShellResources();
    ui.setupUi(this);

    setWindowTitle(TServer::instance->appName());
    setWindowIcon(QApplication::windowIcon());
    ui.pLogoLabel->setPixmap(QApplication::windowIcon().pixmap(ui.pLogoLabel->size(), QIcon::Normal, QIcon::Off));

    ui.MainTab->tabBar()->setAutoHide(true);
    if (InstanceChannel *channel = TServer::instance->instanceChannel())
        connect(channel, &InstanceChannel::signalShowRequested, this, &EditorMainFrame::onShowRequested);

    const QSize buttonIcon(24, 24);
    ui.pNotationTempBtn->setIcon(iconAt(QStringLiteral("text_annotation_templates.svg")));
    ui.pNotationTempBtn->setIconSize(buttonIcon);
    ui.pNotationTempBtn->setToolTip(tr("TextbooksButton"));
    ui.settingButton->setIcon(iconAt(QStringLiteral("setting.svg")));
    ui.settingButton->setIconSize(buttonIcon);
    ui.settingButton->setToolTip(tr("Set"));
    ui.HelpBtn->setIcon(iconAt(QStringLiteral("help.svg")));
    ui.HelpBtn->setIconSize(buttonIcon);
    ui.HelpBtn->setToolTip(tr("Help"));

    // The tab page's settings menu, with its help menu at the end, opens from the title bar: its
    // units and feedback commands have no other way in.
    m_configMenuButton = new QPushButton(tr("OptionsMenu"), ui.MainTitle);
    m_configMenuButton->setObjectName(QStringLiteral("pConfigMenuBtn"));
    ui.menuBarLayout->insertWidget(0, m_configMenuButton);
    // Connected before the button's own popup slot, which its first menu connects: the page's menu is
    // in place when that slot opens it.
    connect(m_configMenuButton, &QPushButton::pressed, this, &EditorMainFrame::onConfigMenuButtonPressed);
    m_configMenuStandIn = new QMenu(m_configMenuButton);

    connect(ui.HelpBtn, &QPushButton::clicked, this, &EditorMainFrame::onOpenUserManual);
    m_helpShortcut = new QShortcut(QKeySequence(QStringLiteral("F1")), this, nullptr, nullptr, Qt::WindowShortcut);
    connect(m_helpShortcut, &QShortcut::activated, this, &EditorMainFrame::onOpenUserManual);

    // Shown from the first frame on, as it stays; a press before the tab pages are built builds
    // them first (see onConfigMenuButtonPressed).
    m_configMenuButton->setMenu(m_configMenuStandIn);
    addReportButton();
    restoreWindowPosSize();

    m_frameless = new FramelessHelper(this);
    m_frameless->setResizeMargins(QMargins(3, 3, 3, 3));
    m_frameless->setMaximizedMargins(QMargins(3, 3, 3, 3));

    ui.pMinWinBtn->setIcon(iconAt(QStringLiteral("window_min.svg")));
    ui.pCloseWinBtn->setIcon(iconAt(QStringLiteral("window_close.svg")));
    setMaxButtonIcon(false);
    ui.pMinWinBtn->setToolTip(tr("Minimize"));
    ui.pCloseWinBtn->setToolTip(tr("QBZjHyJHmsJHnsBnOr"));
    ui.pMaxWinBtn->setToolTip(tr("Maximize"));
    connect(ui.pCloseWinBtn, &QPushButton::clicked, this, &EditorMainFrame::onWillQuitClient);
    connect(ui.pMaxWinBtn, &QPushButton::clicked, m_frameless, &FramelessHelper::onMaximizeActionTriggered);
    connect(ui.pMinWinBtn, &QPushButton::clicked, m_frameless, &FramelessHelper::onMinimizeActionTriggered);
    connect(ui.settingButton, &QPushButton::clicked, this, &EditorMainFrame::onSettingButtonClicked);
    connect(ui.pNotationTempBtn, &QPushButton::clicked, this, &EditorMainFrame::onOpenTextNotationTempDialog);

    m_frameless->setTitleBar(ui.MainTitle);
    m_frameless->addCaptionWidget(ui.pLogoLabel);
    m_frameless->addCaptionWidget(ui.ShowLabel);

    restoreWindowGeometry();

    // The first frame shows the title bar, whose buttons work without the tab pages; the pages
    // follow right after it.
    AfterFirstFrame::schedule(this, [this] { lateInit(); });

    // The import and save-as dialogs open where the person last was; only a folder that is gone
    // gives way to the desktop (or home, on desktops without one) and the save-as folder.
    LocationsSetting locations;
    if (!QFileInfo(locations.audioLeadPath()).isDir())
        locations.setAudioLeadPath(LocationsSetting::existingFolder(LocationsSetting::desktopPath()));
    if (!QFileInfo(locations.audioSaveAsPath()).isDir())
        locations.setAudioSaveAsPath(saveAsFolderFor(TServer::instance->appName()));
    // Without a stored currency the default follows the interface language, which would relabel
    // the same money after a language change: the one first shown becomes the person's.
    InternationalSetting international;
    if (!international.value(SettingKeys::kCurrencyUnit).isValid())
        international.setValue(SettingKeys::kCurrencyUnit, international.currencyUnit());
}

void EditorMainFrame::lateInit()
{
    if (m_lateInitDone)
        return;
    m_lateInitDone = true;
    qInfo() << "[SUCC]" << "EditorMainFrame init begin.";
    d->coverPage = new CoverPage(this);
    initTabWindows();
    qInfo() << "[SUCC]" << "initTabWindows finished.";
    connect(ui.MainTab, &QTabWidget::currentChanged, this, &EditorMainFrame::onCurrentTabChanged,
            Qt::UniqueConnection);
    updateMenuButtons(0);
    qInfo() << "[SUCC]" << "EditorMainFrame init finished.";
}

void EditorMainFrame::initTabWindows()
{
    if (TServer::instance->skipsSingleInstance())
        return;
    checkAndCopyNotationTemplate();

    m_audioTabWindow = new TabWindow;
    m_audioTabWindow->setObjectName(QStringLiteral("AUDIO_ANALYSIS"));
    const QString iconPath = QStringLiteral(":/Editor/Tab/Images/Tab/common_video_analysis_sel.svg");
    QIcon icon = SvgIconEngine::icon(iconPath);
    icon.addFile(iconPath, QSize(), QIcon::Selected, QIcon::On);
    const int index = ui.MainTab->addTab(m_audioTabWindow, icon, QString());
    ui.MainTab->setTabToolTip(index, tr("Audio Analysis"));

    m_audioMainWindow = new AudioMainWindow(m_audioTabWindow);
    m_audioTabWindow->setCentralWidget(m_audioMainWindow);

    wireMenuActionsWhenBuilt(m_audioTabWindow);
    connect(TServer::instance->languageActionGroup(), &QActionGroup::triggered, this,
            &EditorMainFrame::onLanguageActionTriggered, Qt::UniqueConnection);
    addReportTab();
    ui.MainTab->setCurrentIndex(0);
}

void EditorMainFrame::addReportButton()
{
    if (!ReportEditorEntry::available())
        return;
    m_reportButton = new Zorvik::CIconPushButton(ui.MainTitle);
    m_reportButton->setObjectName(QStringLiteral("pReportEditorBtn"));
    m_reportButton->setIcon(iconAt(QStringLiteral("report.svg")));
    m_reportButton->setIconSize(QSize(24, 24));
    m_reportButton->setToolTip(tr("ReportEditorTab"));
    m_reportButton->setCheckable(true);
    ui.horizontalLayout_2->insertWidget(ui.horizontalLayout_2->indexOf(ui.pNotationTempBtn), m_reportButton);
    connect(m_reportButton, &QPushButton::toggled, this, [this](bool report) {
        lateInit();
        auto *reportTab = ui.MainTab->findChild<TabWindow *>(QStringLiteral("REPORT_EDITOR"));
        ui.MainTab->setCurrentIndex(report && reportTab ? ui.MainTab->indexOf(reportTab) : 0);
    });
}

void EditorMainFrame::addReportTab()
{
    if (!m_reportButton)
        return;
    auto *reportTab = new TabWindow;
    reportTab->setObjectName(QStringLiteral("REPORT_EDITOR"));
    const int index = ui.MainTab->addTab(reportTab, iconAt(QStringLiteral("report.svg")), QString());
    ui.MainTab->setTabToolTip(index, tr("ReportEditorTab"));
    wireMenuActionsWhenBuilt(reportTab);
    // The tabs are switched from the title bar, so that the analysis page keeps the whole width.
    ui.MainTab->tabBar()->setAutoHide(false);
    ui.MainTab->tabBar()->hide();
    connect(ui.MainTab, &QTabWidget::currentChanged, m_reportButton,
            [button = m_reportButton, index](int current) { button->setChecked(current == index); });
    // The editor is built when the tab is first shown: a whole hidden editor on the road to the first
    // paint cost a tenth of the start.
    connect(ui.MainTab, &QTabWidget::currentChanged, reportTab, [reportTab, index](int current) {
        if (current == index && !reportTab->centralWidget())
            if (AbstractReportEditor *editor = ReportEditorEntry::create(reportTab))
                reportTab->setCentralWidget(editor->editorWidget());
    });
}

void EditorMainFrame::wireMenuActionsWhenBuilt(TabWindow *page)
{
    connect(page, &TabWindow::signalMenusBuilt, this, [this, page] { wireMenuActions(page); });
}

void EditorMainFrame::wireMenuActions(TabWindow *page)
{
    if (QAction *quit = page->findAction(TabWindow::FileMenu::QuitClient)) {
        quit->setVisible(true);
        quit->setShortcuts(QKeySequence::Quit);
        connect(quit, &QAction::triggered, this, &EditorMainFrame::onWillQuitClient);
    }
    if (QAction *units = page->findAction(TabWindow::ConfigMenu::Units)) {
        units->setVisible(true);
        connect(units, &QAction::triggered, this, &EditorMainFrame::openUnitDialog);
    }
    if (QAction *loss = page->findAction(TabWindow::ConfigMenu::LossCalculation)) {
        loss->setVisible(true);
        connect(loss, &QAction::triggered, this, &EditorMainFrame::openGasLossCalcDialog);
    }
    if (QAction *language = page->findAction(TabWindow::ConfigMenu::Language)) {
        language->setVisible(true);
        // Owned by the settings menu that shows it, and gone with it.
        auto *languages = new Zorvik::CCheckMenu(page->findMenu<TabWindow::ConfigMenu>());
        languages->addActions(TServer::instance->languageActionGroup()->actions());
        language->setMenu(languages);
    }
    if (QAction *feedback = page->findAction(TabWindow::HelpMenu::Feedback)) {
        feedback->setVisible(true);
        feedback->setIcon(
            SvgIconEngine::icon(QStringLiteral(":/Editor/TitleBar/Images/TitleBar/icon_feedback_nor.svg")));
        connect(feedback, &QAction::triggered, this, &EditorMainFrame::openFeedbackDialog);
    }
    if (QAction *manual = page->findAction(TabWindow::HelpMenu::UserManual)) {
        manual->setVisible(true);
        manual->setShortcut(Qt::Key_F1);
        manual->setIcon(
            SvgIconEngine::icon(QStringLiteral(":/Editor/TitleBar/Images/TitleBar/icon_usermanual_nor.svg")));
        connect(manual, &QAction::triggered, this, &EditorMainFrame::onOpenUserManual);
    }
    // The help menu (feedback or contact, user manual) opens from the end of the settings menu: the
    // title bar has room for one menu button, and feedback has no other way in.
    QMenu *config = page->findMenu<TabWindow::ConfigMenu>();
    QMenu *help = page->findMenu<TabWindow::HelpMenu>();
    if (config && help) {
        config->addSeparator();
        config->addMenu(help)->setText(tr("Help"));
    }
}

void EditorMainFrame::updateMenuButtons(int index)
{
    m_curTabWindow = qobject_cast<TabWindow *>(ui.MainTab->widget(index));
    if (!m_curTabWindow) {
        hideMenuButtons();
        return;
    }
    // A tab page's menus (about 130 actions) are built at the button's first press, not with the
    // window: until then an empty stand-in makes it a menu button, drawn as it will be. Every page's
    // settings menu shows its units entry (see wireMenuActions), so the button is always shown.
    m_configMenuButton->setMenu(m_configMenuStandIn);
    m_configMenuButton->show();
}

void EditorMainFrame::onConfigMenuButtonPressed()
{
    lateInit();
    if (!m_curTabWindow)
        return;
    QMenu *config = m_curTabWindow->findMenu<TabWindow::ConfigMenu>();
    m_configMenuButton->setMenu(config);
    if (config)
        connect(config, &QMenu::aboutToHide, this, &EditorMainFrame::onConfigMenuHidden, Qt::UniqueConnection);
}

// The button sees no leave event while its menu holds the mouse: it would keep its pointed-at face
// after the menu closed elsewhere.
void EditorMainFrame::onConfigMenuHidden()
{
    if (!m_configMenuButton->rect().contains(m_configMenuButton->mapFromGlobal(QCursor::pos()))) {
        m_configMenuButton->setAttribute(Qt::WA_UnderMouse, false);
        m_configMenuButton->update();
    }
}

void EditorMainFrame::hideMenuButtons()
{
    for (int i = 0; i < ui.menuBarLayout->count(); ++i) {
        if (auto *button = qobject_cast<QPushButton *>(ui.menuBarLayout->itemAt(i)->widget()))
            button->hide();
    }
}

void EditorMainFrame::onCurrentTabChanged(int index)
{
    updateMenuButtons(index);
}

void EditorMainFrame::saveWindowPosSize()
{
    AppearanceSetting appearance;
    appearance.setValue(SettingKeys::kMainWinSize, size());
    appearance.setValue(SettingKeys::kMainWinPos, pos());
}

void EditorMainFrame::saveWindowGeometry()
{
    AppearanceSetting().setValue(SettingKeys::kWindowsGeometry, saveGeometry());
}

void EditorMainFrame::restoreWindowPosSize()
{
    setGeometry(AppearanceSetting().mainWindowGeometry());
}

void EditorMainFrame::restoreWindowGeometry()
{
    const QByteArray geometry = AppearanceSetting().value(SettingKeys::kWindowsGeometry).toByteArray();
    if (!geometry.isNull())
        restoreGeometry(geometry);
    // Qt only brings back a window that lies wholly off the screen; one stored on a larger screen
    // must fit the present one, with its title bar and buttons in reach.
    fitWindowToItsScreen(this);
}

bool EditorMainFrame::event(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange && ui.pMaxWinBtn) {
        const Qt::WindowStates state = windowState();
        if (state == Qt::WindowMaximized || state == Qt::WindowFullScreen)
            ui.pMaxWinBtn->setToolTip(tr("ReducingDownKvRPWLQYQz"));
        else if (state == Qt::WindowNoState)
            ui.pMaxWinBtn->setToolTip(tr("Maximize"));
    }
    return QWidget::event(event);
}

void EditorMainFrame::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange && ui.pMaxWinBtn)
        setMaxButtonIcon(windowState() & Qt::WindowMaximized);
    QWidget::changeEvent(event);
}

void EditorMainFrame::onChangeMaxIcon()
{
    setMaxButtonIcon(isMaximized());
}

void EditorMainFrame::setMaxButtonIcon(bool maximized)
{
    ui.pMaxWinBtn->setIcon(iconAt(maximized ? QStringLiteral("common_window_restore.svg")
                                            : QStringLiteral("window_max.svg")));
}

void EditorMainFrame::closeEvent(QCloseEvent *event)
{
    const auto *reportTab = ui.MainTab->findChild<TabWindow *>(QStringLiteral("REPORT_EDITOR"));
    if (!UnsavedPicturesQuestion::allowClose(this)
        || !reportEditorAllowsClose(reportTab)) {
        event->ignore();
        return;
    }
    saveWindowPosSize();
    saveWindowGeometry();
    event->accept();
}

void EditorMainFrame::onShowRequested()
{
    qInfo("[SUCC] a later start asked for the window: it is brought to the front.");
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}

} // namespace Orlune
