#pragma once

#include <QMetaType>
#include <QtGlobal>

class QDataStream;

namespace Orlune {

// The report cells' own drag format, kReportCellMimeType: one qint32, the index of a line of the
// page, written with a QDataStream at its default version (4 bytes, big-endian). Pages accept only
// the graphic-item payload; this one is registered so that a producer outside the cells can use it.
struct ReportCellMimeStruct
{
    qint32 lineIndex = 0;

    // Registers the meta-type under "Orlune::ReportCellMimeStruct" and under kReportCellMimeType,
    // with stream operators for both names; later calls do nothing. Every cell constructor calls it.
    static void registerMetaType();
};

extern const char kReportCellMimeType[]; // "application/x-vireo-report-cell"

QDataStream &operator<<(QDataStream &stream, const ReportCellMimeStruct &value);
QDataStream &operator>>(QDataStream &stream, ReportCellMimeStruct &value);

} // namespace Orlune

Q_DECLARE_METATYPE(Orlune::ReportCellMimeStruct)
