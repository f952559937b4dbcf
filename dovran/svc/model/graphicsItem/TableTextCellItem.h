#pragma once

#include "dovran/svc/model/graphicsItem/TableCellItem.h"

#include <QFont>

namespace Orlune {

class TableUnitItemPrivate;

// A read-only text cell of a unit table. Without word wrap it shows the longest leading part of
// its text that fits its width (at least one character, no ellipsis); with word wrap it grows to
// the wrapped text's height, and its table's grid gives the whole row that height. The full text
// is kept whatever is shown. The vertical alignment is stored only. GUI thread only.
class TableTextCellItem : public TableCellItem
{
public:
    static constexpr int kMargin = 4;
    static constexpr double kIndent = 10.0;

    // A cell 0 x 0 pixels of grid (which may be null for a cell outside any table).
    TableTextCellItem(int row, int column, TableUnitItemPrivate *grid, QGraphicsItem *parent);

    void setWidth(double width) override;
    // The larger of height and the minimum; the grid then syncs the row and refits the table.
    void setHeight(double height) override;
    void setHAlignment(int alignment) override;
    void setVAlignment(int alignment) override { m_vAlignment = alignment; }
    // The shown text's bounding rectangle grown by twice the margin each way.
    QRectF contentRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    void setText(const QString &text);
    QString text() const { return m_text; }
    QString shownText() const { return m_shownText; }
    void setWordWrap(bool wrap);
    bool wordWrap() const { return m_wordWrap; }
    void setTextColour(const QColor &colour);
    QColor textColour() const { return m_textColour; }
    // The text's bounding rectangle as last drawn; empty before the first paint.
    QRectF paintedRect() const { return m_paintedRect; }
    void setFont(const QFont &font);
    QFont font() const { return m_font; }

protected:
    void onActivePress() override;

private:
    void relayText();

    TableUnitItemPrivate *m_grid;
    QString m_text;
    bool m_wordWrap = false;
    QFont m_font;
    QString m_shownText;
    QColor m_textColour = QColor(0, 0, 0, 255);
    QRectF m_paintedRect;
};

} // namespace Orlune
