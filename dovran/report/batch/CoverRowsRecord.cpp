/*
 * Carries cover values from one report to the next: store writes the rows as cells, and
 * withStoredValues finds them again by label, not by row number, so a changed row order does no
 * harm. If a label is stored twice, the later value wins.
 */
#include "dovran/report/batch/CoverRowsRecord.h"

#include "dovran/app/record/CoverPageTableRecord.h"

#include <QHash>

namespace Orlune {

namespace {
constexpr int kColumns = 2;
}

TextPairs CoverRowsRecord::withStoredValues(TextPairs rows)
{
    QHash<QString, QString> stored;
    for (const QList<CoverPageTableCell> &cells : CoverPageTableRecord().coverPageTableCells(kColumns))
        if (!cells.at(0).text.isEmpty())
            stored.insert(cells.at(0).text, cells.at(1).text);
    for (TextPair &row : rows)
        if (row.second.isEmpty())
            row.second = stored.value(row.first);
    return rows;
}

void CoverRowsRecord::store(const TextPairs &rows)
{
    CoverPageTableRecord record;
    // Cleared first, or a shorter list would leave the last rows of the old table behind.
    record.clearCoverPageTableCells();
    for (int row = 0; row < int(rows.size()); ++row) {
        record.setCoverPageTableCell(rows[row].first, false, QVariant(), row, 0);
        record.setCoverPageTableCell(rows[row].second, false, QVariant(), row, 1);
    }
}

} // namespace Orlune
