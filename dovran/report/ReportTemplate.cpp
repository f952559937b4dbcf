/*
 * Chooses the template reader by file suffix and loads it, and holds what the readers share: path
 * and name helpers, the check of names, the renaming in the template folder and refusing defaults
 * for optional operations.
 */
#include "dovran/report/ReportTemplate.h"

#include "dovran/base/settings/LocationsSetting.h"
#include "dovran/report/ReportTemplateV1.h"
#include "dovran/report/ReportTemplateV2.h"

#include <QFile>

namespace Orlune {

ReportTemplate::~ReportTemplate() = default;

ReportTemplate *ReportTemplate::create(const QString &path)
{
    // Backslashes are turned first, so "C:\x\page.art" also yields "page.art".
    const QString fileName = QString::fromStdString(normalisedPath(path.toStdString())).section(QLatin1Char('/'), -1);
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    // The suffix is what follows the last dot: "page.v1.art" gives "art". Without a dot it is
    // empty and the result is null, as it is for "page.ART".
    const QString suffix = dot < 0 ? QString() : fileName.mid(dot + 1);
    ReportTemplate *created = nullptr;
    if (suffix == QLatin1String("dat"))
        created = new ReportTemplateV1();
    else if (suffix == QLatin1String("art"))
        created = new ReportTemplateV2();
    else
        return nullptr;
    // The result of load is dropped, so a non-null return does not mean the file could be read.
    // The path is passed on as UTF-8.
    created->load(path.toUtf8().toStdString());
    return created;
}

std::string ReportTemplate::name() const { return m_name; }

int ReportTemplate::version() const { return m_version; }

bool ReportTemplate::exists() const { return false; }

// The default refuses; a kind that can be renamed overrides it.
bool ReportTemplate::rename(const QString &, const QString &) { return false; }

bool ReportTemplate::remove() { return false; }

std::string ReportTemplate::normalisedPath(const std::string &path)
{
    std::string normalised = path;
    for (char &each : normalised)
        if (each == '\\')
            each = '/';
    return normalised;
}

// Only '/' is searched, so the path must be normalised first. The folder is cut off before the dot
// is sought: "a.b/page" gives "page", and "a/page.v2.dat" gives "page.v2".
std::string ReportTemplate::baseName(const std::string &normalised)
{
    const std::size_t slash = normalised.rfind('/');
    const std::string file = slash == std::string::npos ? normalised : normalised.substr(slash + 1);
    const std::size_t dot = file.rfind('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

bool ReportTemplate::isSafeName(const QString &name)
{
    // Two dots in a row are refused anywhere, so "a..b" fails as well as "..".
    if (name.isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

QString ReportTemplate::templateFolder() { return LocationsSetting().reportTemplatesPath(); }

bool ReportTemplate::renameInTemplateFolder(const QString &oldName, const QString &newName, const QString &suffix,
                                            const char *failureText)
{
    // Both names are checked before they are joined to the folder, since a separator in one would
    // lead to another folder.
    if (!isSafeName(oldName) || !isSafeName(newName))
        return false;
    const QString folder = templateFolder();
    // The parts are joined as they are, so the suffix has to bring its own dot. QFile::rename does
    // not overwrite: an existing file under the new name makes this fail.
    if (!QFile::rename(folder + oldName + suffix, folder + newName + suffix)) {
        qWarning("%s", failureText);
        return false;
    }
    return true;
}

} // namespace Orlune
