/*
 * Paints the provider's display picture at the rectangle's top-left corner, unscaled, or a grey
 * area with the default picture when there is no provider or its picture is null. The provider is
 * asked on each paint, so no pixmap is kept here.
 */
#include "dovran/svc/model/graphicsItem/shapeEntity/UseOutputPixmapEntity.h"

#include "dovran/svc/model/graphicsItem/ReportModelResources.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/OutputPixmap.h"

#include <QPainter>

namespace Orlune {

void drawCentredFallback(QPainter *painter, const QRectF &rect, QPixmap picture)
{
    if (picture.isNull())
        return;
    // A 400 by 200 picture in a 100 by 100 rectangle becomes 100 by 50 and is drawn 25 below the
    // top.
    if (picture.width() > rect.width() || picture.height() > rect.height())
        picture = picture.scaled(rect.size().toSize(), Qt::KeepAspectRatio, Qt::FastTransformation);
    painter->drawPixmap(QPointF(rect.x() + int((rect.width() - picture.width()) * 0.5),
                                rect.y() + int((rect.height() - picture.height()) * 0.5)),
                        picture);
}

QPixmap UseOutputPixmapEntity::sourcePixmap() const { return m_source ? m_source->sourcePixmap() : QPixmap(); }

QPixmap UseOutputPixmapEntity::exportPixmap() const { return m_source ? m_source->exportPixmap() : QPixmap(); }

void UseOutputPixmapEntity::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF r = rect();
    painter->save();
    const QPixmap display = m_source ? m_source->displayPixmap() : QPixmap();
    if (!display.isNull()) {
        painter->drawPixmap(r.topLeft(), display);
    } else {
        painter->save();
        painter->setBrush(QColor("#e6e6e6"));
        painter->drawRect(r);
        painter->restore();
        // Runs before the resource path is read; an unregistered path would give a null pixmap,
        // which drawCentredFallback skips.
        ensureReportModelResources();
        drawCentredFallback(painter, r, QPixmap(QStringLiteral(":/Editor/Default/Images/Default/default_picture2.svg")));
    }
    painter->restore();
}

} // namespace Orlune
