#include "appinstaller/SequenceWorld.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <gtest/gtest.h>

using namespace appinstaller;
using installertest::SequenceWorld;

namespace {

void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("x");
}

// An installed product that has run: public folder with log, cache and outputs, settings.
void installAndUse(SequenceWorld &world)
{
    world.package.writeAll();
    world.reload();
    ASSERT_TRUE(world.install());
    touch(world.installDir() + "/models/user-model.bin");
    touch(world.publicFolder() + "/log/Keldra.log");
    touch(world.publicFolder() + "/Cache/block");
    touch(world.publicFolder() + "/UserRecord.ini");
    touch(world.publicFolder() + "/ExportedReport/leak.pdf");
    touch(world.publicFolder() + "/SaveAs/copy.jpg");
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, "Brenholt", "Keldra");
    settings.setValue("locations/managePath", world.publicFolder() + "/Managed");
    settings.sync();
    touch(world.publicFolder() + "/Managed/file");
    touch(world.services.desktopDir() + "/Keldra.desktop");
    world.reload(Maintain);
}

} // namespace

TEST(UninstallSequence, RemovesWhatWasInstalledAndKeepsUserOutput)
{
    SequenceWorld world;
    installAndUse(world);
    const QString settingsFile =
        QSettings(QSettings::IniFormat, QSettings::UserScope, "Brenholt", "Keldra").fileName();
    ASSERT_TRUE(world.uninstall()) << world.errors.join("; ").toStdString();
    EXPECT_EQ(world.progress, (std::vector<int>{0, 30, 60, 100}));
    EXPECT_EQ(QDir(world.installDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"models"});
    EXPECT_TRUE(QFileInfo::exists(world.installDir() + "/models/user-model.bin"));
    EXPECT_EQ(QDir(world.publicFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"ExportedReport", "SaveAs"}));
    EXPECT_FALSE(QFileInfo::exists(settingsFile));
    EXPECT_FALSE(QFileInfo::exists(world.services.applicationsDir() + "/Keldra"));
    EXPECT_TRUE(QFileInfo::exists(world.services.desktopDir() + "/Keldra.desktop"))
        << "a desktop file that is not ours stays";
    EXPECT_FALSE(world.registry().exists());
}

TEST(UninstallSequence, TickedBoxRemovesUserOutputToo)
{
    SequenceWorld world;
    installAndUse(world);
    world.manager->setRemoveUserOutput(true);
    ASSERT_TRUE(world.uninstall());
    EXPECT_FALSE(QFileInfo::exists(world.publicFolder()));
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

TEST(UninstallSequence, ManagedFolderOutsideThePublicFolderIsNeverRemoved)
{
    SequenceWorld world;
    installAndUse(world);
    const QString elsewhere = world.root.path() + "/my-archive";
    touch(elsewhere + "/precious");
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, "Brenholt", "Keldra");
    settings.setValue("locations/managePath", elsewhere);
    settings.sync();
    world.manager->setRemoveUserOutput(true);
    ASSERT_TRUE(world.uninstall());
    EXPECT_TRUE(QFileInfo::exists(elsewhere + "/precious"));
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
