/*
 * Carries a signal into the Qt event loop through a pipe: the handler writes a byte, and a
 * notifier on the read end drains the pipe, sets the flag and quits.
 */
#include "platform/os/TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

int g_pipe[2] = {-1, -1};
bool g_terminationRequested = false;

void onSignal(int)
{
    // A handler may call only async-signal-safe functions such as write(). If the non-blocking
    // pipe is full, bytes are already waiting, so a lost one does no harm.
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
}

} // namespace

void quitOnTerminationSignals()
{
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char byte;
        // Draining everything turns several queued signals into one quit.
        while (::read(g_pipe[0], &byte, 1) > 0) {
        }
        g_terminationRequested = true;
        QCoreApplication::quit();
    });
    // Installed last, so the pipe and notifier exist before a signal can reach the handler.
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

bool terminationRequested()
{
    return g_terminationRequested;
}

} // namespace platform
