#pragma once

#include "dovran/app/record/BaseRecord.h"

#include <QList>

namespace Orlune {

// One stored cell of the cover table: its text, whether it is bound to a document property, and
// that property's id.
struct CoverPageTableCell
{
    QString text;
    bool relevance = false;
    QVariant propertyId;
};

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
    // The stored cells of a table of columns columns (1 .. 9: with more, "<row><column>" could be
    // read two ways), row by row up to the last row with a stored cell and at most 64 rows; cells
    // never stored are empty. None when nothing is stored or columns is out of range.
    QList<QList<CoverPageTableCell>> coverPageTableCells(int columns) const;
    // Forgets every stored cell, so that a table stored next leaves no rows of an earlier one.
    void clearCoverPageTableCells();
};

} // namespace Orlune
