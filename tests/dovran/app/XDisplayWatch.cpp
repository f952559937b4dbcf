#include "XDisplayWatch.h"

#include <X11/Xlib.h>

namespace apptest {

XDisplayWatch::XDisplayWatch()
{
    // With -displayfd the server picks a free display number and writes it to standard output.
    m_server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                           QStringLiteral("0"), QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                                           QStringLiteral("tcp")});
    if (!m_server.waitForStarted(10000))
        return;
    while (!m_server.canReadLine() && m_server.waitForReadyRead(10000)) {
    }
    const QString number = QString::fromLatin1(m_server.readLine()).trimmed();
    if (number.isEmpty())
        return;
    m_name = QLatin1Char(':') + number;
    m_display = XOpenDisplay(m_name.toLatin1().constData());
    if (m_display) {
        XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
        XSync(m_display, False);
    }
}

XDisplayWatch::~XDisplayWatch()
{
    if (m_display)
        XCloseDisplay(m_display);
    m_server.terminate();
    m_server.waitForFinished(10000);
}

int XDisplayWatch::takeMappedWindows()
{
    XSync(m_display, False);
    int mapped = 0;
    while (XPending(m_display) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        mapped += event.type == MapNotify ? 1 : 0;
    }
    return mapped;
}

} // namespace apptest
