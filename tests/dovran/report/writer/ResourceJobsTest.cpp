/*
 * Checks how ReportWriter turns added pictures into stored PNG files through jobs on a processor
 * thread, and how it waits for them. addResource() hands out a URL while the job may still be
 * pending, so a test calls waitForGenerateFinished() before it looks at files, sizes or the
 * failure count. Where the waiting itself is tested, a BlockedProcessor holds the jobs back and is
 * released from an event, which can run only if the waiting call serves the event loop. MessageLog
 * captures the writer's messages as further evidence.
 */
#include "support/BlockedProcessor.h"
#include "support/ReportSamples.h"
#include "support/QtPrinters.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <mutex>

using Orlune::ReportWriter;
using namespace reporttest;

namespace {

// Records the messages of the test while it lives, passing them on.
class MessageLog
{
public:
    MessageLog()
    {
        // s_log is set before the handler is installed, so the first message already finds its
        // log. There is one static pointer, so just one MessageLog may live at a time.
        s_log = this;
        m_previous = qInstallMessageHandler(&MessageLog::handle);
    }
    ~MessageLog()
    {
        qInstallMessageHandler(m_previous);
        s_log = nullptr;
    }
    QStringList messages() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_messages;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (s_log) {
            // Messages can come from the processor thread, hence the lock. Its block ends before
            // the message is passed on, so the previous handler runs without the mutex.
            std::lock_guard<std::mutex> lock(s_log->m_mutex);
            s_log->m_messages.append(message);
        }
        if (s_log && s_log->m_previous)
            s_log->m_previous(type, context, message);
    }
    static MessageLog *s_log;
    QtMessageHandler m_previous = nullptr;
    mutable std::mutex m_mutex;
    QStringList m_messages;
};
MessageLog *MessageLog::s_log = nullptr;

class ResourceJobs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(m_dir.filePath("cache"));
        // The trailing slash matters, as file names are appended to this string directly.
        m_cache = m_dir.filePath("cache") + "/";
    }
    QStringList cacheFiles() const { return QDir(m_cache).entryList(QDir::Files); }
    QTemporaryDir m_dir;
    QString m_cache;
};

} // namespace

TEST_F(ResourceJobs, TheNinthPendingPictureWaitsUntilAtMostEightRemain)
{
    ReportWriter writer(m_dir.filePath("r.pdf"), m_cache);
    MessageLog log;
    auto blocked = std::make_unique<BlockedProcessor>();
    const QImage picture = rampPicture(40, 30);
    for (int i = 0; i < 8; ++i)
        writer.addResource(QSizeF(1, 1), picture);
    EXPECT_EQ(writer.pendingJobs(), 8) << "eight pending pictures do not wait";

    bool guiEventsRan = false;
    // The release is a timer event of this thread. If addResource() below blocked without serving
    // events, the timer could not fire and the call would not return.
    QTimer::singleShot(150, [&] {
        guiEventsRan = true;
        blocked->release();
    });
    QElapsedTimer timer;
    timer.start();
    writer.addResource(QSizeF(1, 1), picture);
    EXPECT_GE(timer.elapsed(), 150);
    EXPECT_TRUE(guiEventsRan) << "the waiting GUI thread keeps processing its events";
    // The processor may have finished more than one job by now, so this is an upper bound.
    EXPECT_LE(writer.pendingJobs(), 8);
    EXPECT_TRUE(log.messages().contains("addResource reserve NUM: 9")) << qPrintable(log.messages().join('\n'));
    writer.waitForGenerateFinished();
    EXPECT_EQ(writer.pendingJobs(), 0);
    // If the jobs were already done there is no wait to report, so a missing message is as good as
    // one that counts down to 0.
    EXPECT_TRUE(log.messages().contains("waitForGenerateFinished NUM: 0") || log.messages().filter("waitForGenerateFinished").isEmpty());
    // The same picture was added nine times and still gives nine files: equal pictures are not
    // merged.
    EXPECT_EQ(cacheFiles().size(), 9);
}

// Printed pictures keep their pixels up to 300 dpi of their display size (0.3937 inch per cm):
// fewer are kept as they are, more are scaled down to it.
TEST_F(ResourceJobs, PdfPicturesAreStoredAtMostAtPrintSizeAndGoWithTheWriter)
{
    QUrl url;
    QUrl second;
    {
        ReportWriter writer(m_dir.filePath("r.pdf"), m_cache);
        url = writer.addResource(QSizeF(8, 6), rampPicture(640, 480));
        second = writer.addResource(QSizeF(2, 1), rampPicture(10, 10));
        // 2 x 1 cm at 300 dpi is 236.22 x 118.11, so the square picture is stored as 236 x 118 and
        // loses its proportions. The first one would be allowed 944 x 708 and stays at 640 x 480.
        const QUrl large = writer.addResource(QSizeF(2, 1), rampPicture(1000, 1000));
        // Takes the number out of "ReportPNG_<number>.png"; consecutive calls give consecutive
        // numbers.
        EXPECT_EQ(second.fileName().section('_', 1).section('.', 0, 0).toInt(),
                  url.fileName().section('_', 1).section('.', 0, 0).toInt() + 1);
        EXPECT_TRUE(url.fileName().startsWith("ReportPNG_") && url.fileName().endsWith(".png"));
        EXPECT_EQ(QFileInfo(url.toLocalFile()).absolutePath() + "/", m_cache);
        writer.waitForGenerateFinished();
        EXPECT_EQ(QImageReader(url.toLocalFile(), "png").size(), QSize(640, 480));
        EXPECT_EQ(QImageReader(second.toLocalFile(), "png").size(), QSize(10, 10));
        EXPECT_EQ(QImageReader(large.toLocalFile(), "png").size(), QSize(236, 118));
        EXPECT_EQ(writer.readImage(url).convertToFormat(QImage::Format_ARGB32),
                  rampPicture(640, 480).convertToFormat(QImage::Format_ARGB32))
            << "a stored picture keeps every pixel";
        // Read back at the display size at 96 dpi: 8 x 6 cm is 302.4 x 226.8 px.
        EXPECT_EQ(writer.image(url).size(), QSize(302, 227));
        EXPECT_TRUE(writer.image(QUrl::fromLocalFile(m_cache + "ReportPNG_0.png")).isNull()) << "a URL never handed out";
        EXPECT_EQ(writer.failedPictureCount(), 0);
    }
    QElapsedTimer timer;
    timer.start();
    // The files may vanish a little after the writer is gone, so the folder is polled. The 5
    // second limit turns a leftover file into a failure instead of a hang.
    while (!cacheFiles().isEmpty() && timer.elapsed() < 5000)
        QThread::msleep(5);
    EXPECT_TRUE(cacheFiles().isEmpty()) << qPrintable(cacheFiles().join(' '));
}

// The file keeps its 100 x 20 pixels, and image() stretches them to the display size at 96 dpi: 2
// x 1 cm is 75.59 x 37.80, rounded to 76 x 38.
TEST_F(ResourceJobs, OtherFormatsKeepThePictureAndScaleItWhenRead)
{
    ReportWriter writer(m_dir.filePath("r.html"), m_cache);
    const QUrl url = writer.addResource(QSizeF(2, 1), rampPicture(100, 20));
    writer.waitForGenerateFinished();
    EXPECT_EQ(writer.readImage(url).size(), QSize(100, 20));
    EXPECT_EQ(writer.image(url).size(), QSize(76, 38));
}

// The null image fails and the valid one after it does not, so a count of 1 also shows that a
// failure leaves later jobs alone.
TEST_F(ResourceJobs, PicturesThatCannotBeEncodedOrStoredAreCounted)
{
    for (const char *name : {"r.odt", "r.pdf"}) {
        ReportWriter writer(m_dir.filePath(name), m_cache);
        MessageLog log;
        ASSERT_TRUE(writer.open());
        writer.startOdtPackage();
        writer.addResource(QSizeF(1, 1), QImage());
        writer.addResource(QSizeF(1, 1), rampPicture(8, 8));
        writer.waitForGenerateFinished();
        EXPECT_EQ(writer.failedPictureCount(), 1) << name;
        EXPECT_FALSE(log.messages().filter("a report picture could not be").isEmpty()) << name;
    }
}

// Closing a large package deflates its content for tens of milliseconds: the close waits on the
// processor thread behind the package's other entries while the caller serves its events, and the
// document is complete (the manifest and content in place) when finishDocument answers.
TEST_F(ResourceJobs, AnOdtPackageClosesOnTheProcessorWhileTheCallerServesItsEvents)
{
    const QString target = m_dir.filePath("r.odt");
    ReportWriter writer(target, m_cache);
    MessageLog log;
    ASSERT_TRUE(writer.open());
    writer.startOdtPackage();
    addContentPage(writer, QStringLiteral("Schlussseite"), rampPicture(320, 240), QSizeF(8, 6), QStringLiteral("Bild"));
    // Finishes the picture jobs before the processor is blocked, so that the wait inside
    // finishDocument() concerns the closing.
    writer.waitForGenerateFinished();
    ASSERT_TRUE(writer.buildAndSave());
    auto blocked = std::make_unique<BlockedProcessor>();
    bool servedWhileClosing = false;
    // The queued connection is essential: a direct call would release the processor at once,
    // before finishDocument() has begun to wait.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            servedWhileClosing = true;
            blocked->release();
        },
        Qt::QueuedConnection);
    EXPECT_TRUE(writer.finishDocument(true));
    EXPECT_TRUE(servedWhileClosing);
    const QStringList waits = log.messages().filter("waitForGenerateFinished NUM:");
    ASSERT_FALSE(waits.isEmpty());
    EXPECT_EQ(waits.last(), "waitForGenerateFinished NUM: 0");
    // unzip -t checks the archive's entries without extracting them; exit code 0 means no errors.
    EXPECT_EQ(run("unzip", {"-tq", target}).exitCode, 0);
    const QString manifest = QString::fromUtf8(zipEntry(target, "META-INF/manifest.xml"));
    EXPECT_TRUE(manifest.contains("content.xml") && manifest.contains("Pictures/ReportPNG_")) << qPrintable(manifest);
    EXPECT_TRUE(QString::fromUtf8(zipEntry(target, "content.xml")).contains("Schlussseite"));
}
