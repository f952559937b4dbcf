#pragma once

#include <QDataStream>
#include <QMetaType>
#include <QString>

// The user's choice of report template and content mode, stored as one settings value under
// "accessibility"/"reportTemplate". The field order and the stream order are a persisted format.
struct ReportTemplateInfo
{
    QString templateName;
    QString contentMode;
    bool firstOption = false;
    bool secondOption = false;
    bool thirdOption = false;
    bool fourthOption = false;

    bool operator==(const ReportTemplateInfo &other) const;
    bool operator!=(const ReportTemplateInfo &other) const { return !(*this == other); }
};

// Two strings, then the four options as one byte each; no version, no length.
QDataStream &operator<<(QDataStream &stream, const ReportTemplateInfo &info);
QDataStream &operator>>(QDataStream &stream, ReportTemplateInfo &info);

Q_DECLARE_METATYPE(ReportTemplateInfo)

// Registers "ReportTemplateSelection" as an alias of "ReportTemplateInfo" and the stream
// operators of the one type. Registering again changes nothing.
void registerReportTemplateSelectionType();
