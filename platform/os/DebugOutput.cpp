/*
 * Writes debug lines to standard error straight through the system call, and gives the kernel's
 * thread id.
 */
#include "platform/os/DebugOutput.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

void outputDebugString(const QByteArray &utf8Line)
{
    QByteArray line = utf8Line;
    if (!line.endsWith('\n'))
        line += '\n';
    // one write() keeps lines from several threads whole
    const char *data = line.constData();
    qsizetype left = line.size();
    // A short write goes on with the rest: 10 bytes with 4 written leave 6. An error drops the
    // remainder.
    while (left > 0) {
        const ssize_t written = ::write(STDERR_FILENO, data, static_cast<size_t>(left));
        if (written <= 0)
            return;
        data += written;
        left -= written;
    }
}

std::uint32_t currentThreadId()
{
    return static_cast<std::uint32_t>(::syscall(SYS_gettid));
}

} // namespace platform
