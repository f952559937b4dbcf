/*
 * Reads report values from a group that the base constructor opens and keeps open, so the keys
 * here carry no group prefix.
 */
#include "dovran/app/record/UserDataRecord.h"

namespace Orlune {

const QString UserDataRecord::kReportName = QStringLiteral("ReportName");
const QString UserDataRecord::kReportFormat = QStringLiteral("ReportFormat");
const QString UserDataRecord::kExportReportPath = QStringLiteral("ExportReportPath");

UserDataRecord::UserDataRecord()
    : BaseRecord(QStringLiteral("UserDataRecord"))
{
}

QString UserDataRecord::exportReportPath() const
{
    return value(kExportReportPath, QString()).toString();
}

// Stored text that is not a number also gives 0, because toInt falls back to it.
int UserDataRecord::reportFormat() const { return value(kReportFormat, 0).toInt(); }

} // namespace Orlune
