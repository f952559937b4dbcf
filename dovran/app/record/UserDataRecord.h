#pragma once

#include "dovran/app/record/BaseRecord.h"

namespace Orlune {

// Group "UserDataRecord" of the user record: the last report name, format and folder. The cells of
// the report cover's table go to the personal record (CoverPageTableRecord).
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
};

} // namespace Orlune
