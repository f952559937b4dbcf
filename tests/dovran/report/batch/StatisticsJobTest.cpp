/*
 * Checks the making of a whole batch report: a job asks BatchPictureReader for snapshots, writes
 * their images and fills an AudioReportInfo with pages and statistics. The test's own thread plays
 * the GUI thread; where a test starts a second thread, it waits with qWaitFor, which keeps events
 * running, before it joins that thread. Sample pictures are added and then published before a
 * reader looks for them by id. Results are compared with charts drawn directly, with images loaded
 * afresh and with reports put together in one sequential pass.
 */
#include "BatchSamplePictures.h"
#include "ReportSnapshotBuilder.h"

#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/report/batch/BatchPictureReader.h"
#include "dovran/report/batch/BatchStatisticsJob.h"
#include "dovran/report/batch/LDReportStatistics.h"
#include "dovran/report/batch/PDReportStatistics.h"
#include "dovran/report/batch/ReportChartPictures.h"
#include "dovran/report/batch/StatisticsTask.h"
#include "support/EnglishCatalogue.h"
#include "support/QtPrinters.h"
#include "support/TestWorld.h"
#include "cplusplusx/BackgroundWorkGroup.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QMutex>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

using namespace Orlune;

namespace {

// Collects the Qt warnings of a stretch of code (pixmaps or widgets used off the GUI thread
// would say so here).
class WarningCollector
{
public:
    // The Qt message handler is one per process, so the former one is kept and put back in the
    // destructor. While a collector lives, messages go to handle alone.
    WarningCollector() { s_previous = qInstallMessageHandler(&WarningCollector::handle); }
    ~WarningCollector() { qInstallMessageHandler(s_previous); }
    QStringList warnings() const
    {
        QMutexLocker lock(&s_mutex);
        return s_warnings;
    }

private:
    // Runs on whichever thread logs the message, hence the lock around the shared list. Debug and
    // info messages are dropped; warnings and more severe ones are kept.
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &text)
    {
        if (type == QtDebugMsg || type == QtInfoMsg)
            return;
        QMutexLocker lock(&s_mutex);
        s_warnings << text;
    }
    static inline QMutex s_mutex;
    static inline QStringList s_warnings;
    static inline QtMessageHandler s_previous = nullptr;
};

// Asks the reader for the size instead of loading the image. An unreadable file gives the default
// QSize, which isEmpty() reports as empty.
QSize imageSize(const QString &path)
{
    QImageReader reader(path);
    return reader.canRead() ? reader.size() : QSize();
}

// The report data as the filled pages and the saved document show them.
void expectSameReport(const AudioReportInfo &made, const AudioReportInfo &expected)
{
    EXPECT_EQ(made.statisticsTitle, expected.statisticsTitle);
    EXPECT_EQ(made.statisticsRows, expected.statisticsRows);
    EXPECT_EQ(made.costParameterRows, expected.costParameterRows);
    // The sizes must agree before the rows are compared by index; a mismatch ends this helper at
    // once.
    ASSERT_EQ(made.levelRows.size(), expected.levelRows.size());
    for (std::size_t i = 0; i < made.levelRows.size(); ++i) {
        EXPECT_EQ(made.levelRows[i].level, expected.levelRows[i].level) << i;
        EXPECT_EQ(made.levelRows[i].count, expected.levelRows[i].count) << i;
        EXPECT_EQ(made.levelRows[i].amountText, expected.levelRows[i].amountText) << i;
        EXPECT_EQ(made.levelRows[i].costText, expected.levelRows[i].costText) << i;
    }
    ASSERT_EQ(made.pictures.size(), expected.pictures.size());
    for (std::size_t i = 0; i < made.pictures.size(); ++i) {
        const AudioReportPictureInfo &page = made.pictures[i];
        const AudioReportPictureInfo &want = expected.pictures[i];
        SCOPED_TRACE(want.mainImagePath.toStdString());
        EXPECT_EQ(page.mainImagePath, want.mainImagePath);
        EXPECT_EQ(page.detailRows, want.detailRows);
        EXPECT_EQ(page.proposalRows, want.proposalRows);
        EXPECT_EQ(page.parameterRows, want.parameterRows);
        EXPECT_EQ(page.typeRows, want.typeRows);
        EXPECT_EQ(page.chartImagePaths, want.chartImagePaths);
        EXPECT_EQ(page.remark, want.remark);
    }
}

} // namespace

TEST(StatisticsJob, PicturesAreReadOnTheGuiThreadAndTheirImagesWrittenByTheJob)
{
    keldratest::EnglishCatalogue english;
    batchtest::resetReportSettings();
    BatchSamplePictures samples;
    const QString first = samples.add("first.aic", 0);
    const QString second = samples.add("second.aic", 0, 20, 10);
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    samples.publish();
    QTemporaryDir cache;
    const QString cacheFolder = cache.path() + QLatin1Char('/');

    AudioReportInfo info;
    BatchPictureReader reader(0);
    // The middle id has no picture. It still counts in the progress and in the number of pictures,
    // both 3, but gets no page, so two pages remain.
    StatisticsTask task(info, 0, {first, QStringLiteral("{no such picture}"), second}, cacheFolder, reader);
    std::vector<int> progress;
    // Starts true and is combined with each call, so a single call on the GUI thread leaves it
    // false.
    std::atomic<bool> progressOffGuiThread{true};
    QThread *gui = QThread::currentThread();
    WarningCollector warnings;
    // Holds how many progress calls had arrived when the second callback ran; 3 means that
    // callback came after the last of them.
    std::size_t progressBeforeOver = 0;
    task.runAndWait(
        [&](int n) {
            progress.push_back(n);
            progressOffGuiThread = progressOffGuiThread && QThread::currentThread() != gui;
        },
        [&] { progressBeforeOver = progress.size(); });

    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join('\n').toStdString();
    EXPECT_EQ(progress, std::vector<int>({1, 2, 3}));
    EXPECT_TRUE(progressOffGuiThread);
    EXPECT_EQ(progressBeforeOver, 3u);
    ASSERT_EQ(info.pictures.size(), 2u);
    EXPECT_EQ(info.statisticsRows.front(), TextPair("Pictures", "3"));
    for (const AudioReportPictureInfo &page : info.pictures) {
        EXPECT_EQ(imageSize(page.mainImagePath).isEmpty(), false) << page.mainImagePath.toStdString();
        ASSERT_EQ(page.chartImagePaths.size(), 3);
        // Drawn at three times the page's 72 ppi layout (the printed sharpness is checked on the PDF).
        EXPECT_EQ(imageSize(page.chartImagePaths[0]), QSize(540, 273));
        // A third of each size is the layout in points: 180 x 91 for PRPD, 290 x 88 for the time
        // chart and 330 x 91 for FFT.
        EXPECT_EQ(imageSize(page.chartImagePaths[1]), QSize(870, 264));
        EXPECT_EQ(imageSize(page.chartImagePaths[2]), QSize(990, 273));
    }
    EXPECT_TRUE(info.pictures[0].mainImagePath.startsWith(cacheFolder + first + "/"));
    EXPECT_TRUE(info.pictures[1].mainImagePath.startsWith(cacheFolder + second + "/"));

    const QString shots = QString::fromStdString(keldratest::binaryDir()) + QStringLiteral("/shots/report_batch/");
    QDir().mkpath(shots);
    for (const QString &path : info.pictures[0].chartImagePaths + QStringList{info.pictures[0].mainImagePath}) {
        // QFile::copy does not overwrite, so the copy of a former run has to go first.
        QFile::remove(shots + "pd_" + QFileInfo(path).fileName());
        QFile::copy(path, shots + "pd_" + QFileInfo(path).fileName());
    }
}

// A partial-discharge report copies the chart data with the snapshot on the GUI thread and draws
// the three chart pictures on the job's thread, with the pixels they have on the GUI thread.
TEST(StatisticsJob, ChartPicturesAreDrawnOnTheJobsThreadAsOnTheGuiThread)
{
    batchtest::resetReportSettings();
    BatchSamplePictures samples;
    const QString id = samples.add("pattern.aic", 0);
    ASSERT_FALSE(id.isEmpty());
    samples.publish();
    const AudioPicture *picture = samples.manager().picture(id);
    ASSERT_NE(picture, nullptr);
    const ReportChartPictures::Data data = ReportChartPictures::dataOf(*picture);
    // Empty data could let blank charts compare equal, and the test would prove nothing.
    ASSERT_TRUE(data.prpd.frames && !data.prpd.frames->empty());
    ASSERT_FALSE(data.filteredSamples.empty());
    ASSERT_FALSE(data.spectrum.empty());

    BatchPictureReader reader(0);
    std::optional<ReportPictureSnapshot> read;
    std::atomic<bool> done{false};
    WarningCollector warnings;
    std::thread job([&] {
        read = reader.read(id);
        done = true;
    });
    // The reader copies the picture's data on the GUI thread, so events must be served here until
    // done is set; joining straight away would block them.
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 120000));
    // The join makes the snapshot written by the other thread visible here, so read is touched
    // after it and not before.
    job.join();
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join('\n').toStdString();
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->prpdChart, ReportChartPictures::draw(ReportChartPictures::Prpd, data));
    EXPECT_EQ(read->timeChart, ReportChartPictures::draw(ReportChartPictures::Time, data));
    EXPECT_EQ(read->fftChart, ReportChartPictures::draw(ReportChartPictures::Fft, data));
    EXPECT_EQ(read->prpdChart.size(), QSize(540, 273));
    EXPECT_EQ(read->timeChart.size(), QSize(870, 264));
    EXPECT_EQ(read->fftChart.size(), QSize(990, 273));
}

TEST(StatisticsJob, GasLeakPicturesGetTheirLeakRowsAndReportImage)
{
    keldratest::EnglishCatalogue english;
    batchtest::resetReportSettings();
    BatchSamplePictures samples;
    const QString id = samples.add("leak.aic", 1);
    ASSERT_FALSE(id.isEmpty());
    samples.publish();
    QTemporaryDir cache;
    AudioReportInfo info;
    BatchPictureReader reader(1);
    StatisticsTask(info, 1, {id}, cache.path() + QLatin1Char('/'), reader).runAndWait({});
    ASSERT_EQ(info.pictures.size(), 1u);
    EXPECT_EQ(info.pictures[0].detailTitle, "Leak details");
    EXPECT_TRUE(info.pictures[0].chartImagePaths.isEmpty());
    EXPECT_FALSE(imageSize(info.pictures[0].mainImagePath).isEmpty());
    EXPECT_EQ(info.statisticsTitle, "Leak statistics");
    EXPECT_EQ(info.costParameterRows, info.pictures[0].parameterRows);
}

// Pictures not looked at yet get their visible images from the reading of a batch on the job's
// side, and keep them: each is the image a load of the same file makes when first asked.
TEST(StatisticsJob, VisibleImagesMadeForTheBatchAreKeptByThePictures)
{
    batchtest::resetReportSettings();
    BatchSamplePictures samples;
    const QStringList ids = {samples.add("first.aic", 1), samples.add("second.aic", 1, 20, 10)};
    ASSERT_FALSE(ids[0].isEmpty() || ids[1].isEmpty());
    samples.publish();
    // Blocks present mean that the visible image is still to be made. Without this check the test
    // could pass on pictures that already had it.
    for (const QString &id : ids)
        ASSERT_TRUE(samples.manager().picture(id)->visibleImagesToMake().blocks) << "not looked at yet";
    BatchPictureReader reader(1);
    std::vector<std::optional<ReportPictureSnapshot>> snapshots;
    std::atomic<bool> read{false};
    std::thread job([&] {
        snapshots = reader.readMany(ids);
        read = true;
    });
    // The result is kept and checked after the join: a failed assertion returns from the test, and
    // destroying a thread that is not joined ends the program.
    const bool finished = QTest::qWaitFor([&] { return read.load(); }, 60000);
    job.join();
    ASSERT_TRUE(finished);
    ASSERT_EQ(snapshots.size(), 2u);
    // The same sample arguments under other file names give files that can be loaded apart from
    // the published pictures, so the reference images are made afresh.
    const QString files[] = {samples.writeFile("first_again.aic", 1), samples.writeFile("second_again.aic", 1, 20, 10)};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(ids[i].toStdString());
        const AudioPicture *picture = samples.manager().picture(ids[i]);
        EXPECT_FALSE(picture->visibleImagesToMake().blocks) << "the picture kept the images";
        AudioPicture reference;
        ASSERT_TRUE(AudioPubicFunc::loadPicture(files[i], &reference));
        ASSERT_FALSE(reference.visibleImage().isNull());
        EXPECT_EQ(picture->visibleImage(), reference.visibleImage());
        ASSERT_TRUE(snapshots[std::size_t(i)]);
        EXPECT_EQ(snapshots[std::size_t(i)]->picture.visibleImage, reference.visibleImage());
    }
}

TEST(StatisticsJob, AJobThatEndsBeforeTheWaitStartsNeverLeavesTheGuiThreadWaiting)
{
    BatchPictureReader reader(1);
    // Without pictures a job can end almost at once, before the waiting begins; many rounds give
    // that order a chance to occur. The report type alternates, and every third round has an id
    // without a picture in place of an empty list. A missed end would show as a test that does not
    // return.
    for (int round = 0; round < 100; ++round) {
        AudioReportInfo info;
        StatisticsTask task(info, round % 2, round % 3 ? QStringList() : QStringList{"{missing}"}, "/nowhere/",
                            reader);
        task.runAndWait({});
        ASSERT_TRUE(info.pictures.empty()) << round;
    }
}

TEST(StatisticsJob, AFailedImageSaveLeavesNoFile)
{
    QTemporaryDir dir;
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    EXPECT_TRUE(BatchStatisticsJob::saveImage(image, dir.filePath("ok.jpg")));
    image.fill(Qt::blue);
    EXPECT_TRUE(BatchStatisticsJob::saveImage(image, dir.filePath("ok.jpg"))) << "a second save replaces the first";
    // JPEG is lossy, so the pixel is tested for a strong blue instead of the exact 255; the red
    // first image had next to none.
    EXPECT_GT(qBlue(QImage(dir.filePath("ok.jpg")).pixel(4, 4)), 200);
    EXPECT_FALSE(BatchStatisticsJob::saveImage(QImage(), dir.filePath("null.jpg")));
    EXPECT_FALSE(BatchStatisticsJob::saveImage(image, dir.filePath("missing/folder/x.jpg")));
    EXPECT_FALSE(BatchStatisticsJob::saveImage(image, dir.filePath("x.nosuchformat")));
    // The listing also covers leftovers under other names, such as a partly written file of a
    // failed save.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"ok.jpg"}));
}

// The job makes the pictures' pages on the worker pool beside their images: the report data are
// still those of one pass over the pictures in their order (pages, sums, the first picture's
// parameters), over several reads and with ids that have no picture.
TEST(StatisticsJob, PagesMadeOnThePoolAreThoseOfOnePassInOrder)
{
    keldratest::EnglishCatalogue english;
    batchtest::resetReportSettings();
    // The pool is made here when the process has none yet. Declared ahead of the jobs, it outlives
    // them and goes at the end of the test.
    std::optional<cplusplusx::BackgroundWorkGroup> pool;
    if (!cplusplusx::BackgroundWorkGroup::instance)
        pool.emplace(4);
    QTemporaryDir cache;
    const QString cacheFolder = cache.path() + QLatin1Char('/');
    QStringList ids;
    std::map<QString, ReportPictureSnapshot> leaks;
    std::map<QString, ReportPictureSnapshot> discharges;
    // More ids than two full reads hold, so the results of several reads have to be joined in
    // order.
    for (int i = 0; i < 2 * BatchStatisticsJob::kIdsPerRead + 7; ++i) {
        const QString id = QStringLiteral("p%1").arg(i);
        ids << id;
        // Ids p5, p16, p27 and so on stay in the list without a snapshot.
        if (i % 11 == 5)
            continue;
        // Rates are spread from 0 to below 12000 sccm to reach several levels (i = 1 gives 7919, i
        // = 2 gives 3838), and the three gas kinds take turns.
        leaks[id] = batchtest::gasLeak(id, (i * 7919) % 12000, 0.001 * (i % 13) + 1e-7 * i, i % 3, 0.0003 * i);
        discharges[id] = batchtest::discharge(id, i % 6, {{1 + i % 4, std::uint8_t(i % 100)}});
    }
    const auto source = [](const std::map<QString, ReportPictureSnapshot> &pictures) {
        // The map is captured by reference and has to outlive the calls. The answer has one entry
        // per asked id, in the same order, with nullopt for an id without a picture.
        return [&pictures](const QStringList &run) {
            std::vector<std::optional<ReportPictureSnapshot>> read;
            for (const QString &id : run) {
                const auto found = pictures.find(id);
                read.push_back(found == pictures.end() ? std::nullopt : std::make_optional(found->second));
            }
            return read;
        };
    };

    // One pass over the pictures in their order, as the job made the report before it used the pool.
    const auto onePass = [&](auto &statistics, const std::map<QString, ReportPictureSnapshot> &pictures) {
        // Fills the pages alone; the caller adds the totals, since leaks and discharges get them
        // by different calls.
        AudioReportInfo expected;
        for (const QString &id : ids)
            if (pictures.count(id))
                expected.pictures.push_back(statistics.addPicture(pictures.at(id), cacheFolder));
        return expected;
    };

    AudioReportInfo leakReport;
    BatchStatisticsJob::generateLDReportInfo(leakReport, ids, source(leaks), {}, cacheFolder);
    LDReportStatistics leakPass;
    AudioReportInfo leakExpected = onePass(leakPass, leaks);
    leakPass.finish(leakExpected);
    // With one level or none, comparing the level rows would say little about their order.
    ASSERT_GT(leakExpected.levelRows.size(), 1u);
    expectSameReport(leakReport, leakExpected);

    AudioReportInfo dischargeReport;
    BatchStatisticsJob::generatePDReportInfo(dischargeReport, ids, source(discharges), {}, cacheFolder);
    PDReportStatistics dischargePass;
    AudioReportInfo dischargeExpected = onePass(dischargePass, discharges);
    // The count is that of all ids, those without a picture included.
    dischargeExpected.statisticsRows = dischargePass.statisticsRows(ids.size());
    expectSameReport(dischargeReport, dischargeExpected);
}
