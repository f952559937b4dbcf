/*
 * Names the files of the logo folder, tells whether a file lies in it and deletes only those that
 * do.
 */
#include "dovran/report/ReportLogoFolder.h"

#include "dovran/base/settings/LocationsSetting.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Orlune {

QString ReportLogoFolder::path()
{
    return LocationsSetting::publicFolder(QCoreApplication::applicationName()) + QStringLiteral("Logos/");
}

QString ReportLogoFolder::fileNameFor(const QByteArray &bytes, const QString &suffix)
{
    const QString md5 = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
    return suffix.isEmpty() ? md5 : md5 + QLatin1Char('.') + suffix;
}

bool ReportLogoFolder::holds(const QString &file)
{
    const QString folder = QFileInfo(path()).canonicalFilePath();
    const QString canonical = QFileInfo(file).canonicalFilePath();
    // Canonical paths have links and ".." resolved, and are empty for a missing file or folder.
    // The added '/' keeps a sibling out: "Logos2/a.png" starts with "Logos" but not with "Logos/".
    return !folder.isEmpty() && !canonical.isEmpty() && canonical.startsWith(folder + QLatin1Char('/'));
}

bool ReportLogoFolder::removeLogoFile(const QString &file)
{
    return holds(file) && QFile::remove(QFileInfo(file).canonicalFilePath());
}

} // namespace Orlune
