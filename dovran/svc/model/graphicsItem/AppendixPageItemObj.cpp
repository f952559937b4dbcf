/*
 * Fills a new appendix page with empty lines, puts the title in the first, and supplies the page's
 * thumbnail at full page size.
 */
#include "dovran/svc/model/graphicsItem/AppendixPageItemObj.h"

#include "dovran/svc/model/graphicsItem/TextUnitItem.h"

namespace Orlune {

AppendixPageItemObj::AppendixPageItemObj(QGraphicsItem *parent) : ReportPageItemObj(parent)
{
    setPageSpacing();
    // The lines must exist before lineAt(0) can take the title.
    for (int i = 0; i < kLines; ++i)
        appendLine();
    auto *title = new TextUnitItem(64, 3, 1);
    title->setText(tr("TheAppendixavnZVCTDtc"));
    lineAt(0)->appendCell(title);
}

QPixmap AppendixPageItemObj::entryPixmap()
{
    const QSize size = geometry().size().toSize();
    return renderedOr(size, QRectF(QPointF(0, 0), size),
                      ":/Editor/ExportReportWidget/Images/ExportReportWidget/AppendixPageItemObj.png");
}

} // namespace Orlune
