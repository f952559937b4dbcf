#pragma once

#include "dovran/svc/model/graphicsItem/AbstractTableItem.h"

#include <QFont>

namespace Orlune {

// The font of table texts: the report font at 38 pixels when the next interface language is
// Chinese, else 37.
QFont tableCellFont();

// A table cell with its edges, hover highlight and selection frame, and a horizontal alignment
// (Qt flags: 1 left, 2 right, 4 centred). Geometry changes of 1e-8 pixels or less are ignored.
// "The table is active" while the parent table or one of its children is selected; a cell of an
// inactive table lets presses through to the table. GUI thread only.
class TableCellItem : public AbstractTableItem
{
public:
    TableCellItem(int row, int column, double width, double height, QGraphicsItem *parent);

    void setWidth(double width) override;
    double width() const override { return m_width; }
    void setMinimumHeight(double height) override;
    double minimumHeight() const override { return m_minimumHeight; }
    void setHeight(double height) override;
    double height() const override { return m_height; }

    virtual void setHAlignment(int alignment) = 0;
    int hAlignment() const { return m_hAlignment; }
    virtual void setVAlignment(int alignment) = 0;
    int vAlignment() const { return m_vAlignment; }
    // The rectangle the cell's content needs.
    virtual QRectF contentRect() const = 0;

    QRectF boundingRect() const override { return QRectF(0, 0, m_width, m_height); }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    bool isTableActive() const;

    static const QColor kHoverColour;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    // A press on a selectable cell of an active table, before the default handling.
    virtual void onActivePress() {}
    // The selection frame: the cell's rectangle cut to whole pixels.
    virtual QRectF selectionFrameRect() const { return QRect(0, 0, int(m_width), int(m_height)); }

    int m_hAlignment = Qt::AlignLeft;
    int m_vAlignment = Qt::AlignTop;
};

} // namespace Orlune
