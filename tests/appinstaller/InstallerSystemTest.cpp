#include "appinstaller/IdTranslator.h"
#include "appinstaller/PackageFixture.h"
#include "appinstaller/TreeSnapshot.h"
#include "appinstaller/logic/InstallProcessMgr.h"
#include "appinstaller/logic/LinuxSystemServices.h"
#include "appinstaller/logic/PackageConfig.h"
#include "appinstaller/logic/RegistryHelper.h"
#include "appinstaller/ui/CompletedPage.h"
#include "support/QtPrinters.h"
#include "support/TestWorld.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <unistd.h>

// The installer on this machine, with the Linux services and no fake: an install, an upgrade, a
// repair and an uninstall change nothing outside the install folder, the menu entry, the desktop
// link and the uninstall record. Every tree that the running user may write is compared before
// and after: $KELDRA_TREE_ROOTS (":"-separated; tests/appinstaller/system_tests.sh gives the
// writable mounts of a private mount namespace whose other mounts are read-only), else the test's
// own world. As root the install goes into /opt, which only that script makes a private folder.

using namespace appinstaller;
using installertest::TreeSnapshot;

namespace {

class PackageServices : public LinuxSystemServices
{
public:
    explicit PackageServices(const QString &package) : m_package(package) {}
    QString targetPath() const override { return m_package; }

private:
    QString m_package;
};

QStringList treeRoots()
{
    const QString roots = qEnvironmentVariable("KELDRA_TREE_ROOTS");
    return roots.isEmpty() ? QStringList{QString::fromStdString(keldratest::worldRoot())}
                           : roots.split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

TreeSnapshot snapshotOfRoots()
{
    TreeSnapshot all;
    for (const QString &root : treeRoots()) {
        const TreeSnapshot tree = installertest::snapshotOf(root);
        for (auto it = tree.cbegin(); it != tree.cend(); ++it)
            all.insert(QDir::cleanPath(root + QLatin1Char('/') + it.key()), it.value());
    }
    return all;
}

// The differences that lie neither at or below an allowed path nor on the way to one (a folder
// made to hold it). The package folder, which the test rewrites, and what Qt itself keeps in the
// test world's cache and runtime folders are no concern of the installer.
QStringList strayDifferences(const TreeSnapshot &before, const TreeSnapshot &after, QStringList allowed)
{
    allowed << QString::fromStdString(keldratest::worldRoot()) + "/package" << qEnvironmentVariable("XDG_CACHE_HOME")
            << qEnvironmentVariable("XDG_RUNTIME_DIR");
    QStringList stray;
    for (const QString &line : installertest::differences(before, after)) {
        const QString path = line.mid(2);
        bool fine = false;
        for (const QString &own : allowed) {
            fine = fine || path == own || path.startsWith(own + QLatin1Char('/'))
                || (line.startsWith(QLatin1Char('+')) && own.startsWith(path + QLatin1Char('/'))
                    && after.value(path).startsWith(QLatin1String("dir")));
        }
        if (!fine)
            stray.append(line);
    }
    return stray;
}

struct SetupRun
{
    explicit SetupRun(const QString &package, InstallMode mode)
        : services(package)
    {
        config.readAppConfig(package + QStringLiteral("AppConfig.xml"));
        manager = std::make_unique<InstallProcessMgr>(config, services);
        manager->setInstallMode(mode);
        QObject::connect(manager.get(), &InstallProcessMgr::signalError,
                         [this](const QString &text) { errors.append(text); });
    }
    installertest::IdTranslator ids;
    PackageServices services;
    PackageConfig config;
    std::unique_ptr<InstallProcessMgr> manager;
    QStringList errors;
};

} // namespace

TEST(InstallerOnThisSystem, TouchesNothingButItsOwnPaths)
{
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(qEnvironmentVariable("KELDRA_INSTALLER_SANDBOX"), "1")
            << "as root this test installs into /opt: run it through tests/appinstaller/system_tests.sh";
    }
    const QString world = QString::fromStdString(keldratest::worldRoot());
    qputenv("KELDRA_SETUP_PREFIX", (world + "/prefix").toUtf8());
    installertest::PackageFixture package;
    package.folder = world + "/package/";
    package.installPath = root ? QStringLiteral("/opt/") : QDir::homePath() + "/.local/opt/";
    package.writeAll("v1");
    const QString install = package.installPath + "Keldra";

    PackageServices probe(package.folder);
    ASSERT_EQ(probe.isAdministrator(), root);
    const QString menu = probe.applicationsDir() + "/Keldra";
    const QString record = probe.uninstallStoreDir() + "/" + package.guid + ".ini";
    const QString desktopLink = probe.desktopDir() + "/Keldra.desktop";
    const QString publicFolder = probe.usersRoot() + "Public";

    // Sentinels beside every path the installer writes or removes.
    for (const QString &sentinel :
         {probe.applicationsDir() + "/other-program.desktop", probe.applicationsDir() + "/Other/other.desktop",
          publicFolder + "/Other/file", publicFolder + "/KeldraNotes/file", install + "-sibling/file",
          package.installPath + "Keldra.txt", probe.desktopDir() + "/Other.desktop",
          probe.settingsFolder() + "/Brenholt/Other.conf", probe.uninstallStoreDir() + "/{OTHER-GUID}.ini"})
        installertest::writeFile(sentinel);
    const QString victim = world + "/victim";
    installertest::writeFile(victim + "/Editor_en.qm", "precious");
    installertest::writeFile(victim + "/file", "precious");

    // A package that names a system folder is refused before anything is written.
    {
        installertest::PackageFixture system = package;
        system.folder = world + "/system-package/";
        system.installPath = "/etc/";
        system.writeAll("v1");
        const TreeSnapshot untouched = snapshotOfRoots();
        SetupRun run(system.folder, Fresh);
        run.manager->runInstall();
        EXPECT_FALSE(run.manager->installSucceeded());
        EXPECT_EQ(run.errors, QStringList{"TheInstallFolderIsNotAllowed /etc/Keldra"});
        EXPECT_FALSE(QFileInfo::exists("/etc/Keldra"));
        EXPECT_EQ(strayDifferences(untouched, snapshotOfRoots(), {}), QStringList());
    }

    // A link planted at the staging path is refused and left alone.
    ASSERT_TRUE(QFile::link(victim, install + ".setup-staging"));
    TreeSnapshot before = snapshotOfRoots();
    {
        SetupRun run(package.folder, Fresh);
        run.manager->runInstall();
        EXPECT_FALSE(run.manager->installSucceeded());
        EXPECT_EQ(run.errors, QStringList{"SomethingIsInTheWay " + install + ".setup-staging"});
        EXPECT_EQ(strayDifferences(before, snapshotOfRoots(), {}), QStringList());
    }
    ASSERT_TRUE(QFile::remove(install + ".setup-staging"));
    before = snapshotOfRoots();
    const QStringList own = {install, menu, record, desktopLink};

    {
        SetupRun run(package.folder, Fresh);
        run.manager->runInstall();
        ASSERT_TRUE(run.manager->installSucceeded()) << run.errors.join("; ").toStdString();
        CompletedPage completed(run.config, run.services);
        completed.setCompletedType(0);
        completed.createDesktopShortcut();
        EXPECT_TRUE(QFileInfo(desktopLink).isFile());
        EXPECT_EQ(strayDifferences(before, snapshotOfRoots(), own), QStringList()) << "install";
    }
    {
        package.version = "1.3.0";
        package.writeAll("v2");
        SetupRun run(package.folder, Upgrade);
        run.config.setInstallDir(install);
        run.manager->runInstall();
        ASSERT_TRUE(run.manager->installSucceeded()) << run.errors.join("; ").toStdString();
        EXPECT_TRUE(QFileInfo::exists(install + "/only-v2.txt"));
        EXPECT_EQ(strayDifferences(before, snapshotOfRoots(), own), QStringList()) << "upgrade";
    }
    {
        ASSERT_TRUE(QFile::remove(install + "/models/net.bin"));
        SetupRun run(package.folder, Maintain);
        run.config.setInstallDir(install);
        run.manager->runInstall();
        ASSERT_TRUE(run.manager->installSucceeded()) << run.errors.join("; ").toStdString();
        EXPECT_TRUE(QFileInfo::exists(install + "/models/net.bin"));
        EXPECT_EQ(strayDifferences(before, snapshotOfRoots(), own), QStringList()) << "repair";
    }
    {
        // The workstation's public folder and settings, then a sub-folder of the install linked elsewhere.
        installertest::writeFile(publicFolder + "/Keldra/log/Keldra.log");
        installertest::writeFile(publicFolder + "/Keldra/ExportedReport/leak.pdf");
        installertest::writeFile(probe.settingsFolder() + "/Brenholt/Keldra.conf");
        // Links inside the folders that go whole lead elsewhere; they go as links.
        ASSERT_TRUE(QFile::link(victim, publicFolder + "/Keldra/ExportedReport/linked"));
        ASSERT_TRUE(QFile::link(victim, publicFolder + "/Keldra/log/linked"));
        ASSERT_TRUE(QFile::link(victim + "/file", menu + "/linked.desktop"));
        ASSERT_TRUE(QDir(install + "/translations").removeRecursively());
        ASSERT_TRUE(QFile::link(victim, install + "/translations"));
        SetupRun run(package.folder, Maintain);
        run.manager->setRemoveUserOutput(true);
        run.manager->uninstall();
        ASSERT_TRUE(run.manager->uninstallSucceeded()) << run.errors.join("; ").toStdString();
        EXPECT_FALSE(RegistryHelper(run.services, package.guid).exists());
        EXPECT_EQ(QDir(install).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{"translations"})
            << "only the person's link stays";
        ASSERT_TRUE(QFile::remove(install + "/translations"));
        ASSERT_TRUE(QDir().rmdir(install));
        const TreeSnapshot after = snapshotOfRoots();
        EXPECT_EQ(strayDifferences(before, after, {}), QStringList()) << "uninstall";
        for (const QString &path : own)
            EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    }
    qunsetenv("KELDRA_SETUP_PREFIX");
}
