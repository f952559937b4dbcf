#pragma once

#include "platform/zorvik/CItemDataRole.h"

#include <QStyledItemDelegate>

namespace Zorvik {

// Draws a table cell: its text, then the pixmaps of FirstPixmapRole / SecondPixmapRole at the
// right of the cell (or the first one before the text when PixmapAtRightRole is false).
class CTableDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int kPixmapGap = 12;

    explicit CTableDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // Tall enough for the cell's pixmaps with a margin.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The pixmap role under a point of the cell, or 0.
    int pixmapRoleAt(const QRect &cell, const QModelIndex &index, const QPoint &pos) const;
    QRect pixmapRect(const QRect &cell, const QModelIndex &index, int role) const;
};

// The delegate of tables whose last column holds several clickable pixmaps at the right.
class CMoreRightPixmapDelegate : public CTableDelegate
{
    Q_OBJECT
public:
    explicit CMoreRightPixmapDelegate(QObject *parent = nullptr) : CTableDelegate(parent) {}
};

} // namespace Zorvik
