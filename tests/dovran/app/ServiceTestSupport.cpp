/*
 * Gives service tests control over the idle thread, the log file and standard error. Work reaches
 * the idle thread as closures emitted through signalTaskComing, and shared atomic flags report
 * back, polled by waits that keep the GUI event loop running. Log switches take the same queue, so
 * they keep their place among the queued log lines.
 */
#include "ServiceTestSupport.h"

#include "dovran/app/EasyLog.h"
#include "dovran/app/IdleProcesser.h"
#include "dovran/app/TServer.h"
#include "support/TestWorld.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <atomic>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <unistd.h>

namespace apptest {

QStringList fileLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringList();
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // A final newline leaves an empty last part: two ended lines split into three. An empty file
    // likewise ends up with no lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool drainIdleThread(int timeoutMs)
{
    // Shared with the task, which may still run after a timeout has ended this call.
    auto reached = std::make_shared<std::atomic<bool>>(false);
    emit Orlune::IdleProcesser::instance->signalTaskComing([reached] { reached->store(true); });
    return QTest::qWaitFor([&] { return reached->load(); }, timeoutMs);
}

QString logFilePath()
{
    return Orlune::TServer::publicPath() + QStringLiteral("Keldra/log/Keldra.log");
}

QStringList logLines()
{
    return fileLines(logFilePath());
}

namespace {

// Switches the log file on the idle thread and waits until it has.
void switchLogFile(const QString &path)
{
    const std::string name = QFile::encodeName(path).toStdString();
    emit Orlune::IdleProcesser::instance->signalTaskComing([name] { Orlune::EasyLog::configure(name); });
    EXPECT_TRUE(drainIdleThread(400000)) << "the idle thread did not switch the log to " << name;
}

} // namespace

OwnLogFile::OwnLogFile()
{
    static int files = 0;
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The counter gives repeated runs different files: a test Foo run twice on its own gets
    // Foo-1.log, then Foo-2.log.
    m_path = QFileInfo(logFilePath()).path() + QStringLiteral("/%1-%2.log")
                                                   .arg(QString::fromUtf8(test ? test->name() : "test"))
                                                   .arg(++files);
    switchLogFile(m_path);
}

OwnLogFile::~OwnLogFile()
{
    switchLogFile(logFilePath());
}

QStringList linesContaining(const QStringList &lines, const QString &text)
{
    QStringList found;
    for (const QString &line : lines) {
        if (line.contains(text))
            found << line;
    }
    return found;
}

IdleThreadBlock::IdleThreadBlock()
    : m_held(std::make_shared<std::atomic<bool>>(false))
    , m_open(std::make_shared<std::atomic<bool>>(false))
{
    // The task holds its own references to both flags, because the destructor only opens the block
    // and does not wait for the task to end.
    emit Orlune::IdleProcesser::instance->signalTaskComing([held = m_held, open = m_open] {
        held->store(true);
        while (!open->load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
}

bool IdleThreadBlock::waitUntilHeld()
{
    return QTest::qWaitFor([this] { return m_held->load(); }, 60000);
}

IdleThreadBlock::~IdleThreadBlock()
{
    release();
}

StderrCapture::StderrCapture()
    : m_path(QString::fromStdString(keldratest::worldRoot()) + QStringLiteral("/stderr-capture.txt"))
{
    // Truncating drops what an earlier capture left at the same path.
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Keeps the real standard error open, so the destructor can put it back.
    m_savedFd = ::dup(STDERR_FILENO);
    ::dup2(fd, STDERR_FILENO);
    ::close(fd);
}

StderrCapture::~StderrCapture()
{
    ::dup2(m_savedFd, STDERR_FILENO);
    ::close(m_savedFd);
}

QStringList StderrCapture::lines() const
{
    return fileLines(m_path);
}

} // namespace apptest
