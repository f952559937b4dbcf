#include "dovran/svc/model/graphicsItem/CoverPageTableItem.h"

#include "dovran/app/record/CoverPageTableRecord.h"
#include "dovran/svc/model/graphicsItem/CustomCellItem.h"

namespace Orlune {

CoverPageTableItem::CoverPageTableItem() : CustomTableItem(2, 0)
{
    grid()->setTitleVisible(false);
    CoverPageTableRecord record;
    for (int row = 0; row < rowCount(); ++row)
        for (int column = 0; column < columnCount(); ++column)
            setCellProperty(row, column, row == 0 && column == 0 ? Qt::AlignRight : Qt::AlignLeft, CellAlignmentRole);
}

CoverPageTableItem::~CoverPageTableItem() { storeCells(); }

void CoverPageTableItem::storeCells() const
{
    CoverPageTableRecord record;
    for (int row = 0; row < rowCount(); ++row) {
        for (int column = 0; column < columnCount(); ++column) {
            const bool boundToDocument = cellProperty(row, column, CellBindingKindRole).toInt() == DocumentPropertyBinding;
            record.setCoverPageTableCell(cellProperty(row, column, CellTextRole).toString(), boundToDocument,
                                         cellProperty(row, column, CellDocumentPropertyRole), row, column);
        }
    }
}

} // namespace Orlune
