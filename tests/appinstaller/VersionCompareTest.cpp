/*
 * Pins how two versions are compared, how a text is split, and which install mode follows from the
 * package's version and the uninstall entry. The mode test writes its entries through
 * RegistryHelper into a fake system below a temporary folder.
 */
#include "appinstaller/FakeSystemServices.h"
#include "appinstaller/logic/InstallMode.h"
#include "appinstaller/logic/RegistryHelper.h"
#include "appinstaller/logic/VersionCompare.h"
#include "support/QtPrinters.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace appinstaller;

TEST(VersionCompare, ComparesFieldsAsNumbersWithMissingFieldsAsZero)
{
    struct Row
    {
        const char *first, *second;
        // 0 for equal versions, 1 when the first is newer, 2 when the second is.
        int expected;
    };
    // Fields that are not numbers count as 0, blanks around a number are ignored, and a minus sign
    // is honoured: " 7.-1" ties on 7, then -1 is below 0, giving 2. The number of twenty nines
    // does not fit in 64 bits and must still rank above 1.
    const Row rows[] = {
        {"1.10", "1.9", 1},       {"2.0.0", "10.0.0", 2}, {"1.2.a", "1.2.0", 0}, {"3", "", 1},
        {"1.2", "1.2.9", 2},      // package 1.2 against installed 1.2.9: the installed one is newer
        {"1.2.3", "1.2", 1},      // the package's third field against a missing one
        {"1.2", "1.2.0.0", 0},    {"", "0.5", 2}, {"0.5", "", 1}, {"", "", 0},
        {" 7.-1", "7.0", 2},      {"1.2", "1.2", 0}, {"99999999999999999999", "1", 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.first) + " vs " + row.second);
        EXPECT_EQ(compareVersion(QString::fromLatin1(row.first), QString::fromLatin1(row.second)), row.expected);
    }
}

TEST(VersionCompare, SplitStringKeepsEmptyPieces)
{
    EXPECT_EQ(splitString("1..2.", "."), QStringList({"1", "", "2", ""}));
    EXPECT_EQ(splitString("", "."), QStringList({""}));
    EXPECT_EQ(splitString("a::b", "::"), QStringList({"a", "b"}));
    EXPECT_EQ(splitString("abc", ""), QStringList({"abc"}));
}

TEST(VersionCompare, InstallModeFollowsTheUninstallEntry)
{
    QTemporaryDir root;
    installertest::FakeSystemServices services(root.path());
    RegistryHelper registry(services, QStringLiteral("{K-1}"));
    // No uninstall entry has been written yet.
    EXPECT_EQ(installMode(registry, "1.0"), Fresh);

    struct Row
    {
        const char *package, *installed;
        InstallMode mode;
    };
    const Row rows[] = {{"1.10", "1.9", Upgrade},      {"1.2", "1.2.9", NewerInstalled}, {"1.2.3", "1.2", Upgrade},
                        {"2.0.0", "10.0.0", NewerInstalled}, {"1.2.0", "1.2", Maintain}};
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.package) + " over " + row.installed);
        // Each row overwrites the version in the same entry.
        ASSERT_TRUE(registry.writeDisplayVersion(QString::fromLatin1(row.installed)));
        EXPECT_EQ(installMode(registry, QString::fromLatin1(row.package)), row.mode);
    }

    // Removes the last row's version 1.2; with it still there, package 3 would be an upgrade
    // anyway and the check would prove nothing.
    ASSERT_TRUE(registry.clear());
    ASSERT_TRUE(registry.writeInstallLocation(QStringLiteral("/opt/Keldra")));
    EXPECT_EQ(installMode(registry, "3"), Upgrade) << "an entry without DisplayVersion is version 0";
}
