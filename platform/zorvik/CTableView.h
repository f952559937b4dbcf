#pragma once

#include "platform/zorvik/CItemDataRole.h"

#include <QTreeView>

namespace Zorvik {

// The library's item view: a flat tree view that reports clicks on a cell's pixmaps apart from
// clicks on the cell, shows an empty-state picture while it has no rows and tool tips of pixmaps.
class CAbstractItemView : public QTreeView
{
    Q_OBJECT
public:
    explicit CAbstractItemView(QWidget *parent = nullptr);

    void setDefaultPic(const QString &path);
    void showGridLine(bool show);
    bool gridLineShown() const { return m_gridLine; }
    void IsDoubleClickToResize(bool on);
    void setColumnWidth(int column, int width);

Q_SIGNALS:
    void signalClickedPixmap(QModelIndex index, Zorvik::CItemDataRole role);
    void signalClicked(QModelIndex index);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int pixmapRoleAt(const QModelIndex &index, const QPoint &pos) const;

    QString m_defaultPic;
    bool m_gridLine = false;
};

class CTableView : public CAbstractItemView
{
    Q_OBJECT
public:
    explicit CTableView(QWidget *parent = nullptr) : CAbstractItemView(parent) {}
};

} // namespace Zorvik
