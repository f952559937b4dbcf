/*
 * Draws the line-break symbol from a resource picture, scaled to 64 by 64 and then stretched to
 * the entity's rectangle.
 */
#include "dovran/svc/model/graphicsItem/shapeEntity/lineBreakEntity.h"

#include "dovran/svc/model/graphicsItem/ReportModelResources.h"

#include <QPainter>
#include <QPixmap>

namespace Orlune {

void lineBreakEntity::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // Comes before the pixmap is loaded, since an unregistered resource path yields a null pixmap.
    ensureReportModelResources();
    static const QString path = QStringLiteral(":/Editor/ExportReportWidget/Images/ExportReportWidget/line_break.ico");
    const QPixmap symbol = QPixmap(path).scaled(64, 64, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->drawPixmap(rect().toRect(), symbol);
    painter->restore();
}

} // namespace Orlune
