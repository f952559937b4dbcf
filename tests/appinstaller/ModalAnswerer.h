#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

namespace installertest {

// Answers every modal tip dialog that opens while it lives: records its text's id (see
// IdTranslator), then confirms or cancels it. Works from a running event loop (QTest::qWait, QSignalSpy::wait, exec).
class ModalAnswerer : public QObject
{
public:
    explicit ModalAnswerer(bool confirm = true);

    QStringList texts;
    bool confirm;

private:
    void poll();
    QTimer m_timer;
};

} // namespace installertest
