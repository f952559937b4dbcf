#pragma once

// Where the batch report's page templates put their cells and how many rows their tables have:
// the templates are built from these (BatchTemplates) and the page filling finds its cells by
// them (BatchPageFiller), so the two cannot drift apart.
namespace Orlune::BatchTemplateLayout {

// Every page: the logo on the first line.
constexpr int kLogoLine = 0;

// The head of both picture pages: the report image, then the details and the file rows side by side.
constexpr int kPictureLine = 1;
constexpr int kHeadTablesLine = 2;
constexpr int kFileRows = 4;

// "cover": title, the cover table, the statistics of a partial-discharge report.
namespace Cover {
constexpr int kTitleLine = 2;
constexpr int kTableLine = 4;
constexpr int kTableRows = 7;
constexpr int kStatisticsLine = 6;
// The rows of a spacer table a cover may hold on the lines between (the built template has
// none); 0 on any other line.
constexpr int spacerRows(int line) { return line == 1 ? 8 : line == 3 ? 5 : line == 5 ? 6 : 0; }
} // namespace Cover

// "pd": one partial-discharge picture.
namespace Discharge {
constexpr int kDetailRows = 3;
constexpr int kTypeCaptionsLine = 3;  // captions of the type table and the phase chart
constexpr int kTypesLine = 4;         // the type table and the phase chart
constexpr int kChartCaptionsLine = 5; // captions of the time and the spectrum chart
constexpr int kChartsLine = 6;
constexpr int kRemarkCaptionLine = 7;
constexpr int kRemarkLine = 8;
} // namespace Discharge

// "ldsum": the leak summary.
namespace LeakSummary {
constexpr int kTitleLine = 2;
constexpr int kStatisticsLine = 3;
constexpr int kCostLine = 5;
constexpr int kLevelsLine = 7; // the table of leaks per level and its pie
// The pie keeps the room in which its labels print at least as large as 9-point figures.
constexpr int kLevelsTableUnits = 45;
constexpr int kLevelsPieUnits = 19;
// The level table's columns (level, leaks, rate, loss) in proportion to the longest texts a person
// meets in them, English or Chinese: the level and the count need the room of their headers, the
// rate up to 1000 m³/min in any rate unit; the loss takes the rest, which holds a loss below a
// hundred million a period at the widest currency code and period word. Equal columns wrapped
// the loss.
constexpr double kLevelsColumnShares[] = {7.75, 7, 12, 18.25};
constexpr int kDisclaimerLine = 9;
// The lines a summary may hold a framed spacer table on (the built template has none); the last
// of them gets two rows.
constexpr bool isSpacerLine(int line) { return line == 1 || line == 4 || line == 6 || line == 8; }
constexpr int kLastSpacerLine = 8;
constexpr int kLastSpacerRows = 2;
} // namespace LeakSummary

// "ld": one gas-leak picture.
namespace Leak {
constexpr int kDetailRows = 5;
constexpr int kParametersLine = 3;
constexpr int kParameterRows = 5;
constexpr int kFrameLine = 4; // a framed spacer table a page may hold (the built template has none)
constexpr int kRemarkCaptionLine = 5;
constexpr int kRemarkLine = 6;
} // namespace Leak

} // namespace Orlune::BatchTemplateLayout
