#pragma once

#include "dovran/report/batch/AudioReportInfo.h"

namespace Orlune {

// A batch report's cover rows kept in the cover table record (CoverPageTableRecord), row by row
// with the label in column 0 and the value in column 1, as a cover table of two columns leaves
// them: what a person wrote on one cover is found on the next. GUI thread.
class CoverRowsRecord
{
public:
    // The rows, each empty value taken from the value stored beside the same label (the report's
    // date, which has a value, stays the report's own).
    static TextPairs withStoredValues(TextPairs rows);
    // Replaces the stored cells by the rows.
    static void store(const TextPairs &rows);
};

} // namespace Orlune
