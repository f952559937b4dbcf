/*
 * Gives the drag payload its stream form and makes it known to Qt's meta-type system; both
 * operators must handle the same fields in the same order.
 */
#include "dovran/svc/model/graphicsItem/ReportCellMimeStruct.h"

#include <QDataStream>

namespace Orlune {

const char kReportCellMimeType[] = "application/x-vireo-report-cell";

QDataStream &operator<<(QDataStream &stream, const ReportCellMimeStruct &value) { return stream << value.lineIndex; }

QDataStream &operator>>(QDataStream &stream, ReportCellMimeStruct &value) { return stream >> value.lineIndex; }

void ReportCellMimeStruct::registerMetaType()
{
    // The lambda runs once, when the static is initialised; its result merely gives the
    // initialiser a value.
    static const bool registered = [] {
        qRegisterMetaType<ReportCellMimeStruct>("Orlune::ReportCellMimeStruct");
        qRegisterMetaTypeStreamOperators<ReportCellMimeStruct>("Orlune::ReportCellMimeStruct");
        qRegisterMetaType<ReportCellMimeStruct>(kReportCellMimeType);
        qRegisterMetaTypeStreamOperators<ReportCellMimeStruct>(kReportCellMimeType);
        return true;
    }();
    (void)registered;
}

} // namespace Orlune
