/*
 * Builds a package with the packaging script and drives the installer's window over it: install, a
 * start of the installed program, repair, uninstall. Each installer phase makes a fresh
 * InstallerRun, so it knows of the phase before only through what that one left on disk. The order
 * matters, since repair and uninstall both need the finished install. Clicks go to child widgets
 * found by object name, and a signal spy on the installing page tells when the work is done.
 */
#include "appinstaller/IdTranslator.h"
#include "appinstaller/ModalAnswerer.h"
#include "appinstaller/logic/InstallProcessMgr.h"
#include "appinstaller/logic/LinuxSystemServices.h"
#include "appinstaller/logic/PackageConfig.h"
#include "appinstaller/logic/RegistryHelper.h"
#include "appinstaller/ui/InstallerStyle.h"
#include "appinstaller/ui/InstallingPage.h"
#include "appinstaller/ui/MainWindow.h"
#include "appinstaller/ui/MaintainPage.h"
#include "appinstaller/ui/StartPage.h"
#include "platform/zorvik/CPathFrame.h"
#include "support/QtPrinters.h"
#include "support/TestWorld.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <csignal>

using namespace appinstaller;

namespace {

// The Linux services over a package folder made by scripts/package.sh. Processes of other sessions
// on a shared machine must not refuse the run, so the process table is empty.
class PackageServices : public LinuxSystemServices
{
public:
    explicit PackageServices(const QString &package) : m_package(package) {}
    QString targetPath() const override { return m_package; }
    std::vector<ProcessEntry> processes() const override { return {}; }

private:
    QString m_package;
};

// Gives the exit code, or -1000 if the program cannot start, crashes or runs longer than five
// minutes (300000 ms). Exit codes are not negative, so a caller comparing with 0 cannot take that
// for success. The output is filled only after a normal exit and otherwise keeps what it held.
int run(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
        QByteArray *output = nullptr)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit)
        return -1000;
    if (output)
        *output = process.readAll();
    return process.exitCode();
}

// One run of the installer: the window as KeldraSetup builds it, over the package.
struct InstallerRun
{
    // The package path must end with a slash, because file names are appended to it directly. The
    // description is read before the manager and the window are built on it.
    explicit InstallerRun(const QString &package)
        : services(package)
    {
        config.readAppConfig(package + QStringLiteral("AppConfig.xml"));
        manager = std::make_unique<InstallProcessMgr>(config, services);
        window = std::make_unique<MainWindow>(config, services, *manager);
    }
    // The order of these members matters: they are destroyed in reverse, so the window goes before
    // the manager it was given, and both go before the config and the services.
    PackageServices services;
    PackageConfig config;
    std::unique_ptr<InstallProcessMgr> manager;
    std::unique_ptr<MainWindow> window;
};

// Opens and reads the file afresh about every 50 ms, so the file may be missing at first and may
// still be growing. Gives false once timeoutMs has passed without the text.
bool waitForFile(const QString &path, const QByteArray &text, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
            return true;
        QTest::qWait(50);
    }
    return false;
}

} // namespace

TEST(EndToEnd, PackageInstallStartMaintainRepairUninstall)
{
    // Skips before the prefix variable is set, so a skipped run leaves nothing to undo.
    if (QStandardPaths::findExecutable("zip").isEmpty())
        GTEST_SKIP() << "zip is not installed (Debian package zip)";
    QTemporaryDir root;
    const QString prefix = root.filePath("prefix");
    // Set before the environment is copied below, so the installer objects in this process and the
    // programs started with that copy see the same prefix.
    qputenv("KELDRA_SETUP_PREFIX", prefix.toUtf8());
    const QString package = root.filePath("package/");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QByteArray output;
    ASSERT_EQ(run("bash",
                  {QString::fromStdString(keldratest::sourceDir()) + "/scripts/package.sh", "--build-dir",
                   QString::fromStdString(keldratest::binaryDir()), package},
                  environment, &output),
              0)
        << output.toStdString();
    for (const char *file : {"KeldraSetup", "AppConfig.xml", "Components/Keldra.zip", "Uninstall/Uninstall.zip",
                             "license_en.html", "license_ch.htm", "rcc/guiresourceDark.rcc", "translations/Editor_en.qm"})
        EXPECT_TRUE(QFileInfo::exists(package + file)) << file;

    // Changes only the copy handed to started programs, which then need no display; this process
    // keeps its own setting.
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    // Lives to the end of the test, so every window is built under it and texts can be compared by
    // their ids.
    const installertest::IdTranslator ids;

    initInstallerResources();
    const QString parent = root.filePath("opt");
    // The folder typed into the page is the parent; the installer is expected to add the product
    // folder, as the recorded install location shows.
    const QString installed = parent + "/Keldra";
    {
        InstallerRun setup(package);
        ASSERT_TRUE(setup.window->checkStartup());
        EXPECT_EQ(setup.window->currentPage(), MainWindow::Start);
        setup.window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(setup.window.get()));
        StartPage *start = setup.window->startPage();
        start->findChild<QCheckBox *>("m_pTermCheckBox")->click();
        start->findChild<QPushButton *>("m_pBtnCustomInstall")->click();
        start->findChild<Zorvik::CPathFrame *>("m_pDirLineEdit")->GetPathSelEdit()->setText(parent);
        // The spy must be connected before the click, or an early signal would be lost.
        QSignalSpy finished(setup.window->installingPage(), &InstallingPage::signalInstallFinished);
        installertest::ModalAnswerer answerer;
        // Posted rather than called, so that the click runs inside the event loop of wait() below.
        // wait() returns only for a signal that arrives after it has started.
        QTimer::singleShot(0, start->findChild<QPushButton *>("m_pBtnInstall"), &QPushButton::click);
        ASSERT_TRUE(finished.wait(120000));
        // The question about the folder is expected only when the run is an administrator's; for
        // other users the texts are not checked.
        if (setup.services.isAdministrator()) {
            EXPECT_EQ(answerer.texts, QStringList{"TheFolderIsUnusual"}) << "a folder outside /opt is confirmed";
        }
        // The first argument of the signal carries the outcome, so its arrival alone does not
        // count as success.
        EXPECT_TRUE(finished.at(0).at(0).toBool());
        EXPECT_EQ(setup.window->currentPage(), MainWindow::Installed);
        EXPECT_EQ(RegistryHelper(setup.services, setup.config.getGuid()).readInstallLocation(), installed);
    }
    EXPECT_TRUE(QFileInfo(installed + "/Keldra").isExecutable());
    EXPECT_TRUE(QFileInfo(installed + "/Uninstall/KeldraSetup").isExecutable());
    // The default annotation templates that the first start copies for the person.
    for (const QString &name : QDir(QString::fromStdString(keldratest::sourceDir()) + "/resources/DefaultNotationTemplate")
                                   .entryList({"*.json"}, QDir::Files))
        EXPECT_TRUE(QFileInfo(installed + "/DefaultNotationTemplate/" + name).isFile()) << name.toStdString();
    EXPECT_TRUE(QFileInfo::exists(installed + "/Open Source Software Licenses/index.txt")) << "for the About page";
    const QString menuEntry = prefix + "/share/applications/Keldra/Keldra.desktop";
    ASSERT_TRUE(QFileInfo::exists(menuEntry));
    // If the validator is not installed, run() gives -1000 and this fails; unlike zip, it is not a
    // reason to skip.
    EXPECT_EQ(run("desktop-file-validate", {menuEntry}, environment, &output), 0) << output.toStdString();

    // The installed workstation starts from its folder and quits cleanly.
    {
        QProcessEnvironment keldraEnvironment = environment;
        keldraEnvironment.insert("LANG", "en_US.UTF-8");
        keldraEnvironment.insert("LC_ALL", "en_US.UTF-8");
        // An inherited plugin path could supply Qt plugins from elsewhere and hide that one is
        // missing from the installed folder.
        keldraEnvironment.remove("QT_PLUGIN_PATH");
        QProcess keldra;
        keldra.setProcessEnvironment(keldraEnvironment);
        keldra.setWorkingDirectory(installed);
        keldra.start(installed + "/Keldra", QStringList());
        ASSERT_TRUE(keldra.waitForStarted());
        // The users root is not set by this test: it comes from the process environment, which the
        // started program inherits through the copy.
        const QString log = qEnvironmentVariable("KELDRA_USERS_ROOT") + "/Public/Keldra/log/Keldra.log";
        // Keldra writes its log on its idle-priority thread, and its shutdown waits until that thread
        // has written the log out: a loaded machine holds both up for long.
        EXPECT_TRUE(waitForFile(log, "EditorMainFrame init finished", 300000));
        ::kill(static_cast<pid_t>(keldra.processId()), SIGTERM);
        ASSERT_TRUE(keldra.waitForFinished(300000));
        // A process killed by SIGTERM's default action would be reported as a crash, so a normal
        // exit with code 0 shows that the program handled the signal and shut itself down.
        EXPECT_EQ(keldra.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(keldra.exitCode(), 0);
    }

    // Running the installer again offers maintenance; repair puts a damaged file back.
    QFile::remove(installed + "/libofflineengine.so");
    {
        InstallerRun setup(package);
        ASSERT_TRUE(setup.window->checkStartup());
        // The fresh run finds the record of the first install, made from this same package, and
        // therefore opens on maintenance instead of the start page.
        EXPECT_EQ(setup.window->currentPage(), MainWindow::Maintaining);
        setup.window->show();
        QSignalSpy finished(setup.window->installingPage(), &InstallingPage::signalInstallFinished);
        setup.window->maintainPage()->findChild<QPushButton *>("m_pBtnRepair")->click();
        ASSERT_TRUE(finished.wait(120000));
        EXPECT_TRUE(finished.at(0).at(0).toBool());
        EXPECT_EQ(setup.window->currentPage(), MainWindow::Installed);
        // It says that it repaired, not that it installed.
        EXPECT_EQ(setup.window->completedPage(0)->findChild<QLabel *>("m_pInstallInfoLabel")->text(),
                  "TheRepairIsComplete");
    }
    EXPECT_TRUE(QFileInfo::exists(installed + "/libofflineengine.so"));

    // Uninstall: the program, its menu entry, its record and its public folder go.
    {
        // The uninstall is also driven from the package, not from the KeldraSetup copy inside the
        // installed folder.
        InstallerRun setup(package);
        ASSERT_TRUE(setup.window->checkStartup());
        setup.window->show();
        QSignalSpy finished(setup.window->installingPage(), &InstallingPage::signalunInstallFinished);
        setup.window->maintainPage()->findChild<QPushButton *>("m_pBtnUnInstall")->click();
        ASSERT_TRUE(finished.wait(120000));
        EXPECT_TRUE(finished.at(0).at(0).toBool());
        EXPECT_EQ(setup.window->currentPage(), MainWindow::Uninstalled);
        EXPECT_FALSE(RegistryHelper(setup.services, setup.config.getGuid()).exists());
    }
    EXPECT_FALSE(QFileInfo::exists(installed));
    EXPECT_FALSE(QFileInfo::exists(prefix + "/share/applications/Keldra"));
    // Without the box, what the workstation kept for itself goes and the person's folders stay.
    const QStringList left = QDir(qEnvironmentVariable("KELDRA_USERS_ROOT") + "/Public/Keldra")
                                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // If the public folder is gone altogether, the list is empty and this loop and the next both
    // pass.
    for (const QString &entry : left)
        EXPECT_TRUE(InstallProcessMgr::userOutputFolders().contains(entry)) << entry.toStdString();
    // Checked by name as well, so the result does not rest on userOutputFolders() alone: if "log"
    // ever got into that list, the loop above would accept it.
    for (const char *own : {"log", "Cache", "temp", "UserRecord.ini"})
        EXPECT_FALSE(left.contains(own)) << own;
    // The variable belongs to the whole process; later tests would otherwise inherit a prefix
    // inside a deleted temporary folder.
    qunsetenv("KELDRA_SETUP_PREFIX");
}
