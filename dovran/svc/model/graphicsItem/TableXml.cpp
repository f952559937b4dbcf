/*
 * Builds the fixed skeleton of a table element and leaves the title and the cell contents to the
 * caller's two callbacks, run in reading order, row by row; the integer reader serves the way back
 * from such elements.
 */
#include "dovran/svc/model/graphicsItem/TableXml.h"

#include "dovran/svc/model/graphicsItem/ReportXml.h"

namespace Orlune {

xmlNodePtr xmlAppendTable(xmlNodePtr property, int rows, int columns, int alignment,
                          const std::function<void(xmlNodePtr)> &writeTitle,
                          const std::function<void(xmlNodePtr, int, int)> &writeCell)
{
    xmlNodePtr table = xmlNewChild(property, nullptr, BAD_CAST "table", nullptr);
    xmlAppendTextChild(table, "rowCount", QString::number(rows));
    xmlAppendTextChild(table, "colCount", QString::number(columns));
    xmlAppendTextChild(table, "HAlignment", QString::number(alignment));
    writeTitle(table);
    for (int row = 0; row < rows; ++row) {
        xmlNodePtr rowElement = xmlNewChild(table, nullptr, BAD_CAST "row", nullptr);
        for (int column = 0; column < columns; ++column)
            writeCell(rowElement, row, column);
    }
    return table;
}

bool xmlIntOf(xmlNodePtr element, int *value)
{
    bool ok = false;
    const int read = xmlText(element).trimmed().toInt(&ok);
    // toInt gives 0 for text that is no number, so value is written only on success and a default
    // set by the caller survives a failed read.
    if (element && ok)
        *value = read;
    return element && ok;
}

} // namespace Orlune
