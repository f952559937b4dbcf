/*
 * Drives the installer's main window in prepared worlds and checks which page it reaches, which
 * dialogs it raises and what an install or uninstall leaves behind. A test writes a package,
 * reloads the world, builds the window over its config, services and manager, and passes
 * checkStartup before showing it. Calls that may block in a modal dialog go through runInLoop, so
 * that a ModalAnswerer can answer from the nested loop. Install and uninstall sequences end later,
 * so tests set a signal spy before starting one and then wait on it.
 */
#include "appinstaller/ModalAnswerer.h"
#include "appinstaller/SequenceWorld.h"
#include "appinstaller/logic/DesktopEntry.h"
#include "appinstaller/ui/CompletedPage.h"
#include "appinstaller/ui/InstallerStyle.h"
#include "appinstaller/ui/InstallingPage.h"
#include "appinstaller/ui/MainWindow.h"
#include "appinstaller/ui/MaintainPage.h"
#include "appinstaller/ui/StartPage.h"
#include "appinstaller/ui/CustomTitleWidget.h"
#include "platform/zorvik/CModalTipDialog.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGraphicsEffect>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

using namespace appinstaller;
using installertest::SequenceWorld;

namespace {

// One row of the startup table. arrange runs after the package is written and before the world
// reloads. A refused row has no page to compare, so it carries -1; an empty warning demands that
// no dialog opens at all.
struct StartupCase
{
    const char *name;
    std::function<void(SequenceWorld &)> arrange;
    bool starts;
    QString warning;
    int page;
};

// Makes the world look installed by recording a version and a folder; no program file is written.
// The record is keyed by the GUID the package has at the time of the call.
void installedAs(SequenceWorld &world, const char *version)
{
    RegistryHelper registry(world.services, world.package.guid);
    registry.writeDisplayVersion(QString::fromLatin1(version));
    registry.writeInstallLocation(world.installDir());
}

ProcessEntry process(qint64 pid, qint64 parent, const QString &path)
{
    ProcessEntry entry;
    entry.pid = pid;
    entry.parentPid = parent;
    entry.exePath = path;
    // A path without a slash keeps its whole text: lastIndexOf gives -1, so mid(0) leaves "Keldra"
    // as it is, while "/home/other/Keldra/Keldra" is cut to "Keldra".
    entry.exeName = path.mid(path.lastIndexOf('/') + 1);
    return entry;
}

// Runs the call from the event loop (so that its modal dialogs meet the answerer) and waits until
// it has returned.
template <typename Call>
void runInLoop(Call call)
{
    bool done = false;
    // The call runs inside the wait below. If it opens a modal dialog, that dialog's own loop
    // keeps timers firing, so an answerer can close it; only then does the call return and set
    // done.
    QTimer::singleShot(0, [&] {
        call();
        done = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 30000));
}

// A package and the installer's window over it, checked and shown.
struct ShownWindow
{
    ShownWindow()
    {
        world.package.writeAll();
        world.reload();
        initInstallerResources();
        window = std::make_unique<MainWindow>(world.config, world.services, *world.manager);
    }
    // Calls checkStartup with no answerer alive, so it suits worlds whose check raises no dialog.
    // Returns false, with the window still hidden, when the check refuses.
    bool show()
    {
        if (!window->checkStartup())
            return false;
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }
    // Declared before the window, so the window is destroyed first, while the config, services and
    // manager it was built on still exist.
    SequenceWorld world;
    std::unique_ptr<MainWindow> window;
};

} // namespace

TEST(MainWindow, StartupChecksChooseTheFirstPageOrRefuse)
{
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const std::vector<StartupCase> cases = {
        {"fresh", [](SequenceWorld &) {}, true, "", MainWindow::Start},
        {"unusable package", [](SequenceWorld &w) { w.package.guid = ""; }, false, "ThePackageDescriptionIsInvalid", -1},
        {"installed workstation running",
         [](SequenceWorld &w) {
             installedAs(w, "1.2");
             w.services.processTable = {process(4242, 1, w.installDir() + "/Keldra")};
         },
         false, "TheClientIsRunningPrnptTrdtT", -1},
        {"another user's copy of that name running elsewhere",
         [](SequenceWorld &w) {
             installedAs(w, "1.2");
             // Neither entry lies in the install folder: one has the same file name under another
             // path, the other is a bare name. Matching by name alone would refuse this start.
             w.services.processTable = {process(4242, 1, "/home/other/Keldra/Keldra"), process(4243, 1, "Keldra")};
         },
         true, "", MainWindow::Maintaining},
        {"installed workstation that started the installer",
         [&](SequenceWorld &w) {
             installedAs(w, "1.2");
             // Process 78 carries this test program's own file name and has the workstation, 77,
             // as its parent. A workstation that launched the installer must not block it,
             // although it runs from the install folder.
             w.services.processTable = {process(77, 1, w.installDir() + "/Keldra"), process(78, 77, "/pkg/" + self)};
         },
         true, "", MainWindow::Maintaining},
        {"update-only package, nothing installed",
         [](SequenceWorld &w) {
             w.package.writeAppConfig();
             QFile file(w.package.folder + "AppConfig.xml");
             file.open(QIODevice::ReadOnly);
             // The content is read in full before the file is reopened, since WriteOnly truncates
             // it. The replacement relies on the fixture writing Mode 0 in exactly this form.
             QByteArray xml = file.readAll().replace("<Mode>0</Mode>", "<Mode>1</Mode>");
             file.close();
             file.open(QIODevice::WriteOnly);
             file.write(xml);
         },
         false, "ThisSoftwareIsNotCurmXqDCfI", -1},
        {"same version installed", [](SequenceWorld &w) { installedAs(w, "1.2"); }, true, "", MainWindow::Maintaining},
        {"older version installed", [](SequenceWorld &w) { installedAs(w, "1.1.9"); }, true, "", MainWindow::Start},
        {"newer version installed", [](SequenceWorld &w) { installedAs(w, "1.2.0.1"); }, false,
         "TheCurrentSoftwareVeDmRBfFHV", -1},
    };
    initInstallerResources();
    for (const StartupCase &c : cases) {
        SCOPED_TRACE(c.name);
        SequenceWorld world;
        world.package.writeAll();
        c.arrange(world);
        // Writes the description again so that a change such as the emptied GUID reaches the file.
        // The update-only row edits the file itself, and a rewrite would undo its Mode 1.
        if (QString(c.name) != "update-only package, nothing installed")
            world.package.writeAppConfig();
        world.reload();
        MainWindow window(world.config, world.services, *world.manager);
        installertest::ModalAnswerer answerer;
        bool started = false;
        runInLoop([&] { started = window.checkStartup(); });
        EXPECT_EQ(started, c.starts);
        EXPECT_EQ(answerer.texts, c.warning.isEmpty() ? QStringList() : QStringList{c.warning});
        if (c.starts) {
            EXPECT_EQ(window.currentPage(), c.page);
        }
        // An upgrade opens on the same page as a fresh install; the button's text tells them
        // apart.
        if (QString(c.name) == "older version installed") {
            EXPECT_EQ(window.startPage()->findChild<QPushButton *>("m_pBtnInstall")->text(), QString("Upgrade"));
        }
    }
}

TEST(MainWindow, InstallThenExitCreatesTheShortcut)
{
    ShownWindow shown;
    ASSERT_TRUE(shown.show());
    SequenceWorld &world = shown.world;
    MainWindow &window = *shown.window;
    EXPECT_EQ(window.windowTitle(), "Keldra");
    window.startPage()->findChild<QCheckBox *>("m_pTermCheckBox")->click();
    // Placed before the click so that the signal cannot be missed, however quickly the work ends.
    QSignalSpy finished(window.installingPage(), &InstallingPage::signalInstallFinished);
    window.startPage()->findChild<QPushButton *>("m_pBtnInstall")->click();
    EXPECT_EQ(window.currentPage(), MainWindow::Installing);
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_EQ(window.currentPage(), MainWindow::Installed);
    EXPECT_EQ(world.registry().readInstallLocation(), world.installDir()) << "one-key: the package's folder as is";

    // Once installed, leaving asks nothing and applies the shortcut box.
    installertest::ModalAnswerer answerer;
    // Run from the loop although no dialog is expected: if one opened, it would be answered and
    // show up in texts rather than block the test.
    runInLoop([&] { window.onCloseBtnClicked(); });
    EXPECT_TRUE(answerer.texts.isEmpty());
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(DesktopEntry::belongsTo(window.completedPage(0)->desktopShortcutPath(), world.config.getGuid()));
    EXPECT_TRUE(world.services.starts.empty());
}

TEST(MainWindow, ExitBeforeTheWorkIsDoneAsksFirst)
{
    ShownWindow shown;
    ASSERT_TRUE(shown.show());
    MainWindow &window = *shown.window;
    {
        // Scoped so that it is gone before the next answerer starts; two alive at once would
        // compete for the same dialog with opposite answers.
        installertest::ModalAnswerer decline(false);
        runInLoop([&] { window.onCloseBtnClicked(); });
        EXPECT_EQ(decline.texts, QStringList{"ExitNow"});
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.currentPage(), MainWindow::Start);
    }
    installertest::ModalAnswerer confirm;
    runInLoop([&] { window.onCloseBtnClicked(); });
    EXPECT_EQ(confirm.texts, QStringList{"ExitNow"});
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(QFileInfo::exists(window.completedPage(0)->desktopShortcutPath()));
}

TEST(MainWindow, ExitIsRefusedWhileASequenceRuns)
{
    SequenceWorld world;
    world.package.writeAll();
    // Cut to ten bytes before the reload, so the install meets an archive it must reject and opens
    // an error dialog that pauses the sequence.
    QFile::resize(world.package.corePath(), 10);
    world.reload();
    initInstallerResources();
    MainWindow window(world.config, world.services, *world.manager);
    ASSERT_TRUE(window.checkStartup());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.startPage()->findChild<QCheckBox *>("m_pTermCheckBox")->click();

    // The error holds the worker; meanwhile the window refuses to close.
    bool closedWhileRunning = true;
    QStringList errors;
    QTimer poll;
    // Stands in for ModalAnswerer because it has to try closing the window while the error dialog
    // is still open.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<Zorvik::CModalTipDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        errors.append(installertest::IdTranslator::idOf(dialog->text()));
        // close() returns false when the window refuses. The attempt must come before accept(),
        // which lets the waiting sequence go on.
        closedWhileRunning = window.close();
        dialog->accept();
    });
    poll.start(10);
    QSignalSpy finished(window.installingPage(), &InstallingPage::signalInstallFinished);
    window.startPage()->findChild<QPushButton *>("m_pBtnInstall")->click();
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_EQ(errors, QStringList{"ThePackageFileIsDamaged"});
    // The flag starts as true, so this also fails if the dialog never appeared and close() was
    // never tried.
    EXPECT_FALSE(closedWhileRunning);
    EXPECT_TRUE(window.isVisible()) << "a failed install goes back to where the person can act";
    EXPECT_EQ(window.currentPage(), MainWindow::Start);
    EXPECT_FALSE(world.registry().exists());
}

TEST(MainWindow, MaintainOffersRepairOnlyWithThePackageArchives)
{
    SequenceWorld world;
    world.package.writeAll();
    RegistryHelper registry(world.services, world.package.guid);
    registry.writeDisplayVersion("1.2.0");
    registry.writeInstallLocation(world.installDir());
    initInstallerResources();
    // The intact package has to come first: both passes share one world, and the second deletes
    // the core archive for good.
    for (const bool complete : {true, false}) {
        if (!complete)
            QFile::remove(world.package.corePath());
        world.reload();
        MainWindow window(world.config, world.services, *world.manager);
        ASSERT_TRUE(window.checkStartup());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_EQ(window.currentPage(), MainWindow::Maintaining);
        // isVisible() also depends on the parents, so the window must be shown and the maintain
        // page current for the first pass to find the button visible.
        EXPECT_EQ(window.maintainPage()->findChild<QPushButton *>("m_pBtnRepair")->isVisible(), complete);
    }
}

// A folder outside the scope's usual places is installed into only when the person confirms it.
TEST(MainWindow, UnusualFolderNeedsConfirmation)
{
    initInstallerResources();
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "confirmed" : "declined");
        ShownWindow shown;
        ASSERT_TRUE(shown.show());
        SequenceWorld &world = shown.world;
        MainWindow &window = *shown.window;
        const QString parent = world.root.path() + "/elsewhere";
        window.startPage()->findChild<QCheckBox *>("m_pTermCheckBox")->click();
        window.startPage()->findChild<QPushButton *>("m_pBtnCustomInstall")->click();
        installertest::ModalAnswerer answerer(confirm);
        QSignalSpy finished(window.installingPage(), &InstallingPage::signalInstallFinished);
        runInLoop([&] { window.onInstallClicked(parent); });
        EXPECT_EQ(answerer.texts, QStringList{"TheFolderIsUnusual"});
        if (confirm) {
            ASSERT_TRUE(finished.wait(30000));
            EXPECT_EQ(world.registry().readInstallLocation(), parent + "/Keldra");
        } else {
            EXPECT_EQ(window.currentPage(), MainWindow::Start);
            EXPECT_FALSE(QFileInfo::exists(parent));
            EXPECT_FALSE(world.registry().exists());
        }
    }
}

// A failed uninstall goes back to the maintain page, where the person can try again.
TEST(MainWindow, FailedUninstallReturnsToTheMaintainPage)
{
    SequenceWorld world;
    world.package.writeAll();
    world.reload();
    ASSERT_TRUE(world.install());
    world.reload();
    // Locked only after the install, so that the menu folder could be written then and its removal
    // is what fails now.
    world.services.lockedPaths.insert(world.services.applicationsDir() + "/Keldra");
    initInstallerResources();
    MainWindow window(world.config, world.services, *world.manager);
    ASSERT_TRUE(window.checkStartup());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    installertest::ModalAnswerer answerer;
    QSignalSpy finished(window.installingPage(), &InstallingPage::signalunInstallFinished);
    window.maintainPage()->findChild<QPushButton *>("m_pBtnUnInstall")->click();
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_FALSE(finished.at(0).at(0).toBool());
    EXPECT_EQ(answerer.texts, QStringList{"TheMenuEntryCannotBeRemoved"}) << "a failure is never silent";
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.currentPage(), MainWindow::Maintaining);
}

// The title strip belongs to the widget that casts the pages' drop shadow and stays above every
// page. As a sibling lying over that widget it lost what the shadow repainted of the pages under
// it: a window opened under the pointer, on its close button, showed "Keldra 1." (seen under Xvfb
// with a window manager; the offscreen platform repaints the whole window and never showed it).
TEST(MainWindow, TheTitleStripLiesWithinThePagesShadowAboveEveryPage)
{
    ShownWindow shown;
    ASSERT_TRUE(shown.show());
    const CustomTitleWidget *strip = shown.window->titleWidget();
    const auto *title = strip->findChild<QLabel *>(QStringLiteral("m_pTitleLabel"));
    ASSERT_NE(title, nullptr);
    const QWidget *shadowed = nullptr;
    for (const QWidget *child : shown.window->findChildren<QWidget *>())
        if (child->graphicsEffect())
            shadowed = child;
    ASSERT_NE(shadowed, nullptr) << "the pages cast a shadow";
    EXPECT_TRUE(shadowed->isAncestorOf(strip));
    auto *stack = shown.window->findChild<QStackedWidget *>(QStringLiteral("m_pInstallStackedWidget"));
    ASSERT_NE(stack, nullptr);
    // Four pixels in from the title's left edge at half its height, in window coordinates, because
    // childAt below is asked of the window.
    const QPoint onTitle = title->mapTo(shown.window.get(), QPoint(4, title->height() / 2));
    for (int page = MainWindow::Start; page <= MainWindow::Upgraded; ++page) {
        stack->setCurrentIndex(page);
        QApplication::processEvents();
        // childAt returns the topmost visible child, so a page lying over the strip would be
        // returned in place of the title.
        EXPECT_EQ(shown.window->childAt(onTitle), title) << "page " << page;
    }
}
