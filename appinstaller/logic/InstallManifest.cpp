/*
 * Keeps the list of installed entries as UTF-8 text, one entry per line, and removes an install by
 * it. A trailing slash marks a folder, and removeListed() relies on that mark to choose between
 * deleting a file and trying a folder. read() checks each name again, because the file may have
 * changed since write() saved it.
 */
#include "appinstaller/logic/InstallManifest.h"

#include "appinstaller/logic/ArchiveExtractor.h"
#include "appinstaller/logic/NoFollowFiles.h"
#include "appinstaller/logic/PackageConfig.h"
#include "appinstaller/logic/SystemServices.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace appinstaller {

QString InstallManifest::relativePath()
{
    return QString::fromLatin1(kUninstallFolder) + QStringLiteral("/InstallManifest.txt");
}

bool InstallManifest::write(const QString &installFolder, const QStringList &entries)
{
    QStringList lines = entries;
    // The list names itself, so removeListed() deletes it along with the rest and its folder can
    // become empty.
    lines.append(relativePath());
    lines.removeDuplicates();
    QDir().mkpath(QFileInfo(installFolder + QLatin1Char('/') + relativePath()).absolutePath());
    QSaveFile file(installFolder + QLatin1Char('/') + relativePath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
    return file.commit();
}

QStringList InstallManifest::read(const QString &installFolder)
{
    QFile file(installFolder + QLatin1Char('/') + relativePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList entries;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        const QString entry = QString::fromUtf8(line);
        // One unsafe name voids the whole list, so removeListed() then deletes none of the
        // entries.
        if (!ArchiveExtractor::isSafeEntryName(entry))
            return {};
        entries.append(entry);
    }
    return entries;
}

bool InstallManifest::removeListed(const QString &installFolder, SystemServices &services)
{
    const QString root = QDir::cleanPath(installFolder);
    bool allRemoved = true;
    QStringList folders;
    // The list is in memory before the first removal, so deleting the manifest on the way does no
    // harm. With an empty list the result stays true.
    for (const QString &entry : read(installFolder)) {
        const QString relative = QDir::cleanPath(entry);
        if (!entry.endsWith(QLatin1Char('/')) && !services.removeFileBeneath(root, relative))
            allRemoved = false;
        // Collects the parents too, as archives need not list them: "a/b/c.txt" adds "a/b" and
        // then "a".
        QString folder = entry.endsWith(QLatin1Char('/')) ? relative : relative.section(QLatin1Char('/'), 0, -2);
        for (; !folder.isEmpty(); folder = folder.section(QLatin1Char('/'), 0, -2))
            folders.append(folder);
    }
    // Deepest first, so a parent is empty by the time it is tried; a folder that still holds
    // something, or is a link, stays.
    folders.removeDuplicates();
    std::sort(folders.begin(), folders.end(), [](const QString &a, const QString &b) {
        return a.count(QLatin1Char('/')) > b.count(QLatin1Char('/'));
    });
    for (const QString &folder : folders)
        nofollow::removeEmptyFolder(root, folder);
    nofollow::removeEmptyFolder(nofollow::parentOf(root), nofollow::lastComponentOf(root));
    return allRemoved;
}

} // namespace appinstaller
