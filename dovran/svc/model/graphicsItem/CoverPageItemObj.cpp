#include "dovran/svc/model/graphicsItem/CoverPageItemObj.h"

#include "dovran/svc/model/graphicsItem/CoverPageTableItem.h"
#include "dovran/svc/model/graphicsItem/LogoItem.h"
#include "dovran/svc/model/graphicsItem/TextUnitItem.h"

namespace Orlune {

CoverPageItemObj::CoverPageItemObj(QGraphicsItem *parent) : ReportPageItemObj(parent)
{
    setPageSpacing();
    for (int i = 0; i < 3; ++i)
        appendLine();
    addTopStretch();
    lineAt(0)->appendCell(new LogoItem(25, 2));
    // Centres what the page holds now: the lines and the logo. The title and the table fill their
    // lines' width.
    setLineAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    auto *title = new TextUnitItem(64, 3, 1);
    title->setAlignment(4); // centred
    lineAt(1)->appendCell(title);
    lineAt(2)->appendCell(new CoverPageTableItem);
}

QPixmap CoverPageItemObj::entryPixmap()
{
    return renderedOr(QSize(kPageWidth, kPageHeight), QRectF(0, 0, kPageWidth, kPageHeight),
                      ":/Editor/ExportReportWidget/Images/ExportReportWidget/CoverPageItemObj.png");
}

} // namespace Orlune
