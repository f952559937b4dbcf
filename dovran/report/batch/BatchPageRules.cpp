/*
 * Edits the logo and table cells of a report page in place, keeping no state between calls.
 * Filling a table only appends rows, so one that still holds template rows has to be emptied
 * first.
 */
#include "dovran/report/batch/BatchPageRules.h"

#include "dovran/base/settings/LocationsSetting.h"
#include "dovran/svc/model/graphicsItem/CustomTableItem.h"
#include "dovran/svc/model/graphicsItem/LogoItem.h"
#include "dovran/svc/model/graphicsItem/TableBorders.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/TableAreaEntity.h"

namespace Orlune::BatchPageRules {

QString builtInLogoPath() { return LogoItem::defaultLogoPath(); }

void applyLogoRule(LogoItem &logo)
{
    const QString chosen = LocationsSetting().curReportLogoPath();
    logo.setLogoFile(chosen.isEmpty() ? builtInLogoPath() : chosen);
}

void applyTableFrameRule(CustomTableItem &table)
{
    // Without a frame entity the table is left unchanged.
    TableAreaEntity *frame = table.tableEntity();
    if (!frame)
        return;
    TableBorder &top = frame->borders()[TopEdge];
    top.visible = false;
    top.highlighted = false;
    top.colour = QColor(0, 0, 0, 0);
}

void removeAllRows(CustomTableItem &table, bool relayout)
{
    table.removeRows(table.rowCount());
    if (relayout)
        table.grid()->relayoutCells();
}

void fillTable(CustomTableItem &table, const TextPairs &rows)
{
    table.setColumnCount(2);
    for (const TextPair &pair : rows) {
        // The count before the append is the new row's index: with 3 rows present, the pair goes
        // into row 3.
        const int row = table.rowCount();
        table.appendRows(1);
        table.setCellProperty(row, 0, pair.first, 0);
        table.setCellProperty(row, 1, pair.second, 0);
    }
}

} // namespace Orlune::BatchPageRules
