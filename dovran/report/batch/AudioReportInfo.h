#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace Orlune {

// A (name, value) row. Wherever a list of them fills a two-column table, row i takes the name of
// pair i in column 0 and its value in column 1.
using TextPair = std::pair<QString, QString>;
using TextPairs = std::vector<TextPair>;

// One row of the gas-leak level table: the level, its number of leaks, and the texts of their
// summed amount and cost.
struct LeakLevelReportRow
{
    QString costText;
    QString amountText;
    std::uint32_t count = 0;
    std::int32_t level = 0;
};

// The content of one picture's page. Each report kind fills the fields that it shows and leaves
// the others empty.
struct AudioReportPictureInfo
{
    QString mainImagePath;
    QString detailTitle;
    TextPairs detailRows;
    QString proposalTitle;
    TextPairs proposalRows;
    QString parameterTitle;   // gas-leak reports
    TextPairs parameterRows;
    QString typeTitle;        // partial-discharge reports
    TextPairs typeRows;
    QStringList chartTitles;  // partial-discharge reports: PRPD, time, spectrum
    QStringList chartImagePaths;
    QString remarkTitle;
    QString remark;
};

// The report data of one batch. The batch creates it on the GUI thread, its statistics job fills
// it on a worker thread while the GUI thread waits, and the page filling reads it afterwards.
struct AudioReportInfo
{
    QString title;
    TextPairs coverRows;
    QString statisticsTitle;
    TextPairs statisticsRows;
    QString costParameterTitle;
    TextPairs costParameterRows;
    QString levelTableTitle;
    std::array<QString, 4> levelHeaders;
    std::vector<LeakLevelReportRow> levelRows;
    std::vector<AudioReportPictureInfo> pictures; // one per id whose picture was found, in id order
    QString disclaimer;
};

} // namespace Orlune
