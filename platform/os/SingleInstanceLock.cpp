#include "platform/os/SingleInstanceLock.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

namespace {

// Without a runtime folder (su, sudo, ssh without a session, containers) the lock lies in the
// shared temp folder: the user id in its name, or one user's lock would shut every other out.
QString lockPath(const QString &name)
{
    const QString fileName = QString(name).replace('/', '_');
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        return runtime + '/' + fileName + QStringLiteral(".lock");
    return QDir::tempPath() + '/' + fileName + QStringLiteral("-uid%1.lock").arg(::getuid());
}

} // namespace

SingleInstanceLock::SingleInstanceLock(const QString &name)
    : m_path(lockPath(name))
{
}

SingleInstanceLock::~SingleInstanceLock()
{
    unlock();
}

SingleInstanceLock::Result SingleInstanceLock::tryLock()
{
    if (m_fd >= 0)
        return Result::Locked;
    m_errorText.clear();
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
