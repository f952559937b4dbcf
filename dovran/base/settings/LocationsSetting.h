#pragma once

#include "dovran/base/settings/BaseSetting.h"

namespace Orlune {

// Settings group "locations": folders, report logos, the leak-level table and the annotation
// template folder, and the folder helpers through which the whole workstation names its folders.
// Folder paths use "/" and end in "/". The "app folder" is publicFolder(application name).
class LocationsSetting : public BaseSetting
{
public:
    // Opens the group and writes the default of each folder key that is missing or empty
    // ("exportPicPath", "exportTempMatrixPath", "exportTempMatrixDate", "textNotationTemplatePath");
    // a non-empty value is never touched. The only setting constructor that writes.
    LocationsSetting();

    // Start folder of the picture import dialog; default: the desktop.
    QString audioLeadPath() const;
    bool setAudioLeadPath(const QString &path);

    // Start folder of the save-as dialogs; default: defaultSaveAsPath (created when missing).
    QString audioSaveAsPath() const;
    bool setAudioSaveAsPath(const QString &path);

    QString textNotationTemplatePath() const;
    QString curReportLogoPath() const;
    void setCurReportLogoPath(const QString &path);
    // The logo paths of the export dialog, each followed by "|".
    QString allReportLogoPaths() const;
    void setAllReportLogoPaths(const QString &paths);
    // The leak-level table text: "level,minimum,maximum" entries (sccm) joined by ";".
    QString leakLevelData() const;
    bool isLeakLevelSet() const;
    void setLeakLevelSet();

    // The maker's web pages opened in the browser: the user manual (English, or simplified Chinese)
    // and the contact page.
    QString userManualPage(bool simplifiedChinese) const;
    QString contactPage() const;

    // <app folder>ExportedReport/, created with its parents when missing.
    QString exportedReportPath() const;
    // <app folder>ReportTempaltes/
    QString reportTemplatesPath() const;
    // <app folder>Cache/
    QString cachePath() const;

    // The application's directory + "/".
    static QString appDirPath();
    static QString pluginsPath();
    static QString translationsPath();
    // The public path + name + "/"; relative while the application object has not passed start-up.
    static QString publicFolder(const QString &name);
    // The users root followed by "Public/"; empty until the application object, having passed
    // start-up, hands it over with setPublicPath (before it starts any thread).
    static QString publicPath();
    static void setPublicPath(const QString &path);
    static QString logFilePath(const QString &fileName);
    static QString tempPath();
    // The first desktop location of the platform.
    static QString desktopPath();
    // The folder a file dialog should open on: the given folder when it exists, else the user's
    // home folder (many Linux desktops have no desktop folder).
    static QString existingFolder(const QString &folder);
    // <app folder>SaveAs/; the last level is created when missing. Returned whether or not the
    // creation succeeded.
    static QString defaultSaveAsPath();

private:
    static QString appFolder();
};

} // namespace Orlune
