/*
 * Compares, streams and registers the stored report template choice. A new field must be added to
 * the comparison and to both stream operators, and it changes the persisted format.
 */
#include "dovran/base/types/ReportTemplateInfo.h"

bool ReportTemplateInfo::operator==(const ReportTemplateInfo &other) const
{
    return templateName == other.templateName && contentMode == other.contentMode
        && firstOption == other.firstOption && secondOption == other.secondOption
        && thirdOption == other.thirdOption && fourthOption == other.fourthOption;
}

QDataStream &operator<<(QDataStream &stream, const ReportTemplateInfo &info)
{
    return stream << info.templateName << info.contentMode << info.firstOption
                  << info.secondOption << info.thirdOption << info.fourthOption;
}

// Mirrors the writing order; values written with another field order would be misread.
QDataStream &operator>>(QDataStream &stream, ReportTemplateInfo &info)
{
    return stream >> info.templateName >> info.contentMode >> info.firstOption
        >> info.secondOption >> info.thirdOption >> info.fourthOption;
}

void registerReportTemplateSelectionType()
{
    // A streamed QVariant names its custom type, so this name must be registered before a value
    // carrying it is read.
    qRegisterMetaType<ReportTemplateInfo>("ReportTemplateSelection");
    qRegisterMetaTypeStreamOperators<ReportTemplateInfo>("ReportTemplateSelection");
}
