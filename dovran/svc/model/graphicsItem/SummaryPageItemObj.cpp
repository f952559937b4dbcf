#include "dovran/svc/model/graphicsItem/SummaryPageItemObj.h"

namespace Orlune {

SummaryPageItemObj::SummaryPageItemObj(QGraphicsItem *parent) : ReportPageItemObj(parent)
{
    setPageSpacing();
    appendLine();
    appendLine();
}

QPixmap SummaryPageItemObj::entryPixmap()
{
    return renderedOr(QSize(kPageWidth, kPageHeight), QRectF(0, 0, kPageWidth, kPageHeight),
                      ":/Editor/ExportReportWidget/Images/ExportReportWidget/SummaryPageItemObj.png");
}

} // namespace Orlune
