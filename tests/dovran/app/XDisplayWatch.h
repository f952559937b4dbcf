#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

typedef struct _XDisplay Display;

namespace apptest {

// A private X server (Xvfb) and a watch on its root window: every top-level window that any
// client maps from the moment the watch starts is counted, however briefly it was shown.
class XDisplayWatch
{
public:
    // screen: Xvfb's "<width>x<height>x<depth>" of its one X screen.
    explicit XDisplayWatch(const QString &screen = QStringLiteral("1280x800x24"));
    ~XDisplayWatch();
    XDisplayWatch(const XDisplayWatch &) = delete;
    XDisplayWatch &operator=(const XDisplayWatch &) = delete;

    bool isRunning() const { return m_display != nullptr; }
    QString name() const { return m_name; } // ":<number>"
    // What a Qt program needs in its environment to show its windows on this server.
    QStringList clientEnvironment() const;
    // Top-level windows mapped since the last call.
    int takeMappedWindows();
    // Titles of the top-level windows shown now, in stacking order (bottom first).
    QStringList visibleWindowTitles();
    // The watch's own connection, for a test that sets the server up.
    Display *display() const { return m_display; }

private:
    QProcess m_server;
    QString m_name;
    Display *m_display = nullptr;
};

} // namespace apptest
