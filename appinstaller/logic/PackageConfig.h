#pragma once

#include <QLocale>
#include <QString>
#include <vector>

namespace appinstaller {

// Names shared by the installer's sources.
extern const char *const kAppConfigFileName;    // the package description beside the installer
extern const char *const kLicenseChineseFile;
extern const char *const kLicenseEnglishFile;
extern const char *const kUninstallArchive;     // relative to the package folder
extern const char *const kUninstallFolder;      // inside the install folder
extern const char *const kUninstallerProgram;   // the program inside kUninstallFolder
extern const char *const kBuiltInName;          // the built-in product name
extern const char *const kOlderEditionName;     // the name of an older edition's shortcuts

struct ComponentInfo
{
    QString name;
    QString filePath; // relative to the package folder, "/" or "\" separators
};

// The package description AppConfig.xml: what the installer installs, under which name, into
// which folder and under which uninstall entry. Read once at start-up on the GUI thread; only the
// install folder changes afterwards, and only before a sequence starts.
class PackageConfig
{
public:
    PackageConfig() = default;

    // Reads the description. Each value is the text of the first element of its tag anywhere
    // below the document element. Answers false when the file is missing or does not parse;
    // the fields then keep their initial values (empty strings, 0, no components).
    bool readAppConfig(const QString &path);
    // True when the description parsed and its GUID, SoftwareName, ProgramName and Version can
    // safely name an uninstall entry, a folder, a file and a version.
    bool isUsable() const;

    QString getGuid() const { return m_guid; }
    QString getVersion() const { return m_version; }
    QString getCompanyName() const { return m_companyName; }
    int getVersionType() const { return m_versionType; }
    QString getSoftwareName() const { return m_softwareName; }
    QString getCNSoftwareName() const { return m_cnSoftwareName; }
    std::vector<ComponentInfo> getComponents() const { return m_components; }
    QString getInstallDir() const { return m_installDir; }
    QString getProgramName() const { return m_programName; }
    int getMode() const { return m_mode; }
    static QString getBuiltInName() { return QString::fromUtf8(kBuiltInName); }

    // The product's name on screen and on the desktop link: the built-in name on a Chinese
    // system for VersionType 0, SoftwareName otherwise.
    QString displayName(const QLocale &locale = QLocale()) const;

    // installDir becomes folder + "/" + SoftwareName (the folder without a trailing separator).
    void setInstallParentDir(const QString &folder);
    // installDir becomes the path unchanged (the installed entry's folder).
    void setInstallDir(const QString &path) { m_installDir = path; }

private:
    bool m_parsed = false;
    QString m_guid;
    QString m_version;
    QString m_companyName;
    int m_versionType = 0;
    QString m_softwareName;
    QString m_cnSoftwareName;
    std::vector<ComponentInfo> m_components;
    QString m_installDir;
    QString m_programName;
    int m_mode = 0;
};

// Where a file that the package description names lies: the package folder (with a trailing "/")
// followed by the relative path, "\" taken as "/". Empty when the path would leave the folder.
QString packageFile(const QString &packageFolder, const QString &relative);

// True for a name that can be one component of a path: not empty, not "." or "..", no
// separator, no control character.
bool isPlainFileName(const QString &name);
// True for an uninstall-entry identifier: letters, digits and "{}-_." only, not starting with ".".
bool isValidGuid(const QString &guid);
// True for dotted decimal fields such as 1.2.0.5.
bool isValidVersion(const QString &version);

} // namespace appinstaller
