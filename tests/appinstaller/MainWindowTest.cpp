#include "appinstaller/ModalAnswerer.h"
#include "appinstaller/SequenceWorld.h"
#include "appinstaller/logic/DesktopEntry.h"
#include "appinstaller/ui/CompletedPage.h"
#include "appinstaller/ui/InstallerStyle.h"
#include "appinstaller/ui/InstallingPage.h"
#include "appinstaller/ui/MainWindow.h"
#include "appinstaller/ui/MaintainPage.h"
#include "appinstaller/ui/StartPage.h"
#include "platform/zorvik/CModalTipDialog.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace appinstaller;
using installertest::SequenceWorld;

namespace {

struct StartupCase
{
    const char *name;
    std::function<void(SequenceWorld &)> arrange;
    bool starts;
    QString warning;
    int page;
};

void installedAs(SequenceWorld &world, const char *version)
{
    RegistryHelper registry(world.services, world.package.guid);
    registry.writeDisplayVersion(QString::fromLatin1(version));
    registry.writeInstallLocation(world.installDir());
}

ProcessEntry process(qint64 pid, qint64 parent, const char *name)
{
    ProcessEntry entry;
    entry.pid = pid;
    entry.parentPid = parent;
    entry.exeName = QString::fromLatin1(name);
    return entry;
}

} // namespace

TEST(MainWindow, StartupChecksChooseTheFirstPageOrRefuse)
{
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const std::vector<StartupCase> cases = {
        {"fresh", [](SequenceWorld &) {}, true, "", MainWindow::Start},
        {"unusable package", [](SequenceWorld &w) { w.package.guid = ""; }, false, "ThePackageDescriptionIsInvalid", -1},
        {"workstation running", [](SequenceWorld &w) { w.services.processTable = {process(4242, 1, "Keldra")}; },
         false, "TheClientIsRunningPrnptTrdtT", -1},
        {"workstation that started the installer",
         [&](SequenceWorld &w) {
             w.services.processTable = {process(77, 1, "Keldra"), process(78, 77, self.toLatin1().constData())};
         },
         true, "", MainWindow::Start},
        {"update-only package, nothing installed",
         [](SequenceWorld &w) {
             w.package.writeAppConfig();
             QFile file(w.package.folder + "AppConfig.xml");
             file.open(QIODevice::ReadOnly);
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
        if (QString(c.name) != "update-only package, nothing installed")
            world.package.writeAppConfig();
        world.reload();
        MainWindow window(world.config, world.services, *world.manager);
        installertest::ModalAnswerer answerer;
        bool started = false;
        QTimer::singleShot(0, [&] { started = window.checkStartup(); });
        QTest::qWait(100);
        EXPECT_EQ(started, c.starts);
        EXPECT_EQ(answerer.texts, c.warning.isEmpty() ? QStringList() : QStringList{c.warning});
        if (c.starts) {
            EXPECT_EQ(window.currentPage(), c.page);
        }
        if (QString(c.name) == "older version installed") {
            EXPECT_EQ(window.startPage()->findChild<QPushButton *>("m_pBtnInstall")->text(), QString("Upgrade"));
        }
    }
}

TEST(MainWindow, InstallThenExitCreatesTheShortcut)
{
    SequenceWorld world;
    world.package.writeAll();
    world.reload();
    initInstallerResources();
    MainWindow window(world.config, world.services, *world.manager);
    ASSERT_TRUE(window.checkStartup());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), "Keldra");
    window.startPage()->findChild<QCheckBox *>("m_pTermCheckBox")->click();
    QSignalSpy finished(window.installingPage(), &InstallingPage::signalInstallFinished);
    window.startPage()->findChild<QPushButton *>("m_pBtnInstall")->click();
    EXPECT_EQ(window.currentPage(), MainWindow::Installing);
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_EQ(window.currentPage(), MainWindow::Installed);
    EXPECT_EQ(world.registry().readInstallLocation(), world.installDir()) << "one-key: the package's folder as is";

    // Declining the exit question changes nothing; confirming applies the shortcut box.
    {
        installertest::ModalAnswerer decline(false);
        QTimer::singleShot(0, &window, &MainWindow::onCloseBtnClicked);
        QTest::qWait(100);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(decline.texts, QStringList{"ExitNow"});
    }
    installertest::ModalAnswerer confirm;
    QTimer::singleShot(0, &window, &MainWindow::onCloseBtnClicked);
    QTest::qWait(100);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(DesktopEntry::belongsTo(window.completedPage(0)->desktopShortcutPath(), world.config.getGuid()));
    EXPECT_TRUE(world.services.starts.empty());
}

TEST(MainWindow, ExitIsRefusedWhileASequenceRuns)
{
    SequenceWorld world;
    world.package.writeAll();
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
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<Zorvik::CModalTipDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        errors.append(dialog->text());
        closedWhileRunning = window.close();
        dialog->accept();
    });
    poll.start(10);
    QSignalSpy finished(window.installingPage(), &InstallingPage::signalInstallFinished);
    window.startPage()->findChild<QPushButton *>("m_pBtnInstall")->click();
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_EQ(errors, QStringList{"TheFileIsOccupiedPlewzRQHCXc"});
    EXPECT_FALSE(closedWhileRunning);
    QTest::qWait(50);
    EXPECT_FALSE(window.isVisible()) << "a failed install closes the window once the thread has ended";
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
    for (const bool complete : {true, false}) {
        if (!complete)
            QFile::remove(world.package.corePath());
        world.reload();
        MainWindow window(world.config, world.services, *world.manager);
        ASSERT_TRUE(window.checkStartup());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_EQ(window.currentPage(), MainWindow::Maintaining);
        EXPECT_EQ(window.maintainPage()->findChild<QPushButton *>("m_pBtnRepair")->isVisible(), complete);
    }
}
