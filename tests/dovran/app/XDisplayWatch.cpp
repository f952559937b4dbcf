#include "XDisplayWatch.h"

#include <X11/Xlib.h>

namespace apptest {

namespace {

// A window may go away between listing and asking; that is no failure of the watch.
int ignoreXError(Display *, XErrorEvent *)
{
    return 0;
}

QString windowTitle(Display *display, Window window)
{
    const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char *data = nullptr;
    QString title;
    if (XGetWindowProperty(display, window, netWmName, 0, 1024, False, utf8, &type, &format, &count, &remaining,
                           &data) == Success
        && data) {
        title = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<int>(count));
        XFree(data);
    }
    return title;
}

} // namespace

XDisplayWatch::XDisplayWatch(const QString &screen)
{
    // With -displayfd the server picks a free display number and writes it to standard output;
    // -noreset keeps it from refusing a client that connects while it resets after the last one left.
    m_server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                           QStringLiteral("0"), screen, QStringLiteral("-nolisten"),
                                           QStringLiteral("tcp"), QStringLiteral("-noreset")});
    if (!m_server.waitForStarted(10000))
        return;
    while (!m_server.canReadLine() && m_server.waitForReadyRead(10000)) {
    }
    const QString number = QString::fromLatin1(m_server.readLine()).trimmed();
    if (number.isEmpty())
        return;
    m_name = QLatin1Char(':') + number;
    m_display = XOpenDisplay(m_name.toLatin1().constData());
    XSetErrorHandler(ignoreXError);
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

// The server has no graphics card, so Qt's GLX probe would load Mesa's software driver, which
// it unloads at exit with a block of its own still held: the leak check would report that block
// without a name. Nothing of ours draws with OpenGL.
QStringList XDisplayWatch::clientEnvironment() const
{
    return {QStringLiteral("QT_QPA_PLATFORM=xcb"), QStringLiteral("DISPLAY=") + m_name,
            QStringLiteral("QT_XCB_GL_INTEGRATION=none")};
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

QStringList XDisplayWatch::visibleWindowTitles()
{
    QStringList titles;
    Window root = 0;
    Window parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count))
        return titles;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(m_display, children[i], &attributes) && attributes.map_state == IsViewable)
            titles << windowTitle(m_display, children[i]);
    }
    if (children)
        XFree(children);
    return titles;
}

} // namespace apptest
