/*
 * Checks the setting classes against the store they write: the defaults of an empty store, what
 * constructors fill in, and the form values take in the file. Values are written through
 * short-lived objects and read back either through new ones or through storedGroup(), which parses
 * the store file itself and so shows what an outside reader finds. The folder tests also touch
 * real folders under the public path. Tests that list the exact keys of a group need a store
 * without earlier entries.
 */
#include "AppTestSupport.h"

#include "dovran/app/TServer.h"
#include "dovran/base/settings/AccessibilitySetting.h"
#include "dovran/base/settings/AppearanceSetting.h"
#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/base/settings/LocationsSetting.h"
#include "dovran/base/settings/SettingKeys.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>

#include <sys/stat.h>

using namespace Orlune;
using namespace Orlune::SettingKeys;

namespace {

class SettingsStore : public apptest::FreshStoreTest
{
};

QString appFolder() { return TServer::publicPath() + QStringLiteral("Keldra/"); }

// A group the file lacks comes back as an empty object.
QJsonObject storedGroup(const QString &group)
{
    return apptest::readIniWithPython(apptest::settingsStoreFile())[group].toObject();
}

} // namespace

// Nothing is stored beforehand, so the values checked here come from fallbacks rather than from
// stored entries.
TEST_F(SettingsStore, FreshStoreReadsTheGetterDefaults)
{
    const QFont font = AppearanceSetting().font();
    EXPECT_EQ(font.family(), "Arial");
    EXPECT_EQ(font.pointSize(), 9);
    EXPECT_EQ(font.styleHint(), QFont::SansSerif);
    EXPECT_EQ(font.styleStrategy(), QFont::PreferAntialias);
    EXPECT_TRUE(AppearanceSetting().value(kWindowsGeometry).toByteArray().isEmpty());

    const ReportTemplateInfo report = AccessibilitySetting().reportTemplate();
    EXPECT_EQ(report.templateName, "Default");
    EXPECT_EQ(report.contentMode, "DoubleRadioAndCommon");
    EXPECT_TRUE(report.firstOption && report.secondOption && report.thirdOption
                && report.fourthOption);

    LocationsSetting locations;
    EXPECT_FALSE(locations.isLeakLevelSet());
    EXPECT_EQ(locations.leakLevelData(), QString());
    EXPECT_EQ(locations.curReportLogoPath(), QString());
    EXPECT_EQ(locations.allReportLogoPaths(), QString());
    // value(0) gives an empty path when the platform names no desktop folder.
    EXPECT_EQ(locations.audioLeadPath(),
              QStandardPaths::standardLocations(QStandardPaths::DesktopLocation).value(0));
}

TEST_F(SettingsStore, FontFollowsThePendingChineseLanguage)
{
    // The language only picks the fallback family; the size stays 9.
    InternationalSetting().setNewLanguage(QLocale::Chinese, QLocale::SimplifiedHanScript);
    EXPECT_EQ(AppearanceSetting().font().family(), "Microsoft YaHei");
    EXPECT_EQ(AppearanceSetting().font().pointSize(), 9);

    // A stored font wins over the language fallback, although Chinese is still pending.
    QFont stored(QStringLiteral("DejaVu Serif"), 14);
    AppearanceSetting().setValue(kFont, stored);
    EXPECT_EQ(AppearanceSetting().font().family(), "DejaVu Serif");
    const QJsonObject font = storedGroup(kAppearanceGroup)[kFont].toObject()["value"].toObject();
    EXPECT_EQ(font["family"].toString(), "DejaVu Serif");
    EXPECT_EQ(font["pointSize"].toDouble(), 14);
}

TEST_F(SettingsStore, StoredFontKeepsHintAndStrategyForAnOutsideReader)
{
    {
        AppearanceSetting appearance;
        // Writes the fallback font back, so its hint and strategy have to survive the trip into
        // the file.
        appearance.setValue(kFont, appearance.font());
    }
    const QJsonObject font = storedGroup(kAppearanceGroup)[kFont].toObject();
    EXPECT_EQ(font["variant"].toString(), "QFont");
    EXPECT_EQ(font["value"]["family"].toString(), "Arial");
    EXPECT_EQ(font["value"]["pointSize"].toDouble(), 9);
    // 0 is QFont::SansSerif and 0x80 is QFont::PreferAntialias, the pair the fallback font
    // carries.
    EXPECT_EQ(font["value"]["styleHint"].toInt(), 0);
    EXPECT_EQ(font["value"]["styleStrategy"].toInt(), 0x80);
}

TEST_F(SettingsStore, LocationsConstructorWritesExactlyTheFourFolderKeys)
{
    { LocationsSetting locations; }
    const QJsonObject stored = storedGroup(kLocationsGroup);
    // keys() is sorted, so the expected names must stay in alphabetical order. An extra key
    // written by the constructor fails here too.
    EXPECT_EQ(stored.keys(), (QStringList{"exportPicPath", "exportTempMatrixDate",
                                          "exportTempMatrixPath", "textNotationTemplatePath"}));
    EXPECT_EQ(stored["exportPicPath"].toString(), appFolder() + "ExportedPics/");
    EXPECT_EQ(stored["exportTempMatrixPath"].toString(), appFolder() + "ExportedTempMatrix/");
    EXPECT_EQ(stored["exportTempMatrixDate"].toString(), "111111");
    EXPECT_EQ(stored["textNotationTemplatePath"].toString(), appFolder() + "TextRemarkTemplate/");
    EXPECT_EQ(LocationsSetting().textNotationTemplatePath(), appFolder() + "TextRemarkTemplate/");
}

TEST_F(SettingsStore, LocationsConstructorReplacesOnlyEmptyFolderKeys)
{
    {
        // A default QSettings opens the store of the current application. It goes out of scope,
        // and so writes its entries out, before LocationsSetting is built.
        QSettings store;
        store.beginGroup(kLocationsGroup);
        // An empty string counts as unset and is replaced, while any other text is kept, even a
        // path to a folder that does not exist.
        store.setValue(kExportPicPath, QString());
        store.setValue(kExportTempMatrixDate, "220202");
        store.setValue(kTextNotationTemplatePath, "/nowhere/at/all/");
    }
    { LocationsSetting locations; }
    const QJsonObject stored = storedGroup(kLocationsGroup);
    EXPECT_EQ(stored["exportPicPath"].toString(), appFolder() + "ExportedPics/");
    EXPECT_EQ(stored["exportTempMatrixDate"].toString(), "220202");
    EXPECT_EQ(stored["textNotationTemplatePath"].toString(), "/nowhere/at/all/");
}

TEST_F(SettingsStore, FolderHelpersBuildOnThePublicAndApplicationFolders)
{
    // applicationDirPath() has no trailing slash, while the folder helpers end in one so that a
    // name can be appended.
    const QString appDir = QCoreApplication::applicationDirPath() + "/";
    EXPECT_EQ(LocationsSetting::appDirPath(), appDir);
    EXPECT_EQ(LocationsSetting::pluginsPath(), appDir + "plugins/");
    EXPECT_EQ(LocationsSetting::translationsPath(), appDir + "translations/");
    EXPECT_EQ(LocationsSetting::publicFolder("Keldra"), appFolder());
    EXPECT_EQ(LocationsSetting::logFilePath("Keldra.log"), appFolder() + "log/Keldra.log");
    EXPECT_EQ(LocationsSetting::tempPath(), appFolder() + "temp/");

    LocationsSetting locations;
    EXPECT_EQ(locations.cachePath(), appFolder() + "Cache/");
    EXPECT_EQ(locations.reportTemplatesPath(), appFolder() + "ReportTempaltes/");
    // Removed after the constructor has run, so the folder found below must come from
    // exportedReportPath().
    QDir(appFolder() + "ExportedReport").removeRecursively();
    EXPECT_EQ(locations.exportedReportPath(), appFolder() + "ExportedReport/");
    EXPECT_TRUE(QDir(appFolder() + "ExportedReport").exists());
}

TEST_F(SettingsStore, SaveAsFolderIsCreatedAndReturnedEitherWay)
{
    // Makes the parent, so that SaveAs is the only part missing for the first call. The second
    // call meets the folder already there and must answer the same.
    QDir().mkpath(appFolder());
    QDir(appFolder() + "SaveAs").removeRecursively();
    EXPECT_EQ(LocationsSetting().audioSaveAsPath(), appFolder() + "SaveAs/");
    EXPECT_TRUE(QDir(appFolder() + "SaveAs").exists());
    EXPECT_EQ(LocationsSetting().audioSaveAsPath(), appFolder() + "SaveAs/");

    LocationsSetting().setAudioSaveAsPath("/chosen/");
    EXPECT_EQ(LocationsSetting().audioSaveAsPath(), "/chosen/");
}

TEST_F(SettingsStore, WritingTheStoredValueAgainLeavesTheFileAlone)
{
    // The store is written through a new file renamed over the old one: a new inode is a new write.
    const auto inode = [] {
        // 0 stands for a store file that cannot be found; the assertion below rules it out before
        // inodes are compared.
        struct stat status {};
        return ::stat(QFile::encodeName(apptest::settingsStoreFile()).constData(), &status) == 0 ? status.st_ino
                                                                                                : ino_t(0);
    };
    // Several changed values differ only slightly, by one byte, one pixel, a sign or a trailing
    // slash, so a loose comparison that skipped the write would show.
    struct Row { const char *key; QVariant value; QVariant changed; };
    // The byte arrays need their explicit length: 2 control bytes plus 8 letters make 10.
    const Row rows[] = {
        {"number", 31, 1},
        {"flag", true, false},
        {"text", QStringLiteral("/home/user/Desktop"), QStringLiteral("/home/user/Desktop/")},
        {"bytes", QByteArray("\x01\x02geometry", 10), QByteArray("\x01\x02geometrz", 10)},
        {"size", QSize(900, 700), QSize(900, 701)},
        {"point", QPoint(-3, 12), QPoint(3, 12)},
    };
    for (const Row &row : rows) {
        AppearanceSetting().setValue(row.key, row.value);
        const ino_t written = inode();
        ASSERT_NE(written, ino_t(0)) << row.key;
        AppearanceSetting().setValue(row.key, row.value);
        EXPECT_EQ(inode(), written) << row.key << ": the same value is not written again";

        AppearanceSetting().setValue(row.key, row.changed);
        // Old and new file exist side by side until the rename, so a real write cannot show the
        // old inode again.
        EXPECT_NE(inode(), written) << row.key;
        EXPECT_EQ(AppearanceSetting().value(row.key), row.changed) << row.key;
    }
}

TEST_F(SettingsStore, LeakLevelFlagIsWrittenTrue)
{
    LocationsSetting().setLeakLevelSet();
    EXPECT_TRUE(LocationsSetting().isLeakLevelSet());
    EXPECT_EQ(storedGroup(kLocationsGroup)[kLeakLevelSet].toString(), "true");
}

TEST_F(SettingsStore, MainWindowGeometryDefaultsAndWrapping)
{
    const QRect fullHd(0, 0, 1920, 1080);
    // Without a stored size the window is 1280 x 800, centred: (1920 - 1280) / 2 = 320 and (1080 -
    // 800) / 2 = 140. A smaller screen limits it to 1024 x 600.
    EXPECT_EQ(AppearanceSetting().mainWindowGeometryOn({fullHd}), QRect(320, 140, 1280, 800));
    EXPECT_EQ(AppearanceSetting().mainWindowGeometryOn({QRect(0, 0, 1024, 600)}),
              QRect(0, 0, 1024, 600));
    // With no screen the fallback size shrinks to 0 x 0; a stored size, as below, is kept.
    EXPECT_EQ(AppearanceSetting().mainWindowGeometryOn({}), QRect(0, 0, 0, 0));

    AppearanceSetting().setValue(kMainWinSize, QSize(900, 700));
    EXPECT_EQ(AppearanceSetting().mainWindowGeometryOn({}), QRect(0, 0, 900, 700));

    // The desktop extent is one less than the total width: x = 1919 wraps to 0 on one screen.
    AppearanceSetting().setValue(kMainWinPos, QPoint(1919, 1500));
    // x wraps at 1920 - 1 = 1919, but y wraps at the full height: 1500 % 1080 = 420.
    EXPECT_EQ(AppearanceSetting().mainWindowGeometryOn({fullHd}), QRect(0, 420, 900, 700));
    const QRect second(1920, 0, 1280, 1024);
    // Two screens are 3200 wide, so x wraps at 3199 and 1919 stays. y still wraps at 1080, the
    // taller screen's height, not at 1024.
    EXPECT_EQ(AppearanceSetting().mainWindowGeometryOn({fullHd, second}).topLeft(),
              QPoint(1919, 1500 % 1080));

    // A degenerate one-pixel desktop must not divide by zero.
    EXPECT_EQ(AppearanceSetting().mainWindowGeometryOn({QRect(0, 0, 1, 1)}).topLeft(),
              QPoint(1919, 0));
}

TEST_F(SettingsStore, AccessibilityRuleKeysStayAbsentUntilRestoreDefault)
{
    { AccessibilitySetting accessibility; accessibility.setValue(kReportTemplate, 1); }
    // Constructing the object and storing one value adds no rule keys.
    EXPECT_EQ(storedGroup(kAccessibilityGroup).keys(), QStringList{"reportTemplate"});

    EXPECT_TRUE(AccessibilitySetting().restoreDefault());
    const QJsonObject stored = storedGroup(kAccessibilityGroup);
    // Numbers come back from the file as text, the colour as a tagged object with its alpha apart.
    EXPECT_EQ(stored["ruleDispOpt"].toString(), "5");
    EXPECT_EQ(stored["ruleShowPos"].toString(), "0");
    EXPECT_EQ(stored["ruleAlarmColor"]["variant"].toString(), "QColor");
    EXPECT_EQ(stored["ruleAlarmColor"]["value"]["rgb"].toString(), "#ff0000");
    EXPECT_EQ(stored["ruleAlarmColor"]["value"]["alpha"].toInt(), 255);
}

TEST_F(SettingsStore, ReportTemplateIsStoredAsItsStreamedFields)
{
    ReportTemplateInfo info;
    info.templateName = QString::fromUtf8("Mein Bericht, März");
    info.contentMode = "SingleRadio";
    info.firstOption = true;
    info.thirdOption = true;
    AccessibilitySetting().setReportTemplate(info);

    EXPECT_EQ(AccessibilitySetting().reportTemplate(), info);
    const QJsonObject stored = storedGroup(kAccessibilityGroup)[kReportTemplate].toObject();
    EXPECT_EQ(stored["variant"].toString(), "ReportTemplateInfo");
    EXPECT_EQ(stored["value"]["templateName"].toString(), info.templateName);
    EXPECT_EQ(stored["value"]["contentMode"].toString(), "SingleRadio");
    // Options keep their order, first to fourth; the two not set above are stored as false.
    EXPECT_EQ(stored["value"]["options"].toArray(), (QJsonArray{true, false, true, false}));
}

TEST_F(SettingsStore, ReportTemplateOfAnotherTypeReadsAsEmpty)
{
    AccessibilitySetting().setValue(kReportTemplate, QStringLiteral("not a template"));
    // A value of the wrong type gives an empty template, not the Default one that a missing key
    // gives.
    EXPECT_EQ(AccessibilitySetting().reportTemplate(), ReportTemplateInfo());
}
