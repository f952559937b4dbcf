#pragma once

#include <QString>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace keldratest {

// Turns every Qt warning and critical message logged while it lives, on any thread, into a
// failure of the running test that quotes it (but for the offscreen platform's notices of what it
// lacks); other messages go on to the handler before. One at a time.
class QtWarningsAsFailures
{
public:
    QtWarningsAsFailures() { s_previous = qInstallMessageHandler(&QtWarningsAsFailures::handle); }
    ~QtWarningsAsFailures() { qInstallMessageHandler(s_previous); }
    QtWarningsAsFailures(const QtWarningsAsFailures &) = delete;
    QtWarningsAsFailures &operator=(const QtWarningsAsFailures &) = delete;

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        // The offscreen platform of the test runs tells that it has no window system to ask.
        const bool platformNotice = text.startsWith(QLatin1String("This plugin does not support"));
        if ((type == QtWarningMsg || type == QtCriticalMsg) && !platformNotice)
            ADD_FAILURE() << "Qt warning: " << text.toStdString();
        else if (s_previous)
            s_previous(type, context, text);
    }
    static inline QtMessageHandler s_previous = nullptr;
};

} // namespace keldratest
