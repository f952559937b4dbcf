/*
 * Drives a real EditorMainFrame through its widgets and checks title bar, tab menus, stored
 * geometry, folders, dialogs, manual pages and language ticks. Tests that need the window call
 * start(), after storing the settings that the start is to read, and then find widgets by object
 * name and click them. What leaves the window is intercepted: UrlRecorder collects opened
 * addresses and ModalAnswer answers modal dialogs, which would otherwise wait for a user. Settings
 * objects are created afresh to read back what the window has stored.
 */
#include "dovran/annotation/TextAnnotationTempWidget.h"
#include "dovran/app/TServer.h"
#include "dovran/app/settings/AppearanceSetting.h"
#include "dovran/app/settings/InternationalSetting.h"
#include "dovran/app/settings/LocationsSetting.h"
#include "dovran/app/settings/SettingKeys.h"
#include "dovran/app/text/SharedConstants.h"
#include "dovran/shell/CoverPage.h"
#include "dovran/shell/EditorMainFrame.h"
#include "dovran/shell/TabWindow.h"
#include "dovran/shell/frameless/FramelessRules.h"
#include "dovran/shell/frameless/NativeWindowHelper.h"
#include "dovran/workspace/AudioMainWindow.h"
#include "dovran/workspace/SettingDialog.h"
#include "platform/zorvik/CMenu.h"
#include "platform/zorvik/CModalTipDialog.h"
#include "ShellTestSupport.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWindow>
#include <memory>

using Orlune::EditorMainFrame;
using Orlune::TabWindow;
namespace Keys = Orlune::SettingKeys;

namespace {

// Icons are compared by their pixels at 16 x 16, since QIcon has no comparison of its own.
QImage iconImage(const QIcon &icon)
{
    return icon.pixmap(16, 16).toImage();
}

QImage buttonImage(const QString &file)
{
    return iconImage(QIcon(":/Editor/Button/Images/Button/" + file));
}

class MainFrameTest : public shelltest::ShellTest
{
protected:
    // A main window as main makes it: constructed, initialised, shown, deferred step run.
    void start()
    {
        // The assignment builds the new window before the old one is destroyed, so a test that
        // starts twice resets frame first to keep the two apart.
        frame = std::make_unique<EditorMainFrame>();
        frame->init();
        frame->show();
        // A failed ASSERT leaves start() alone; the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        QCoreApplication::processEvents();
    }

    // Searches the whole widget tree by object name and type, and gives null if either does not
    // match. click() passes the result straight on, so its name must belong to an existing
    // QPushButton.
    template <class T = QPushButton> T *child(const char *name) const { return frame->findChild<T *>(name); }
    void click(const char *button) { QTest::mouseClick(child(button), Qt::LeftButton); }
    TabWindow *analysisTab() const { return qobject_cast<TabWindow *>(child<QTabWidget>("MainTab")->widget(0)); }

    std::unique_ptr<EditorMainFrame> frame;
};

} // namespace

TEST_F(MainFrameTest, ShowsTheTitleBarAndTheSingleAnalysisTab)
{
    start();
    EXPECT_EQ(EditorMainFrame::instance(), frame.get());
    EXPECT_TRUE(frame->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(frame->objectName(), QString("EditorMainFrameClass"));
    EXPECT_EQ(frame->windowTitle(), QString("Keldra"));

    struct Row { const char *button; const char *toolTip; };
    for (const Row row : {Row{"pNotationTempBtn", "TextbooksButton"}, Row{"settingButton", "Set"},
                          Row{"HelpBtn", "Help"}, Row{"pMinWinBtn", "Minimize"}, Row{"pMaxWinBtn", "Maximize"},
                          Row{"pCloseWinBtn", "QBZjHyJHmsJHnsBnOr"}}) {
        ASSERT_NE(child(row.button), nullptr) << row.button;
        EXPECT_EQ(child(row.button)->toolTip(), QString(row.toolTip)) << row.button;
        EXPECT_FALSE(child(row.button)->icon().isNull()) << row.button;
    }
    EXPECT_EQ(iconImage(child("settingButton")->icon()), buttonImage("setting.svg"));
    EXPECT_EQ(child("settingButton")->iconSize(), QSize(24, 24));
    EXPECT_EQ(child<QWidget>("MainTitle")->height(), 40);
    EXPECT_EQ(child<QLabel>("pLogoLabel")->pixmap(Qt::ReturnByValue).size(), QSize(24, 24)) << "the application icon";

    auto *tabs = child<QTabWidget>("MainTab");
    ASSERT_EQ(tabs->count(), 1);
    EXPECT_EQ(tabs->currentIndex(), 0);
    // The page is still reachable through the tab widget, which is how analysisTab() gets it.
    EXPECT_FALSE(tabs->tabBar()->isVisible()) << "one tab: no tab bar";
    EXPECT_TRUE(tabs->tabText(0).isEmpty());
    EXPECT_EQ(tabs->tabToolTip(0), QString("Audio Analysis"));
    EXPECT_FALSE(tabs->tabIcon(0).isNull());
    TabWindow *page = analysisTab();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->objectName(), QString("AUDIO_ANALYSIS"));
    ASSERT_NE(qobject_cast<Orlune::AudioMainWindow *>(page->centralWidget()), nullptr);
    EXPECT_EQ(page->centralWidget()->parentWidget(), page);

    const QList<Orlune::CoverPage *> covers = frame->findChildren<Orlune::CoverPage *>();
    ASSERT_EQ(covers.size(), 1);
    EXPECT_FALSE(covers.first()->isVisible());
}

// The frame, not the tab, gives these entries their effect: quitting hides the main window. The
// manual entry is triggered first because the window is gone from the screen after the quit.
TEST_F(MainFrameTest, WiresTheQuitAndManualEntriesOfTheTabMenus)
{
    start();
    TabWindow *page = analysisTab();
    QAction *quit = page->findAction(TabWindow::FileMenu::QuitClient);
    QAction *manual = page->findAction(TabWindow::HelpMenu::UserManual);
    EXPECT_TRUE(quit->isVisible());
    EXPECT_EQ(quit->shortcuts(), QKeySequence::keyBindings(QKeySequence::Quit));
    EXPECT_TRUE(manual->isVisible());
    EXPECT_EQ(manual->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_FALSE(manual->icon().isNull());
    EXPECT_FALSE(page->findAction(TabWindow::FileMenu::Save)->isVisible());

    QAction *language = page->findAction(TabWindow::ConfigMenu::Language);
    EXPECT_TRUE(language->isVisible());
    ASSERT_NE(qobject_cast<Zorvik::CCheckMenu *>(language->menu()), nullptr);
    const QList<QAction *> languages = Orlune::TServer::instance->languageActionGroup()->actions();
    EXPECT_FALSE(languages.isEmpty());
    // The menu holds the very actions of the server's group, in the same order, and not copies of
    // them.
    EXPECT_EQ(language->menu()->actions(), languages);

    shelltest::UrlRecorder browser;
    manual->trigger();
    EXPECT_TRUE(browser.urls.isEmpty()) << "the menu's manual entry opens nothing";
    quit->trigger();
    EXPECT_FALSE(frame->isVisible());
}

TEST_F(MainFrameTest, ThePressesOnTheTitleBarDragExceptOnItsButtons)
{
    start();
    // The helper is a child of the native window, and windowHandle() is null until that window has
    // been created, so start() must come first.
    auto *native = frame->windowHandle()->findChild<NativeWindowHelper *>();
    ASSERT_NE(native, nullptr);
    // hitTest() takes global coordinates. A null point stands for the widget's centre, so the
    // corner (0, 0) cannot be asked for through this helper.
    auto hitAt = [&](const char *name, QPoint inside = {}) {
        auto *widget = child<QWidget>(name);
        return native->hitTest(widget->mapToGlobal(inside.isNull() ? widget->rect().center() : inside));
    };
    // 20 is half the title bar's height of 40.
    EXPECT_EQ(hitAt("MainTitle", {300, 20}), FramelessRules::HitCaption);
    EXPECT_EQ(hitAt("pLogoLabel"), FramelessRules::HitCaption);
    EXPECT_EQ(hitAt("ShowLabel"), FramelessRules::HitCaption);
    for (const char *button : {"pNotationTempBtn", "HelpBtn", "settingButton", "pMinWinBtn", "pMaxWinBtn",
                               "pCloseWinBtn"})
        EXPECT_EQ(hitAt(button), FramelessRules::HitClient) << button;
    EXPECT_EQ(hitAt("MainTab"), FramelessRules::HitClient);
    // Two pixels inside the right edge the press still counts as resizing, not as content.
    EXPECT_EQ(native->hitTest(frame->mapToGlobal(QPoint(frame->width() - 2, 300))), FramelessRules::HitRight);
}

// The first start has just a position and a size to go by and uses them. The second finds a saved
// geometry with different numbers as well, so the resulting rectangle tells which source won.
TEST_F(MainFrameTest, AStoredGeometryWinsOverTheStoredPositionAndSize)
{
    {
        Orlune::AppearanceSetting appearance;
        appearance.setValue(Keys::kMainWinPos, QPoint(30, 40));
        appearance.setValue(Keys::kMainWinSize, QSize(500, 300));
    }
    start();
    EXPECT_EQ(frame->geometry(), QRect(30, 40, 500, 300));
    frame.reset();

    {
        // saveGeometry() gives an opaque byte array, so a real widget has to be shown to make one.
        // It is frameless like the main window.
        QWidget saved(nullptr, Qt::FramelessWindowHint);
        saved.setGeometry(60, 70, 420, 310);
        saved.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&saved));
        Orlune::AppearanceSetting().setValue(Keys::kWindowsGeometry, saved.saveGeometry());
    }
    start();
    EXPECT_EQ(frame->geometry(), QRect(60, 70, 420, 310));
}

// Closing writes position, size and the geometry blob, and the second half checks the round trip
// with a newly built window.
TEST_F(MainFrameTest, ClosingSavesTheGeometryThatTheNextStartRestores)
{
    start();
    frame->setGeometry(50, 60, 610, 420);
    click("pCloseWinBtn");
    EXPECT_FALSE(frame->isVisible());
    {
        Orlune::AppearanceSetting appearance;
        EXPECT_EQ(appearance.value(Keys::kMainWinPos).toPoint(), QPoint(50, 60));
        EXPECT_EQ(appearance.value(Keys::kMainWinSize).toSize(), QSize(610, 420));
        EXPECT_FALSE(appearance.value(Keys::kWindowsGeometry).toByteArray().isEmpty());
    }
    frame.reset();
    start();
    EXPECT_EQ(frame->geometry(), QRect(50, 60, 610, 420));
}

// Folders stored earlier do not survive a start: the import folder becomes the desktop and the
// save-as folder the branded one.
TEST_F(MainFrameTest, EveryStartRewritesTheTwoFolderSettings)
{
    {
        Orlune::LocationsSetting locations;
        locations.setAudioLeadPath("/old/import/");
        locations.setAudioSaveAsPath("/old/save-as/");
    }
    start();
    const QString desktop = QStandardPaths::standardLocations(QStandardPaths::DesktopLocation).value(0);
    // value(0) gives an empty string if the platform names no desktop folder, which would make the
    // comparison below meaningless.
    ASSERT_FALSE(desktop.isEmpty());
    Orlune::LocationsSetting locations;
    EXPECT_EQ(locations.value(Keys::kAudioLeadPath).toString(), desktop);
    EXPECT_EQ(locations.value(Keys::kAudioSaveAsPath).toString(), Orlune::brandedSaveAsFolder());
}

// The choice is a static function of the name, so no window is needed. "KeldraLite" shows that the
// brand may be followed by more text.
TEST(MainFrameFolders, OnlyABrandedApplicationNameGivesTheBrandedSaveAsFolder)
{
    EXPECT_EQ(EditorMainFrame::saveAsFolderFor("Keldra"), Orlune::brandedSaveAsFolder());
    EXPECT_EQ(EditorMainFrame::saveAsFolderFor("KeldraLite"), Orlune::brandedSaveAsFolder());
    EXPECT_EQ(EditorMainFrame::saveAsFolderFor("keldra"), Orlune::neutralSaveAsFolder()) << "case-sensitive";
    EXPECT_EQ(EditorMainFrame::saveAsFolderFor("AcousticViewer"), Orlune::neutralSaveAsFolder());
    // Were the two folders equal, the checks above would pass whatever the function chose.
    EXPECT_NE(Orlune::brandedSaveAsFolder(), Orlune::neutralSaveAsFolder());
}

// The window system applies state changes with a delay, so each state is awaited before the button
// is read. Minimising keeps the maximised look, and showNormal() clears both states at once.
TEST_F(MainFrameTest, TheMaximiseButtonFollowsTheWindowState)
{
    start();
    click("pMaxWinBtn");
    EXPECT_TRUE(shelltest::eventually([&] { return frame->isMaximized(); }));
    EXPECT_EQ(child("pMaxWinBtn")->toolTip(), QString("ReducingDownKvRPWLQYQz"));
    EXPECT_EQ(iconImage(child("pMaxWinBtn")->icon()), buttonImage("common_window_restore.svg"));

    click("pMinWinBtn");
    EXPECT_TRUE(shelltest::eventually([&] { return frame->isMinimized(); }));
    EXPECT_EQ(child("pMaxWinBtn")->toolTip(), QString("ReducingDownKvRPWLQYQz")) << "minimised keeps it";

    frame->showNormal();
    EXPECT_TRUE(shelltest::eventually([&] { return frame->windowState() == Qt::WindowNoState; }));
    EXPECT_EQ(child("pMaxWinBtn")->toolTip(), QString("Maximize"));
    EXPECT_EQ(iconImage(child("pMaxWinBtn")->icon()), buttonImage("window_max.svg"));

    // Tooltip and icon do not go in pairs: full screen has the tooltip of the maximised state but
    // the icon of the normal one.
    frame->showFullScreen();
    EXPECT_TRUE(shelltest::eventually([&] { return frame->isFullScreen(); }));
    EXPECT_EQ(child("pMaxWinBtn")->toolTip(), QString("ReducingDownKvRPWLQYQz"));
    EXPECT_EQ(iconImage(child("pMaxWinBtn")->icon()), buttonImage("window_max.svg"));
}

// A dialog outlives its own run and is deleted when the same command runs again, so after two
// clicks the first is gone and the second still exists.
TEST_F(MainFrameTest, EachDialogCommandDeletesItsPreviousInstance)
{
    start();
    // QPointer turns null when its object is deleted, which makes the deletion visible without
    // touching a dangling pointer.
    QList<QPointer<QDialog>> shown;
    int rejected = 0;
    shelltest::ModalAnswer answer([&](QDialog *dialog) {
        shown << dialog;
        ++rejected;
        return int(QDialog::Rejected);
    });
    QSignalSpy templateChanged(frame.get(), &EditorMainFrame::signalTemplateChanged);

    click("pNotationTempBtn");
    click("pNotationTempBtn");
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].isNull()) << "the first manager is gone";
    ASSERT_FALSE(shown[1].isNull());
    EXPECT_NE(qobject_cast<Orlune::TextAnnotationTempWidget *>(shown[1].data()), nullptr);
    EXPECT_EQ(shown[1]->parentWidget(), frame.get());
    EXPECT_EQ(templateChanged.count(), 2) << "emitted after every run, also after a cancel";

    click("settingButton");
    click("settingButton");
    ASSERT_EQ(shown.size(), 4);
    EXPECT_TRUE(shown[2].isNull());
    ASSERT_NE(qobject_cast<Orlune::SettingDialog *>(shown[3].data()), nullptr);
    EXPECT_EQ(shown[3]->parentWidget(), frame.get());
    EXPECT_FALSE(shown[1].isNull()) << "each kind keeps its own last instance";
    // Still 2 from the two template runs: the settings dialog does not emit this signal.
    EXPECT_EQ(templateChanged.count(), 2);
}

// Language and script must both match for the Chinese page. Traditional Chinese misses on the
// script and German with the simplified script misses on the language, so both get the general
// page.
TEST_F(MainFrameTest, HelpAndF1OpenTheManualPageOfTheChosenLanguage)
{
    {
        Orlune::LocationsSetting locations;
        locations.setValue(Keys::kUserManualPage, "https://manual.test/en/");
        locations.setValue(Keys::kUserManualPageZhCn, "https://manual.test/zh-cn/");
    }
    start();
    // The F1 shortcut works only in the active window.
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));

    struct Row { int language; int script; const char *page; };
    const Row rows[] = {
        {QLocale::English, QLocale::LatinScript, "https://manual.test/en/"},
        {QLocale::Chinese, QLocale::SimplifiedHanScript, "https://manual.test/zh-cn/"},
        {QLocale::Chinese, QLocale::TraditionalHanScript, "https://manual.test/en/"},
        {QLocale::German, QLocale::SimplifiedHanScript, "https://manual.test/en/"},
    };
    for (const Row &row : rows) {
        // The language changes while the window is running, so the page must be chosen at the
        // moment of the click or key press.
        Orlune::InternationalSetting().setNewLanguage(row.language, row.script);
        // A new recorder for each row starts with an empty list; the two expected entries are one
        // for the button and one for F1.
        shelltest::UrlRecorder browser;
        click("HelpBtn");
        QTest::keyClick(frame.get(), Qt::Key_F1);
        EXPECT_EQ(browser.urls, QList<QUrl>({QUrl(row.page), QUrl(row.page)})) << row.language << "/" << row.script;
    }
}

TEST_F(MainFrameTest, TheDefaultManualPagesAreWebAddresses)
{
    Orlune::LocationsSetting locations;
    for (bool simplified : {false, true}) {
        const QUrl page(locations.userManualPage(simplified));
        EXPECT_TRUE(page.isValid());
        EXPECT_EQ(page.scheme(), QString("https"));
    }
    EXPECT_EQ(QUrl(locations.contactPage()).scheme(), QString("https"));
}

// The tip is taken only from a dialog of the Error kind, so another kind of message would leave
// tip empty and fail the comparison. The window stays open after it.
TEST_F(MainFrameTest, AManualPageThatCannotOpenShowsTheErrorTip)
{
    Orlune::LocationsSetting().setValue(Keys::kUserManualPage, "");
    start();
    shelltest::UrlRecorder browser;
    QString tip;
    shelltest::ModalAnswer answer([&](QDialog *dialog) {
        auto *message = qobject_cast<Zorvik::CModalTipDialog *>(dialog);
        if (message && message->kind() == Zorvik::CModalTipDialog::Error)
            tip = message->text();
        return int(QDialog::Accepted);
    });
    click("HelpBtn");
    EXPECT_EQ(tip, QString("No user manual found."));
    EXPECT_TRUE(browser.urls.isEmpty());
    EXPECT_TRUE(frame->isVisible());
}

TEST_F(MainFrameTest, TheLanguageMenuTicksTheRunningLanguage)
{
    start();
    // A QActionGroup is exclusive by default, so ticking one action unticks the others and
    // checkedAction() is unambiguous. It also owns the actions made by addAction(text).
    QActionGroup group(nullptr);
    auto addLanguage = [&group](const QString &text, int language) {
        QAction *action = group.addAction(text);
        action->setCheckable(true);
        action->setData(language);
        return action;
    };
    QAction *english = addLanguage("English", QLocale::English);
    // Both Chinese entries carry the same language as data, so the data alone cannot tell them
    // apart; the script of the locale has to decide.
    QAction *simplified = addLanguage(QString::fromUtf8("简体中文"), QLocale::Chinese);
    QAction *traditional = addLanguage(QString::fromUtf8("繁體中文"), QLocale::Chinese);
    addLanguage("Deutsch", QLocale::German);

    // A default-constructed QLocale is a copy of the current default. It is put back at the end
    // because the default is shared by the whole process.
    const QLocale previous;
    struct Row { QLocale locale; QAction *ticked; };
    const Row rows[] = {
        {QLocale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China), simplified},
        {QLocale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Taiwan), traditional},
        {QLocale(QLocale::English, QLocale::UnitedStates), english},
        // A language outside the menu changes nothing.
        {QLocale(QLocale::French, QLocale::France), english},
    };
    // The order of the rows matters: French comes right after English, and the tick left by
    // English is what has to remain.
    for (const Row &row : rows) {
        QLocale::setDefault(row.locale);
        // Only the group is passed, so the running language reaches the function through the
        // default locale set just before.
        frame->checkLanguageAction(&group);
        EXPECT_EQ(group.checkedAction(), row.ticked) << row.locale.name().toStdString();
    }
    QLocale::setDefault(previous);
}
