#include "dovran/svc/model/graphicsItem/CoverPageItemObj.h"

namespace Orlune {

CoverPageItemObj::CoverPageItemObj(QGraphicsItem *parent) : ReportPageItemObj(parent)
{
    setPageSpacing();
    for (int i = 0; i < 3; ++i)
        appendLine();
    addTopStretch();
    setLineAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}

QPixmap CoverPageItemObj::entryPixmap()
{
    return renderedOr(QSize(kPageWidth, kPageHeight), QRectF(0, 0, kPageWidth, kPageHeight),
                      ":/Editor/ExportReportWidget/Images/ExportReportWidget/CoverPageItemObj.png");
}

} // namespace Orlune
