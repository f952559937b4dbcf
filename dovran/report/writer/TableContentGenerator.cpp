/*
 * Copies one table cell of a report into a ReportWriter::TableContent and hands it to the writer
 * with the cell's format. The grid goes out as flat lists in row order, which the writer has to
 * split by the column count. The result is false for a null argument or a cell of another type,
 * otherwise what addTable returns.
 */
#include "dovran/report/writer/TableContentGenerator.h"

#include "dovran/report/writer/DocContentSource.h"

#include <QColor>

namespace Orlune {

namespace {

enum CellRole { TextRole = 0, ColourRole = 1, AlignmentRole = 4, FullTextRole = 7 };

bool isCustomTable(const DocContentSource &cell)
{
    return cell.itemType() == ReportCellTypes::kCustomTable && cell.isTypeOf(ReportCellTypes::kCustomTable);
}

} // namespace

bool TableContentGenerator::generate(ReportWriter *writer, const DocContentSource *cell)
{
    if (!writer || !cell)
        return false;
    if (!isCustomTable(*cell) && !cell->isTypeOf(ReportCellTypes::kTableUnit))
        return false;
    ReportWriter::TableContent table;
    table.title = cell->title();
    // The title takes index 0, so with 3 columns the alignment of cell (1, 2) lands at 1 + 1 * 3 +
    // 2 = 6, while its text and colour sit at 5.
    table.alignments.append(cell->titleAlignment());
    table.titleVisible = cell->isTitleVisible();
    table.bordered = cell->drawsGrid();
    table.rows = cell->rowCount();
    table.columns = cell->columnCount();
    // Heights start at row -1, so 4 rows give 5 entries; if that first height is not positive, the
    // list stays empty.
    if (cell->rowHeight(-1) > 0)
        for (int row = -1; row < table.rows; ++row)
            table.rowHeights.append(cell->rowHeight(row) / 100);
    if (cell->columnWidth(0) > 0)
        for (int column = 0; column < table.columns; ++column)
            table.columnWidths.append(cell->columnWidth(column) / 100);
    for (int row = 0; row < table.rows; ++row) {
        for (int column = 0; column < table.columns; ++column) {
            const QVariant colour = cell->cellProperty(row, column, ColourRole);
            // A cell without a usable colour still appends an invalid QColor, which keeps the list
            // in step with the texts.
            table.cellColors.append(colour.canConvert<QColor>() ? colour.value<QColor>() : QColor());
            // A read-only table shows a cut text in a narrow column; the document gets it whole.
            const QVariant full = cell->cellProperty(row, column, FullTextRole);
            table.cellTexts.append((full.isValid() ? full : cell->cellProperty(row, column, TextRole)).toString());
            table.alignments.append(cell->cellProperty(row, column, AlignmentRole).toInt());
        }
    }
    return writer->addTable(table, cellFormat(*cell));
}

} // namespace Orlune
