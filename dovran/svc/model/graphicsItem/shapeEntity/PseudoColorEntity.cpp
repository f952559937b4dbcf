/*
 * Fills the background and writes the upper caption in any case, but draws the palette and the
 * lower caption only when there is a source picture to scale.
 */
#include "dovran/svc/model/graphicsItem/shapeEntity/PseudoColorEntity.h"

#include <QPainter>

namespace Orlune {

void PseudoColorEntity::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF r = rect();
    const int captionHeight = 24;
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->fillRect(r, QColor(31, 36, 44));
    painter->setPen(QColor(255, 255, 255, 178));
    QFont font("Segoe UI");
    font.setPointSize(16);
    painter->setFont(font);
    painter->drawText(QRectF(r.x(), r.y(), int(r.width()), captionHeight), Qt::AlignCenter, m_topText);
    if (refreshScaledPixmap(r.size().toSize())) {
        // At the origin, 105 wide and 200 high, the bar starts at (50,24) and measures 20 x 152;
        // the full-size scaled copy is squeezed into it.
        const QRect bar(qRound(r.left()) + int((r.width() - 5) * 0.5), qRound(r.top()) + captionHeight, 20,
                        int(r.height()) - 2 * captionHeight);
        painter->drawPixmap(bar, scaledPixmap());
        painter->drawText(QRectF(r.x(), r.bottom() - captionHeight, int(r.width()), captionHeight), Qt::AlignCenter,
                          m_bottomText);
    }
    painter->restore();
}

} // namespace Orlune
