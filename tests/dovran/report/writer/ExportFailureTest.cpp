/*
 * Makes exports fail at chosen points and checks that the failure is reported and that the report
 * folder holds neither a damaged report nor leftovers. Most cases run a whole export through
 * exportReport(), which tells apart whether the writer opened and whether it finished. Errors come
 * from a FailingAfter device or /dev/full, handed to the writer through its device factory, from a
 * tiny file system that really fills, or from a missing folder. The last test drives the package
 * writer directly, and one test checks that a successful export does replace the older file.
 */
#include "support/ReportSamples.h"
#include "support/QtPrinters.h"

#include "dovran/report/writer/QZipStreamStrategy.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

using Orlune::ReportWriter;
using namespace reporttest;

namespace {

// A device that takes only so many bytes, then refuses every write, as a full disk does.
template <class Device> class FailingAfter : public Device
{
public:
    // The budget comes first; the rest goes to the device's own constructor, such as a path for
    // QFile or nothing for QBuffer.
    template <class... Args>
    explicit FailingAfter(qint64 budget, Args &&...args)
        : Device(std::forward<Args>(args)...)
        , m_budget(budget)
    {
    }

protected:
    // A write that doesn't fit is refused whole and uses up nothing: with 20 bytes left, 30 fail
    // but a later 20 still succeed. The code under test must therefore remember the first error.
    qint64 writeData(const char *data, qint64 size) override
    {
        if (size > m_budget)
            return -1;
        m_budget -= size;
        return Device::writeData(data, size);
    }

private:
    // Bytes that may still be written.
    qint64 m_budget;
};

class ExportFailure : public ::testing::Test
{
protected:
    // Cache and reports get separate folders, so outFiles() sees just what an export leaves beside
    // its target.
    void SetUp() override
    {
        QDir().mkpath(m_dir.filePath("cache"));
        m_cache = m_dir.filePath("cache") + "/";
        QDir().mkpath(m_dir.filePath("out"));
    }
    // The report folder's entries, hidden temporary files included.
    QStringList outFiles() const
    {
        return QDir(m_dir.filePath("out")).entryList(QDir::Files | QDir::Hidden);
    }
    // Static, so that its address can be passed to exportReport() as a plain function. The picture
    // gives the package a larger entry to fail in.
    static void fillSample(ReportWriter &w)
    {
        addCoverPage(w, QStringLiteral("Deckblatt"));
        addContentPage(w, QStringLiteral("Seite"), rampPicture(320, 240), QSizeF(8, 6), QStringLiteral("Bild"));
    }
    QTemporaryDir m_dir;
    QString m_cache;
};

} // namespace

TEST_F(ExportFailure, AFailingDeviceIsReportedAndLeavesTheOlderReportUntouched)
{
    const QByteArray older("an older report of the same name");
    qint64 fullSize = 0;
    {
        // A complete export is measured first, since two budgets depend on its size: for 10000
        // bytes they would be 5000 and 9990. It goes outside the "out" folder to keep that listing
        // clear.
        ReportWriter writer(m_dir.filePath("full.odt"), m_cache);
        ASSERT_TRUE(exportReport(writer, &ExportFailure::fillSample).finished);
        fullSize = QFileInfo(m_dir.filePath("full.odt")).size();
    }
    // The device fails in the first entry, the first picture, the middle and the central directory.
    const struct
    {
        const char *name;
        qint64 budget;
    } cases[] = {
        {"report.odt", 0}, {"report.odt", 60}, {"report.odt", fullSize / 2}, {"report.odt", fullSize - 10},
        {"report.html", 100}, {"report.txt", 10},
    };
    for (const auto &c : cases) {
        const QString target = m_dir.filePath(QStringLiteral("out/") + c.name);
        // Four cases share one name, so each starts again from a freshly written older report.
        QFile::remove(target);
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(older);
        file.close();
        const qint64 budget = c.budget;
        ReportWriter writer(target, m_cache, [budget](const QString &path) { return std::make_unique<FailingAfter<QFile>>(budget, path); });
        const ExportResult result = exportReport(writer, &ExportFailure::fillSample);
        // Opening succeeds even with a budget of 0; the refusal has to show in the result of
        // finishing.
        EXPECT_TRUE(result.opened) << c.name << " " << c.budget;
        EXPECT_FALSE(result.finished) << c.name << " " << c.budget;
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), older) << c.name << " " << c.budget;
        file.close();
        EXPECT_TRUE(outFiles().filter(QRegularExpression("^\\.")).isEmpty()) << "no temporary file is left: " << c.name;
    }
}

TEST_F(ExportFailure, AFullDiskIsReportedForEveryStreamedFormat)
{
    if (!QFileInfo::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    for (const char *name : {"report.odt", "report.html", "report.txt"}) {
        const QString target = m_dir.filePath(QStringLiteral("out/") + name);
        // The factory ignores the path it is given. /dev/full opens normally and refuses the data
        // with "no space", and since QFile buffers small writes, a short report may meet the error
        // as late as the flush or close.
        ReportWriter writer(target, m_cache, [](const QString &) { return std::make_unique<QFile>("/dev/full"); });
        const ExportResult result = exportReport(writer, &ExportFailure::fillSample);
        EXPECT_TRUE(result.opened) << name;
        EXPECT_FALSE(result.finished) << name;
        EXPECT_FALSE(QFileInfo::exists(target)) << name;
    }
    EXPECT_TRUE(outFiles().isEmpty());
}

// A report whose pictures outgrow a small file system that fills part way: the export fails with
// the system's reason (no space left), in every format, and leaves nothing on the full disk. The
// test runs itself again in a mount namespace of its own, over a tmpfs of 256 KiB (root only).
TEST_F(ExportFailure, ADiskThatFillsDuringTheExportGivesTheSystemsReason)
{
    // Decides which role this process plays: unset, it prepares the small disk and starts itself
    // again; set, it is the inner run and exports to the path given here.
    const QString full = qEnvironmentVariable("KELDRA_TEST_FULL_DISK");
    if (!full.isEmpty()) {
        // Random pixels hardly compress: 900 * 700 * 3 colour bytes are about 1.9 MB, against
        // 262144 bytes of disk.
        QImage noise(900, 700, QImage::Format_RGB32);
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, QRandomGenerator::global()->generate());
        for (const char *name : {"report.odt", "report.pdf"}) {
            SCOPED_TRACE(name);
            // The cache stays in the fixture's own folder, so the report alone fills the small
            // disk.
            ReportWriter writer(full + QLatin1Char('/') + QLatin1String(name), m_cache);
            const ExportResult result = exportReport(writer, [&noise](ReportWriter &w) {
                addContentPage(w, QStringLiteral("Seite"), noise, QSizeF(16, 12), QStringLiteral("Bild"));
            });
            EXPECT_TRUE(result.opened);
            EXPECT_FALSE(result.finished);
            EXPECT_EQ(writer.failureReason(), QStringLiteral("No space left on device"));
            // Also makes sure that the next format starts with an empty disk.
            EXPECT_EQ(QDir(full).entryList(QDir::Files | QDir::Hidden), QStringList());
        }
        // Without this return the inner run would go on to start another one.
        return;
    }
    if (::geteuid() != 0 || !toolExists(QStringLiteral("unshare")))
        GTEST_SKIP() << "a file system of the test's own needs root and unshare";
    const QString disk = m_dir.filePath("small-disk");
    // The mount point must exist before the shell mounts over it.
    ASSERT_TRUE(QDir().mkpath(disk));
    QProcess inner;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KELDRA_TEST_FULL_DISK"), disk);
    // The named case runs there whatever shard of this run it would fall in.
    for (const char *shard : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE"})
        environment.remove(QString::fromLatin1(shard));
    inner.setProcessEnvironment(environment);
    inner.setProcessChannelMode(QProcess::MergedChannels);
    // The shell receives the disk as $0 and the test program as $1, so neither path needs quoting
    // inside the script. Private propagation keeps the mount out of the surrounding system, and
    // exec makes the exit code that of the test program.
    inner.start(QStringLiteral("unshare"),
                {"-m", "sh", "-c",
                 "mount --make-rprivate / && mount -t tmpfs -o size=256k tmpfs \"$0\" && exec \"$1\" "
                 "--gtest_filter=ExportFailure.ADiskThatFillsDuringTheExportGivesTheSystemsReason",
                 disk, QCoreApplication::applicationFilePath()});
    // Five minutes, in place of Qt's default of 30 seconds.
    ASSERT_TRUE(inner.waitForFinished(300000));
    const QByteArray output = inner.readAll();
    EXPECT_EQ(inner.exitCode(), 0) << output.toStdString();
    // An exit code of 0 is not enough: a run that skipped the test or matched none would give it
    // too.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

TEST_F(ExportFailure, AFolderThatDoesNotExistCannotBeOpened)
{
    for (const char *name : {"report.odt", "report.pdf"}) {
        ReportWriter writer(m_dir.filePath(QStringLiteral("missing/") + name), m_cache);
        // After the failed open the later steps are called anyway; they must return false as well.
        EXPECT_FALSE(writer.open()) << name;
        EXPECT_FALSE(writer.buildAndSave()) << name;
        EXPECT_FALSE(writer.finishDocument(false)) << name;
    }
}

TEST_F(ExportFailure, ASuccessfulExportReplacesTheOlderReport)
{
    for (const char *name : {"report.odt", "report.pdf"}) {
        const QString target = m_dir.filePath(QStringLiteral("out/") + name);
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
        file.close();
        ReportWriter writer(target, m_cache);
        EXPECT_TRUE(exportReport(writer, &ExportFailure::fillSample).finished) << name;
        // The old content had 3 bytes, so this size shows that it was replaced.
        EXPECT_GT(QFileInfo(target).size(), 1000) << name;
    }
    // Both reports and nothing else, hidden files included; entryList() sorts by name.
    EXPECT_EQ(outFiles(), (QStringList{"report.odt", "report.pdf"}));
}

TEST_F(ExportFailure, PackageEntriesAreCheckedOneByOneAndAtClose)
{
    // open() already writes to the device, so a budget of 0 fails there. 100 bytes are enough for
    // it, but neither 100 nor 400 can take the 600 bytes of noise.
    const struct
    {
        qint64 budget;
        bool openOk;
    } cases[] = {{0, false}, {100, true}, {400, true}};
    for (const auto &c : cases) {
        FailingAfter<QBuffer> device(c.budget);
        Orlune::QZipStreamStrategy package;
        EXPECT_EQ(package.open(&device), c.openOk) << c.budget;
        QByteArray noise(600, '\0');
        // A fixed seed gives the same bytes in each pass, and noise doesn't shrink below the
        // budget if it is compressed.
        QRandomGenerator random(7);
        for (char &byte : noise)
            byte = char(random.bounded(256));
        package.addRawFile("styles.xml", noise);
        // The error must be known right after the entry, before close() reports it again.
        EXPECT_TRUE(package.failed()) << c.budget;
        EXPECT_FALSE(package.close()) << c.budget;
    }
    QBuffer good;
    Orlune::QZipStreamStrategy package;
    EXPECT_TRUE(package.open(&good));
    package.addFixedEntries("<styles/>", "png");
    EXPECT_TRUE(package.close());
    EXPECT_FALSE(package.failed());
    // The letters that begin a ZIP file's first entry.
    EXPECT_TRUE(good.data().startsWith("PK"));
    Orlune::QZipStreamStrategy neverOpened;
    EXPECT_FALSE(neverOpened.close()) << "a package that was never opened is no document";
}
