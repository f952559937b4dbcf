#pragma once

#include "dovran/report/batch/AudioReportInfo.h"

namespace Orlune {

class CustomTableItem;
class LogoItem;

// The rules every page filling of a batch report shares. GUI thread.
namespace BatchPageRules {

// The built-in logo path, used while the user has chosen none.
QString builtInLogoPath();

// The logo cell takes the report logo the user chose ("curReportLogoPath"), or the built-in one.
void applyLogoRule(LogoItem &logo);

// The table's outer frame loses its top edge: not visible, thin, fully transparent black.
void applyTableFrameRule(CustomTableItem &table);

// All rows removed (and the cells laid out again when relayout is set).
void removeAllRows(CustomTableItem &table, bool relayout);

// Two columns, one appended row per pair: name in column 0, value in column 1.
void fillTable(CustomTableItem &table, const TextPairs &rows);

} // namespace BatchPageRules

} // namespace Orlune
