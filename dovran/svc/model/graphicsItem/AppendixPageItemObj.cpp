#include "dovran/svc/model/graphicsItem/AppendixPageItemObj.h"

namespace Orlune {

AppendixPageItemObj::AppendixPageItemObj(QGraphicsItem *parent) : ReportPageItemObj(parent)
{
    setPageSpacing();
    for (int i = 0; i < kLines; ++i)
        appendLine();
}

QPixmap AppendixPageItemObj::entryPixmap()
{
    const QSize size = geometry().size().toSize();
    return renderedOr(size, QRectF(QPointF(0, 0), size),
                      ":/Editor/ExportReportWidget/Images/ExportReportWidget/AppendixPageItemObj.png");
}

} // namespace Orlune
