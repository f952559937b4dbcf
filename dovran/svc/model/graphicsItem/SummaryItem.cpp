#include "dovran/svc/model/graphicsItem/SummaryItem.h"

#include <QCoreApplication>

namespace Orlune {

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

void SummaryItem::setPictureRows(const QList<RadiometricCellItem *> &cells)
{
    setHeaderRow();
    const int dataRows = qMax(0, grid()->rowCount() - 1);
    if (dataRows < cells.size())
        appendRows(cells.size() - dataRows);
    else
        removeRows(dataRows - cells.size());
    const QString unknown = QCoreApplication::translate("Orlune::SummaryItem", "Unknown");
    for (int row = 1; row <= cells.size() && row < grid()->rowCount(); ++row) {
        grid()->setCellProperty(row, FileNameColumn, QString(), UnitTextRole);
        grid()->setCellProperty(row, DateColumn, unknown, UnitTextRole);
        grid()->setCellProperty(row, TimeColumn, unknown, UnitTextRole);
    }
    if (grid()->columnCount() > RemarkColumn)
        for (int row = 1; row < grid()->rowCount(); ++row)
            grid()->setCellProperty(row, RemarkColumn, true, UnitSelectableRole);
}

} // namespace Orlune
