#include "platform/os/SingleInstanceLock.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The folder must be this user's: a folder another user made, or may write into, would let that
// user take or block the lock. Empty when it is, else why not.
QString notOwnFolderReason(const QString &folder)
{
    struct stat status;
    if (::lstat(QFile::encodeName(folder).constData(), &status) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    if (!S_ISDIR(status.st_mode))
        return QStringLiteral("%1 is not a folder").arg(folder);
    if (status.st_uid != ::geteuid())
        return QStringLiteral("the folder %1 belongs to user %2").arg(folder).arg(status.st_uid);
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return QStringLiteral("the folder %1 is writable by other users (mode %2)").arg(folder).arg(status.st_mode & 0777, 0, 8);
    return QString();
}

// The runtime folder, else (su, sudo, ssh without a session, containers) a folder of the user's
// own in the user's cache folder, made 0700: never the shared temp folder, where another user
// could put a lock file in its place first.
QString lockFolder(const QString &fileName)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        return runtime;
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const QString folder = cache + '/' + fileName + QStringLiteral("-runtime");
    if (QDir().mkpath(cache))
        ::mkdir(QFile::encodeName(folder).constData(), 0700);
    return folder;
}

} // namespace

SingleInstanceLock::SingleInstanceLock(const QString &name)
{
    const QString fileName = QString(name).replace('/', '_');
    m_folder = lockFolder(fileName);
    m_path = m_folder + '/' + fileName + QStringLiteral(".lock");
}

SingleInstanceLock::~SingleInstanceLock()
{
    unlock();
}

SingleInstanceLock::Result SingleInstanceLock::tryLock()
{
    if (m_fd >= 0)
        return Result::Locked;
    m_errorText = notOwnFolderReason(m_folder);
    if (!m_errorText.isEmpty())
        return Result::CannotOpen;
    const int fd =
        ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        m_errorText = QString::fromLocal8Bit(std::strerror(errno));
        return Result::CannotOpen;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return Result::HeldElsewhere;
        m_errorText = QString::fromLocal8Bit(std::strerror(error));
        return Result::CannotOpen;
    }
    m_fd = fd;
    return Result::Locked;
}

void SingleInstanceLock::unlock()
{
    if (m_fd < 0)
        return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}

} // namespace platform
