#pragma once

#include "dovran/report/batch/AudioReportInfo.h"

#include <QCoreApplication>
#include <QImage>

#include <functional>

namespace Orlune {

class ReportPageItemObj;

// Fills the pages of a batch report, made from the templates "cover", "pd", "ldsum" and "ld",
// from the report data. Each cell is found by the line that holds it and its cell kind (9 logo,
// 25 picture, 37 text, 38 table); a cell that matches no rule keeps what its template gave it.
// A null page does nothing. GUI thread, after the statistics job has ended.
class BatchPageFiller
{
    Q_DECLARE_TR_FUNCTIONS(Orlune::BatchPageFiller)
public:
    // The decoded picture file of a path, as PictureUnitItem::decodePictureFile makes it (the
    // picture pages' files may have been decoded ahead elsewhere).
    using DecodedFile = std::function<QImage(const QString &path)>;

    // kind: 0 partial discharge, 1 gas leak.
    static void fillCoverPage(const AudioReportInfo &info, int kind, ReportPageItemObj *page);
    static void fillPDPage(const AudioReportPictureInfo &info, ReportPageItemObj *page,
                           const DecodedFile &decoded = decodeHere);
    static void fillLDSumPage(const AudioReportInfo &info, int kind, ReportPageItemObj *page);
    static void fillLDPage(const AudioReportPictureInfo &info, ReportPageItemObj *page,
                           const DecodedFile &decoded = decodeHere);
    // The picture files that fillPDPage and fillLDPage show of the record.
    static QStringList pictureFiles(const AudioReportPictureInfo &info);

    // The pie of the level rows (levels 1 .. number of levels of the leak-level table), saved as
    // "ldsum.png" in the cache folder; the path, or empty when it could not be saved.
    static QString writeLeakSummaryPie(const std::vector<LeakLevelReportRow> &levelRows, const QString &cacheFolder);

private:
    static QImage decodeHere(const QString &path);
};

} // namespace Orlune
