/*
 * Builds the translated texts a batch report starts with and gathers them into one report record.
 * The report name is later read back from the cover rows by its translated label, so rows built
 * under another language would not match.
 */
#include "dovran/report/batch/BatchReportTexts.h"

namespace Orlune {

QString BatchReportTexts::reportTitle(int mode)
{
    return mode == 1 ? tr("Compressed Gas Leak Name") : tr("The Local Lighting RName");
}

TextPairs BatchReportTexts::coverRows(const QDateTime &now)
{
    // In the date format MM is the month and mm the minutes, with hours on the 24-hour clock, as
    // in 2024-03-05 14:07:09.
    return {{tr("The name of the repoName"), QString()},
            {tr("Date of reportName"), now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))},
            {tr("The name of the compName"), QString()},
            {tr("Web site of the compName"), QString()},
            {tr("CheckerName23"), QString()},
            {tr("Phone numberName"), QString()},
            {tr("Email"), QString()}};
}

QString BatchReportTexts::typedReportName(const TextPairs &rows)
{
    // Must stay the same source text as the first label in coverRows, or the lookup finds nothing.
    const QString label = tr("The name of the repoName");
    for (const TextPair &row : rows)
        if (row.first == label)
            return row.second.trimmed();
    // A row holding only blanks also gives an empty string, so callers cannot tell it from a
    // missing row.
    return QString();
}

AudioReportInfo BatchReportTexts::initialReportInfo(int mode, const QDateTime &now)
{
    AudioReportInfo info;
    info.title = reportTitle(mode);
    info.coverRows = coverRows(now);
    info.statisticsTitle = statisticsName();
    info.disclaimer = tr("The disclaimerName") + QStringLiteral(": ") + tr("The amount of gas leMsg");
    return info;
}

QString BatchReportTexts::statisticsProgressText() { return tr("The statistical pictMsg"); }

QString BatchReportTexts::statisticsName() { return tr("StatisticsName"); }

} // namespace Orlune
