#pragma once

#include "dovran/app/record/BaseRecord.h"

namespace Orlune {

// Group "UserDataRecord" of the user record: the last report name, format and folder, and the
// cells of the report cover's table.
class UserDataRecord : public BaseRecord
{
public:
    static const QString kReportName;
    static const QString kReportFormat;
    static const QString kExportReportPath;

    UserDataRecord();

    // "ExportReportPath", empty by default.
    QString exportReportPath() const;
    // "ReportFormat", 0 by default.
    int reportFormat() const;

    // Writes "CoverPageTableCellText/<cell>", "CoverPageTableCellRelevanyType/<cell>" and
    // "CoverPageTableCellDocPropertyID/<cell>" in this order, where <cell> is the row and the
    // column in decimal run together ("%1%2": row 1, column 12 gives "112").
    void setCoverPageTableCell(const QString &text, bool relevance, const QVariant &propertyId,
                               int row, int column);
};

} // namespace Orlune
