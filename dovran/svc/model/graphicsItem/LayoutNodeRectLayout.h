#pragma once

#include "dovran/svc/model/graphicsItem/NodeRectLayout.h"

#include <QSizeF>

namespace Orlune {

// The handles of an item inside a graphics layout: a drag keeps the rectangle between the minimum
// and the maximum size, measured from the rectangle as it was when the step began.
class LayoutNodeRectLayout : public NodeRectLayout
{
public:
    QVariant topNodeChange(QGraphicsItem::GraphicsItemChange change, const QVariant &value) override;
    QVariant rightNodeChange(QGraphicsItem::GraphicsItemChange change, const QVariant &value) override;
    QVariant bottomNodeChange(QGraphicsItem::GraphicsItemChange change, const QVariant &value) override;
    QVariant leftNodeChange(QGraphicsItem::GraphicsItemChange change, const QVariant &value) override;
    QVariant topRightNodeChange(QGraphicsItem::GraphicsItemChange change, const QVariant &value) override;
    QVariant bottomRightNodeChange(QGraphicsItem::GraphicsItemChange change, const QVariant &value) override;
    QVariant bottomLeftNodeChange(QGraphicsItem::GraphicsItemChange change, const QVariant &value) override;
    QVariant topLeftNodeChange(QGraphicsItem::GraphicsItemChange change, const QVariant &value) override;

    QSizeF maximumSize() const { return m_maximumSize; }
    void setMaximumSize(const QSizeF &size) { m_maximumSize = size; }
    QSizeF minimumSize() const { return m_minimumSize; }
    void setMinimumSize(const QSizeF &size) { m_minimumSize = size; }

private:
    qreal limitTop(qreal y) const;
    qreal limitRight(qreal x) const;
    qreal limitBottom(qreal y) const;
    qreal limitLeft(qreal x) const;
    // Applies limitX and limitY to a proposed position change; other changes pass.
    template <class LimitX, class LimitY>
    QVariant limited(QGraphicsItem::GraphicsItemChange change, const QVariant &value, LimitX limitX, LimitY limitY) const;

    QSizeF m_maximumSize{8388608, 8388608};
    QSizeF m_minimumSize{0, 0};
};

} // namespace Orlune
