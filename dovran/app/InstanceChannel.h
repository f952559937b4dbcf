#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;

namespace Orlune {

// The running workstation's door for later starts by the same user: a second start asks the
// running one to bring its window to the front instead of ending without a word. A Unix socket
// beside the single-instance lock, in the user's own runtime folder where there is one; plain
// system calls, so that no network library loads at start. GUI thread only.
class InstanceChannel : public QObject
{
    Q_OBJECT
public:
    // socketPath: the socket's full path.
    explicit InstanceChannel(const QString &socketPath, QObject *parent = nullptr);
    ~InstanceChannel() override;

    // Opens the door; only the holder of the single-instance lock calls it, so a socket left by a
    // crashed run is replaced. False with the reason in errorText() when the socket cannot be made.
    bool listen();
    QString errorText() const { return m_errorText; }

    // Asks the instance listening at socketPath to show its window and waits up to timeoutMs for its
    // answer: true once the running instance has answered that it did.
    static bool askToShow(const QString &socketPath, int timeoutMs = 3000);

signals:
    void signalShowRequested();

private:
    void onNewConnection();

    QString m_socketPath;
    QString m_errorText;
    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr; // a child
};

} // namespace Orlune
