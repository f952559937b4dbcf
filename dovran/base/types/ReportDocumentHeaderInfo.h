#pragma once

#include <QDataStream>
#include <QMetaType>
#include <QString>

// One report header slot.
struct ReportDocumentHeaderEntry
{
    bool firstFlag = false;
    bool secondFlag = false;
    QString firstText;
    QString secondText;

    bool operator==(const ReportDocumentHeaderEntry &other) const;
};

// The three report header slots that the report generator hands to its document writer. The field
// order and the stream order are a persisted format.
struct ReportDocumentHeaderInfo
{
    ReportDocumentHeaderEntry first;
    ReportDocumentHeaderEntry second;
    ReportDocumentHeaderEntry third;

    bool operator==(const ReportDocumentHeaderInfo &other) const;
};

// For each slot in order: flag, flag, text, text; twelve fields, no version, no length.
QDataStream &operator<<(QDataStream &stream, const ReportDocumentHeaderInfo &info);
QDataStream &operator>>(QDataStream &stream, ReportDocumentHeaderInfo &info);

Q_DECLARE_METATYPE(ReportDocumentHeaderInfo)

// Registers the type under "ReportDocumentHeaderInfo" with its stream operators; registering again
// changes nothing.
void registerReportDocumentHeaderInfoType();
