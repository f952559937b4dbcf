#include "appinstaller/SequenceWorld.h"
#include "appinstaller/TreeSnapshot.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace appinstaller;
using installertest::SequenceWorld;
using installertest::writeFile;

namespace {

// What other programs and the person keep beside every path an uninstall removes: another
// program's menu entry and menu folder, another public folder, a sibling of the install folder,
// another settings store of the same organisation, another uninstall record, a desktop link.
void plantSentinels(SequenceWorld &world)
{
    const installertest::FakeSystemServices &s = world.services;
    writeFile(s.applicationsDir() + "/other-program.desktop");
    writeFile(s.applicationsDir() + "/Other/other.desktop");
    writeFile(s.usersRoot() + "Public/Other/file");
    writeFile(s.usersRoot() + "Public/KeldraNotes/file");
    writeFile(world.installDir() + "-sibling/file");
    writeFile(world.installDir() + ".txt");
    writeFile(s.settingsFolder() + "/Brenholt/Other.conf");
    writeFile(s.settingsFolder() + "/Other/Keldra.conf");
    writeFile(s.uninstallStoreDir() + "/{OTHER-GUID}.ini", "[General]\nDisplayName=Other\n");
    writeFile(s.desktopDir() + "/Other.desktop");
}

// An installed product that has run: its own log, cache and record, the person's exports,
// templates, logos and managed files, its settings store.
void installAndUse(SequenceWorld &world)
{
    world.package.writeAll();
    world.reload();
    ASSERT_TRUE(world.install());
    writeFile(world.installDir() + "/models/user-model.bin");
    for (const char *own : {"log/Keldra.log", "Cache/block", "temp/part", "UserRecord.ini"})
        writeFile(world.publicFolder() + "/" + own);
    for (const char *mine : {"ExportedReport/leak.pdf", "SaveAs/copy.jpg", "TextRemarkTemplate/Mine.json",
                             "Logos/0a1b.png", "Managed/file"})
        writeFile(world.publicFolder() + "/" + mine);
    writeFile(world.services.settingsFolder() + "/Brenholt/Keldra.conf", "[locations]\nmanagePath=x\n");
    world.reload(Maintain);
}

QString relative(const SequenceWorld &world, const QString &path)
{
    return path.mid(world.root.path().size() + 1);
}

} // namespace

// Whole-tree comparison: the uninstall removes the install's own files, its menu folder, record,
// settings store and the workstation's own public entries, and nothing else at all.
TEST(UninstallSequence, ChangesNothingBesideWhatItRemoves)
{
    for (const bool removeMine : {false, true}) {
        SCOPED_TRACE(removeMine ? "box ticked" : "box not ticked");
        SequenceWorld world;
        plantSentinels(world);
        const installertest::TreeSnapshot untouched = installertest::snapshotOf(world.root.path());
        installAndUse(world);
        world.manager->setRemoveUserOutput(removeMine);
        const installertest::TreeSnapshot used = installertest::snapshotOf(world.root.path());
        ASSERT_TRUE(world.uninstall()) << world.errors.join("; ").toStdString();
        EXPECT_EQ(world.progress, (std::vector<int>{0, 30, 60, 100}));
        const installertest::TreeSnapshot after = installertest::snapshotOf(world.root.path());

        const QString install = relative(world, world.installDir());
        const QString publicFolder = relative(world, world.publicFolder());
        // The user's file in the install folder stays, and with it the folders it needs.
        const QStringList userInInstall = {install, install + "/models", install + "/models/user-model.bin"};
        QStringList removed = {relative(world, world.services.applicationsDir() + "/Keldra"),
                               relative(world, world.services.uninstallStoreDir() + "/{5E1A-KELDRA-TEST}.ini"),
                               relative(world, world.services.settingsFolder() + "/Brenholt/Keldra.conf"),
                               "package"};
        for (const char *own : {"log", "Cache", "temp", "UserRecord.ini"})
            removed.append(publicFolder + "/" + own);
        if (removeMine)
            removed.append(publicFolder);
        installertest::TreeSnapshot expected = installertest::without(used, removed + QStringList{install});
        for (const QString &path : userInInstall)
            expected.insert(path, used.value(path));
        EXPECT_EQ(installertest::differences(expected, installertest::without(after, {"package"})), QStringList());
        // Every sentinel of before the install stands as it stood.
        EXPECT_EQ(installertest::differences(installertest::without(untouched, {"package"}),
                                             installertest::without(after, {"package", install, publicFolder})),
                  QStringList());
        EXPECT_FALSE(world.registry().exists());
    }
}

TEST(UninstallSequence, TickedBoxRemovesUserOutputToo)
{
    SequenceWorld world;
    installAndUse(world);
    world.manager->setRemoveUserOutput(true);
    ASSERT_TRUE(world.uninstall());
    EXPECT_FALSE(QFileInfo::exists(world.publicFolder()));
}

TEST(UninstallSequence, ManagedFolderOutsideThePublicFolderIsNeverRemoved)
{
    SequenceWorld world;
    installAndUse(world);
    const QString elsewhere = world.root.path() + "/my-archive";
    writeFile(elsewhere + "/precious");
    writeFile(world.services.settingsFolder() + "/Brenholt/Keldra.conf", "[locations]\nmanagePath=" + elsewhere.toUtf8() + "\n");
    world.manager->setRemoveUserOutput(true);
    ASSERT_TRUE(world.uninstall());
    EXPECT_TRUE(QFileInfo::exists(elsewhere + "/precious"));
}

TEST(UninstallSequence, LockedPublicFolderStopsAtZeroAndKeepsTheEntry)
{
    SequenceWorld world;
    installAndUse(world);
    world.services.lockedPaths.insert(world.publicFolder() + "/log");
    EXPECT_FALSE(world.uninstall());
    EXPECT_EQ(world.errors, QStringList{"KiIaaZXWuBiJzUbsxS"});
    EXPECT_EQ(world.progress, std::vector<int>{0});
    EXPECT_TRUE(world.registry().exists());
    EXPECT_TRUE(QFileInfo::exists(world.services.applicationsDir() + "/Keldra"));
}

// A person who links a folder of the install, the public folder or anything inside a folder the
// uninstall removes whole to a place elsewhere loses nothing there: removal unlinks links and never
// walks through them, at the top of a removed tree or anywhere below it.
TEST(UninstallSequence, LinksPlantedInsideAreNeverFollowed)
{
    struct Case
    {
        const char *name;
        QString (*link)(const SequenceWorld &);
        const char *target; // below the folder elsewhere; "" for the folder itself
        bool removeMine;
        bool linkGoes; // the link lies in what the uninstall removes (the install keeps what it did not write)
    };
    const auto menu = [](const SequenceWorld &w) { return w.services.applicationsDir() + "/Keldra"; };
    const Case cases[] = {
        {"install sub-folder", [](const SequenceWorld &w) { return w.installDir() + "/translations"; }, "", false,
         false},
        {"public folder", [](const SequenceWorld &w) { return w.publicFolder(); }, "", true, true},
        {"log folder", [](const SequenceWorld &w) { return w.publicFolder() + "/log"; }, "", false, true},
        {"menu folder", menu, "", false, true},
        {"folder in the public folder, box ticked",
         [](const SequenceWorld &w) { return w.publicFolder() + "/ExportedReport"; }, "", true, true},
        {"folder deeper in the public folder, box ticked",
         [](const SequenceWorld &w) { return w.publicFolder() + "/SaveAs/2024"; }, "", true, true},
        {"folder in the log folder", [](const SequenceWorld &w) { return w.publicFolder() + "/log/archive"; }, "",
         false, true},
        {"file in the log folder", [](const SequenceWorld &w) { return w.publicFolder() + "/log/Keldra.log"; },
         "/Keldra.log", false, true},
        {"folder in the menu folder", [](const SequenceWorld &w) { return w.services.applicationsDir() + "/Keldra/More"; },
         "", false, true},
        {"file in the menu folder",
         [](const SequenceWorld &w) { return w.services.applicationsDir() + "/Keldra/Keldra.desktop"; },
         "/Keldra.desktop", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SequenceWorld world;
        installAndUse(world);
        const QString elsewhere = world.root.path() + "/elsewhere";
        writeFile(elsewhere + "/Editor_en.qm", "precious");
        writeFile(elsewhere + "/Keldra.log", "precious");
        writeFile(elsewhere + "/Keldra.desktop", "precious");
        writeFile(elsewhere + "/deeper/file", "precious");
        const installertest::TreeSnapshot kept = installertest::snapshotOf(elsewhere);
        const QString link = c.link(world);
        QFile::remove(link);
        QDir(link).removeRecursively();
        QDir().mkpath(QFileInfo(link).path());
        ASSERT_TRUE(QFile::link(elsewhere + c.target, link));
        world.manager->setRemoveUserOutput(c.removeMine);
        EXPECT_TRUE(world.uninstall()) << world.errors.join("; ").toStdString();
        EXPECT_EQ(installertest::differences(kept, installertest::snapshotOf(elsewhere)), QStringList());
        EXPECT_EQ(QFileInfo(link).isSymLink(), !c.linkGoes);
        EXPECT_FALSE(QFileInfo::exists(menu(world)));
    }
}

TEST(UninstallSequence, UnverifiedInstallLocationIsRefused)
{
    SequenceWorld world;
    installAndUse(world);
    RegistryHelper registry = world.registry();
    for (const QString &location : {QString(), QStringLiteral("/"), QDir::homePath(), world.publicFolder()}) {
        SCOPED_TRACE(location.toStdString());
        ASSERT_TRUE(registry.writeInstallLocation(location));
        world.reload(Maintain);
        EXPECT_FALSE(world.uninstall());
        EXPECT_EQ(world.errors.size(), 1);
        EXPECT_TRUE(world.progress.empty());
        EXPECT_TRUE(QFileInfo::exists(world.publicFolder() + "/log/Keldra.log"));
    }
}
