/*
 * Reports clicks on a cell's pixmaps apart from clicks on the rest of the cell, and paints the
 * extras a tree view lacks. The mouse release and the tool tip event both look up the index under
 * the pointer and pass it to pixmapRoleAt, which leaves the hit test to the cell's CTableDelegate.
 * Grid lines and the empty-state picture are drawn after the base class has painted, so they lie
 * on top.
 */
#include "platform/zorvik/CTableView.h"

#include "platform/zorvik/CTableDelegate.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <QToolTip>

namespace Zorvik {

CAbstractItemView::CAbstractItemView(QWidget *parent)
    : QTreeView(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // The tree view then measures one row and uses its height for the others, so rows must not
    // differ in height.
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setStretchLastSection(true);
}

void CAbstractItemView::setDefaultPic(const QString &path)
{
    m_defaultPic = path;
    viewport()->update();
}

void CAbstractItemView::showGridLine(bool show)
{
    m_gridLine = show;
    viewport()->update();
}

void CAbstractItemView::IsDoubleClickToResize(bool on)
{
    header()->setSectionsClickable(on);
}

void CAbstractItemView::setColumnWidth(int column, int width)
{
    QTreeView::setColumnWidth(column, width);
}

// A cell whose delegate is no CTableDelegate also gives 0, so it reports plain clicks and keeps
// the base class's tool tips.
int CAbstractItemView::pixmapRoleAt(const QModelIndex &index, const QPoint &pos) const
{
    const auto *delegate = qobject_cast<const CTableDelegate *>(itemDelegate(index));
    return delegate ? delegate->pixmapRoleAt(visualRect(index), index, pos) : 0;
}

void CAbstractItemView::mouseReleaseEvent(QMouseEvent *event)
{
    QTreeView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid())
        return;
    // Role 0 means no pixmap was hit, so a left release on a valid index sends exactly one of the
    // two signals.
    if (const int role = pixmapRoleAt(index, event->pos()))
        Q_EMIT signalClickedPixmap(index, static_cast<CItemDataRole>(role));
    else
        Q_EMIT signalClicked(index);
}

bool CAbstractItemView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = indexAt(help->pos());
        if (const int role = index.isValid() ? pixmapRoleAt(index, help->pos()) : 0) {
            const int tipRole = role == FirstPixmapRole ? FirstPixmapToolTipRole : SecondPixmapToolTipRole;
            QToolTip::showText(help->globalPos(), index.data(tipRole).toString(), viewport());
            return true;
        }
    }
    return QTreeView::viewportEvent(event);
}

void CAbstractItemView::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QTreeView::drawRow(painter, option, index);
    if (!m_gridLine)
        return;
    painter->save();
    painter->setPen(QColor(0x3a, 0x3d, 0x43));
    // QRect's bottom is its last pixel row: a row at y 40 with height 20 gets its line at y 59,
    // inside the row.
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->restore();
}

void CAbstractItemView::paintEvent(QPaintEvent *event)
{
    QTreeView::paintEvent(event);
    // A view without a model counts as empty too.
    if (m_defaultPic.isEmpty() || (model() && model()->rowCount(rootIndex()) > 0))
        return;
    QPainter painter(viewport());
    constexpr int kSize = 64;
    // A third of the spare height goes above the picture: a 400 by 364 viewport puts it at x 168,
    // y 100.
    QSvgRenderer(m_defaultPic).render(&painter, QRect((viewport()->width() - kSize) / 2,
                                                      (viewport()->height() - kSize) / 3, kSize, kSize));
}

} // namespace Zorvik
