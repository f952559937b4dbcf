#pragma once

#include <QDataStream>

namespace Orlune {

// The row and column counts at the head of a table's stream record (picture information,
// annotation and custom tables), read from a template file. A table holds 1 .. kMaxTableRows rows
// and 1 .. kMaxTableColumns columns, and no writer makes any other count, so a record outside them
// is damaged or hostile and is refused whole: the table stays as it was, a warning names the table
// and the counts, and the stream is marked corrupt, so that the page stops reading there and the
// template reports the failure. True when the counts are a table's. GUI thread (the readers').
bool acceptTableRecordCounts(QDataStream &stream, const char *table, qint32 rows, qint32 columns);

} // namespace Orlune
