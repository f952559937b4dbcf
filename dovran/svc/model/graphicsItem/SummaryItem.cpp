/*
 * Fills the summary table and answers for more rows than its grid holds. setPictureRows() stores
 * the full number of data rows, then sizes the grid to what dataRowsOnPage() allows. rowCount()
 * reports the full number, and cellProperty() supplies the rows that exist only as a count. The
 * page's layout must be up to date before setPictureRows(), because the room is measured from the
 * table's position.
 */
#include "dovran/svc/model/graphicsItem/SummaryItem.h"

#include "dovran/svc/model/graphicsItem/ReportPageItemObj.h"
#include "dovran/svc/model/graphicsItem/TableTextCellItem.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/RectAreaEntity.h"

#include <QCoreApplication>
#include <QGraphicsLayout>
#include <cmath>
#include <limits>

namespace Orlune {

namespace {

// What the data rows show in a column: nothing has a file name, date or time yet.
QString dataRowText(int column)
{
    if (column == SummaryItem::DateColumn || column == SummaryItem::TimeColumn)
        return QCoreApplication::translate("Orlune::SummaryItem", "Unknown");
    return QString();
}

} // namespace

SummaryItem::SummaryItem() : TableUnitItem(64, 4, 0) { setHeaderRow(); }

SummaryItem::~SummaryItem() = default;

void SummaryItem::setHeaderRow()
{
    grid()->hideTitle();
    // Cells the grid does not have are skipped by setCellProperty.
    grid()->setCellProperty(0, FileNameColumn, QCoreApplication::translate("Orlune::SummaryItem", "TheFileName"), UnitTextRole);
    grid()->setCellProperty(0, DateColumn, QCoreApplication::translate("Orlune::SummaryItem", "Date"), UnitTextRole);
    grid()->setCellProperty(0, TimeColumn, QCoreApplication::translate("Orlune::SummaryItem", "Time"), UnitTextRole);
    grid()->setCellProperty(0, RemarkColumn, QCoreApplication::translate("Orlune::SummaryItem", "Remark"), UnitTextRole);
}

// Measures from the table's top in page coordinates to the bottom margin, less the header. Off a
// page, without a layout or without a first cell there is nothing to measure, and the largest int
// stands for no limit.
int SummaryItem::dataRowsOnPage() const
{
    const ReportPageItemObj *page = pageObj();
    if (!page || !page->layout() || !grid()->cell(0, 0))
        return std::numeric_limits<int>::max();
    qreal left = 0, top = 0, right = 0, bottom = 0;
    page->layout()->getContentsMargins(&left, &top, &right, &bottom);
    const double tableTop = page->mapFromItem(this, contentEntity()->rect().topLeft()).y();
    const double header = grid()->cell(0, 0)->height() + (grid()->isTitleVisible() ? grid()->titleCell()->height() : 0.0);
    const double room = ReportPageItemObj::kPageHeight - bottom - tableTop - header;
    // Only whole rows count: room for 3.4 rows gives 3. The small addition keeps a quotient such
    // as 2.9999999999, a rounding error below 3, from losing a row.
    return room <= 0 ? 0 : int(std::floor(room / TableUnitItemPrivate::kRowHeight + 1e-9));
}

void SummaryItem::setPictureRows(const QList<RadiometricCellItem *> &cells)
{
    // Comes before the measuring, since a title that is still visible would take room from the
    // rows.
    setHeaderRow();
    m_pictureRows = cells.size();
    // With 30 cells and room for 20, the grid gets 20 data rows under its header while rowCount()
    // answers 31.
    const int shown = qMin(m_pictureRows, dataRowsOnPage());
    const int dataRows = qMax(0, grid()->rowCount() - 1);
    if (dataRows < shown)
        appendRows(shown - dataRows);
    else
        removeRows(dataRows - shown);
    // Row 0 is the header, so data starts at 1. The remark column is left out, which keeps remarks
    // in the rows that stay.
    for (int row = 1; row < grid()->rowCount(); ++row)
        for (int column : {FileNameColumn, DateColumn, TimeColumn})
            grid()->setCellProperty(row, column, dataRowText(column), UnitTextRole);
    if (grid()->columnCount() > RemarkColumn)
        for (int row = 1; row < grid()->rowCount(); ++row)
            grid()->setCellProperty(row, RemarkColumn, true, UnitSelectableRole);
}

// Continuing the example of 30 cells and 20 shown, rows 0 to 20 come from the grid and rows 21 to
// 30 are answered here. Rows and columns outside the table go to the base class.
QVariant SummaryItem::cellProperty(int row, int column, int role) const
{
    const int lastGridRow = grid()->rowCount() - 1;
    if (row <= lastGridRow || row >= rowCount() || column < 0 || column >= columnCount())
        return TableUnitItem::cellProperty(row, column, role);
    switch (role) {
    case UnitTextRole:
    case UnitFullTextRole: return dataRowText(column);
    case UnitColourRole:
    // Borrows the look of the last grid row, which is the header when no data row fits.
    case UnitAlignmentRole: return TableUnitItem::cellProperty(lastGridRow, column, role);
    default: return QVariant();
    }
}

} // namespace Orlune
