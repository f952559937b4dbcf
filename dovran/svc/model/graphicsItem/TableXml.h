#pragma once

#include <functional>
#include <libxml/tree.h>

namespace Orlune {

// The "table" element that the table cells keep in a template's "property" element.

// Appends "table" to property with "rowCount", "colCount" and "HAlignment", then what writeTitle
// adds to it, then one "row" per row holding what writeCell adds for each column.
xmlNodePtr xmlAppendTable(xmlNodePtr property, int rows, int columns, int alignment,
                          const std::function<void(xmlNodePtr table)> &writeTitle,
                          const std::function<void(xmlNodePtr rowElement, int row, int column)> &writeCell);

// The decimal integer in element's text into value; false (value unchanged) for a missing element
// or a text that is no integer.
bool xmlIntOf(xmlNodePtr element, int *value);

} // namespace Orlune
