#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace installertest {

// Everything below a folder as it stands on disk, links not followed and other filesystems mounted
// below it left out: for each relative path its kind and content ("dir", "file <md5> <mode>", "link -> <target>"). Two snapshots compare equal
// only when nothing was written, added or removed in between.
using TreeSnapshot = QMap<QString, QString>;

TreeSnapshot snapshotOf(const QString &folder);
// The differences, one line each ("+ path", "- path", "~ path"), for a readable failure.
QStringList differences(const TreeSnapshot &before, const TreeSnapshot &after);
// The snapshot without the paths at or below any of the given relative paths.
TreeSnapshot without(TreeSnapshot snapshot, const QStringList &relativePaths);

// Creates a file with the text, and its folders.
void writeFile(const QString &path, const QByteArray &text = "sentinel");

} // namespace installertest
