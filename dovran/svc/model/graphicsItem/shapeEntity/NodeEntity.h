#pragma once

#include "dovran/svc/model/graphicsItem/shapeEntity/ShapeEntity.h"

namespace Orlune {

// A resize handle's look: a filled square centred on the handle's origin. Bracketed style (1, the
// start) draws a small inner square and, while highlighted, corner brackets around it; the plain
// style (0, set by the cells) a larger square.
class NodeEntity : public ShapeEntity
{
public:
    enum Style { Plain = 0, Bracketed = 1 };

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    int style() const { return m_style; }
    void setStyle(int style) { m_style = style; }

    // Sides of the two squares for the pen's width w: inner 3w/0.382 - 3w, outer inner + 6w.
    qreal innerSide() const;
    qreal outerSide() const;

private:
    int m_style = Bracketed;
};

} // namespace Orlune
