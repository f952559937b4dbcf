/*
 * Names the folders, logo paths, leak-level data and web pages that the program keeps under its
 * locations group. Most folders are built by appFolder from the registered public path and the
 * application name, so setPublicPath and the application name must be in place before a path is
 * asked for or an object is constructed. Some getters also create the folder they return; the
 * others only compose text.
 */
#include "dovran/base/settings/LocationsSetting.h"

#include "dovran/base/settings/SettingKeys.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace Orlune {

using namespace SettingKeys;

LocationsSetting::LocationsSetting()
    : BaseSetting(kLocationsGroup)
{
    // These texts are stored, not just returned: an object built before setPublicPath would save
    // relative folders, and as they are not empty, later constructions would keep them.
    const std::pair<const QString &, QString> defaults[] = {
        {kExportPicPath, appFolder() + QStringLiteral("ExportedPics/")},
        {kExportTempMatrixPath, appFolder() + QStringLiteral("ExportedTempMatrix/")},
        {kExportTempMatrixDate, QStringLiteral("111111")},
        {kTextNotationTemplatePath, appFolder() + QStringLiteral("TextRemarkTemplate/")},
    };
    for (const auto &[key, fallback] : defaults) {
        // An empty text counts as missing, so clearing one of these paths brings its default back
        // at the next construction.
        if (value(key, QString()).toString().isEmpty())
            setValue(key, fallback);
    }
}

QString LocationsSetting::audioLeadPath() const
{
    return value(kAudioLeadPath, desktopPath()).toString();
}

bool LocationsSetting::setAudioLeadPath(const QString &path)
{
    setValue(kAudioLeadPath, path);
    return true;
}

QString LocationsSetting::audioSaveAsPath() const
{
    // The default is an argument and so is evaluated first: the SaveAs folder is created when
    // missing even if another path is stored.
    return value(kAudioSaveAsPath, defaultSaveAsPath()).toString();
}

bool LocationsSetting::setAudioSaveAsPath(const QString &path)
{
    setValue(kAudioSaveAsPath, path);
    return true;
}

QString LocationsSetting::textNotationTemplatePath() const
{
    return value(kTextNotationTemplatePath, QString()).toString();
}

QString LocationsSetting::curReportLogoPath() const
{
    return value(kCurReportLogoPath, QString()).toString();
}

void LocationsSetting::setCurReportLogoPath(const QString &path) { setValue(kCurReportLogoPath, path); }

QString LocationsSetting::allReportLogoPaths() const
{
    return value(kAllReportLogoPaths, QString()).toString();
}

void LocationsSetting::setAllReportLogoPaths(const QString &paths) { setValue(kAllReportLogoPaths, paths); }

QString LocationsSetting::leakLevelData() const
{
    return value(kLeakLevelData, QString()).toString();
}

bool LocationsSetting::isLeakLevelSet() const { return value(kLeakLevelSet, false).toBool(); }

// The flag is separate from the table text, and this call can only raise it; clearing it takes
// setValue with the key.
void LocationsSetting::setLeakLevelSet() { setValue(kLeakLevelSet, true); }

QString LocationsSetting::userManualPage(bool simplifiedChinese) const
{
    // Each language has its own key, so overriding one address leaves the other at its default.
    if (simplifiedChinese)
        return value(kUserManualPageZhCn, QStringLiteral("https://www.brenholt.example/zh-cn/keldra/manual/")).toString();
    return value(kUserManualPage, QStringLiteral("https://www.brenholt.example/en/keldra/manual/")).toString();
}

QString LocationsSetting::contactPage() const
{
    return value(kContactPage, QStringLiteral("https://www.brenholt.example/en/contact/")).toString();
}

QString LocationsSetting::exportedReportPath() const
{
    const QString path = appFolder() + QStringLiteral("ExportedReport/");
    // The result is not checked, so the path is returned even when the folder could not be
    // created.
    QDir().mkpath(path);
    return path;
}

QString LocationsSetting::reportTemplatesPath() const
{
    return appFolder() + QStringLiteral("ReportTempaltes/");
}

QString LocationsSetting::cachePath() const { return appFolder() + QStringLiteral("Cache/"); }

QString LocationsSetting::appDirPath()
{
    // Qt returns the directory without a closing slash, and the callers append folder names
    // directly.
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

QString LocationsSetting::pluginsPath() { return appDirPath() + QStringLiteral("plugins/"); }

QString LocationsSetting::translationsPath()
{
    return appDirPath() + QStringLiteral("translations/");
}

namespace {

// Returns a reference so that the getter and the setter share one string, which is created at
// first use and starts empty.
QString &registeredPublicPath()
{
    static QString path;
    return path;
}

} // namespace

QString LocationsSetting::publicFolder(const QString &name)
{
    // With the public path "/x/Public/" and the name "App" this gives "/x/Public/App/"; with none
    // set it gives "App/".
    return publicPath() + name + QLatin1Char('/');
}

QString LocationsSetting::publicPath() { return registeredPublicPath(); }

void LocationsSetting::setPublicPath(const QString &path) { registeredPublicPath() = path; }

QString LocationsSetting::logFilePath(const QString &fileName)
{
    return appFolder() + QStringLiteral("log/") + fileName;
}

QString LocationsSetting::tempPath() { return appFolder() + QStringLiteral("temp/"); }

QString LocationsSetting::desktopPath()
{
    // value(0) yields an empty string when the platform reports no location, where indexing an
    // empty list would be invalid.
    return QStandardPaths::standardLocations(QStandardPaths::DesktopLocation).value(0);
}

QString LocationsSetting::existingFolder(const QString &folder)
{
    // The path of an existing file is refused as well, because only a directory can be opened as a
    // folder.
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return folder;
    return QDir::homePath();
}

QString LocationsSetting::defaultSaveAsPath()
{
    const QString path = appFolder() + QStringLiteral("SaveAs/");
    QDir dir(path);
    // mkdir makes a single level, so nothing is created while the app folder itself is missing;
    // exportedReportPath uses mkpath and has no such condition.
    if (!dir.exists())
        dir.mkdir(path);
    return path;
}

QString LocationsSetting::appFolder()
{
    // The application name is part of each of these paths, so changing it moves them all to
    // another folder.
    return publicFolder(QCoreApplication::applicationName());
}

} // namespace Orlune
