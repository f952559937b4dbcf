/*
 * Checks how an application's uninstall entry is stored, one .ini file per GUID in a folder of the
 * fake services. The temporary root gives each test an empty store of its own. The tests cover the
 * life of an entry from missing to cleared, and GUIDs that must not become a file name.
 */
#include "appinstaller/FakeSystemServices.h"
#include "appinstaller/logic/RegistryHelper.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using appinstaller::RegistryHelper;

TEST(RegistryHelper, EntryCountsOnlyWithValues)
{
    QTemporaryDir root;
    installertest::FakeSystemServices services(root.path());
    RegistryHelper registry(services, QStringLiteral("{K-1}"));
    EXPECT_FALSE(registry.exists());

    // A key without values: the file is there but empty.
    QDir().mkpath(services.uninstallStoreDir());
    QFile empty(services.uninstallStoreDir() + QStringLiteral("/{K-1}.ini"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    // The file alone makes no entry; the first value written below does.
    EXPECT_FALSE(registry.exists());
    EXPECT_TRUE(registry.readInstallLocation().isEmpty());

    ASSERT_TRUE(registry.writeInstallLocation(QStringLiteral("/opt/Kel dra")));
    EXPECT_TRUE(registry.exists());
    EXPECT_EQ(registry.readInstallLocation(), QStringLiteral("/opt/Kel dra"));
    EXPECT_EQ(registry.readDisplayVersion(), QString()) << "missing DisplayVersion reads empty";

    ASSERT_TRUE(registry.writeDisplayVersion(QStringLiteral("1.2.0")));
    // Characters beyond ASCII must come back unchanged from the file.
    ASSERT_TRUE(registry.writeDisplayName(QStringLiteral("Keldra 声像")));
    EXPECT_EQ(registry.readDisplayVersion(), QStringLiteral("1.2.0"));
    EXPECT_EQ(registry.readDisplayName(), QStringLiteral("Keldra 声像"));
    // Another GUID in the same store sees none of these values.
    EXPECT_TRUE(RegistryHelper(services, QStringLiteral("{OTHER}")).readDisplayVersion().isEmpty());

    EXPECT_TRUE(registry.clear());
    EXPECT_FALSE(registry.exists());
    EXPECT_TRUE(registry.readDisplayVersion().isEmpty());
}

TEST(RegistryHelper, UnusableGuidNeverTouchesTheStore)
{
    QTemporaryDir root;
    installertest::FakeSystemServices services(root.path());
    RegistryHelper other(services, QStringLiteral("other"));
    // Gives the store one real entry, so the folder exists and the listings compared below are not
    // empty.
    ASSERT_TRUE(other.writeDisplayVersion(QStringLiteral("1")));
    const QStringList before = QDir(services.uninstallStoreDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    // An empty GUID names no file, and the others would lead out of the store folder or into a
    // subfolder.
    for (const QString &guid : {QString(), QStringLiteral(".."), QStringLiteral("../x"), QStringLiteral("a/b")}) {
        SCOPED_TRACE(guid.toStdString());
        RegistryHelper registry(services, guid);
        EXPECT_FALSE(registry.writeDisplayVersion(QStringLiteral("1")));
        EXPECT_FALSE(registry.clear());
        EXPECT_FALSE(registry.exists());
    }
    // The names are compared as a whole, so a file added or removed by any of the four GUIDs shows
    // up.
    EXPECT_EQ(QDir(services.uninstallStoreDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    EXPECT_TRUE(other.exists());
}
