/*
 * Checks how PackageConfig turns a package description into fields, a component list and an
 * install folder, and when it calls the result usable. readFrom writes an XML text to a temporary
 * file and reads it back through readAppConfig, so the tests go through a real file. Reading and
 * judging are checked apart: a description that parses but is refused still shows the values that
 * were read.
 */
#include "appinstaller/logic/PackageConfig.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using appinstaller::PackageConfig;

namespace {

struct AppConfigCase
{
    const char *name;
    const char *xml;
    QString guid, version, softwareName, programName, installDir;
    int versionType, mode;
    std::vector<std::pair<QString, QString>> components;
    bool usable;
};

// The GUID nested under Ids, the second Version, the comment inside Components and the Models
// entry without a FilePath each exercise a rule: depth does not matter, the first Version wins,
// comments are skipped and a missing path stays empty.
const char *const kComplete = R"(<?xml version="1.0" encoding="UTF-8"?>
<Package><Product><Ids><GUID>{A1B2-C3}</GUID></Ids></Product>
<VersionType>0</VersionType><Mode>1</Mode><SoftwareName>Keldra</SoftwareName>
<CNSoftwareName>声像</CNSoftwareName><Version>1.2.0.5</Version><Version>9.9</Version>
<CompanyName>Brenholt</CompanyName><InstallPath>/opt/</InstallPath><ProgramName>Keldra</ProgramName>
<Components><!-- core first --><Core><Name>Core</Name><FilePath>Components/Core.zip</FilePath></Core>
<Models><Name>Models</Name></Models></Components></Package>)";

PackageConfig readFrom(const QByteArray &xml, bool *parsed = nullptr)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("AppConfig.xml"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(xml);
    // Closed before reading, so that buffered text has reached the file.
    file.close();
    PackageConfig config;
    const bool ok = config.readAppConfig(path);
    if (parsed)
        *parsed = ok;
    // The folder and its file are deleted on return, so the config must already hold all it read.
    return config;
}

} // namespace

TEST(PackageConfig, ReadsTheDescriptionTable)
{
    // InstallPath and SoftwareName are joined as written: "/opt/" gives "/opt/Keldra", "/opt"
    // gives "/optKeldra", and a missing path leaves the bare name. The last row breaks off inside
    // SoftwareName; although its GUID element was complete, all its fields are expected empty.
    const AppConfigCase cases[] = {
        {"nested GUID, first Version, component without FilePath", kComplete, "{A1B2-C3}", "1.2.0.5", "Keldra",
         "Keldra", "/opt/Keldra", 0, 1, {{"Core", "Components/Core.zip"}, {"Models", ""}}, true},
        {"non-numeric VersionType, missing Mode, InstallPath without separator",
         "<a><GUID>g1</GUID><VersionType>abc</VersionType><SoftwareName>Keldra</SoftwareName>"
         "<Version>2</Version><InstallPath>/opt</InstallPath><ProgramName>Keldra</ProgramName></a>",
         "g1", "2", "Keldra", "Keldra", "/optKeldra", 0, 0, {}, true},
        {"CDATA text and VersionType 1",
         "<a><GUID><![CDATA[g-2]]></GUID><VersionType> 1 </VersionType><SoftwareName>Demo</SoftwareName>"
         "<Version>1.0</Version><ProgramName>Demo</ProgramName></a>",
         "g-2", "1.0", "Demo", "Demo", "Demo", 1, 0, {}, true},
        {"empty GUID", "<a><GUID/><SoftwareName>K</SoftwareName><Version>1</Version><ProgramName>K</ProgramName></a>",
         "", "1", "K", "K", "K", 0, 0, {}, false},
        {"SoftwareName with a separator",
         "<a><GUID>g</GUID><SoftwareName>../etc</SoftwareName><Version>1</Version><ProgramName>K</ProgramName></a>",
         "g", "1", "../etc", "K", "../etc", 0, 0, {}, false},
        {"ProgramName ..",
         "<a><GUID>g</GUID><SoftwareName>K</SoftwareName><Version>1</Version><ProgramName>..</ProgramName></a>",
         "g", "1", "K", "..", "K", 0, 0, {}, false},
        {"Version not dotted numbers",
         "<a><GUID>g</GUID><SoftwareName>K</SoftwareName><Version>1.x</Version><ProgramName>K</ProgramName></a>",
         "g", "1.x", "K", "K", "K", 0, 0, {}, false},
        {"GUID that names a hidden file",
         "<a><GUID>.g</GUID><SoftwareName>K</SoftwareName><Version>1</Version><ProgramName>K</ProgramName></a>",
         ".g", "1", "K", "K", "K", 0, 0, {}, false},
        {"does not parse", "<a><GUID>g</GUID><SoftwareName>K", "", "", "", "", "", 0, 0, {}, false},
    };
    for (const AppConfigCase &c : cases) {
        SCOPED_TRACE(c.name);
        const PackageConfig config = readFrom(c.xml);
        EXPECT_EQ(config.getGuid(), c.guid);
        EXPECT_EQ(config.getVersion(), c.version);
        EXPECT_EQ(config.getSoftwareName(), c.softwareName);
        EXPECT_EQ(config.getProgramName(), c.programName);
        EXPECT_EQ(config.getInstallDir(), c.installDir);
        EXPECT_EQ(config.getVersionType(), c.versionType);
        EXPECT_EQ(config.getMode(), c.mode);
        const auto components = config.getComponents();
        // Must be fatal: the loop uses one index for both lists and could run past the end of a
        // shorter expected list.
        ASSERT_EQ(components.size(), c.components.size());
        for (size_t i = 0; i < components.size(); ++i) {
            EXPECT_EQ(components[i].name, c.components[i].first);
            EXPECT_EQ(components[i].filePath, c.components[i].second);
        }
        // Refused rows include names that would lead out of a folder ("../etc", ".."), an empty
        // GUID, one starting with a dot, and a version such as "1.x".
        EXPECT_EQ(config.isUsable(), c.usable);
    }
}

TEST(PackageConfig, MissingFileKeepsEveryFieldEmptyAndIsRefused)
{
    PackageConfig config;
    EXPECT_FALSE(config.readAppConfig(QStringLiteral("/nonexistent/AppConfig.xml")));
    EXPECT_TRUE(config.getGuid().isEmpty());
    EXPECT_TRUE(config.getComponents().empty());
    EXPECT_FALSE(config.isUsable());
}

TEST(PackageConfig, InstallFoldersAndDisplayName)
{
    PackageConfig config = readFrom(kComplete);
    // Unlike InstallPath in the description, a parent folder set here gets its separator:
    // "/srv/tools" becomes "/srv/tools/Keldra". setInstallDir below takes its folder whole and
    // adds no name.
    config.setInstallParentDir(QStringLiteral("/srv/tools"));
    EXPECT_EQ(config.getInstallDir(), QStringLiteral("/srv/tools/Keldra"));
    config.setInstallDir(QStringLiteral("/opt/old place"));
    EXPECT_EQ(config.getInstallDir(), QStringLiteral("/opt/old place"));

    const QLocale chinese(QLocale::Chinese, QLocale::China);
    const QLocale german(QLocale::German, QLocale::Germany);
    // The description carries a separate CNSoftwareName, yet the Chinese locale is expected to get
    // SoftwareName.
    EXPECT_EQ(config.displayName(chinese), QStringLiteral("Keldra"));
    const PackageConfig edition = readFrom("<a><GUID>g</GUID><VersionType>1</VersionType>"
                                           "<SoftwareName>Demo</SoftwareName></a>");
    EXPECT_EQ(edition.displayName(chinese), QStringLiteral("Demo"));
    EXPECT_EQ(edition.displayName(german), QStringLiteral("Demo"));
}
