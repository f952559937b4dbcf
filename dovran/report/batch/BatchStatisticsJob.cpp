#include "dovran/report/batch/BatchStatisticsJob.h"

#include "dovran/picture/AudioImageCreator.h"
#include "dovran/report/batch/LDReportStatistics.h"
#include "dovran/report/batch/PDReportStatistics.h"
#include "dovran/report/batch/PictureReportRows.h"

#include "cplusplusx/SharedWork.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QTemporaryFile>

#include <cstdio>

namespace Orlune {
namespace {

// The report image, composed from the snapshot with a composer of default settings.
void writeMainImage(ReportPictureSnapshot &picture, const AudioReportPictureInfo &info)
{
    QDir().mkpath(QFileInfo(info.mainImagePath).absolutePath());
    AudioImageCreator creator;
    BatchStatisticsJob::saveImage(creator.createReportImage(picture.picture), info.mainImagePath);
}

// Adds the pages of the ids' pictures to info in order. Each picture's page content (pageOf) and
// its images (writeImages) are made on the calling thread and the worker pool together; count then
// takes the pictures in their order on the calling thread, so the figures add up as in one pass.
template <typename PageOf, typename Count, typename WriteImages>
void addPictures(AudioReportInfo &info, const QStringList &ids, const BatchStatisticsJob::PictureSource &read,
                 const BatchStatisticsJob::Progress &progress, PageOf pageOf, Count count, WriteImages writeImages)
{
    for (int first = 0; first < ids.size(); first += BatchStatisticsJob::kIdsPerRead) {
        const QStringList run = ids.mid(first, BatchStatisticsJob::kIdsPerRead);
        if (progress)
            for (int n = 1; n <= run.size(); ++n)
                progress(first + n);
        std::vector<std::optional<ReportPictureSnapshot>> pictures = read(run);
        std::vector<ReportPictureSnapshot *> paged;
        for (std::optional<ReportPictureSnapshot> &picture : pictures)
            if (picture)
                paged.push_back(&*picture);
        const std::size_t firstPage = info.pictures.size();
        info.pictures.resize(firstPage + paged.size());
        cplusplusx::runShared(paged.size(), [&](std::size_t i) {
            AudioReportPictureInfo &page = info.pictures[firstPage + i];
            page = pageOf(*paged[i]);
            writeImages(*paged[i], page);
        });
        for (std::size_t i = 0; i < paged.size(); ++i)
            count(*paged[i], info.pictures[firstPage + i]);
    }
}

} // namespace

bool BatchStatisticsJob::saveImage(const QImage &image, const QString &path)
{
    if (image.isNull())
        return false;
    // A picture of the cache, not a document: it is renamed into place but not forced to disk,
    // which cost every picture a wait for the disk while the report is made.
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    if (!file.open())
        return false;
    QImageWriter writer(&file, QFileInfo(path).suffix().toLatin1());
    if (!writer.write(image))
        return false;
    file.close();
    if (file.error() != QFileDevice::NoError ||
        std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return false;
    file.setAutoRemove(false);
    return true;
}

void BatchStatisticsJob::generatePDReportInfo(AudioReportInfo &info, const QStringList &ids,
                                              const PictureSource &read, const Progress &progress,
                                              const QString &cacheFolder)
{
    PDReportStatistics statistics;
    addPictures(
        info, ids, read, progress,
        [&](const ReportPictureSnapshot &picture) { return PDReportStatistics::pageOf(picture, cacheFolder); },
        [&](const ReportPictureSnapshot &picture, const AudioReportPictureInfo &) { statistics.count(picture); },
        [](ReportPictureSnapshot &picture, const AudioReportPictureInfo &page) {
            writeMainImage(picture, page);
            const QImage charts[] = {picture.prpdChart, picture.timeChart, picture.fftChart};
            for (int i = 0; i < page.chartImagePaths.size(); ++i)
                saveImage(charts[i], page.chartImagePaths.at(i));
        });
    info.statisticsRows = statistics.statisticsRows(ids.size());
}

void BatchStatisticsJob::generateLDReportInfo(AudioReportInfo &info, const QStringList &ids,
                                              const PictureSource &read, const Progress &progress,
                                              const QString &cacheFolder)
{
    LDReportStatistics statistics;
    addPictures(
        info, ids, read, progress,
        [&](const ReportPictureSnapshot &picture) { return statistics.pageOf(picture, cacheFolder); },
        [&](const ReportPictureSnapshot &picture, const AudioReportPictureInfo &page) {
            statistics.count(picture, page);
        },
        writeMainImage);
    statistics.finish(info);
}

} // namespace Orlune
