/*
 * Corrects the position proposed for a dragged handle so that the resulting size stays within the
 * limits. Each of the eight handlers hands limited one function per axis: a limit for an edge its
 * handle moves, or keep for an axis that stays free. The handlers only return the corrected
 * position and change no rectangle themselves.
 */
#include "dovran/svc/model/graphicsItem/LayoutNodeRectLayout.h"

#include <QtMath>

namespace Orlune {

qreal LayoutNodeRectLayout::limitTop(qreal y) const
{
    const QRectF p = pressRect();
    // The bottom edge stays put and the top moves. With the bottom at 100, a minimum height of 20
    // and a maximum of 60, y must lie in 40 to 80, so a proposed 10 becomes 40.
    return qMax(p.bottom() - m_maximumSize.height(), qMin(p.bottom() - m_minimumSize.height(), y));
}

qreal LayoutNodeRectLayout::limitRight(qreal x) const
{
    const QRectF p = pressRect();
    // Here the left edge stays put. The minimum must not exceed the maximum: if it did, the outer
    // qMax would let the minimum win here and in limitBottom, but the maximum in limitTop and
    // limitLeft.
    return qMax(p.left() + m_minimumSize.width(), qMin(p.left() + m_maximumSize.width(), x));
}

qreal LayoutNodeRectLayout::limitBottom(qreal y) const
{
    const QRectF p = pressRect();
    return qMax(p.top() + m_minimumSize.height(), qMin(p.top() + m_maximumSize.height(), y));
}

qreal LayoutNodeRectLayout::limitLeft(qreal x) const
{
    const QRectF p = pressRect();
    return qMax(p.right() - m_maximumSize.width(), qMin(p.right() - m_minimumSize.width(), x));
}

template <class LimitX, class LimitY>
QVariant LayoutNodeRectLayout::limited(QGraphicsItem::GraphicsItemChange change, const QVariant &value, LimitX limitX,
                                       LimitY limitY) const
{
    // Only ItemPositionChange carries a proposal that can still be corrected; the value of any
    // other change may not even be a point.
    if (change != QGraphicsItem::ItemPositionChange)
        return value;
    const QPointF v = value.toPointF();
    return QPointF(limitX(v.x()), limitY(v.y()));
}

namespace {
// Serves the axis along which an edge handle does not resize.
qreal keep(qreal value) { return value; }
} // namespace

QVariant LayoutNodeRectLayout::topNodeChange(QGraphicsItem::GraphicsItemChange c, const QVariant &v)
{
    return limited(c, v, keep, [this](qreal y) { return limitTop(y); });
}

QVariant LayoutNodeRectLayout::rightNodeChange(QGraphicsItem::GraphicsItemChange c, const QVariant &v)
{
    return limited(c, v, [this](qreal x) { return limitRight(x); }, keep);
}

QVariant LayoutNodeRectLayout::bottomNodeChange(QGraphicsItem::GraphicsItemChange c, const QVariant &v)
{
    return limited(c, v, keep, [this](qreal y) { return limitBottom(y); });
}

QVariant LayoutNodeRectLayout::leftNodeChange(QGraphicsItem::GraphicsItemChange c, const QVariant &v)
{
    return limited(c, v, [this](qreal x) { return limitLeft(x); }, keep);
}

QVariant LayoutNodeRectLayout::topRightNodeChange(QGraphicsItem::GraphicsItemChange c, const QVariant &v)
{
    // A corner moves two edges, so both axes are limited independently.
    return limited(c, v, [this](qreal x) { return limitRight(x); }, [this](qreal y) { return limitTop(y); });
}

QVariant LayoutNodeRectLayout::bottomRightNodeChange(QGraphicsItem::GraphicsItemChange c, const QVariant &v)
{
    return limited(c, v, [this](qreal x) { return limitRight(x); }, [this](qreal y) { return limitBottom(y); });
}

QVariant LayoutNodeRectLayout::bottomLeftNodeChange(QGraphicsItem::GraphicsItemChange c, const QVariant &v)
{
    return limited(c, v, [this](qreal x) { return limitLeft(x); }, [this](qreal y) { return limitBottom(y); });
}

QVariant LayoutNodeRectLayout::topLeftNodeChange(QGraphicsItem::GraphicsItemChange c, const QVariant &v)
{
    return limited(c, v, [this](qreal x) { return limitLeft(x); }, [this](qreal y) { return limitTop(y); });
}

} // namespace Orlune
