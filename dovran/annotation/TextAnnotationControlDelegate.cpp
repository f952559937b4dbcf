/*
 * Fills the cell's background from the row's colour and its state, then lets the base delegate
 * draw the content over it.
 */
#include "dovran/annotation/TextAnnotationControlDelegate.h"

#include <QPainter>

namespace Orlune {

void TextAnnotationControlDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    QColor rowColor;
    const QAbstractItemModel *model = index.model();
    // One coloured cell is enough for the whole row; if several columns carry a colour, the last
    // one wins. Without one, no background is filled.
    for (int column = 0; column < model->columnCount(index.parent()); ++column) {
        const QVariant value = model->index(index.row(), column, index.parent()).data(Zorvik::RowColorRole);
        if (value.canConvert<QColor>())
            rowColor = value.value<QColor>();
    }
    if (rowColor.isValid()) {
        painter->save();
        painter->setPen(Qt::NoPen);
        // Tested first, so a selected row under the pointer keeps the selection colour.
        if (cell.state & QStyle::State_Selected)
            painter->fillRect(cell.rect, QColor(42, 76, 134));
        else if (cell.state & QStyle::State_MouseOver)
            painter->fillRect(cell.rect, rowColor);
        painter->restore();
    }
    CMoreRightPixmapDelegate::paint(painter, option, index);
}

} // namespace Orlune
