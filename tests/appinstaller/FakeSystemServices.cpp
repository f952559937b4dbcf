/*
 * Answers the installer's system calls from scripted fields and records what it asks for, while
 * removals really happen on disk unless a path is locked.
 */
#include "appinstaller/FakeSystemServices.h"

#include "appinstaller/logic/NoFollowFiles.h"

#include <QDir>

namespace installertest {

FakeSystemServices::FakeSystemServices(const QString &root)
    : m_root(QDir::cleanPath(root))
    , m_targetPath(m_root + QStringLiteral("/package/"))
{
}

bool FakeSystemServices::diskSpace(const QString &path, quint64 &total, quint64 &available) const
{
    // The interface makes this query const, so recording the path has to cast that away. The path
    // is recorded even when the answer is a scripted failure.
    const_cast<FakeSystemServices *>(this)->askedDiskPaths.append(path);
    if (!diskAnswers)
        return false;
    total = freeBytes * 2;
    available = freeBytes;
    return true;
}

// The joined path is cleaned before the lookup, so "a//b" matches a locked "a/b". A locked path
// fails before anything is touched.
bool FakeSystemServices::removeTreeBeneath(const QString &anchor, const QString &relative)
{
    return !lockedPaths.contains(QDir::cleanPath(anchor + QLatin1Char('/') + relative))
        && appinstaller::nofollow::removeTree(anchor, relative);
}

bool FakeSystemServices::removeFileBeneath(const QString &anchor, const QString &relative)
{
    return !lockedPaths.contains(QDir::cleanPath(anchor + QLatin1Char('/') + relative))
        && appinstaller::nofollow::removeFile(anchor, relative);
}

bool FakeSystemServices::handOver(const QString &path)
{
    handedOver.append(path);
    return true;
}

bool FakeSystemServices::startDetached(const QString &program, const QStringList &arguments, const QString &folder)
{
    starts.push_back({program, arguments, folder});
    return true;
}

void FakeSystemServices::sleepMs(int milliseconds)
{
    sleeps.push_back(milliseconds);
}

} // namespace installertest
