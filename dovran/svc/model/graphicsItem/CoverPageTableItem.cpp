/*
 * Carries the cover table's cells from one table to the next through CoverPageTableRecord. The
 * constructor fills the grid from the record; the destructor clears the record and writes each
 * cell back, so the table destroyed last decides what the next one starts with.
 */
#include "dovran/svc/model/graphicsItem/CoverPageTableItem.h"

#include "dovran/app/record/CoverPageTableRecord.h"
#include "dovran/svc/model/graphicsItem/CustomCellItem.h"

namespace Orlune {

CoverPageTableItem::CoverPageTableItem() : CustomTableItem(2, 0)
{
    grid()->setTitleVisible(false);
    const QList<QList<CoverPageTableCell>> stored = CoverPageTableRecord().coverPageTableCells(columnCount());
    // An empty record leaves the row count as the base class set it.
    if (!stored.isEmpty())
        setRowCount(stored.size());
    for (int row = 0; row < stored.size() && row < rowCount(); ++row) {
        for (int column = 0; column < stored[row].size(); ++column) {
            const CoverPageTableCell &cell = stored[row][column];
            setCellProperty(row, column, cell.text, CellTextRole);
            setCellProperty(row, column, cell.relevance ? DocumentPropertyBinding : FreeTextBinding, CellBindingKindRole);
            setCellProperty(row, column, cell.propertyId.toString(), CellDocumentPropertyRole);
        }
    }
    // The record holds no alignment, so it is set anew each time, for rows without stored cells
    // too.
    for (int row = 0; row < rowCount(); ++row)
        for (int column = 0; column < columnCount(); ++column)
            setCellProperty(row, column, row == 0 && column == 0 ? Qt::AlignRight : Qt::AlignLeft, CellAlignmentRole);
}

// The cells are still readable here, because the base class is destroyed only after this body.
CoverPageTableItem::~CoverPageTableItem() { storeCells(); }

void CoverPageTableItem::storeCells() const
{
    CoverPageTableRecord record;
    record.clearCoverPageTableCells();
    for (int row = 0; row < rowCount(); ++row) {
        for (int column = 0; column < columnCount(); ++column) {
            // A picture binding is stored as false and comes back as free text with the text it
            // had.
            const bool boundToDocument = cellProperty(row, column, CellBindingKindRole).toInt() == DocumentPropertyBinding;
            record.setCoverPageTableCell(cellProperty(row, column, CellTextRole).toString(), boundToDocument,
                                         cellProperty(row, column, CellDocumentPropertyRole), row, column);
        }
    }
}

} // namespace Orlune
