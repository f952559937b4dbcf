#pragma once

#include "dovran/report/batch/AudioReportInfo.h"

#include <QCoreApplication>
#include <QDateTime>

namespace Orlune {

// The texts a batch report starts from: its title, the cover rows and the disclaimer.
class BatchReportTexts
{
    Q_DECLARE_TR_FUNCTIONS(Orlune::BatchReportTexts)
public:
    // The gas-leak title for detection mode 1, else the partial-discharge one.
    static QString reportTitle(int mode);

    // The seven rows of the cover table: report name, date (now, "yyyy-MM-dd hh:mm:ss"), company,
    // web site, checker, phone, e-mail; only the date has a value.
    static TextPairs coverRows(const QDateTime &now);
    // The value of the report-name row of cover rows such as coverRows gives; empty without one.
    static QString typedReportName(const TextPairs &rows);

    // The report data before the statistics job: title, cover rows, statistics title and
    // disclaimer; everything else empty.
    static AudioReportInfo initialReportInfo(int mode, const QDateTime &now);

    // The progress overlay's text while the pictures are counted.
    static QString statisticsProgressText();
    // The caption of the summary page's title cell.
    static QString statisticsName();
};

} // namespace Orlune
