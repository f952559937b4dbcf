#pragma once

#include "dovran/app/record/BaseRecord.h"

namespace Orlune {

// Group "UserDataRecord" of the personal user record: the cells of the report cover's table, which
// hold a client's name, address and phone numbers. Unlike the public user record, the file lives in
// the user's own configuration folder (personalRecordFilePath), readable by the user alone.
class CoverPageTableRecord : public BaseRecord
{
public:
    // Makes the folder (0700) and the file (0600) when they are missing and takes the file's
    // permissions back to 0600 when they are wider.
    CoverPageTableRecord();

    // Writes "CoverPageTableCellText/<cell>", "CoverPageTableCellRelevanyType/<cell>" and
    // "CoverPageTableCellDocPropertyID/<cell>" in this order, where <cell> is the row and the
    // column in decimal run together ("%1%2": row 1, column 12 gives "112").
    void setCoverPageTableCell(const QString &text, bool relevance, const QVariant &propertyId,
                               int row, int column);
};

} // namespace Orlune
