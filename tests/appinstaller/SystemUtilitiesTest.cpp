/*
 * Checks the installer's Linux helpers against the machine the tests run on: a spawned process, a
 * hand-made process table, the disk below a temporary folder, and folders chosen from the
 * environment. The runtime installer tables are checked as plain lookups. The tests that change
 * environment variables do so before they construct LinuxSystemServices and put them back
 * afterwards, because the environment is shared by the whole test process. KELDRA_USERS_ROOT and
 * the XDG variables are expected to be set by whoever starts the tests.
 */
#include "appinstaller/FakeSystemServices.h"
#include "appinstaller/logic/LinuxSystemServices.h"
#include "appinstaller/logic/RuntimeInstallers.h"
#include "appinstaller/logic/SystemUtilities.h"
#include "support/QtPrinters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace appinstaller;

TEST(SystemUtilities, SpawnedHelperIsFoundByExeNameAndExcludedById)
{
    QTemporaryDir folder;
    // This process's own id in the name keeps the helper apart from those of test runs going on at
    // the same time.
    const QString name = QStringLiteral("kldr-probe-%1").arg(QCoreApplication::applicationPid());
    const QString helper = folder.filePath(name);
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), helper));
    QProcess process;
    process.start(helper, {QStringLiteral("60")});
    ASSERT_TRUE(process.waitForStarted());
    // Taken while the helper runs, since QProcess answers 0 once the process has ended.
    const qint64 helperPid = process.processId();

    LinuxSystemServices services;
    // The function answers the parent of the process with that name, and this test started the
    // helper, so its own id is expected.
    EXPECT_EQ(findParentProcessId(services, name), QCoreApplication::applicationPid());
    EXPECT_EQ(findParentProcessId(services, QStringLiteral("/some/folder/") + name),
              QCoreApplication::applicationPid())
        << "a name given with a folder is reduced to its file name";
    EXPECT_EQ(findParentProcessId(services, name.toUpper()), 0) << "names compare case-sensitively";
    // A backslash is no folder separator here: the whole text is taken as the name, matches no
    // process and gives 0.
    EXPECT_EQ(findParentProcessId(services, QStringLiteral("some\\folder\\") + name), 0);
    EXPECT_TRUE(isProgramRunningExcept(services, helper, 0));
    // Only the process with the excluded id is passed over; excluding its parent does not hide the
    // helper.
    EXPECT_TRUE(isProgramRunningExcept(services, helper, QCoreApplication::applicationPid()));
    EXPECT_FALSE(isProgramRunningExcept(services, helper, helperPid));
    EXPECT_FALSE(isProgramRunningExcept(services, QStringLiteral("/opt/other/") + name, 0))
        << "a program of the same name from another folder is not this installation's";
    EXPECT_FALSE(isProgramRunningExcept(services, name, 0)) << "a bare name names no installation";

    process.kill();
    // Waits until the killed helper is gone and reaped; checked sooner, it could still stand in
    // the process table.
    process.waitForFinished();
    EXPECT_FALSE(isProgramRunningExcept(services, helper, 0));
}

TEST(SystemUtilities, ProcessTableReadsParentsAcrossOddNames)
{
    QTemporaryDir proc;
    const auto addProcess = [&](const char *pid, const QByteArray &stat, const QByteArray &cmdline) {
        const QString folder = proc.filePath(QString::fromLatin1(pid));
        QDir().mkpath(folder);
        // Both files are closed, and so flushed, when the lambda returns, which is before the
        // table is read.
        QFile s(folder + "/stat");
        s.open(QIODevice::WriteOnly);
        s.write(stat);
        QFile c(folder + "/cmdline");
        c.open(QIODevice::WriteOnly);
        c.write(cmdline);
    };
    // The name in a stat line may itself hold blanks and brackets, so the fields count from the
    // last closing bracket: after it come the state S and the parent 7. The explicit length 22
    // keeps the zero bytes between the arguments, where a plain C string would end after 18. The
    // expected exeName is the file name of the first argument, not the name in stat.
    addProcess("41", "41 (odd) name)) S 7 41 41 0", QByteArray("/opt/Keldra/Keldra\0-x\0", 22));
    addProcess("42", "42 (x", QByteArray("/usr/bin/other\0", 15));
    // A folder whose name is not a number must give no entry, hence the size of 2 below.
    QDir().mkpath(proc.filePath("self"));
    // One more than the owner of the fake folders, so it matches neither process.
    const uint other = QFileInfo(proc.path()).ownerId() + 1;
    EXPECT_TRUE(LinuxSystemServices::readProcessTable(proc.path(), &other).empty())
        << "another user's processes are left out when asked";
    const auto table = LinuxSystemServices::readProcessTable(proc.path());
    ASSERT_EQ(table.size(), 2u);
    for (const ProcessEntry &entry : table) {
        if (entry.pid == 41) {
            EXPECT_EQ(entry.parentPid, 7);
            EXPECT_EQ(entry.exeName, QStringLiteral("Keldra"));
        } else {
            EXPECT_EQ(entry.parentPid, 0) << "a truncated stat line gives no parent";
            EXPECT_EQ(entry.exeName, QStringLiteral("other"));
        }
    }
}

TEST(SystemUtilities, FreeSpaceOfADeepPathThatDoesNotExistYet)
{
    QTemporaryDir folder;
    LinuxSystemServices services;
    quint64 total = 0;
    quint64 available = 0;
    // None of the folders from a downwards exists, so the figures have to come from the nearest
    // parent that does.
    ASSERT_EQ(getDiskFreeSpace(services, folder.filePath("a/b/c/d/Keldra"), &total, &available), 0);
    const QStorageInfo storage(folder.path());
    EXPECT_EQ(total, static_cast<quint64>(storage.bytesTotal()));
    // Other programs may write to the disk between two readings, so the available space is only
    // held within bounds and not compared with a second reading.
    EXPECT_GT(available, 0u);
    EXPECT_LE(available, total);

    // The value 17 is a marker: a call that answers -1, for a null pointer or a relative path,
    // must leave its outputs unwritten.
    quint64 untouched = 17;
    EXPECT_EQ(getDiskFreeSpace(services, folder.path(), nullptr, &untouched), -1);
    EXPECT_EQ(getDiskFreeSpace(services, QStringLiteral("relative/path"), &untouched, &untouched), -1);
    EXPECT_EQ(untouched, 17u);
}

TEST(RuntimeInstallers, TableAndKeyPaths)
{
    EXPECT_EQ(lookupProductCode({0, 1}), QStringLiteral("09672F65AE6F653389A020AB735960EE"));
    EXPECT_TRUE(lookupProductCode({3, 0}).isEmpty());
    // Both keys lead to the same installer; at() would throw if either were not in the table.
    EXPECT_EQ(vcRuntimeInstallers().at({0, 1}), vcRuntimeInstallers().at({0, 0}));
    EXPECT_EQ(runtimeRegistryPath({2, 0}, false),
              QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
                             "{e2803110-78b3-4664-a479-3611a381656a}"));
    EXPECT_EQ(runtimeRegistryPath({0, 1}, true),
              QStringLiteral("Installer\\Features\\09672F65AE6F653389A020AB735960EE"));
    // With the same flag set, {1, 1} goes through Wow6432Node while {0, 1} above does not; the
    // prefix depends on the key as well as on the flag.
    EXPECT_EQ(runtimeKeyPrefix({1, 1}, true),
              QStringLiteral("SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"));
    EXPECT_EQ(runtimeRootKey({0, 1}), QStringLiteral("HKEY_CLASSES_ROOT\\"));
    EXPECT_EQ(runtimeRootKey({1, 1}), QStringLiteral("HKEY_LOCAL_MACHINE\\"));
    EXPECT_EQ(installVcRuntimes(true), 0) << "runtimes are package dependencies: nothing is missing";
}

TEST(SystemUtilities, LinuxScopeChoosesTheFolders)
{
    QTemporaryDir prefix;
    // Set before the services are constructed, so that it holds whether they read it then or
    // later.
    qputenv("KELDRA_SETUP_PREFIX", prefix.path().toUtf8());
    LinuxSystemServices services;
    // Root and an ordinary user get different folders, and the test checks whichever branch it was
    // started in. The prefix shows up only in the paths for root.
    if (services.isAdministrator()) {
        EXPECT_EQ(services.uninstallStoreDir(), prefix.path() + "/var/lib/KeldraSetup/uninstall");
        EXPECT_EQ(services.applicationsDir(), prefix.path() + "/share/applications");
    } else {
        EXPECT_EQ(services.uninstallStoreDir(), qEnvironmentVariable("XDG_DATA_HOME") + "/KeldraSetup/uninstall");
        EXPECT_EQ(services.applicationsDir(), qEnvironmentVariable("XDG_DATA_HOME") + "/applications");
    }
    EXPECT_EQ(services.usersRoot(), qEnvironmentVariable("KELDRA_USERS_ROOT") + "/");
    EXPECT_EQ(services.targetPath(), QCoreApplication::applicationDirPath() + "/");
    qunsetenv("KELDRA_SETUP_PREFIX");
}

// Through sudo the person's own folders are those of the user who ran sudo (their home as the
// system's user database gives it), not root's; without root, SUDO_UID changes nothing.
TEST(SystemUtilities, ThroughSudoThePersonsFoldersAreTheInvokingUsers)
{
    QProcess getent;
    getent.start("getent", {"passwd", "65534"});
    ASSERT_TRUE(getent.waitForFinished(30000));
    // The fields of a passwd line are divided by colons and counted from 0, so field 5 is the
    // home: "nobody:x:65534:65534:nobody:/nonexistent:/usr/sbin/nologin" gives "/nonexistent".
    const QString home = QString::fromUtf8(getent.readAllStandardOutput()).trimmed().section(':', 5, 5);
    ASSERT_FALSE(home.isEmpty());
    const QByteArray usersRoot = qgetenv("KELDRA_USERS_ROOT");
    // While this variable is set it decides usersRoot(), as the test above shows, and the home
    // folder would not appear in the answer.
    qunsetenv("KELDRA_USERS_ROOT");
    qputenv("SUDO_UID", "65534");
    LinuxSystemServices services;
    // Already removed before the first question is asked, so the answers below rest on what the
    // constructor read.
    qunsetenv("SUDO_UID");
    if (services.isAdministrator()) {
        EXPECT_EQ(services.desktopDir(), home + "/Desktop");
        EXPECT_EQ(services.usersRoot(), home + "/.local/share/");
        EXPECT_EQ(services.settingsFolder(), home + "/.config");
        EXPECT_EQ(services.usualInstallParents(), QStringList{"/opt"});
    } else {
        EXPECT_EQ(services.desktopDir(), QDir::homePath() + "/Desktop");
        EXPECT_EQ(services.settingsFolder(), qEnvironmentVariable("XDG_CONFIG_HOME"));
        EXPECT_EQ(services.usualInstallParents(), QStringList{QDir::homePath()});
    }
    // The assertions that can leave the test early all stand before the variable is removed, so
    // this line is reached.
    qputenv("KELDRA_USERS_ROOT", usersRoot);
}
