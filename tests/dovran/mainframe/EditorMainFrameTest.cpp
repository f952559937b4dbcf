/*
 * Runs the whole main window: its start, title bar, tab pages, stored geometry and folders, close
 * questions and the commands behind its menus. The fixture constructs, initialises and shows the
 * window; a deferred step after the first frame then builds the tab pages and the cover, and many
 * tests depend on which side of that step they act. Modal dialogs and menus run loops of their
 * own, so answers are set up before the click that opens them. Settings, default locale, report
 * editor factory and reportModified outlive a window, so tests set or restore what they touch.
 */
#include "dovran/annotation/PictureNoteDockWidget.h"
#include "dovran/annotation/TextAnnotationTempWidget.h"
#include "dovran/app/TServer.h"
#include "dovran/base/settings/AppearanceSetting.h"
#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/base/settings/LocationsSetting.h"
#include "dovran/base/settings/SettingKeys.h"
#include "dovran/base/text/SharedConstants.h"
#include "dovran/mainframe/CoverPage.h"
#include "dovran/mainframe/DialogUnit.h"
#include "dovran/mainframe/EditorMainFrame.h"
#include "dovran/mainframe/GasLossCalcDialog.h"
#include "dovran/shell/LanguageChangedHintDialog.h"
#include "dovran/mainframe/TabWindow.h"
#include "dovran/report/ExportReportWidget.h"
#include "dovran/svc/model/graphicsItem/EntryContainer.h"
#include "dovran/svc/model/graphicsItem/ReportPageItemObj.h"
#include "dovran/mainframe/frameless/FramelessRules.h"
#include "dovran/mainframe/frameless/NativeWindowHelper.h"
#include "dovran/workspace/AudioMainWindow.h"
#include "dovran/workspace/AbstractReportEditor.h"
#include "dovran/workspace/ReportEditorEntry.h"
#include "dovran/workspace/UnsavedPicturesQuestion.h"
#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "../workspace/WorkspaceSamples.h"
#include "dovran/workspace/SettingDialog.h"
#include "platform/zorvik/CMenu.h"
#include "platform/zorvik/CModalTipDialog.h"
#include "support/ShellTestSupport.h"
#include "support/EnglishCatalogue.h"
#include "support/LanguageCatalogue.h"
#include "support/ModalScript.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QActionGroup>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QFileInfo>
#include <QDir>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QApplication>
#include <QMenu>
#include <QWindow>
#include <functional>
#include <memory>
#include <utility>

using Orlune::EditorMainFrame;
using Orlune::TabWindow;
namespace Keys = Orlune::SettingKeys;

namespace {

// QIcon has no comparison of its own, so icons are compared by the pixels they give at one fixed
// size.
QImage iconImage(const QIcon &icon)
{
    return icon.pixmap(16, 16).toImage();
}

QImage buttonImage(const QString &file)
{
    return iconImage(QIcon(":/Editor/Button/Images/Button/" + file));
}

// The report editor as the program registers it.
void registerReportEditor()
{
    // The factory is global and stays in force until the next call, so the tests that register one
    // end with setFactory(nullptr); otherwise later windows would get a report tab as well.
    Orlune::ReportEditorEntry::setFactory([](QWidget *parent) -> Orlune::AbstractReportEditor * {
        auto *editor = new Orlune::ExportReportWidget(parent);
        editor->init();
        return editor;
    });
}

// A report editor that is a plain widget with nothing to ask before a close.
class PlainEditor : public QWidget, public Orlune::AbstractReportEditor
{
public:
    using QWidget::QWidget;
    QWidget *editorWidget() override { return this; }
    void onExportAudioReports(QStringList) override {}
    bool allowClose() override { return true; }
};

// Plain report editors, each one made kept in editors.
void registerPlainEditors(QList<QPointer<QWidget>> &editors)
{
    // The function keeps a reference to the caller's list, so the factory has to be taken back
    // before that list goes out of scope.
    Orlune::ReportEditorEntry::setFactory([&editors](QWidget *parent) {
        auto *editor = new PlainEditor(parent);
        // Entries are not removed when an editor dies, they just turn null, so the size of the
        // list counts the editors ever built.
        editors << editor;
        return editor;
    });
}

// Calls a function at the first paint of a widget.
class FirstPaintWatch : public QObject
{
public:
    FirstPaintWatch(QWidget *widget, std::function<void()> atFirstPaint)
        : m_atFirstPaint(std::move(atFirstPaint))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Runs before the widget handles the paint, so the function sees the window as the first
        // frame is about to show it.
        if (event->type() == QEvent::Paint && m_atFirstPaint) {
            watched->removeEventFilter(this);
            // The member is emptied before the function is called, so a paint that arrives while
            // it runs cannot start it a second time.
            std::exchange(m_atFirstPaint, nullptr)();
        }
        // False lets the event go on to the widget, which still paints as usual.
        return false;
    }

private:
    std::function<void()> m_atFirstPaint;
};

class MainFrameTest : public shelltest::ShellTest
{
protected:
    // A main window as main makes it: constructed, initialised, shown, deferred step run (it makes
    // the cover, after the first frame).
    void start()
    {
        // A window still held is destroyed only after the new one has been constructed. Tests that
        // need the old one gone first call frame.reset() themselves.
        frame = std::make_unique<EditorMainFrame>();
        frame->init();
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        // The cover serves as the sign that the deferred step is through: the step makes it, so
        // the tab pages are there too. The minute is an upper limit for slow machines, not a
        // delay.
        ASSERT_TRUE(QTest::qWaitFor([this] { return frame->findChild<Orlune::CoverPage *>() != nullptr; }, 60000));
    }

    // Constructed, initialised and shown, but nothing of the event loop run yet.
    void construct()
    {
        // Without a wait the deferred step is still pending on return, which lets a test press
        // buttons while the tab widget has no pages.
        frame = std::make_unique<EditorMainFrame>();
        frame->init();
        frame->show();
    }

    // The title bar's shown buttons with their places, "name x,y widthxheight".
    QStringList titleBarButtons() const
    {
        QStringList buttons;
        for (const QPushButton *button : child<QWidget>("MainTitle")->findChildren<QPushButton *>()) {
            if (button->isVisible())
                buttons << QString("%1 %2,%3 %4x%5")
                               .arg(button->objectName())
                               .arg(button->x())
                               .arg(button->y())
                               .arg(button->width())
                               .arg(button->height());
        }
        // Sorted by text, so two snapshots can be compared without depending on the order in which
        // the buttons are found.
        buttons.sort();
        return buttons;
    }

    template <class T = QPushButton> T *child(const char *name) const { return frame->findChild<T *>(name); }
    void click(const char *button) { QTest::mouseClick(child(button), Qt::LeftButton); }
    // Null as long as the tab widget has no pages, so it is usable after the deferred step or
    // after a button has built them.
    TabWindow *analysisTab() const { return qobject_cast<TabWindow *>(child<QTabWidget>("MainTab")->widget(0)); }

    // Presses the title bar's Options button and returns the menu it opened, closed again.
    QMenu *openOptionsMenu()
    {
        QPointer<QMenu> opened;
        QTimer closer; // the menu runs its own loop: it is closed from inside it
        // Ticks inside the menu's own loop. Closing the menu there ends that loop, and only then
        // does the mouse click below return.
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                opened = menu;
                menu->close();
                closer.stop();
            }
        });
        closer.start(0);
        QTest::mouseClick(child("pConfigMenuBtn"), Qt::LeftButton);
        closer.stop();
        // Null if no menu came up, or if the menu was deleted when it closed.
        return opened;
    }

    std::unique_ptr<EditorMainFrame> frame;
};

} // namespace

TEST_F(MainFrameTest, ARegisteredReportEditorGetsATabOfItsOwn)
{
    // No editor on the road to the first paint: the analysis window builds its hidden one for its
    // first report, the tab its own when first shown.
    QList<QPointer<QWidget>> editors;
    // Has to come before start(), because the number of tab pages depends on whether a factory is
    // registered.
    registerPlainEditors(editors);
    start();
    auto *tabs = child<QTabWidget>("MainTab");
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->currentIndex(), 0) << "the analysis tab stays in front";
    EXPECT_FALSE(tabs->tabBar()->isVisible()) << "the analysis page keeps the whole width";
    // Once the tab widget has laid out the pages it got after the first frame.
    EXPECT_TRUE(QTest::qWaitFor([&] { return analysisTab()->width() == tabs->width(); }, 60000))
        << analysisTab()->width() << " / " << tabs->width();
    QPushButton *button = child("pReportEditorBtn");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip(), QString("ReportEditorTab"));
    EXPECT_LT(button->x(), child("pNotationTempBtn")->x());
    auto *report = qobject_cast<TabWindow *>(tabs->widget(1));
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->objectName(), QString("REPORT_EDITOR"));
    EXPECT_EQ(tabs->tabToolTip(1), QString("ReportEditorTab"));
    EXPECT_FALSE(tabs->tabIcon(1).isNull());
    EXPECT_EQ(editors.size(), 0) << "no editor on the road to the first paint";
    // The report page exists, but it is an empty shell until it is first shown; the click below is
    // what builds its editor.
    EXPECT_EQ(report->centralWidget(), nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(tabs->currentIndex(), 1);
    ASSERT_EQ(editors.size(), 1);
    EXPECT_EQ(report->centralWidget(), editors.at(0).data());
    EXPECT_TRUE(editors.at(0)->isVisible());
    EXPECT_TRUE(button->isChecked());
    QMenu *reportOptions = openOptionsMenu();
    ASSERT_NE(reportOptions, nullptr);
    EXPECT_EQ(reportOptions, report->findMenu<TabWindow::ConfigMenu>()) << "the page's own menu";
    // The button is a toggle: pressed while the report tab is in front, it leads back to the
    // analysis tab.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_FALSE(tabs->tabBar()->isVisible());
    EXPECT_EQ(openOptionsMenu(), analysisTab()->findMenu<TabWindow::ConfigMenu>()) << "back to the analysis tab's";
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(editors.size(), 1) << "built once";
    Orlune::ReportEditorEntry::setFactory(nullptr);
}

// The first frame shows the whole title bar as it stays; the tab pages, which it does not need, are
// built right after it.
TEST_F(MainFrameTest, TheFirstFrameShowsTheWholeTitleBarAndTheTabPagesComeRightAfterIt)
{
    QList<QPointer<QWidget>> editors;
    registerPlainEditors(editors);
    frame = std::make_unique<EditorMainFrame>();
    frame->init();
    // Stays at -1 if no paint ever comes, which tells a watch that was never called from a first
    // frame with 0 pages.
    int pagesAtFirstFrame = -1;
    QStringList titleBarAtFirstFrame;
    // Installed before show(), since the first paint may arrive as soon as the window is up.
    FirstPaintWatch watch(frame.get(), [&] {
        pagesAtFirstFrame = child<QTabWidget>("MainTab")->count();
        titleBarAtFirstFrame = titleBarButtons();
    });
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    ASSERT_TRUE(QTest::qWaitFor([this] { return frame->findChild<Orlune::CoverPage *>() != nullptr; }, 60000));
    EXPECT_EQ(pagesAtFirstFrame, 0);
    EXPECT_EQ(child<QTabWidget>("MainTab")->count(), 2) << "the analysis and report pages";
    EXPECT_EQ(titleBarAtFirstFrame.size(), 8) << titleBarAtFirstFrame.join(" | ").toStdString();
    EXPECT_EQ(titleBarButtons(), titleBarAtFirstFrame);
    Orlune::ReportEditorEntry::setFactory(nullptr);
}

// The title bar's Options and report buttons need a tab page: pressed before the deferred step has
// built the pages, they build them and do what they do.
TEST_F(MainFrameTest, TitleBarButtonsThatNeedATabPageWorkWhenPressedBeforeItIsBuilt)
{
    QList<QPointer<QWidget>> editors;
    registerPlainEditors(editors);
    construct();
    ASSERT_EQ(child<QTabWidget>("MainTab")->count(), 0) << "the deferred step has not run";
    QMenu *options = openOptionsMenu();
    ASSERT_NE(analysisTab(), nullptr);
    EXPECT_EQ(options, analysisTab()->findMenu<TabWindow::ConfigMenu>());
    // Dropped here because this window now has its pages; the second half needs a fresh one to
    // press the other button in the same early state.
    frame.reset();

    construct();
    auto *tabs = child<QTabWidget>("MainTab");
    ASSERT_EQ(tabs->count(), 0) << "the deferred step has not run";
    click("pReportEditorBtn");
    EXPECT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->currentIndex(), 1);
    ASSERT_EQ(editors.size(), 1);
    EXPECT_TRUE(child("pReportEditorBtn")->isChecked());
    // From here on events run, so the pending deferred step gets its turn and finds the pages
    // already built. It still has to make the cover, and the count below shows that it makes
    // exactly one.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    QCoreApplication::processEvents();
    EXPECT_EQ(tabs->count(), 2) << "the step, when its turn comes, builds nothing again";
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(frame->findChildren<Orlune::CoverPage *>().size(), 1);
    Orlune::ReportEditorEntry::setFactory(nullptr);
}

// Pages made by hand in the report tab live only in the editor: closing the main window asks
// before they are lost, and cancelling keeps the window.
TEST_F(MainFrameTest, ClosingWithChangedReportPagesAsksFirst)
{
    const keldratest::EnglishCatalogue english;
    ASSERT_TRUE(english.loaded());
    registerReportEditor();
    // A global flag that other tests set as well, so it is cleared before the window starts and
    // again at the end.
    Orlune::reportModified = false;
    start();
    QTest::mouseClick(child("pReportEditorBtn"), Qt::LeftButton);
    auto *editor = frame->findChild<Orlune::ExportReportWidget *>();
    ASSERT_NE(editor, nullptr);
    editor->onAddBlankPage();
    ASSERT_EQ(editor->navigator()->entryItems().size(), 1);

    QStringList asked;
    // Makes one step for the modal script: it checks that the dialog is the expected kind, notes
    // its title and text, and presses one of its buttons.
    const auto answer = [&asked](bool confirm) {
        return [&asked, confirm](QWidget *modal) {
            auto *dialog = qobject_cast<Zorvik::CModalTipDialog *>(modal);
            ASSERT_NE(dialog, nullptr);
            asked << dialog->windowTitle() + " | " + dialog->text();
            QPushButton *button = confirm ? dialog->GetConfirmBtn() : dialog->GetCancelBtn();
            // The click is queued, not made at once, so the step returns before the dialog closes
            // under it. The button is the timer's context: if it is deleted first, the click is
            // dropped.
            QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
        };
    };
    const QString question = "Caution | Unsaved changes will be lost.";
    {
        // Each script lives in its own block, so the first is gone before the second takes over
        // the modal dialogs.
        ModalScript script({answer(false)});
        click("pCloseWinBtn");
        EXPECT_EQ(script.stepsRun(), 1u);
    }
    EXPECT_EQ(asked, QStringList{question});
    EXPECT_TRUE(frame->isVisible()) << "cancelled: the window stays";
    EXPECT_EQ(editor->navigator()->entryItems().size(), 1) << "and the page with it";
    {
        ModalScript script({answer(true)});
        // The first round went through the title bar's button; this one calls close() directly, so
        // both ways of closing are seen to ask.
        EXPECT_TRUE(frame->close());
        EXPECT_EQ(script.stepsRun(), 1u);
    }
    EXPECT_EQ(asked, QStringList({question, question}));
    EXPECT_FALSE(frame->isVisible()) << "confirmed: the window closes";
    Orlune::ReportEditorEntry::setFactory(nullptr);
    Orlune::reportModified = false;
}

// The window's own close button with a picture edited and not saved: the question's answer decides,
// as the person gives it, whether the window and the edit stay and what the file then holds.
TEST_F(MainFrameTest, ClosingWithAnUnsavedPictureAsksAndFollowsTheAnswer)
{
    struct Case
    {
        const char *language;
        const char *answer;   // the button's object name; null for Cancel
        bool windowStays;
        float distanceInFile; // added to the stored distance
        const char *asked;    // a part of the question as it reads
    };
    // Cancel keeps the window and leaves the file alone. Discard closes the window and leaves the
    // file alone as well. Save closes it and writes the edit, so the file then holds the stored
    // distance plus 3. The Chinese row repeats the cancel to check the wording.
    const Case cases[] = {
        {"en", nullptr, true, 0.0f, "not been saved: 1."},
        {"en", Orlune::UnsavedPicturesQuestion::discardButtonName, false, 0.0f, "not been saved: 1."},
        {"en", Orlune::UnsavedPicturesQuestion::saveButtonName, false, 3.0f, "not been saved: 1."},
        {"zh", nullptr, true, 0.0f, "有 1 张图片的修改尚未保存"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + (c.answer ? c.answer : "Cancel"));
        // Fresh samples for each row, since the save row changes the picture file.
        WorkspaceSamples samples;
        const keldratest::LanguageCatalogue catalogue(c.language);
        ASSERT_TRUE(catalogue.loaded());
        const QString path = samples.picture("edited.jpeg", "2024:05:17 09:30:00");
        auto *picture = new Orlune::AudioPicture;
        ASSERT_TRUE(Orlune::AudioPubicFunc::loadPictureFile(path, picture));
        const float stored = picture->distance();
        samples.manager().resetPictures({picture});
        start();
        // Changes the picture in memory only. The file keeps the stored distance, and that
        // difference is the unsaved change the close has to ask about.
        picture->setDistance(stored + 3.0f);

        QString asked;
        ModalScript script({[&asked, &c](QWidget *modal) {
            auto *dialog = qobject_cast<Zorvik::CModalTipDialog *>(modal);
            ASSERT_NE(dialog, nullptr);
            asked = dialog->text();
            // The two special buttons are found by object name, which stays the same in both
            // languages, while their texts do not.
            QAbstractButton *button = c.answer ? dialog->findChild<QPushButton *>(c.answer) : dialog->GetCancelBtn();
            ASSERT_NE(button, nullptr);
            QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
        }});
        click("pCloseWinBtn");
        EXPECT_EQ(script.stepsRun(), 1u) << "the close asks";
        EXPECT_TRUE(asked.contains(QString::fromUtf8(c.asked))) << qPrintable(asked);
        EXPECT_EQ(frame->isVisible(), c.windowStays);
        // Read again from disk into a new object, because the edited picture would show the new
        // distance whether or not it was saved.
        Orlune::AudioPicture fresh;
        ASSERT_TRUE(Orlune::AudioPubicFunc::loadPictureFile(path, &fresh));
        EXPECT_FLOAT_EQ(fresh.distance(), stored + c.distanceInFile);
        // The window goes before this turn's catalogue and samples, which are destroyed at the end
        // of the loop body.
        frame.reset();
    }
}

TEST_F(MainFrameTest, ClosingWithoutReportPagesAsksNothing)
{
    registerReportEditor();
    // Set by a batch report elsewhere, whose pages are gone once it is written.
    Orlune::reportModified = true;
    start();
    QTest::mouseClick(child("pReportEditorBtn"), Qt::LeftButton);
    ASSERT_NE(frame->findChild<Orlune::ExportReportWidget *>(), nullptr);
    // Closes a dialog that should not appear, so that a failure ends in a wrong count below and
    // not in a test that waits for an answer.
    ModalScript script({[](QWidget *modal) { QTimer::singleShot(0, modal, &QWidget::close); }});
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(script.stepsRun(), 0u);
    EXPECT_FALSE(frame->isVisible());
    Orlune::ReportEditorEntry::setFactory(nullptr);
    Orlune::reportModified = false;
}

TEST_F(MainFrameTest, ShowsTheTitleBarAndTheSingleAnalysisTab)
{
    start();
    EXPECT_EQ(EditorMainFrame::instance(), frame.get());
    EXPECT_TRUE(frame->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(frame->objectName(), QString("EditorMainFrameClass"));
    EXPECT_EQ(frame->windowTitle(), QString("Keldra"));

    // No catalogue is loaded in this test, so the tool tips read as the source texts.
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
    // No report editor is registered here, so the analysis page is the only one.
    ASSERT_EQ(tabs->count(), 1);
    EXPECT_EQ(tabs->currentIndex(), 0);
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

TEST_F(MainFrameTest, WiresTheQuitAndManualEntriesOfTheTabMenus)
{
    // Counts the menus without a parent among the application's top-level widgets. Other tests or
    // the application may have left some, so the count is compared with the one taken before the
    // start.
    auto parentlessMenus = [] {
        int menus = 0;
        for (QWidget *widget : QApplication::topLevelWidgets())
            menus += qobject_cast<QMenu *>(widget) && !widget->parent(); // the tab pages' menus have none
        return menus;
    };
    const int menusBefore = parentlessMenus();
    start();
    EXPECT_EQ(parentlessMenus(), menusBefore) << "no tab menu on the road to the first paint";
    TabWindow *page = analysisTab();
    QMenu *options = openOptionsMenu();
    EXPECT_EQ(parentlessMenus(), menusBefore + 6) << "the analysis tab's six menus, at the Options button's press";
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options, page->findMenu<TabWindow::ConfigMenu>());
    QAction *quit = page->findAction(TabWindow::FileMenu::QuitClient);
    QAction *manual = page->findAction(TabWindow::HelpMenu::UserManual);
    EXPECT_TRUE(quit->isVisible());
    // The quit keys differ between platforms, so the expected list is taken from Qt instead of
    // being written out.
    EXPECT_EQ(quit->shortcuts(), QKeySequence::keyBindings(QKeySequence::Quit));
    EXPECT_TRUE(manual->isVisible());
    EXPECT_EQ(manual->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_FALSE(manual->icon().isNull());
    EXPECT_FALSE(page->findAction(TabWindow::FileMenu::Save)->isVisible());

    shelltest::UrlRecorder browser;
    manual->trigger();
    EXPECT_EQ(browser.urls.size(), 1) << "the help menu's manual entry, reachable now, opens the manual";
    quit->trigger();
    EXPECT_FALSE(frame->isVisible());
}

TEST_F(MainFrameTest, ThePressesOnTheTitleBarDragExceptOnItsButtons)
{
    start();
    // Found under the native window handle, which a widget has only once it has been created on
    // screen, so start() has to come first.
    auto *native = frame->windowHandle()->findChild<NativeWindowHelper *>();
    ASSERT_NE(native, nullptr);
    // Gives the hit at a point inside the named widget, or at its centre when no point is given.
    // As a QPoint of (0, 0) is null too, the top left corner itself cannot be asked for this way.
    auto hitAt = [&](const char *name, QPoint inside = {}) {
        auto *widget = child<QWidget>(name);
        return native->hitTest(widget->mapToGlobal(inside.isNull() ? widget->rect().center() : inside));
    };
    // 20 is half the bar's height of 40, and 300 is a place along the bar that no button covers.
    EXPECT_EQ(hitAt("MainTitle", {300, 20}), FramelessRules::HitCaption);
    EXPECT_EQ(hitAt("pLogoLabel"), FramelessRules::HitCaption);
    EXPECT_EQ(hitAt("ShowLabel"), FramelessRules::HitCaption);
    for (const char *button : {"pNotationTempBtn", "HelpBtn", "settingButton", "pMinWinBtn", "pMaxWinBtn",
                               "pCloseWinBtn"})
        EXPECT_EQ(hitAt(button), FramelessRules::HitClient) << button;
    EXPECT_EQ(hitAt("MainTab"), FramelessRules::HitClient);
    // Two pixels inside the right edge still belong to the border that resizes the window.
    EXPECT_EQ(native->hitTest(frame->mapToGlobal(QPoint(frame->width() - 2, 300))), FramelessRules::HitRight);
}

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
        // Frameless like the main window, so the outer frame and the inner geometry are the same
        // rectangle and the saved bytes mean the same for both windows.
        QWidget saved(nullptr, Qt::FramelessWindowHint);
        // Differs from the position and size stored above in all four numbers, so the result tells
        // which of the two was used.
        saved.setGeometry(60, 70, 420, 310);
        saved.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&saved));
        Orlune::AppearanceSetting().setValue(Keys::kWindowsGeometry, saved.saveGeometry());
    }
    start();
    EXPECT_EQ(frame->geometry(), QRect(60, 70, 420, 310));
}

// A geometry stored on a larger screen opens fitted to this (smaller) one: whole, with its title bar
// buttons in reach, also once a maximised window is restored. The stored bytes come from a window
// placed as on a screen larger than this one.
TEST_F(MainFrameTest, AGeometryStoredOnALargerScreenIsFittedToThisOne)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // As a 1280 x 800 window at (160, 100) of a 1600 x 1000 screen is to a 1280 x 800 one.
    const QRect larger(area.topLeft() + QPoint(160, 100), area.size() + QSize(320, 200));
    // Each case stores the geometry of a helper window and gives the normal geometry the main
    // window should open with. For the third, take an area 1280 wide that starts at 0: right() is
    // 1279, so the stored x is 1180 and just 100 of the 500 pixels are on screen. The window is
    // expected at 1280 - 500 = 780, its size unchanged. The last one fits already and must not be
    // moved.
    const struct {
        QRect stored;
        bool maximised;
        QRect expected;
    } cases[] = {
        {larger, false, area},
        {larger, true, area},
        {QRect(area.right() - 99, 40, 500, 300), false, QRect(area.right() + 1 - 500, 40, 500, 300)},
        {QRect(30, 40, 500, 300), false, QRect(30, 40, 500, 300)},
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.maximised ? "maximised" : "normal");
        SCOPED_TRACE(QString("%1,%2 %3x%4")
                         .arg(entry.stored.x())
                         .arg(entry.stored.y())
                         .arg(entry.stored.width())
                         .arg(entry.stored.height())
                         .toStdString());
        {
            QWidget saved(nullptr, Qt::FramelessWindowHint);
            saved.setGeometry(entry.stored);
            if (entry.maximised)
                saved.setWindowState(Qt::WindowMaximized);
            Orlune::AppearanceSetting().setValue(Keys::kWindowsGeometry, saved.saveGeometry());
        }
        start();
        EXPECT_EQ(frame->isMaximized(), entry.maximised);
        // Asked as the normal geometry, because a maximised window's current geometry says nothing
        // about the one it will be restored to.
        EXPECT_EQ(frame->normalGeometry(), entry.expected);
        // Leaves the maximised state, so the check below covers the window as a person gets it
        // after a restore; for the other cases it changes nothing.
        frame->showNormal();
        EXPECT_TRUE(area.contains(frame->geometry())) << frame->geometry().x() << "," << frame->geometry().width();
        frame.reset();
    }
}

TEST_F(MainFrameTest, ClosingSavesTheGeometryThatTheNextStartRestores)
{
    start();
    // Set after the start, so the values read back below can only come from the close and not from
    // what the start found.
    frame->setGeometry(50, 60, 610, 420);
    click("pCloseWinBtn");
    EXPECT_FALSE(frame->isVisible());
    {
        Orlune::AppearanceSetting appearance;
        EXPECT_EQ(appearance.value(Keys::kMainWinPos).toPoint(), QPoint(50, 60));
        EXPECT_EQ(appearance.value(Keys::kMainWinSize).toSize(), QSize(610, 420));
        EXPECT_FALSE(appearance.value(Keys::kWindowsGeometry).toByteArray().isEmpty());
    }
    // The first window is gone before the second starts, so the geometry can reach it only through
    // the settings.
    frame.reset();
    start();
    EXPECT_EQ(frame->geometry(), QRect(50, 60, 610, 420));
}

// The folders a person last used outlive a restart; only folders that are gone start afresh.
TEST_F(MainFrameTest, AStartKeepsTheLastFoldersAndReplacesOnlyThoseThatAreGone)
{
    QTemporaryDir importFolder;
    QTemporaryDir saveAsFolder;
    {
        Orlune::LocationsSetting locations;
        // Both are existing temporary folders, which the start has to leave as they are.
        locations.setAudioLeadPath(importFolder.path());
        locations.setAudioSaveAsPath(saveAsFolder.path());
    }
    start();
    {
        Orlune::LocationsSetting locations;
        EXPECT_EQ(locations.value(Keys::kAudioLeadPath).toString(), importFolder.path());
        EXPECT_EQ(locations.value(Keys::kAudioSaveAsPath).toString(), saveAsFolder.path());
        // These do not exist, so the second start has to replace both, each with its own default.
        locations.setAudioLeadPath("/old/import/");
        locations.setAudioSaveAsPath("/old/save-as/");
    }
    frame.reset();
    start();
    const QString desktop = QStandardPaths::standardLocations(QStandardPaths::DesktopLocation).value(0);
    Orlune::LocationsSetting locations;
    // The import folder falls back to the desktop, or to the home folder on a machine that has no
    // desktop folder.
    EXPECT_EQ(locations.value(Keys::kAudioLeadPath).toString(), QFileInfo(desktop).isDir() ? desktop : QDir::homePath());
    EXPECT_EQ(locations.value(Keys::kAudioSaveAsPath).toString(), Orlune::brandedSaveAsFolder());
}

// The currency a person first sees is kept: a later change of the interface language must not
// relabel the same amounts in another currency.
TEST_F(MainFrameTest, TheFirstStartKeepsTheCurrencyItShowed)
{
    // Read before the window exists, so it is the currency that the locale alone gives at that
    // moment.
    const int shown = Orlune::InternationalSetting().currencyUnit();
    start();
    EXPECT_EQ(Orlune::InternationalSetting().value(Keys::kCurrencyUnit), QVariant(shown));
    const QLocale before;
    // Switches to the other of the two languages, so the check holds a real change of language
    // whichever one the tests run under.
    QLocale::setDefault(QLocale(before.language() == QLocale::Chinese ? QLocale::English : QLocale::Chinese));
    const int after = Orlune::InternationalSetting().currencyUnit();
    // The default locale belongs to the whole process, so it is put back at once for the tests
    // that follow.
    QLocale::setDefault(before);
    EXPECT_EQ(after, shown);
}

TEST(MainFrameFolders, OnlyABrandedApplicationNameGivesTheBrandedSaveAsFolder)
{
    EXPECT_EQ(EditorMainFrame::saveAsFolderFor("Keldra"), Orlune::brandedSaveAsFolder());
    // More text after the brand still counts as branded, so the match is not on the whole name.
    EXPECT_EQ(EditorMainFrame::saveAsFolderFor("KeldraLite"), Orlune::brandedSaveAsFolder());
    EXPECT_EQ(EditorMainFrame::saveAsFolderFor("keldra"), Orlune::neutralSaveAsFolder()) << "case-sensitive";
    EXPECT_EQ(EditorMainFrame::saveAsFolderFor("AcousticViewer"), Orlune::neutralSaveAsFolder());
    EXPECT_NE(Orlune::brandedSaveAsFolder(), Orlune::neutralSaveAsFolder());
}

TEST_F(MainFrameTest, TheMaximiseButtonFollowsTheWindowState)
{
    start();
    click("pMaxWinBtn");
    EXPECT_TRUE(shelltest::eventually([&] { return frame->isMaximized(); }));
    EXPECT_EQ(child("pMaxWinBtn")->toolTip(), QString("ReducingDownKvRPWLQYQz"));
    EXPECT_EQ(iconImage(child("pMaxWinBtn")->icon()), buttonImage("common_window_restore.svg"));

    // Minimising adds a state and keeps the maximised one beside it, which is why the button still
    // has to offer the way back down.
    click("pMinWinBtn");
    EXPECT_TRUE(shelltest::eventually([&] { return frame->isMinimized(); }));
    EXPECT_EQ(child("pMaxWinBtn")->toolTip(), QString("ReducingDownKvRPWLQYQz")) << "minimised keeps it";

    frame->showNormal();
    // Waits for no state at all, since showNormal has to clear both the minimised and the
    // maximised flag left by the steps above.
    EXPECT_TRUE(shelltest::eventually([&] { return frame->windowState() == Qt::WindowNoState; }));
    EXPECT_EQ(child("pMaxWinBtn")->toolTip(), QString("Maximize"));
    EXPECT_EQ(iconImage(child("pMaxWinBtn")->icon()), buttonImage("window_max.svg"));

    frame->showFullScreen();
    EXPECT_TRUE(shelltest::eventually([&] { return frame->isFullScreen(); }));
    EXPECT_EQ(child("pMaxWinBtn")->toolTip(), QString("ReducingDownKvRPWLQYQz"));
    EXPECT_EQ(iconImage(child("pMaxWinBtn")->icon()), buttonImage("window_max.svg"));
}

TEST_F(MainFrameTest, EachDialogCommandDeletesItsPreviousInstance)
{
    start();
    QList<QPointer<QDialog>> shown;
    int rejected = 0;
    // Answers each modal run with a rejection and remembers the dialog. The guarded pointers do
    // not keep a dialog alive, so a null entry shows that the command has deleted it.
    shelltest::ModalAnswer answer([&](QDialog *dialog) {
        shown << dialog;
        ++rejected;
        return int(QDialog::Rejected);
    });
    QSignalSpy templateChanged(frame.get(), &EditorMainFrame::signalTemplateChanged);

    // Entries 0 and 1 of the list come from these two runs, entries 2 and 3 from the two runs of
    // the settings dialog further down. In each pair the second run has to delete the first run's
    // dialog.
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
    // The count stays at 2: running the settings dialog does not announce a change of the
    // templates.
    EXPECT_EQ(templateChanged.count(), 2);
}

// The note page of the analysis window's dock hears every run of the template manager through the
// registration that the main window makes while it lives; a note page built without a main window
// hears nothing and needs none.
TEST_F(MainFrameTest, ANotePageRebuildsItsTemplateMenuWhenTheMainWindowSaysTheTemplatesChanged)
{
    QTemporaryDir templates;
    // Points the pages at an empty folder before any of them is built, so their menus start
    // without entries.
    Orlune::LocationsSetting().setValue(Keys::kTextNotationTemplatePath, templates.path() + "/");
    // Neither init() nor show() is called, so the link between the two must not depend on them.
    frame = std::make_unique<EditorMainFrame>();
    PictureNoteDockWidget dock;
    auto *menu = dock.findChild<Zorvik::CMenu *>("m_pTemplateMenu");
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->actions().isEmpty());

    // The menu entry is named after the file without its extension, so "Valve check.json" has to
    // appear as "Valve check".
    QFile json(templates.filePath("Valve check.json"));
    ASSERT_TRUE(json.open(QIODevice::WriteOnly));
    json.write(R"({"Fields":[{"Key":"Part","CheckType":"single","Values":["Valve","Flange"]}]})");
    json.close();
    // Writing the file alone does not tell the page anything; the signal makes it read the folder
    // again.
    emit frame->signalTemplateChanged();
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().first()->text(), QString("Valve check"));

    frame.reset();
    PictureNoteDockWidget orphan;
    // Finds the one template by reading the folder as it is built, with no main window to tell it.
    EXPECT_EQ(orphan.findChild<Zorvik::CMenu *>("m_pTemplateMenu")->actions().size(), 1);
}

TEST_F(MainFrameTest, HelpAndF1OpenTheManualPageOfTheChosenLanguage)
{
    {
        Orlune::LocationsSetting locations;
        locations.setValue(Keys::kUserManualPage, "https://manual.test/en/");
        locations.setValue(Keys::kUserManualPageZhCn, "https://manual.test/zh-cn/");
    }
    start();
    // Qt matches a shortcut only in the active window, so without this the F1 key press below
    // could get lost.
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));

    struct Row { int language; int script; const char *page; };
    // The Chinese page needs both the Chinese language and the simplified script. The last two
    // rows each have just one of them and get the general page.
    const Row rows[] = {
        {QLocale::English, QLocale::LatinScript, "https://manual.test/en/"},
        {QLocale::Chinese, QLocale::SimplifiedHanScript, "https://manual.test/zh-cn/"},
        {QLocale::Chinese, QLocale::TraditionalHanScript, "https://manual.test/en/"},
        {QLocale::German, QLocale::SimplifiedHanScript, "https://manual.test/en/"},
    };
    for (const Row &row : rows) {
        // Changed while the window is running, so the page has to be looked up at each press and
        // not once at the start.
        Orlune::InternationalSetting().setNewLanguage(row.language, row.script);
        shelltest::UrlRecorder browser;
        click("HelpBtn");
        QTest::keyClick(frame.get(), Qt::Key_F1);
        // Two entries, one from the button and one from the key.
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

namespace {

// An answer to modal dialogs that notes the text of an error tip and closes every dialog.
std::function<int(QDialog *)> noteErrorTip(QString *tip)
{
    // Keeps the pointer for later calls, so the string has to outlive the answer; the tests
    // declare it first. A dialog of another kind leaves the text as it is, so an empty text
    // afterwards means that no error was shown.
    return [tip](QDialog *dialog) {
        auto *message = qobject_cast<Zorvik::CModalTipDialog *>(dialog);
        if (message && message->kind() == Zorvik::CModalTipDialog::Error)
            *tip = message->text();
        return int(QDialog::Accepted);
    };
}

} // namespace

TEST_F(MainFrameTest, AManualPageThatCannotOpenShowsTheErrorTip)
{
    Orlune::LocationsSetting().setValue(Keys::kUserManualPage, "");
    start();
    shelltest::UrlRecorder browser;
    QString tip;
    shelltest::ModalAnswer answer(noteErrorTip(&tip));
    click("HelpBtn");
    EXPECT_EQ(tip, QString("No user manual found."));
    EXPECT_TRUE(browser.urls.isEmpty());
    EXPECT_TRUE(frame->isVisible());
}

// A manual address that no program opens names the cause and the address, not a missing manual.
TEST_F(MainFrameTest, AManualThatNoProgramOpensNamesTheCauseAndTheAddress)
{
    Orlune::LocationsSetting().setValue(Keys::kUserManualPage, "https://manual.test/keldra");
    // No UrlRecorder takes the address here, unlike in the tests above, so the request goes on to
    // the system's own handling and fails for want of a program.
    start();
    const keldratest::EnglishCatalogue english;
    ASSERT_TRUE(english.loaded());
    QString tip;
    shelltest::ModalAnswer answer(noteErrorTip(&tip));
    click("HelpBtn");
    EXPECT_TRUE(tip.contains("No program") && tip.contains("https://manual.test/keldra")) << qPrintable(tip);
}

TEST_F(MainFrameTest, TheLanguageMenuTicksTheRunningLanguage)
{
    start();
    // A group made by hand, so the four languages and their order are known and the application's
    // own menu is left alone.
    QActionGroup group(nullptr);
    auto addLanguage = [&group](const QString &text, int language) {
        QAction *action = group.addAction(text);
        action->setCheckable(true);
        action->setData(language);
        return action;
    };
    QAction *english = addLanguage("English", QLocale::English);
    QAction *simplified = addLanguage(QString::fromUtf8("简体中文"), QLocale::Chinese);
    // Both Chinese entries carry the same data, so the language number cannot tell them apart and
    // the locale's script has to count as well.
    QAction *traditional = addLanguage(QString::fromUtf8("繁體中文"), QLocale::Chinese);
    addLanguage("Deutsch", QLocale::German);

    const QLocale previous;
    struct Row { QLocale locale; QAction *ticked; };
    // The order matters: the last row expects the English tick that the row before it has set.
    const Row rows[] = {
        {QLocale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China), simplified},
        {QLocale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Taiwan), traditional},
        {QLocale(QLocale::English, QLocale::UnitedStates), english},
        // A language outside the menu changes nothing.
        {QLocale(QLocale::French, QLocale::France), english},
    };
    for (const Row &row : rows) {
        QLocale::setDefault(row.locale);
        frame->checkLanguageAction(&group);
        EXPECT_EQ(group.checkedAction(), row.ticked) << row.locale.name().toStdString();
    }
    QLocale::setDefault(previous);
}

namespace {

// The main window with the tab page's menu actions, in an English interface.
class MainFrameMenuTest : public MainFrameTest
{
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        // Set before start(), so the window comes up with English as the running language.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        start();
        // The group belongs to the server object and not to the window, so its tick survives from
        // one window to the next and from test to test. That is why English is ticked here and
        // again in TearDown.
        group = Orlune::TServer::instance->languageActionGroup();
        english = languageAction(QLocale::English);
        chinese = languageAction(QLocale::Chinese);
        ASSERT_TRUE(english && chinese);
        english->setChecked(true);
    }
    void TearDown() override
    {
        english->setChecked(true);
        MainFrameTest::TearDown();
    }

    QAction *languageAction(int language) const
    {
        // Returns the first entry with that language, or null if there is none.
        for (QAction *action : group->actions()) {
            if (action->data().toInt() == language)
                return action;
        }
        return nullptr;
    }
    QAction *menuAction(TabWindow::ConfigMenu value) const { return analysisTab()->findAction(value); }

    QActionGroup *group = nullptr;
    QAction *english = nullptr;
    QAction *chinese = nullptr;
};

} // namespace

TEST_F(MainFrameMenuTest, TheUnitsCommandReplacesItsDialogAndStoresAConfirmedChange)
{
    QList<QPointer<QDialog>> shown;
    int chosenUnit = 1;
    // Stands in for the person at the dialog: picks the unit, presses the confirm button and hands
    // back the result that the dialog set for itself.
    shelltest::ModalAnswer answer([&](QDialog *dialog) {
        shown << dialog;
        dialog->findChild<QComboBox *>("SetDistanceCombo")->setCurrentIndex(chosenUnit);
        QTest::mouseClick(qobject_cast<Zorvik::CBaseDialogWithBottom *>(dialog)->GetConfirmBtn(), Qt::LeftButton);
        return dialog->result();
    });
    shelltest::ChangeSignals changes;
    QAction *units = menuAction(TabWindow::ConfigMenu::Units);
    EXPECT_TRUE(units->isVisible());

    units->trigger();
    EXPECT_EQ(Orlune::InternationalSetting().lengthUnit(), 1);
    EXPECT_EQ(changes.log, QStringList({"distance(0,1)"}));
    // The dialog opens with the stored 1 and the same 1 is picked again, so the confirm finds
    // nothing to change and the log keeps its single entry.
    units->trigger();
    EXPECT_EQ(changes.log, QStringList({"distance(0,1)"})) << "confirming the same unit changes nothing";
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].isNull());
    EXPECT_NE(qobject_cast<Orlune::DialogUnit *>(shown[1].data()), nullptr);
}

// The settings menu opens from its button in the title bar, and its units entry opens the units
// dialog.
TEST_F(MainFrameMenuTest, TheTitleBarsOptionsButtonOpensTheSettingsMenuWithTheUnitsEntry)
{
    QPushButton *options = child("pConfigMenuBtn");
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->isVisible());
    EXPECT_EQ(options->text(), QString("OptionsMenu"));
    EXPECT_TRUE(child<QWidget>("MainTitle")->rect().contains(QRect(options->pos(), options->size())));
    EXPECT_LT(options->x(), child("pNotationTempBtn")->x());
    // A first round just to see which menu the button opens; it is closed again, so the menu
    // opened below is a new run.
    ASSERT_EQ(openOptionsMenu(), analysisTab()->findMenu<TabWindow::ConfigMenu>());

    QList<QPointer<QDialog>> shown;
    shelltest::ModalAnswer answer([&](QDialog *dialog) {
        shown << dialog;
        return int(QDialog::Rejected);
    });
    // The menu runs its own loop: the entry is clicked from inside it.
    QAction *units = menuAction(TabWindow::ConfigMenu::Units);
    // Queued before the press, because the press does not return until the menu is closed. The
    // timer then fires inside the menu's loop.
    QTimer::singleShot(0, [units] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << "no menu open";
        EXPECT_TRUE(menu->actionGeometry(units).isValid());
        // Clicks where the entry is drawn instead of triggering the action, so an entry that is
        // hidden or out of place would fail here.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(units).center());
    });
    QTest::mouseClick(options, Qt::LeftButton);
    QTRY_COMPARE(shown.size(), 1);
    EXPECT_NE(qobject_cast<Orlune::DialogUnit *>(shown[0].data()), nullptr);
}

TEST_F(MainFrameMenuTest, TheGasLossCommandReplacesItsDialog)
{
    QList<QPointer<QDialog>> shown;
    shelltest::ModalAnswer answer([&](QDialog *dialog) {
        shown << dialog;
        return int(QDialog::Rejected);
    });
    QAction *loss = menuAction(TabWindow::ConfigMenu::LossCalculation);
    EXPECT_TRUE(loss->isVisible());
    // As with the units, the second run has to delete the dialog of the first, and the new one is
    // again a child of the main window.
    loss->trigger();
    loss->trigger();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].isNull());
    ASSERT_NE(qobject_cast<Orlune::GasLossCalcDialog *>(shown[1].data()), nullptr);
    EXPECT_EQ(shown[1]->parentWidget(), frame.get());
}

TEST_F(MainFrameMenuTest, FeedbackIsADialogInChineseAndTheContactPageOtherwise)
{
    QAction *feedback = analysisTab()->findAction(TabWindow::HelpMenu::Feedback);
    EXPECT_TRUE(feedback->isVisible());
    EXPECT_FALSE(feedback->icon().isNull());
    Orlune::LocationsSetting().setValue(Keys::kContactPage, "https://contact.test/");
    QList<QPointer<QDialog>> shown;
    shelltest::ModalAnswer answer([&](QDialog *dialog) {
        shown << dialog;
        return int(QDialog::Accepted);
    });

    shelltest::UrlRecorder browser;
    feedback->trigger();
    EXPECT_EQ(browser.urls, QList<QUrl>({QUrl("https://contact.test/")}));
    EXPECT_TRUE(shown.isEmpty());

    // Changes the stored language under the running window, so the same action has to choose its
    // way at each trigger.
    Orlune::InternationalSetting().setLanguage(QLocale::Chinese, QLocale::SimplifiedHanScript);
    feedback->trigger();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].isNull()) << "built for one run and gone after it";
    // Still the one address from the English run: in Chinese the dialog takes the place of the
    // page and does not come on top of it.
    EXPECT_EQ(browser.urls.size(), 1);
}

// In English the contact entry opens a web page: without a browser (none answers here) the person
// is told so, with the page's address, instead of a click that does nothing.
TEST_F(MainFrameMenuTest, AContactPageThatNoProgramOpensNamesTheAddress)
{
    Orlune::LocationsSetting().setValue(Keys::kContactPage, "https://contact.test/keldra");
    const keldratest::EnglishCatalogue english;
    ASSERT_TRUE(english.loaded());
    QString tip;
    shelltest::ModalAnswer answer(noteErrorTip(&tip));
    // No UrlRecorder is set up in this test, so the address really goes unanswered and the error
    // tip has to appear.
    analysisTab()->findAction(TabWindow::HelpMenu::Feedback)->trigger();
    EXPECT_TRUE(tip.contains("No program") && tip.contains("https://contact.test/keldra")) << qPrintable(tip);
}

// Clicks the action once a shown popup menu holds it: menus run loops of their own, so the click
// comes from a timer inside them.
void clickWhenShown(QAction *action)
{
    // On the heap, because it has to live on after this function returns, through loops that have
    // not started yet; it deletes itself when it has found its menu.
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, action] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // Waits on while no popup is open, while the front popup is another menu, or while the
        // entry has not been laid out and has no place to click.
        if (!menu || !menu->actions().contains(action) || !menu->actionGeometry(action).isValid())
            return;
        // Stopped before the click, since the click may open another menu or dialog whose loop
        // would let this timer tick and click again.
        poll->stop();
        poll->deleteLater();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    });
    poll->start(20);
}

// The help menu is reached by clicks: the Options button, the settings menu's last entry "Help",
// then its entries. Run on Xvfb too (help_menu_x11.sh), where the menus are real X windows.
TEST_F(MainFrameMenuTest, TheHelpMenuOpensFromTheOptionsMenuAndItsEntriesAct)
{
    TabWindow *page = analysisTab();
    QMenu *options = page->findMenu<TabWindow::ConfigMenu>();
    QMenu *help = page->findMenu<TabWindow::HelpMenu>();
    ASSERT_TRUE(options && help);
    QAction *helpEntry = options->actions().last();
    // The help menu hangs below the last settings entry as a submenu, so it can be reached without
    // a button of its own.
    EXPECT_EQ(helpEntry->menu(), help);
    EXPECT_EQ(helpEntry->text(), QString("Help"));
    EXPECT_TRUE(helpEntry->isVisible());
    QStringList shown;
    for (QAction *action : help->actions()) {
        if (action->isVisible())
            shown << action->text();
    }
    EXPECT_EQ(shown, QStringList({"Contact usName", "UserManual"}));

    Orlune::LocationsSetting().setValue(Keys::kContactPage, "https://contact.test/");
    Orlune::LocationsSetting().setValue(Keys::kUserManualPage, "https://manual.test/");
    shelltest::UrlRecorder browser;
    // Both clicks are armed before the button is pressed. The first finds its entry in the
    // settings menu and opens the help menu; the second keeps waiting until the help menu is the
    // front popup.
    for (const TabWindow::HelpMenu entry : {TabWindow::HelpMenu::Feedback, TabWindow::HelpMenu::UserManual}) {
        clickWhenShown(helpEntry);
        clickWhenShown(page->findAction(entry));
        QTest::mouseClick(child("pConfigMenuBtn"), Qt::LeftButton);
        // All popups have to be gone before the next turn, or its timers would meet a menu left
        // from this one.
        QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
    }
    EXPECT_EQ(browser.urls, QList<QUrl>({QUrl("https://contact.test/"), QUrl("https://manual.test/")}));
}

TEST_F(MainFrameMenuTest, TheLanguageMenuHoldsTheOfferedLanguages)
{
    QAction *language = menuAction(TabWindow::ConfigMenu::Language);
    EXPECT_TRUE(language->isVisible());
    ASSERT_NE(qobject_cast<Zorvik::CCheckMenu *>(language->menu()), nullptr);
    // The submenu shows the very actions of the server's group, so a tick set in the group is the
    // tick the person sees.
    EXPECT_EQ(language->menu()->actions(), group->actions());
    EXPECT_EQ(chinese->text(), QString::fromUtf8("简体中文"));
}

TEST_F(MainFrameMenuTest, ChoosingTheRunningLanguageAsksNothing)
{
    int asked = 0;
    // Counts the dialogs and accepts them, so an unwanted question shows up as a wrong count and
    // does not hold up the test.
    shelltest::ModalAnswer answer([&](QDialog *) { return ++asked, int(QDialog::Accepted); });
    english->trigger();
    QMetaObject::invokeMethod(frame.get(), "onLanguageActionTriggered"); // no action group behind it
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(frame->isVisible());
}

TEST_F(MainFrameMenuTest, ALanguageChangeIsConfirmedPostponedOrDropped)
{
    struct Row { const char *button; int newLanguage; int oldLanguage; bool closes; };
    // The two stored languages tell the three answers apart. Later stores Chinese as the new
    // language and keeps English as the old one; dropped leaves both at English; now sets both to
    // Chinese and closes the window.
    const Row rows[] = {
        {"m_pCancelBtn", QLocale::Chinese, QLocale::English, false}, // later: the next start
        {"m_pCloseBtn", QLocale::English, QLocale::English, false},  // dropped
        {"m_pConfirmBtn", QLocale::Chinese, QLocale::Chinese, true}, // now: the program ends
    };
    for (const Row &row : rows) {
        QSettings().clear();
        // Triggering the Chinese entry may move the tick, so each row starts again from English as
        // the running language.
        english->setChecked(true);
        if (!frame->isVisible())
            start();
        int language = -1;
        // The variable works as a flag: Chinese if the dialog is the language hint, -1 if another
        // dialog came up or none at all.
        shelltest::ModalAnswer answer([&](QDialog *dialog) {
            language = qobject_cast<LanguageChangedHintDialog *>(dialog) ? QLocale::Chinese : -1;
            QTest::mouseClick(dialog->findChild<QPushButton *>(row.button), Qt::LeftButton);
            // The answer returns what the pressed button made of the dialog, so the three buttons
            // are told apart by their real effect.
            return dialog->result();
        });
        chinese->trigger();
        EXPECT_EQ(language, QLocale::Chinese) << row.button;

        // Built after the dialog has closed, so it reads what the command has stored.
        const Orlune::InternationalSetting international;
        EXPECT_EQ(international.newLanguage(), row.newLanguage) << row.button;
        EXPECT_EQ(international.oldLanguage(), row.oldLanguage) << row.button;
        if (row.newLanguage == QLocale::Chinese) {
            EXPECT_EQ(international.script(), QLocale::SimplifiedHanScript) << row.button;
        }
        EXPECT_EQ(!frame->isVisible(), row.closes) << row.button;
        if (!row.closes) {
            EXPECT_EQ(group->checkedAction(), english) << row.button << ": the running language stays ticked";
        }
    }
}
