/*
 * Builds the page's lines and keeps the chief mark as a flag on the measurement cells, not as a
 * pointer in the page. Setting a chief clears the other flags first and then notifies the page's
 * observers, who ask for the chief again; the lookup scans the cells and returns the first flagged
 * one.
 */
#include "dovran/svc/model/graphicsItem/ContentPageItemObj.h"

#include "dovran/svc/model/graphicsItem/RadiometricCellItem.h"
#include "dovran/svc/model/graphicsItem/ReportLineItemObj.h"

#include <QGraphicsLinearLayout>

namespace Orlune {

ContentPageItemObj::ContentPageItemObj(const bool &singleLine, QGraphicsItem *parent)
    : ReportPageItemObj(parent), m_title(tr("NoTemplateChBGpSGtxX"))
{
    setPageSpacing();
    const int count = singleLine ? 1 : kDefaultLines;
    for (int i = 0; i < count; ++i)
        appendLine();
    setLineAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void ContentPageItemObj::setChiefCell(RadiometricCellItem *cell)
{
    if (cell) {
        // Cleared before the new flag is set, so no second cell of the page stays marked.
        for (ReportCellItem *measurement : radiometricCells())
            static_cast<RadiometricCellItem *>(measurement)->setChiefCellFlag(false);
        cell->setChiefCellFlag(true);
    }
    notify();
}

RadiometricCellItem *ContentPageItemObj::chiefCell() const
{
    for (ReportCellItem *cell : radiometricCells()) {
        auto *measurement = static_cast<RadiometricCellItem *>(cell);
        if (measurement->chiefCellFlag())
            return measurement;
    }
    return nullptr;
}

bool ContentPageItemObj::prepare()
{
    for (ReportCellItem *cell : radiometricCells())
        static_cast<RadiometricCellItem *>(cell)->notifyLinkedCells();
    return true;
}

QPixmap ContentPageItemObj::entryPixmap()
{
    // A page 210 wide asks for 210 x 279 pixels from a rectangle 279.3 high.
    const int width = int(geometry().width());
    return renderedOr(QSize(width, int(width * 1.33)), QRectF(0, 0, width, width * 1.33),
                      ":/Editor/ExportReportWidget/Images/ExportReportWidget/SummaryPageItemObj.png");
}

} // namespace Orlune
