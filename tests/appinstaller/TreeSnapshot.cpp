#include "appinstaller/TreeSnapshot.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace installertest {

TreeSnapshot snapshotOf(const QString &folder)
{
    TreeSnapshot snapshot;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(folder.size() + 1);
        struct stat info;
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
            continue;
        if (S_ISLNK(info.st_mode)) {
            snapshot.insert(relative, QStringLiteral("link -> ") + QFile::symLinkTarget(path));
        } else if (S_ISDIR(info.st_mode)) {
            snapshot.insert(relative, QStringLiteral("dir %1").arg(info.st_uid));
        } else {
            QFile file(path);
            const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            snapshot.insert(relative, QStringLiteral("file %1 %2 %3")
                                          .arg(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex()))
                                          .arg(info.st_mode & 07777, 0, 8)
                                          .arg(info.st_uid));
        }
    }
    return snapshot;
}

QStringList differences(const TreeSnapshot &before, const TreeSnapshot &after)
{
    QStringList lines;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!after.contains(it.key()))
            lines.append(QStringLiteral("- ") + it.key());
        else if (after.value(it.key()) != it.value())
            lines.append(QStringLiteral("~ ") + it.key());
    }
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (!before.contains(it.key()))
            lines.append(QStringLiteral("+ ") + it.key());
    }
    return lines;
}

TreeSnapshot without(TreeSnapshot snapshot, const QStringList &relativePaths)
{
    for (auto it = snapshot.begin(); it != snapshot.end();) {
        bool inside = false;
        for (const QString &path : relativePaths)
            inside = inside || it.key() == path || it.key().startsWith(path + QLatin1Char('/'));
        it = inside ? snapshot.erase(it) : std::next(it);
    }
    return snapshot;
}

void writeFile(const QString &path, const QByteArray &text)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath())) << path.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(text);
}

} // namespace installertest
