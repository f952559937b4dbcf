/*
 * Draws up to two pixmaps in a table cell beside its text and tells which of them a point hits.
 * pixmapRect is the one place that decides where a pixmap lies; paint and pixmapRoleAt both use
 * it, so the clickable area matches the drawing. Callers have to pass pixmapRoleAt the same cell
 * rectangle that was painted.
 */
#include "platform/zorvik/CTableDelegate.h"

#include <QPainter>

namespace Zorvik {
namespace {

QPixmap pixmapOf(const QModelIndex &index, int role)
{
    const QVariant value = index.data(role);
    if (value.canConvert<QPixmap>())
        return value.value<QPixmap>();
    if (value.canConvert<QImage>())
        return QPixmap::fromImage(value.value<QImage>());
    return {};
}

QSize logicalSize(const QPixmap &pixmap)
{
    // Layout works in logical pixels: a 32-pixel pixmap with a ratio of 2 takes up 16. A missing
    // pixmap gives an invalid size, which pixmapRect tests for.
    return pixmap.isNull() ? QSize() : pixmap.size() / pixmap.devicePixelRatio();
}

bool firstAtLeft(const QModelIndex &index)
{
    const QVariant right = index.data(PixmapAtRightRole);
    // An unset role counts as right, so only an explicit false moves the first pixmap to the left.
    return right.isValid() && !right.toBool();
}

} // namespace

CTableDelegate::CTableDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QRect CTableDelegate::pixmapRect(const QRect &cell, const QModelIndex &index, int role) const
{
    const QSize first = logicalSize(pixmapOf(index, FirstPixmapRole));
    const QSize second = logicalSize(pixmapOf(index, SecondPixmapRole));
    const QSize size = role == FirstPixmapRole ? first : second;
    if (!size.isValid())
        return {};
    const int top = cell.top() + (cell.height() - size.height()) / 2;
    if (role == FirstPixmapRole && firstAtLeft(index))
        return QRect(QPoint(cell.left() + 8, top), size);
    // Right-aligned pixmaps sit side by side from the right edge: the second one outermost.
    int right = cell.right() - kPixmapGap;
    if (second.isValid()) {
        // QRect::right() is the last column inside the rectangle, hence the + 1: a 16-pixel pixmap
        // ending at 190 starts at 175.
        if (role == SecondPixmapRole)
            return QRect(QPoint(right - second.width() + 1, top), second);
        // The first pixmap moves inwards only when there is a second one; otherwise it takes the
        // edge itself.
        right -= second.width() + kPixmapGap;
    }
    return QRect(QPoint(right - size.width() + 1, top), size);
}

QSize CTableDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Leaves 6 pixels above and below the taller pixmap, so one of 24 pixels makes the row at
    // least 36 high.
    for (int role : {FirstPixmapRole, SecondPixmapRole})
        size.setHeight(qMax(size.height(), logicalSize(pixmapOf(index, role)).height() + 12));
    return size;
}

int CTableDelegate::pixmapRoleAt(const QRect &cell, const QModelIndex &index, const QPoint &pos) const
{
    for (int role : {FirstPixmapRole, SecondPixmapRole}) {
        // Where the two overlap in a narrow cell, the first pixmap wins; 0 means that neither was
        // hit.
        if (pixmapRect(cell, index, role).contains(pos))
            return role;
    }
    return 0;
}

void CTableDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem text = option;
    initStyleOption(&text, index);
    // Without these flags the base class draws the text with no selection, hover or focus look.
    text.state &= ~(QStyle::State_Selected | QStyle::State_MouseOver | QStyle::State_HasFocus);
    text.backgroundBrush = Qt::NoBrush;
    text.icon = QIcon();
    // A text never runs under the pixmap at its left, whatever the width of its characters.
    if (firstAtLeft(index)) {
        const QRect left = pixmapRect(option.rect, index, FirstPixmapRole);
        if (left.isValid())
            text.rect.setLeft(left.right() + 1 + kPixmapGap);
    }
    QStyledItemDelegate::paint(painter, text, index);
    // Drawn after the text, so a long text that reaches the right-hand pixmaps is covered by them.
    for (int role : {FirstPixmapRole, SecondPixmapRole}) {
        const QPixmap pixmap = pixmapOf(index, role);
        if (!pixmap.isNull())
            painter->drawPixmap(pixmapRect(option.rect, index, role), pixmap);
    }
}

} // namespace Zorvik
