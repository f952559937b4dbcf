#pragma once

#include <QString>
#include <QtGlobal>

#include <atomic>

#include <gtest/gtest.h>

namespace keldratest {

// Turns every Qt warning and critical message logged while it lives, on any thread, into a
// failure of the running test that quotes it (but for the offscreen platform's notices of what it
// lacks, and the warnings that start with `counted`, which are only counted: a warning the test
// expects a number of times); other messages go on to the handler before. One at a time.
class QtWarningsAsFailures
{
public:
    explicit QtWarningsAsFailures(const QString &counted = QString())
    {
        s_counted = counted;
        s_count = 0;
        s_previous = qInstallMessageHandler(&QtWarningsAsFailures::handle);
    }
    ~QtWarningsAsFailures() { qInstallMessageHandler(s_previous); }
    // How many warnings started with `counted`.
    int countedWarnings() const { return s_count; }
    QtWarningsAsFailures(const QtWarningsAsFailures &) = delete;
    QtWarningsAsFailures &operator=(const QtWarningsAsFailures &) = delete;

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        // The offscreen platform of the test runs tells that it has no window system to ask.
        const bool platformNotice = text.startsWith(QLatin1String("This plugin does not support"));
        const bool counted = !s_counted.isEmpty() && text.startsWith(s_counted);
        if (type == QtWarningMsg && counted)
            ++s_count;
        if ((type == QtWarningMsg || type == QtCriticalMsg) && !platformNotice && !counted)
            ADD_FAILURE() << "Qt warning: " << text.toStdString();
        else if (s_previous)
            s_previous(type, context, text);
    }
    static inline QtMessageHandler s_previous = nullptr;
    static inline QString s_counted;
    static inline std::atomic<int> s_count{0};
};

} // namespace keldratest
