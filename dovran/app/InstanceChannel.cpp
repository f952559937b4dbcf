/*
 * Passes one request between two starts of the program over a Unix stream socket. The running
 * instance calls listen, and a socket notifier then brings each caller to onNewConnection, which
 * reads a line, emits signalShowRequested and answers. A later start calls askToShow, which sends
 * that line and waits for the answer. Both sides compare whole lines, so anything else counts as
 * no request or no answer.
 */
#include "dovran/app/InstanceChannel.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace Orlune {
namespace {

const QByteArray kShowRequest = QByteArrayLiteral("show\n");
const QByteArray kShownAnswer = QByteArrayLiteral("shown\n");
// A caller gets this long to send its line before the running window goes on without it.
constexpr int kCallerLineMs = 500;

// The longest path is one byte shorter than sun_path; the memset leaves a zero after it as the
// terminator.
bool socketAddress(const QString &path, sockaddr_un &address)
{
    const QByteArray bytes = QFile::encodeName(path);
    if (bytes.isEmpty() || bytes.size() >= int(sizeof(address.sun_path)))
        return false;
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, bytes.constData(), std::size_t(bytes.size()));
    return true;
}

// True also when the peer hung up or the socket failed, which the following read then reports. A
// negative time becomes 0, because poll would take it as waiting without end.
bool waitFor(int fd, short events, int milliseconds)
{
    pollfd watched{fd, events, 0};
    int ready = 0;
    do {
        ready = ::poll(&watched, 1, std::max(0, milliseconds));
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

// Reads what arrives until a line ends, the peer closes or the time is up.
QByteArray readLine(int fd, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    QByteArray line;
    char buffer[64];
    // The time covers the whole line, not each read: after 480 of 500 ms the next wait gets 20.
    // The size check stops a peer that never ends its line.
    while (!line.endsWith('\n') && line.size() < 64 && waitFor(fd, POLLIN, int(milliseconds - clock.elapsed()))) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        line.append(buffer, int(got));
    }
    return line;
}

} // namespace

InstanceChannel::InstanceChannel(const QString &socketPath, QObject *parent)
    : QObject(parent), m_socketPath(socketPath)
{
}

InstanceChannel::~InstanceChannel()
{
    // Without a successful listen the socket file is not this object's, so it stays.
    if (m_fd < 0)
        return;
    ::close(m_fd);
    ::unlink(QFile::encodeName(m_socketPath).constData());
}

bool InstanceChannel::listen()
{
    sockaddr_un address{};
    if (!socketAddress(m_socketPath, address)) {
        m_errorText = QStringLiteral("the path is too long for a socket");
        return false;
    }
    const QByteArray path = QFile::encodeName(m_socketPath);
    ::unlink(path.constData());
    // Non-blocking, so that the accept loop in onNewConnection ends when no caller is left instead
    // of holding the GUI thread.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        m_errorText = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0) {
        m_errorText = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return false;
    }
    ::chmod(path.constData(), S_IRUSR | S_IWUSR);
    // Stored only after bind and listen succeeded; the destructor takes it as owning the socket
    // file.
    m_fd = fd;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &InstanceChannel::onNewConnection);
    return true;
}

void InstanceChannel::onNewConnection()
{
    for (;;) {
        const int caller = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (caller < 0)
            return;
        if (readLine(caller, kCallerLineMs) == kShowRequest) {
            // Directly connected slots finish before the answer goes out, so "shown" follows their
            // work.
            emit signalShowRequested();
            (void)::send(caller, kShownAnswer.constData(), std::size_t(kShownAnswer.size()), MSG_NOSIGNAL);
        }
        ::close(caller);
    }
}

bool InstanceChannel::askToShow(const QString &socketPath, int timeoutMs)
{
    sockaddr_un address{};
    if (!socketAddress(socketPath, address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool shown = false;
    // With nobody listening connect fails and the answer is false at once.
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0
        && ::send(fd, kShowRequest.constData(), std::size_t(kShowRequest.size()), MSG_NOSIGNAL)
            == ssize_t(kShowRequest.size()))
        shown = readLine(fd, timeoutMs) == kShownAnswer;
    ::close(fd);
    return shown;
}

} // namespace Orlune
