#pragma once

#include "dovran/report/batch/AudioReportInfo.h"
#include "dovran/report/batch/ReportPictureSnapshot.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace Orlune {

// The statistics jobs of a batch report. They run on a worker thread and see the pictures only
// through `read`, which hands back the snapshots of a run of ids in their order (nothing for an id
// without picture); they write the report image and chart pictures into
// "<cache folder><picture id>/" and fill the report data. The ids are read kIdsPerRead at a time;
// each picture's page rows and its images are made and encoded on the calling thread and the
// worker pool together, and the statistics then take the pictures in order. `progress` is called
// with 1, 2, 3 ... once per id, before that id is read.
struct BatchStatisticsJob
{
    using PictureSource = std::function<std::vector<std::optional<ReportPictureSnapshot>>(const QStringList &ids)>;
    using Progress = std::function<void(int)>;

    // Partial-discharge report: type counts, rows, main.jpg and the PRPD, TIME and FFT charts.
    static void generatePDReportInfo(AudioReportInfo &info, const QStringList &ids, const PictureSource &read,
                                     const Progress &progress, const QString &cacheFolder);
    // Gas-leak report (every mode but 0): leak rows, level statistics, main.jpg.
    static void generateLDReportInfo(AudioReportInfo &info, const QStringList &ids, const PictureSource &read,
                                     const Progress &progress, const QString &cacheFolder);

    static constexpr int kIdsPerRead = 64;

    // Saves the image at path (format from the suffix, default quality) through a temporary file
    // renamed over it: a failed save leaves no file and answers false. A null image is not saved.
    static bool saveImage(const QImage &image, const QString &path);
};

} // namespace Orlune
