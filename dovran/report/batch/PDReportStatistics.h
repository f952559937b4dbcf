#pragma once

#include "dovran/report/batch/AudioReportInfo.h"

#include <QCoreApplication>

#include <map>

namespace Orlune {

struct ReportPictureSnapshot;

// The content of a partial-discharge report: the rows of each picture's page and the counts of
// discharge types for the cover. Writes no file. Any thread; one object per batch.
class PDReportStatistics
{
    Q_DECLARE_TR_FUNCTIONS(Orlune::PDReportStatistics)
public:
    PDReportStatistics();

    // Counts the picture's discharge type (type 5 when its file lacks the extended acoustic
    // configuration) and returns its page's content; the image paths name files in
    // pictureFolder (main.jpg, PRPD.jpg, TIME.jpg, FFT.jpg) that the caller writes.
    AudioReportPictureInfo addPicture(const ReportPictureSnapshot &picture, const QString &cacheFolder);
    // The two halves of addPicture: the page content (any thread, concurrently with other pageOf
    // calls) and the count of the type (the pictures in their order).
    static AudioReportPictureInfo pageOf(const ReportPictureSnapshot &picture, const QString &cacheFolder);
    void count(const ReportPictureSnapshot &picture);

    // tr("Total imagesName") with the number of ids (found or not), then the count of each type
    // above 0 in the order spire, floating, along the surface, technology, noise, unknown.
    TextPairs statisticsRows(int idCount) const;

    // One row per type 1 to 4 that the result gives a probability ("<percent>%"), in ascending
    // type order; without the extended acoustic configuration, types 1 to 4 with tr("Unknown").
    static TextPairs typeRows(const ReportPictureSnapshot &picture);
    static TextPairs measurementRows(const ReportPictureSnapshot &picture);

private:
    std::map<int, int> m_typeCounts;
};

} // namespace Orlune
