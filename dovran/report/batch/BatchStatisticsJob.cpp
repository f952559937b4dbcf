#include "dovran/report/batch/BatchStatisticsJob.h"

#include "dovran/picture/AudioImageCreator.h"
#include "dovran/report/batch/LDReportStatistics.h"
#include "dovran/report/batch/PDReportStatistics.h"
#include "dovran/report/batch/PictureReportRows.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

namespace Orlune {
namespace {

// The report image, composed from the snapshot with a composer of default settings.
void writeMainImage(ReportPictureSnapshot &picture, const AudioReportPictureInfo &info)
{
    QDir().mkpath(QFileInfo(info.mainImagePath).absolutePath());
    AudioImageCreator creator;
    BatchStatisticsJob::saveImage(creator.createReportImage(picture.picture), info.mainImagePath);
}

template <typename AddPicture>
void forEachPicture(const QStringList &ids, const BatchStatisticsJob::PictureSource &read,
                    const BatchStatisticsJob::Progress &progress, AddPicture addPicture)
{
    int n = 0;
    for (const QString &id : ids) {
        if (progress)
            progress(++n);
        std::optional<ReportPictureSnapshot> picture = read(id);
        if (picture)
            addPicture(*picture);
    }
}

} // namespace

bool BatchStatisticsJob::saveImage(const QImage &image, const QString &path)
{
    if (image.isNull())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, QFileInfo(path).suffix().toLatin1());
    if (!writer.write(image)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void BatchStatisticsJob::generatePDReportInfo(AudioReportInfo &info, const QStringList &ids,
                                              const PictureSource &read, const Progress &progress,
                                              const QString &cacheFolder)
{
    PDReportStatistics statistics;
    forEachPicture(ids, read, progress, [&](ReportPictureSnapshot &picture) {
        AudioReportPictureInfo page = statistics.addPicture(picture, cacheFolder);
        writeMainImage(picture, page);
        const QImage charts[] = {picture.prpdChart, picture.timeChart, picture.fftChart};
        for (int i = 0; i < page.chartImagePaths.size(); ++i)
            saveImage(charts[i], page.chartImagePaths.at(i));
        info.pictures.push_back(std::move(page));
    });
    info.statisticsRows = statistics.statisticsRows(ids.size());
}

void BatchStatisticsJob::generateLDReportInfo(AudioReportInfo &info, const QStringList &ids,
                                              const PictureSource &read, const Progress &progress,
                                              const QString &cacheFolder)
{
    LDReportStatistics statistics;
    forEachPicture(ids, read, progress, [&](ReportPictureSnapshot &picture) {
        AudioReportPictureInfo page = statistics.addPicture(picture, cacheFolder);
        writeMainImage(picture, page);
        info.pictures.push_back(std::move(page));
    });
    statistics.finish(info);
}

} // namespace Orlune
