/*
 * Runs whole installs and upgrades over small generated archives and checks the files, the
 * registry record, the reported errors, the progress and the recorded sleeps. A test writes a good
 * package, alters what it is about, calls reload() and then install(). Refusals are judged by what
 * remains: many tests look for leftovers or compare the tree before and after, since an error text
 * alone would not show a half-made install. The last tests cover the rules for install folders and
 * for the contents of archives.
 */
#include "appinstaller/SequenceWorld.h"
#include "appinstaller/TreeSnapshot.h"
#include "appinstaller/logic/DesktopEntry.h"
#include "appinstaller/logic/InstallFolderGuard.h"
#include "support/QtPrinters.h"
#include "support/TestWorld.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace appinstaller;
using installertest::SequenceWorld;
using installertest::ZipEntry;

namespace {

// A file that cannot be opened reads as an empty string, so the comparisons below fail on a
// missing file instead of needing a check of their own.
QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Every path below the folder, relative, sorted.
QStringList treeOf(const QString &folder)
{
    QStringList paths;
    // Hidden and System bring in dot files, broken links and sockets too, so such leftovers also
    // show up in a comparison.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    // The folder must come without a trailing slash: for "/tmp/w" the path "/tmp/w/a/b" is cut
    // after 7 characters and gives "a/b".
    while (it.hasNext())
        paths.append(it.next().mid(folder.size() + 1));
    // The iterator promises no order, so two listings are comparable only once sorted.
    paths.sort();
    return paths;
}

} // namespace

TEST(InstallSequence, FreshInstallMatchesTheArchives)
{
    SequenceWorld world;
    world.package.writeAll();
    world.reload();
    ASSERT_TRUE(world.install()) << world.errors.join("; ").toStdString();
    EXPECT_TRUE(world.errors.isEmpty());
    // Read in pairs, these are the start and end of four steps: 0 to 25, 25 to 50, 50 to 75 and 75
    // to 100. That is why the inner bounds appear twice.
    EXPECT_EQ(world.progress, (std::vector<int>{0, 25, 25, 50, 50, 75, 75, 100}));
    EXPECT_EQ(world.steps.first(), QStringLiteral("WritingTheRegistryQAbhbSHtLc"));
    EXPECT_EQ(world.steps.last(), QStringLiteral("CreateAMenulzLNyDHEnd"));

    // The reference tree: Python's own extraction of the archives, without the Standard folder.
    QTemporaryDir expected;
    ASSERT_TRUE(installertest::extractZip(world.package.corePath(), expected.path()));
    // Both components unpack into one common tree; only the uninstaller gets a folder of its own.
    ASSERT_TRUE(installertest::extractZip(world.package.folder + "Components/Models.zip", expected.path()));
    ASSERT_TRUE(installertest::extractZip(world.package.folder + "Uninstall/Uninstall.zip", expected.path() + "/Uninstall"));
    QDir(expected.path() + "/Standard").removeRecursively();
    // The uninstaller keeps the package description the install was made from, not its archive's.
    QFile::remove(expected.path() + "/Uninstall/AppConfig.xml");
    // QFile::copy does not overwrite, so it would fail if the archive's description had not been
    // removed first.
    ASSERT_TRUE(QFile::copy(world.package.folder + "AppConfig.xml", expected.path() + "/Uninstall/AppConfig.xml"));
    QProcess diff;
    // A recursive diff reports files missing on either side as well as changed ones. The manifest
    // is left out because the archives do not hold it. Permissions are not compared, hence the
    // separate checks of the executable bit below.
    diff.start("diff", {"-r", "-x", "InstallManifest.txt", expected.path(), world.installDir()});
    ASSERT_TRUE(diff.waitForFinished(30000));
    EXPECT_EQ(diff.exitCode(), 0) << diff.readAllStandardOutput().toStdString();
    EXPECT_TRUE(QFileInfo(world.installDir() + "/Keldra").isExecutable());
    EXPECT_FALSE(QFileInfo(world.installDir() + "/translations/Editor_en.qm").isExecutable());
    EXPECT_FALSE(QFileInfo::exists(world.installDir() + ".setup-staging"));

    const RegistryHelper registry = world.registry();
    EXPECT_EQ(registry.readDisplayVersion(), QStringLiteral("1.2.0"));
    EXPECT_EQ(registry.readInstallLocation(), world.installDir());
    EXPECT_EQ(registry.readValue("ProductGuid", world.config.getGuid()), world.config.getGuid());
    EXPECT_EQ(registry.readDisplayName(), QStringLiteral("Keldra"));
    EXPECT_EQ(registry.readValue("Publisher", world.config.getGuid()), QStringLiteral("Brenholt"));
    EXPECT_EQ(registry.readValue("UninstallString", world.config.getGuid()),
              world.installDir() + "/Uninstall/KeldraSetup");

    const QString menuEntry = world.services.applicationsDir() + "/Keldra/Keldra.desktop";
    installertest::expectValidDesktopFile(menuEntry);
    // The program is quoted because Exec is split into arguments; the icon path is a plain value
    // and stands without quotes.
    EXPECT_TRUE(readAll(menuEntry).contains("Exec=\"" + world.installDir() + "/Keldra\""));
    EXPECT_TRUE(readAll(menuEntry).contains("Icon=" + world.installDir() + "/keldra.png"));
}

TEST(InstallSequence, DesktopEntryQuotesOddFolders)
{
    QTemporaryDir folder;
    // Holds the characters that need care inside a quoted argument. Quotes, dollar signs,
    // backticks and backslashes each get a backslash, while "100%" becomes "100%%", since a single
    // percent sign starts a field code.
    const QString program = "/opt/My \"Keldra\" $HOME `x` 100% back\\slash/Keldra";
    EXPECT_EQ(DesktopEntry::quoteExecArgument(program),
              "\"/opt/My \\\"Keldra\\\" \\$HOME \\`x\\` 100%% back\\\\slash/Keldra\"");
    const QString path = folder.filePath("odd.desktop");
    // The line break in the name must not reach the file as it is: "X" would then stand on a line
    // of its own and the validator would reject the entry.
    ASSERT_TRUE(DesktopEntry::write(path, "Keldra\nX", program, "/opt/My \"Keldra\"", "/opt/My \"Keldra\"/k.png", "{G}"));
    installertest::expectValidDesktopFile(path);
    EXPECT_TRUE(DesktopEntry::belongsTo(path, "{G}"));
    EXPECT_FALSE(DesktopEntry::belongsTo(path, "{OTHER}"));
}

TEST(InstallSequence, CraftedArchivesLandNothingOutsideAndFail)
{
    struct Case
    {
        const char *name;
        std::vector<ZipEntry> entries;
    };
    // An absolute name outside the install folder, in this test run's own temporary world.
    const std::string outside = keldratest::worldRoot() + "/escaped.txt";
    // Each archive starts with a proper program entry, so a refusal must come from what follows.
    // For example, "a/../../escaped.txt" goes down one folder and up two, ending beside the
    // install folder. In the last case "out" is a link to "..", so the plain-looking
    // "out/escaped.txt" would land there too.
    const std::vector<Case> cases = {
        {"parent folder", {{"Keldra", "x", 0755}, {"../escaped.txt", "x"}}},
        {"deep parent folder", {{"Keldra", "x", 0755}, {"a/../../escaped.txt", "x"}}},
        {"absolute name", {{"Keldra", "x", 0755}, {outside.c_str(), "x"}}},
        {"backslash", {{"Keldra", "x", 0755}, {"..\\escaped.txt", "x"}}},
        {"symbolic link then a write through it",
         {{"Keldra", "x", 0755}, {"out", "", 0777, ".."}, {"out/escaped.txt", "x"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SequenceWorld world;
        world.package.writeAll();
        // Replaces only the core archive; the rest of the package stays as writeAll() made it.
        ASSERT_TRUE(installertest::writeZip(world.package.corePath(), c.entries));
        world.reload();
        // Taken right before the install, so that any difference afterwards is the install's
        // doing.
        const QStringList before = treeOf(world.root.path());
        EXPECT_FALSE(world.install());
        // Asserted, because first() below needs an element.
        ASSERT_EQ(world.errors.size(), 1);
        EXPECT_TRUE(world.errors.first().startsWith("UnsafeArchiveEntry")) << world.errors.first().toStdString();
        EXPECT_TRUE(world.services.sleeps.empty()) << "a refused entry is not retried";
        EXPECT_EQ(treeOf(world.root.path()), before) << "nothing stays behind, inside or outside";
        // The tree comparison covers only world.root, so the absolute target is looked for by
        // itself.
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(outside)));
        EXPECT_FALSE(world.registry().exists());
    }
}

TEST(InstallSequence, SizeCapStopsAnOversizedArchive)
{
    SequenceWorld world;
    world.package.writeAll();
    // One entry of 5000 bytes against the cap of 4096 set below: its unpacked content alone is 904
    // bytes over.
    ASSERT_TRUE(installertest::writeZip(world.package.corePath(), {{"Keldra", QString(5000, 'k'), 0755}}));
    world.reload();
    world.manager->setExtractionCaps(4096, 100);
    EXPECT_FALSE(world.install());
    EXPECT_EQ(world.errors, QStringList{"TheArchiveIsTooLarge"});
    EXPECT_FALSE(QFileInfo::exists(world.installDir()));
    EXPECT_FALSE(world.registry().exists());
}

// A damaged archive stays damaged: it is reported at once, by name, and nothing stays behind.
TEST(InstallSequence, DamagedArchiveIsReportedAtOnce)
{
    // The first damage keeps the opening zip signature but has nothing valid behind it; the second
    // cuts off the rear half, where a zip keeps its directory. The functions return void, as
    // ASSERT_TRUE requires of the function it stands in.
    const std::vector<std::pair<const char *, std::function<void(const QString &)>>> damages = {
        {"not a zip archive",
         [](const QString &path) {
             QFile core(path);
             ASSERT_TRUE(core.open(QIODevice::WriteOnly));
             core.write("PK\x03\x04 this is not a zip archive");
         }},
        {"cut short", [](const QString &path) { QFile::resize(path, QFileInfo(path).size() / 2); }},
    };
    for (const auto &[name, damage] : damages) {
        SCOPED_TRACE(name);
        SequenceWorld world;
        world.package.writeAll();
        damage(world.package.corePath());
        world.reload();
        EXPECT_FALSE(world.install());
        // The fake services record sleeps instead of sleeping, so an empty list shows that the
        // installer did not wait and try again.
        EXPECT_TRUE(world.services.sleeps.empty()) << "nothing to wait for";
        EXPECT_EQ(world.errors, QStringList{"ThePackageFileIsDamaged"});
        // The first step completed and the second had only begun when the damage was found.
        EXPECT_EQ(world.progress, (std::vector<int>{0, 25, 25}));
        EXPECT_FALSE(world.registry().exists()) << "a failed install leaves no uninstall entry";
        EXPECT_FALSE(QFileInfo::exists(world.installDir()));
        EXPECT_FALSE(QFileInfo::exists(world.installDir() + ".setup-staging"));
        EXPECT_FALSE(QFileInfo::exists(world.services.applicationsDir() + "/Keldra"));
    }
}

TEST(InstallSequence, FreshInstallRefusesAForeignFolder)
{
    SequenceWorld world;
    world.package.writeAll();
    world.reload();
    // The folder exists without any record of an install, so the file in it must belong to someone
    // else. Its presence is enough; it stays empty.
    QDir().mkpath(world.installDir());
    QFile mine(world.installDir() + "/thesis.odt");
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.close();
    EXPECT_FALSE(world.install());
    EXPECT_EQ(world.errors.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(world.installDir() + "/thesis.odt"));
    EXPECT_FALSE(world.registry().exists());
}

TEST(InstallSequence, UpgradeRefusesUnverifiedFolders)
{
    SequenceWorld world;
    world.package.writeAll();
    world.reload();
    QDir().mkpath(world.publicFolder());
    const QString sentinel = QDir::homePath() + "/keep-me.txt";
    QFile keep(sentinel);
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();
    // An upgrade works on the folder that the record names, so a wrong record could point it at a
    // person's files. The list has an empty location, the root, the home folder, the public
    // folder, the users root, a system folder and a path that climbs out through "..".
    for (const QString &location : {QString(), QStringLiteral("/"), QDir::homePath(), world.publicFolder(),
                                    world.services.usersRoot(), QStringLiteral("/usr"), world.installDir() + "/../.."}) {
        SCOPED_TRACE(location.toStdString());
        RegistryHelper registry = world.registry();
        ASSERT_TRUE(registry.writeDisplayVersion("1.0"));
        ASSERT_TRUE(registry.writeInstallLocation(location));
        world.reload(Upgrade);
        // The location is passed on just as the record gives it, so the refusal has to come from
        // install() itself.
        world.config.setInstallDir(location);
        EXPECT_FALSE(world.install());
        EXPECT_EQ(world.errors.size(), 1);
        EXPECT_TRUE(world.progress.empty()) << "refused before any step";
        EXPECT_TRUE(QFileInfo::exists(sentinel));
        EXPECT_TRUE(QFileInfo::exists(world.publicFolder()));
        EXPECT_EQ(world.registry().readDisplayVersion(), QStringLiteral("1.0"));
    }
}

TEST(InstallSequence, UpgradeReplacesTheProductAndKeepsUserFiles)
{
    SequenceWorld world;
    world.package.writeAll("v1");
    world.reload();
    ASSERT_TRUE(world.install());
    // Lies inside a folder that the product also fills, so the upgrade cannot simply discard the
    // old folder whole.
    QFile mine(world.installDir() + "/translations/my-notes.txt");
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.close();

    // A failing upgrade keeps the old product and its entry.
    world.package.version = "1.3.0";
    world.package.writeAll("v2");
    // Only the second component is broken; the new core archive is good, and still none of it may
    // reach the installed product.
    QFile::resize(world.package.folder + "Components/Models.zip", 10);
    world.reload(Upgrade);
    world.config.setInstallDir(world.registry().readInstallLocation());
    EXPECT_FALSE(world.install());
    EXPECT_EQ(readAll(world.installDir() + "/Keldra"), "#!/bin/sh\necho v1\n");
    EXPECT_TRUE(QFileInfo::exists(world.installDir() + "/only-v1.txt"));
    EXPECT_EQ(world.registry().readDisplayVersion(), "1.2.0");
    EXPECT_FALSE(QFileInfo::exists(world.installDir() + ".setup-staging"));

    // Writes sound archives again, the cut one included. The description keeps version 1.3.0 from
    // the failed attempt.
    world.package.writeArchives("v2");
    world.reload(Upgrade);
    world.config.setInstallDir(world.registry().readInstallLocation());
    ASSERT_TRUE(world.install()) << world.errors.join("; ").toStdString();
    EXPECT_EQ(world.steps.first(), "InTheUpgrade096N7IFH");
    EXPECT_EQ(readAll(world.installDir() + "/Keldra"), "#!/bin/sh\necho v2\n");
    // This file came with the old product and is not in the new one, so it goes, while the
    // person's notes beside the translations stay.
    EXPECT_FALSE(QFileInfo::exists(world.installDir() + "/only-v1.txt"));
    EXPECT_TRUE(QFileInfo::exists(world.installDir() + "/only-v2.txt"));
    EXPECT_TRUE(QFileInfo::exists(world.installDir() + "/translations/my-notes.txt"));
    EXPECT_FALSE(QFileInfo::exists(world.installDir() + ".setup-previous"));
    EXPECT_EQ(world.registry().readDisplayVersion(), "1.3.0");
    PackageConfig uninstaller;
    ASSERT_TRUE(uninstaller.readAppConfig(world.installDir() + "/Uninstall/AppConfig.xml"));
    EXPECT_EQ(uninstaller.getVersion(), "1.3.0") << "the uninstaller describes what is installed";
    // The uninstaller's description and the record both say 1.3.0, and this match gives
    // maintenance. A description left at 1.2.0 would no longer agree with the record.
    EXPECT_EQ(installMode(world.registry(), uninstaller.getVersion()), Maintain);
}

TEST(InstallSequence, MissingArchiveFailsAtOnce)
{
    SequenceWorld world;
    world.package.writeAll();
    // The core and model archives are still good, so this also shows that nothing of them stays
    // when a later one is missing.
    QFile::remove(world.package.folder + "Uninstall/Uninstall.zip");
    world.reload();
    EXPECT_FALSE(world.install());
    EXPECT_TRUE(world.services.sleeps.empty()) << "a missing file is not waited for";
    EXPECT_EQ(world.errors, QStringList{"ThePackageIsIncomplete"});
    EXPECT_FALSE(QFileInfo::exists(world.installDir()));
    EXPECT_FALSE(world.registry().exists());
}

// A link, a file or another user's folder at the staging or previous path, in a folder that anyone
// may write, is refused and left as it is; what it points to is never touched.
TEST(InstallSequence, ForeignThingsAtTheStagingPathsAreRefused)
{
    struct Case
    {
        const char *name;
        const char *suffix;
        bool link;
    };
    std::vector<Case> cases = {{"link at staging", ".setup-staging", true},
                               {"link at previous", ".setup-previous", true},
                               {"file at staging", ".setup-staging", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SequenceWorld world;
        world.package.writeAll();
        world.reload();
        const QString victim = world.root.path() + "/victim";
        installertest::writeFile(victim + "/precious.txt", "precious");
        // The parent folder has to exist before anything can be planted beside the install folder.
        QDir().mkpath(world.root.path() + "/opt");
        const QString planted = world.installDir() + c.suffix;
        if (c.link)
            ASSERT_TRUE(QFile::link(victim, planted));
        else
            installertest::writeFile(planted);
        // Covers the whole root, so it also shows whether the folder that a planted link points to
        // was changed.
        const installertest::TreeSnapshot before = installertest::snapshotOf(world.root.path());
        EXPECT_FALSE(world.install());
        EXPECT_EQ(world.errors, QStringList{"SomethingIsInTheWay"});
        EXPECT_EQ(installertest::differences(before, installertest::snapshotOf(world.root.path())), QStringList());
        EXPECT_FALSE(world.registry().exists());
    }
    // Giving a folder to another user takes root, so for other users the test ends here.
    if (::geteuid() != 0)
        return;
    // Root meets a real folder of another user there.
    SequenceWorld world;
    world.package.writeAll();
    world.reload();
    const QString staging = world.installDir() + ".setup-staging";
    installertest::writeFile(staging + "/theirs.txt");
    // Only the folder changes hands; the file in it still belongs to root, so the refusal must
    // come from the folder's owner.
    ASSERT_EQ(::chown(QFile::encodeName(staging).constData(), 65534, 65534), 0);
    EXPECT_FALSE(world.install());
    EXPECT_EQ(world.errors, QStringList{"SomethingIsInTheWay"});
    EXPECT_TRUE(QFileInfo::exists(staging + "/theirs.txt"));
}

TEST(InstallSequence, SystemFoldersAreRefusedWhereverTheyLie)
{
    SequenceWorld world;
    using P = InstallLocationProblem;
    // A path with ".." counts as not absolute even when it starts with a slash:
    // "/opt/../etc/Keldra" is refused as written, not resolved and then reported as a system
    // folder.
    const std::pair<const char *, InstallLocationProblem> refusals[] = {
        {"/etc/Keldra", P::SystemFolder},   {"/etc/x/Keldra", P::SystemFolder},     {"/usr/Keldra", P::SystemFolder},
        {"/usr/local/Keldra", P::SystemFolder}, {"/usr/share/Keldra", P::SystemFolder}, {"/boot/Keldra", P::SystemFolder},
        {"/root/Keldra", P::SystemFolder},  {"/var/Keldra", P::SystemFolder},       {"/var/opt/Keldra", P::SystemFolder},
        {"/bin/Keldra", P::SystemFolder},   {"/lib/Keldra", P::SystemFolder},       {"/sys/Keldra", P::SystemFolder},
        {"/proc/Keldra", P::SystemFolder},  {"/dev/Keldra", P::SystemFolder},       {"/run/Keldra", P::SystemFolder},
        {"/opt", P::TopLevel},              {"/", P::TopLevel},                     {"", P::NotAbsolute},
        {"relative/Keldra", P::NotAbsolute}, {"/opt/../etc/Keldra", P::NotAbsolute},
    };
    for (const auto &[refused, problem] : refusals) {
        EXPECT_FALSE(isSafeInstallLocation(QString::fromLatin1(refused), world.services)) << refused;
        EXPECT_EQ(installLocationProblem(QString::fromLatin1(refused), world.services), problem) << refused;
    }
    // The fake desktop lies directly below the test root, so its parent is that root, which also
    // holds the users and settings folders.
    EXPECT_EQ(installLocationProblem(QFileInfo(world.services.desktopDir()).path(), world.services),
              P::HoldsUserFolders);
    // Names are compared whole, not by their beginning: "/usrdata" is not "/usr", and "/srvx" is a
    // name of its own.
    for (const char *allowed : {"/opt/Keldra", "/opt/tools/Keldra", "/srvx/Keldra", "/usrdata/Keldra"})
        EXPECT_TRUE(isSafeInstallLocation(QString::fromLatin1(allowed), world.services)) << allowed;
    EXPECT_TRUE(isUsualInstallLocation(world.installDir(), world.services));
    EXPECT_FALSE(isUsualInstallLocation(world.root.path() + "/elsewhere/Keldra", world.services));
    // "optional" begins with "opt" but is a different folder, so it must not count as the usual
    // parent.
    EXPECT_FALSE(isUsualInstallLocation(world.root.path() + "/optional/Keldra", world.services));
    // An install into one of them is tried only in the read-only namespace of system_tests.sh,
    // never here, where root could write.
}

// Two entries of one name: a reviewer listing the archive sees the first, so none is installed.
TEST(InstallSequence, DuplicateEntriesAreRefused)
{
    // The first archive repeats a name exactly. In the second, "lib//a.so" names the same file as
    // "lib/a.so" once the doubled slash is collapsed. In the third, the clash is with an entry of
    // the models archive, so names must be unique across all components.
    const std::vector<std::vector<ZipEntry>> archives = {
        {{"Keldra", "first", 0755}, {"Keldra", "second", 0755}},
        {{"Keldra", "x", 0755}, {"lib/a.so", "first"}, {"lib//a.so", "second"}},
        {{"Keldra", "x", 0755}, {"models/net.bin", "shadows the other component"}},
    };
    for (const auto &entries : archives) {
        SequenceWorld world;
        world.package.writeAll();
        ASSERT_TRUE(installertest::writeZip(world.package.corePath(), entries));
        world.reload();
        const installertest::TreeSnapshot before = installertest::snapshotOf(world.root.path());
        EXPECT_FALSE(world.install());
        EXPECT_EQ(world.errors, QStringList{"DuplicateArchiveEntry"});
        EXPECT_EQ(installertest::differences(before, installertest::snapshotOf(world.root.path())), QStringList());
    }
}

// The archives may unpack to no more than the disk has free nor to a hundred times their size;
// a write that fails says why.
TEST(InstallSequence, BombsAreMeasuredAgainstTheDiskAndTheArchive)
{
    // 3 << 20 is 3145728 characters, or 3 MiB, all alike, so they pack into a few kilobytes.
    const QString zeros(3 << 20, QLatin1Char('0'));
    {
        SequenceWorld world;
        world.package.writeAll();
        ASSERT_TRUE(installertest::writeZip(world.package.corePath(), {{"Keldra", "x", 0755}, {"bomb.bin", zeros}}));
        world.reload();
        // With 1 MiB free, the 3 MiB do not fit. The archive also breaks the limit of a hundred
        // times its size, so this shows that the disk's limit is the one reported when both apply.
        world.services.freeBytes = quint64(1) << 20;
        EXPECT_FALSE(world.install());
        EXPECT_EQ(world.errors, QStringList{"NotEnoughDiskSpace"});
        EXPECT_FALSE(QFileInfo::exists(world.installDir() + ".setup-staging"));
    }
    {
        SequenceWorld world;
        world.package.writeAll();
        ASSERT_TRUE(installertest::writeZip(world.package.corePath(), {{"Keldra", "x", 0755}, {"bomb.bin", zeros}}));
        // Free space stays at the fake's default of 100 GiB, so only the size ratio can refuse
        // here: an archive of 5 kB may unpack to 500 kB, far below 3 MiB.
        world.reload();
        EXPECT_FALSE(world.install()) << "3 MiB from a few kilobytes on a big disk";
        EXPECT_EQ(world.errors, QStringList{"TheArchiveIsTooLarge"});
        EXPECT_FALSE(QFileInfo::exists(world.installDir() + ".setup-staging"));
    }
}
