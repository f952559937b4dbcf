#pragma once

#include <QObject>
#include <QString>

namespace Orlune {

// Writes log lines on the idle thread, in the order they were queued there. There is at most one;
// while it exists, the message handler hands it every line (see EasyLog).
class LogObject : public QObject
{
    Q_OBJECT
public:
    LogObject();
    // Runs on the idle thread when it ends. Lines already queued to this object are written
    // before it goes; lines logged afterwards take the message handler's fallback path.
    ~LogObject() override;

    // Emits signalLoginfo on the live log object and answers true; false when there is none.
    // Any thread. Safe against the object going away on the idle thread meanwhile.
    static bool postLine(int type, const QString &line);

signals:
    void signalLoginfo(const int type, const QString &qstrLogInfo);

public slots:
    void onLoginfo(const int type, const QString &qstrLogInfo);
};

} // namespace Orlune
