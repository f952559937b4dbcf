#pragma once

#include "dovran/svc/model/graphicsItem/GraphicsItem.h"
#include "dovran/svc/model/graphicsItem/GraphicsLayoutItem.h"

#include <QFont>
#include <QPixmap>
#include <QString>

namespace Orlune {

class RectAreaEntity;
class ReportPageItemObj;

// One page thumbnail of the navigator: a fixed-size entry with a picture area (its entity) and a
// caption under it. It owns its page. The item stays at (0, 0) and draws itself at its layout
// position (layoutHint). GUI thread only.
class EntryItem : public GraphicsItem, public GraphicsLayoutItem
{
public:
    // Takes ownership of entity, whose rectangle becomes the picture area.
    EntryItem(const QSizeF &size, RectAreaEntity *entity, QGraphicsItem *parent = nullptr);
    ~EntryItem() override;

    bool isTypeOf(int type) const override { return type == EntryItemType || GraphicsItem::isTypeOf(type); }
    int type() const override { return EntryItemType; }
    QRectF rect() const override;
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // Nothing in the base.
    virtual void setThumbnail(const QPixmap &) {}
    // A null pixmap in the base.
    virtual QPixmap thumbnail() const { return QPixmap(); }
    // Runs for every entry before the container's clear removes it; nothing in the base.
    virtual void detachPage() {}

    // A non-empty text becomes the caption and the tool tip; an empty one changes nothing.
    void setTitle(const QString &title);
    QString title() const { return m_title; }
    // The caption as drawn under the picture: the title, shortened with an ellipsis when it is wider
    // than the entry.
    QString shownCaption() const;
    ReportPageItemObj *pageItem() const { return m_pageItem; }
    // Takes ownership of page; an earlier page is released.
    void setPageItem(ReportPageItemObj *page);
    // Removes the page from its scene and deletes it.
    void releasePageItem();

    void setGeometry(const QRectF &geometry) override;

    static constexpr int kFrameWidth = 2;

protected:
    QSizeF sizeHint(Qt::SizeHint which, const QSizeF &constraint = QSizeF()) const override;
    QRectF dragRect() const override { return rect(); }
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    // The menu a right click opens; the container's entry menu here.
    virtual QMenu *contextMenu() const;

private:
    static QFont captionFont();
    bool outsideVisibleArea() const;
    QRectF pictureArea() const;

    QString m_title;
    ReportPageItemObj *m_pageItem = nullptr;
};

} // namespace Orlune
