/*
 * Reads the package description into plain fields and decides whether they may name things on
 * disk. readAppConfig() pulls each value out of the XML tree by tag and accepts whatever it finds;
 * isUsable() judges the identifying ones afterwards with the free check functions below. The
 * install folder is derived from the software name, so the description has to be read before
 * setInstallParentDir().
 */
#include "appinstaller/logic/PackageConfig.h"

#include "appinstaller/logic/ArchiveExtractor.h"
#include "appinstaller/logic/XmlNode.h"

#include <QRegularExpression>

namespace appinstaller {

const char *const kAppConfigFileName = "AppConfig.xml";
const char *const kLicenseChineseFile = "license_ch.htm";
const char *const kLicenseEnglishFile = "license_en.html";
const char *const kUninstallArchive = "Uninstall/Uninstall.zip";
const char *const kUninstallFolder = "Uninstall";
const char *const kUninstallerProgram = "KeldraSetup";
const char *const kBuiltInName = "Keldra";
const char *const kOlderEditionName = "Keldra 声像分析版";

namespace {

// A missing tag yields a null node whose text is empty, so absent and empty elements look alike to
// the callers.
QString textOf(const XmlNode &root, const char *tag)
{
    return root.firstElementByTagName(QString::fromLatin1(tag)).text();
}

// Text that is missing, not a whole number or too large for an int becomes 0: " 2 " gives 2, "2x"
// gives 0.
int numberOf(const XmlNode &root, const char *tag)
{
    bool ok = false;
    const int value = textOf(root, tag).trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace

bool PackageConfig::readAppConfig(const QString &path)
{
    XmlNode root;
    m_parsed = root.loadFile(path);
    m_guid = textOf(root, "GUID");
    m_versionType = numberOf(root, "VersionType");
    m_mode = numberOf(root, "Mode");
    m_softwareName = textOf(root, "SoftwareName");
    m_cnSoftwareName = textOf(root, "CNSoftwareName");
    m_version = textOf(root, "Version");
    m_companyName = textOf(root, "CompanyName");
    m_programName = textOf(root, "ProgramName");
    // No separator is inserted here, unlike in setInstallParentDir(): InstallPath "/opt/" with
    // SoftwareName "Demo" gives "/opt/Demo". It must follow the reading of m_softwareName.
    m_installDir = textOf(root, "InstallPath") + m_softwareName;

    // Clearing first keeps a second read from appending to the old list. After a failed parse the
    // list node is null and has no children, so the loop does not run.
    m_components.clear();
    const XmlNode list = root.firstElementByTagName(QStringLiteral("Components"));
    for (int i = 0; i < list.childElementCount(); ++i) {
        const XmlNode component = list.childElementAt(i);
        m_components.push_back({textOf(component, "Name"), textOf(component, "FilePath")});
    }
    return m_parsed;
}

bool PackageConfig::isUsable() const
{
    // A parsed file can still lack tags, hence the separate checks; uninstall() refuses to start
    // when this is false.
    return m_parsed && isValidGuid(m_guid) && isPlainFileName(m_softwareName) && isPlainFileName(m_programName)
        && isValidVersion(m_version);
}

QString PackageConfig::displayName(const QLocale &locale) const
{
    // removeShortcuts() builds the desktop link's file name from this result, so a changed rule
    // makes it look for a different file.
    if (locale.language() == QLocale::Chinese && m_versionType == 0)
        return getBuiltInName();
    return m_softwareName;
}

void PackageConfig::setInstallParentDir(const QString &folder)
{
    m_installDir = folder + QLatin1Char('/') + m_softwareName;
}

QString packageFile(const QString &packageFolder, const QString &relative)
{
    // Separators are converted before the check, so it judges the same path that is returned.
    QString path = relative;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return ArchiveExtractor::isSafeEntryName(path) ? packageFolder + path : QString();
}

bool isPlainFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.size() > 255)
        return false;
    // The backslash is refused too, although Linux allows it in names, because packageFile()
    // treats it as a separator.
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

bool isValidGuid(const QString &guid)
{
    // The first character class leaves out the dot, so ".a" fails while "a.b" passes.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9{}_-][A-Za-z0-9{}._-]{0,127}$"));
    return pattern.match(guid).hasMatch();
}

bool isValidVersion(const QString &version)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{1,9}(\\.[0-9]{1,9}){0,7}$"));
    return pattern.match(version).hasMatch();
}

} // namespace appinstaller
