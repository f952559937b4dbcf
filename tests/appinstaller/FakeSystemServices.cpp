#include "appinstaller/FakeSystemServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace installertest {

FakeSystemServices::FakeSystemServices(const QString &root)
    : m_root(QDir::cleanPath(root))
    , m_targetPath(m_root + QStringLiteral("/package/"))
{
}

bool FakeSystemServices::diskSpace(const QString &path, quint64 &total, quint64 &available) const
{
    const_cast<FakeSystemServices *>(this)->askedDiskPaths.append(path);
    if (!diskAnswers)
        return false;
    total = freeBytes * 2;
    available = freeBytes;
    return true;
}

bool FakeSystemServices::removeTree(const QString &path)
{
    if (lockedPaths.contains(QDir::cleanPath(path)))
        return false;
    QDir folder(path);
    return !folder.exists() || folder.removeRecursively();
}

bool FakeSystemServices::removeFile(const QString &path)
{
    if (lockedPaths.contains(QDir::cleanPath(path)))
        return false;
    const QFileInfo info(path);
    return (!info.exists() && !info.isSymLink()) || QFile::remove(path);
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
