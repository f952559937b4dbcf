#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace Orlune {

// The running workstation's door for later starts by the same user: a second start asks the
// running one to bring its window to the front instead of ending without a word. The socket lies
// beside the single-instance lock, in the user's own runtime folder where there is one.
// GUI thread only.
class InstanceChannel : public QObject
{
    Q_OBJECT
public:
    // socketPath: the local socket's full path.
    explicit InstanceChannel(const QString &socketPath, QObject *parent = nullptr);

    // Opens the door; only the holder of the single-instance lock calls it, so a socket left by a
    // crashed run is replaced. False with the reason in errorText() when the socket cannot be made.
    bool listen();
    QString errorText() const;

    // Asks the instance listening at socketPath to show its window and waits up to timeoutMs for its
    // answer: true once the running instance has answered that it did.
    static bool askToShow(const QString &socketPath, int timeoutMs = 3000);

signals:
    void signalShowRequested();

private:
    void onNewConnection();

    QLocalServer *m_server = nullptr; // a child
    QString m_socketPath;
};

} // namespace Orlune
