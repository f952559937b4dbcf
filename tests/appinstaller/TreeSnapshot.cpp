/*
 * Describes a folder as a map from relative path to a short text of kind, owner and content, so
 * that a test can compare a whole tree before and after a run. snapshotOf() is the part that reads
 * the disk; differences() and without() work on finished maps alone. writeFile() plants the files
 * that such comparisons watch.
 */
#include "appinstaller/TreeSnapshot.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace installertest {

namespace {

// The info must come from lstat: stat would describe a link's target, and the link would be
// entered as a file or folder.
QString entryOf(const QString &path, const struct stat &info)
{
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("link -> ") + QFile::symLinkTarget(path);
    if (S_ISDIR(info.st_mode))
        return QStringLiteral("dir %1").arg(info.st_uid);
    QFile file(path);
    // A file that cannot be opened is entered with the hash of no bytes.
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    // The mode is written in octal with its special bits, so a plain file may end in "644 1000",
    // mode and then owner.
    return QStringLiteral("file %1 %2 %3")
        .arg(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex()))
        .arg(info.st_mode & 07777, 0, 8)
        .arg(info.st_uid);
}

// The tree is the one filesystem it starts on: a mount below it (the checkout that
// tests/appinstaller/system_tests.sh binds back into its fresh folders) is neither listed nor walked.
void addBelow(const QString &top, const QString &folder, dev_t device, TreeSnapshot &snapshot)
{
    const QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const QString path = folder + QLatin1Char('/') + name;
        struct stat info;
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || info.st_dev != device)
            continue;
        // Skips top and the slash after it, so top must not end in one: with top "/tmp/x", the
        // path "/tmp/x/a/b" becomes "a/b".
        snapshot.insert(path.mid(top.size() + 1), entryOf(path, info));
        if (S_ISDIR(info.st_mode))
            addBelow(top, path, device, snapshot);
    }
}

} // namespace

TreeSnapshot snapshotOf(const QString &folder)
{
    TreeSnapshot snapshot;
    struct stat info;
    // Here a link is followed, so a folder reached through one can be the top; a missing folder
    // gives an empty snapshot.
    if (::stat(QFile::encodeName(folder).constData(), &info) == 0)
        addBelow(folder, folder, info.st_dev, snapshot);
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
        // The added slash keeps neighbours apart: "log" covers "log/a" but not "log2".
        for (const QString &path : relativePaths)
            inside = inside || it.key() == path || it.key().startsWith(path + QLatin1Char('/'));
        it = inside ? snapshot.erase(it) : std::next(it);
    }
    return snapshot;
}

void writeFile(const QString &path, const QByteArray &text)
{
    // A failed assertion leaves only this function; the calling test is marked as failed but goes
    // on.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath())) << path.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(text);
}

} // namespace installertest
