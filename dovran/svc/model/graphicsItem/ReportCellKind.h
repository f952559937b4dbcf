#pragma once

#include <string>

namespace Orlune {

// Kind numbers that templates record for cells (ReportCellItem::storedKind) and the type names of
// the XML form. Names compare exactly and case-sensitively ("textAnnoationCell" is spelled so).
enum ReportCellKind : int {
    BaseCellKind = 0,
    TableUnitCellKind = 2, // the read-only unit tables and the summary table
    RadiometricCellKind = 3,
    PictureCellKind = 8,
    LogoCellKind = 9,
    TextUnitCellKind = 15,
    PromptCellKind = 20,
    PictureCellV2Kind = 25,
    TextAnnotationCellV2Kind = 29,
    PictureInfoCellKind = 36,
    TextUnitCellV2Kind = 37,
    CustomTableCellKind = 38,
    LineBreakCellKind = 39,
};

// The kind of a type name; 0 for a name outside the table.
int cellKindFromTypeName(const std::string &name);

} // namespace Orlune
