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

int UserDataRecord::reportFormat() const { return value(kReportFormat, 0).toInt(); }

void UserDataRecord::setCoverPageTableCell(const QString &text, bool relevance,
                                           const QVariant &propertyId, int row, int column)
{
    const QString cell = QStringLiteral("%1%2").arg(row).arg(column);
    setValue(QStringLiteral("CoverPageTableCellText/") + cell, text);
    setValue(QStringLiteral("CoverPageTableCellRelevanyType/") + cell, relevance);
    setValue(QStringLiteral("CoverPageTableCellDocPropertyID/") + cell, propertyId);
}

} // namespace Orlune
