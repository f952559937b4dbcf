/*
 * Checks the counts read from a table record against the table limits, both ends included, and on
 * refusal puts the stream in a failed state besides returning false.
 */
#include "dovran/svc/model/graphicsItem/TableRecordCounts.h"

#include "dovran/svc/model/graphicsItem/AbstractTableItem.h"

namespace Orlune {

bool acceptTableRecordCounts(QDataStream &stream, const char *table, qint32 rows, qint32 columns)
{
    if (rows >= 1 && rows <= kMaxTableRows && columns >= 1 && columns <= kMaxTableColumns)
        return true;
    qWarning("%s record with %d rows and %d columns refused", table, int(rows), int(columns));
    stream.setStatus(QDataStream::ReadCorruptData);
    return false;
}

} // namespace Orlune
