#pragma once

#include "dovran/svc/model/graphicsItem/TableBorders.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/RectAreaEntity.h"

namespace Orlune {

// The outer frame of a table cell: its four edges around the entity's rectangle, all visible and
// black at first. It is never hit (empty shape).
class TableAreaEntity : public RectAreaEntity
{
public:
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    TableBorders &borders() { return m_borders; }
    const TableBorders &borders() const { return m_borders; }

private:
    TableBorders m_borders;
};

} // namespace Orlune
