/*
 * Compares, streams and registers the report header type. The stream operators pass the three
 * slots in order to writeEntry and readEntry, which fix the field order within a slot.
 */
#include "dovran/base/types/ReportDocumentHeaderInfo.h"

namespace {

QDataStream &writeEntry(QDataStream &stream, const ReportDocumentHeaderEntry &entry)
{
    return stream << entry.firstFlag << entry.secondFlag << entry.firstText << entry.secondText;
}

// Must read in exactly the order of writeEntry, since no tag marks a field. A short stream raises
// no exception; it shows in the stream's status.
QDataStream &readEntry(QDataStream &stream, ReportDocumentHeaderEntry &entry)
{
    return stream >> entry.firstFlag >> entry.secondFlag >> entry.firstText >> entry.secondText;
}

} // namespace

bool ReportDocumentHeaderEntry::operator==(const ReportDocumentHeaderEntry &other) const
{
    return firstFlag == other.firstFlag && secondFlag == other.secondFlag
        && firstText == other.firstText && secondText == other.secondText;
}

// Slots are compared by position, so equal entries in swapped slots make two headers differ.
bool ReportDocumentHeaderInfo::operator==(const ReportDocumentHeaderInfo &other) const
{
    return first == other.first && second == other.second && third == other.third;
}

QDataStream &operator<<(QDataStream &stream, const ReportDocumentHeaderInfo &info)
{
    writeEntry(stream, info.first);
    writeEntry(stream, info.second);
    return writeEntry(stream, info.third);
}

QDataStream &operator>>(QDataStream &stream, ReportDocumentHeaderInfo &info)
{
    readEntry(stream, info.first);
    readEntry(stream, info.second);
    return readEntry(stream, info.third);
}

void registerReportDocumentHeaderInfoType()
{
    qRegisterMetaType<ReportDocumentHeaderInfo>("ReportDocumentHeaderInfo");
    // QVariant needs these operators to save or load the type, so register before such a value is
    // streamed.
    qRegisterMetaTypeStreamOperators<ReportDocumentHeaderInfo>("ReportDocumentHeaderInfo");
}
