/*
 * Builds the text of a shortcut, saves it and later recognises it again. content() ends the entry
 * with a line that carries the product GUID, and belongsTo() looks for exactly that line before a
 * caller deletes a file. Both put the GUID through the same escaping, so what one writes the other
 * finds.
 */
#include "appinstaller/logic/DesktopEntry.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace appinstaller {
namespace {

const char *const kGuidKey = "X-KeldraSetup-Guid=";

// A string value: backslashes, line breaks and tabs are escaped.
QString escapeValue(const QString &value)
{
    QString escaped;
    for (const QChar c : value) {
        if (c == QLatin1Char('\\'))
            escaped += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            escaped += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            escaped += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            escaped += QStringLiteral("\\r");
        else
            escaped += c;
    }
    return escaped;
}

} // namespace

QString DesktopEntry::quoteExecArgument(const QString &argument)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        // Inside double quotes these four characters keep a special meaning unless a backslash
        // precedes them.
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        // A single percent sign would start a field code such as %f, so "50%" is written as
        // "50%%".
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    return quoted + QLatin1Char('"');
}

QString DesktopEntry::iconFile(const QString &installFolder)
{
    return installFolder + QStringLiteral("/keldra.png");
}

QByteArray DesktopEntry::content(const QString &name, const QString &program, const QString &folder,
                                 const QString &icon, const QString &guid)
{
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\n");
    text += QStringLiteral("Name=") + escapeValue(name) + QLatin1Char('\n');
    // Two layers of escaping, in this order: the argument is quoted first, then the result is
    // escaped as a string value. A program /opt/a$b becomes "/opt/a\$b" and ends up in the file as
    // "/opt/a\\$b".
    text += QStringLiteral("Exec=") + escapeValue(quoteExecArgument(program)) + QLatin1Char('\n');
    text += QStringLiteral("Path=") + escapeValue(folder) + QLatin1Char('\n');
    if (!icon.isEmpty())
        text += QStringLiteral("Icon=") + escapeValue(icon) + QLatin1Char('\n');
    text += QStringLiteral("Terminal=false\nCategories=Graphics;Viewer;\n");
    text += QString::fromLatin1(kGuidKey) + escapeValue(guid) + QLatin1Char('\n');
    return text.toUtf8();
}

bool DesktopEntry::write(const QString &path, const QString &name, const QString &program, const QString &folder,
                         const QString &icon, const QString &guid)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The result of write() needs no test here, because QSaveFile remembers a failed write and
    // commit() then returns false, leaving an earlier file at the path as it was.
    file.write(content(name, program, folder, icon, guid));
    if (!file.commit())
        return false;
    // Desktops start only entries that are executable and owned by the user.
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                           | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
}

bool DesktopEntry::belongsTo(const QString &path, const QString &guid)
{
    const QFileInfo info(path);
    // Links, folders and files above 64 KiB are turned down before the content is read, which also
    // bounds what readAll() loads.
    if (info.isSymLink() || !info.isFile() || info.size() > 64 * 1024)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray wanted = QByteArray(kGuidKey) + escapeValue(guid).toUtf8();
    for (const QByteArray &line : file.readAll().split('\n')) {
        // The whole line has to match apart from white space at its ends, so a longer GUID that
        // merely begins with this one does not count.
        if (line.trimmed() == wanted)
            return true;
    }
    return false;
}

} // namespace appinstaller
