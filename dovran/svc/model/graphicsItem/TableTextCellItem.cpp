/*
 * Lays out and draws the text of one table cell. Changes of text, width, font, wrapping or
 * alignment go through relayText, which either cuts the text to the width or asks for a new
 * height. Heights pass through the grid, which applies the minimum and levels the rest of the row.
 */
#include "dovran/svc/model/graphicsItem/TableTextCellItem.h"

#include "dovran/svc/model/graphicsItem/TableUnitItemPrivate.h"

#include <QFontMetricsF>
#include <QPainter>

namespace Orlune {

TableTextCellItem::TableTextCellItem(int row, int column, TableUnitItemPrivate *grid, QGraphicsItem *parent)
    : TableCellItem(row, column, 0, 0, parent), m_grid(grid), m_font(tableCellFont())
{
    setAcceptHoverEvents(true);
}

void TableTextCellItem::setWidth(double width)
{
    if (qAbs(width - m_width) <= 1e-8)
        return;
    TableCellItem::setWidth(width);
    relayText();
}

void TableTextCellItem::setHeight(double height)
{
    // The grid looks the minimum up by row and column; a cell without a grid applies its own. The
    // row is synced afterwards, from the height really taken.
    TableCellItem::setHeight(m_grid ? m_grid->rowHeightFor(row(), column(), height) : qMax(height, m_minimumHeight));
    if (m_grid)
        m_grid->syncRow(row(), column());
}

void TableTextCellItem::setHAlignment(int alignment)
{
    m_hAlignment = alignment;
    relayText();
}

void TableTextCellItem::setText(const QString &text)
{
    m_text = text;
    relayText();
}

void TableTextCellItem::setWordWrap(bool wrap)
{
    m_wordWrap = wrap;
    relayText();
}

void TableTextCellItem::setTextColour(const QColor &colour)
{
    m_textColour = colour;
    update();
}

void TableTextCellItem::setFont(const QFont &font)
{
    m_font = font;
    relayText();
}

void TableTextCellItem::relayText()
{
    const QFontMetricsF metrics(m_font);
    m_shownText = m_text;
    if (m_wordWrap) {
        const QRectF area(0, 0, m_width - 2 * kMargin, m_height - 2 * kMargin);
        // A minimum height wins here: with needed 45 and a minimum of 60, setHeight is asked for
        // 45 and keeps 60. setHeight does not relay the text, so this cannot loop.
        const double needed = 2 * kMargin + metrics.boundingRect(area, m_hAlignment | Qt::TextWordWrap, m_text).height();
        if (qAbs(needed - m_height) > 1e-8)
            setHeight(needed);
    } else if (!m_text.isEmpty()) {
        // The longest leading part that fits; prefix widths grow with the length, so a binary
        // search finds the same part as trying every length from the longest down.
        const double room = m_width - 2 * kMargin;
        // One margin counts on top of the room: a cell 100 pixels wide has 92 of room, so the text
        // must be narrower than 88.
        auto fits = [&](int length) { return kMargin + metrics.horizontalAdvance(m_text.left(length)) < room; };
        int low = 1;
        int high = m_text.size();
        while (low < high) {
            // Rounded up: with low 1 and high 2 a middle of 1 would leave low unchanged and the
            // loop would never end.
            const int middle = low + (high - low + 1) / 2;
            if (fits(middle))
                low = middle;
            else
                high = middle - 1;
        }
        // Length 1 was never tested, so one character stays even in a cell too narrow for it.
        m_shownText = m_text.left(low);
    }
    update();
}

QRectF TableTextCellItem::contentRect() const
{
    const QFontMetricsF metrics(m_font);
    const QRectF area(0, 0, m_width - 2 * kMargin, m_height - 2 * kMargin);
    const QRectF text = metrics.boundingRect(area, m_hAlignment, m_shownText);
    return QRectF(text.topLeft(), text.size() + QSizeF(2 * kMargin, 2 * kMargin));
}

void TableTextCellItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    painter->save();
    painter->setPen(m_textColour);
    painter->setFont(m_font);
    const QRectF area(kMargin + kIndent, kMargin, m_width - 2 * kMargin - 2 * kIndent, m_height - 2 * kMargin);
    if (m_wordWrap)
        painter->drawText(area, m_hAlignment | Qt::TextWordWrap, m_text, &m_paintedRect);
    else
        painter->drawText(area, m_hAlignment, m_shownText, &m_paintedRect);
    painter->restore();
    TableCellItem::paint(painter, option, widget);
}

void TableTextCellItem::onActivePress()
{
    if (m_grid)
        m_grid->refreshOwner();
}

} // namespace Orlune
