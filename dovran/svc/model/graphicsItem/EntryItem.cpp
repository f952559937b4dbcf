/*
 * Draws a page entry at the place its layout assigns and owns the page it stands for. The item
 * itself does not move: setGeometry stores the corner as layoutHint, and rect, the bounding
 * rectangle, the picture area and the caption all derive from it. A left drag starts a drag
 * operation, and a right click selects the entry and opens the container's menu. Destruction
 * releases the page.
 */
#include "dovran/svc/model/graphicsItem/EntryItem.h"

#include "dovran/svc/model/graphicsItem/EntryContainer.h"
#include "dovran/svc/model/graphicsItem/ReportPageItemObj.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/RectAreaEntity.h"

#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QtMath>

namespace Orlune {

namespace {
constexpr qreal kSideMargin = 4;
constexpr qreal kCaptionMargin = 28;
} // namespace

EntryItem::EntryItem(const QSizeF &size, RectAreaEntity *entity, QGraphicsItem *parent) : GraphicsItem(parent)
{
    setEntity(entity);
    // Size and position must be set before pictureArea is used below, as it is computed from them.
    setLayoutSize(size);
    setLayoutHint(QPointF(0, 0));
    if (entity) {
        entity->setRectCorners(pictureArea());
        entity->setPen(QPen(QColor("#078DF5"), kFrameWidth, Qt::SolidLine));
    }
    setFlag(ItemIsSelectable);
    setAcceptedMouseButtons(Qt::LeftButton);
    // Lets a layout find the graphics item behind this layout item.
    setGraphicsItem(this);
}

EntryItem::~EntryItem()
{
    setGraphicsItem(nullptr);
    releasePageItem();
}

QRectF EntryItem::pictureArea() const
{
    // An entry of 200 by 150 at the origin gets a picture of 192 by 118 at (4, 4); the 28 below it
    // hold the caption.
    return rect().adjusted(kSideMargin, kSideMargin, -kSideMargin, -kCaptionMargin);
}

QRectF EntryItem::rect() const { return QRectF(layoutHint(), layoutSize()); }

QRectF EntryItem::boundingRect() const
{
    // Leaves room for the selection frame, whose stroke runs half outside rect.
    const qreal grow = framePen().width();
    return rect().adjusted(-grow, -grow, grow, grow);
}

QPainterPath EntryItem::shape() const
{
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

void EntryItem::setTitle(const QString &title)
{
    if (title.isEmpty())
        return;
    m_title = title;
    setToolTip(title);
    update();
}

void EntryItem::setPageItem(ReportPageItemObj *page)
{
    // Without this check, setting the same page again would delete it and keep a dangling pointer.
    if (page == m_pageItem)
        return;
    releasePageItem();
    m_pageItem = page;
}

void EntryItem::releasePageItem()
{
    if (!m_pageItem)
        return;
    // Removal from the scene hands ownership back, so the delete follows it. Clearing the pointer
    // makes a repeated call, such as the destructor's, do nothing.
    if (m_pageItem->scene())
        m_pageItem->scene()->removeItem(m_pageItem);
    delete m_pageItem;
    m_pageItem = nullptr;
}

// The same answer for minimum, preferred and maximum makes the entry's size fixed.
QSizeF EntryItem::sizeHint(Qt::SizeHint, const QSizeF &) const { return layoutSize(); }

void EntryItem::setGeometry(const QRectF &geometry)
{
    const QPointF corner = geometry.topLeft();
    if (qAbs(corner.x() - layoutHint().x()) > 1e-12 || qAbs(corner.y() - layoutHint().y()) > 1e-12) {
        // Must come before the new corner is stored, since boundingRect follows it. The entity's
        // rectangle is then moved along.
        prepareGeometryChange();
        setLayoutHint(corner);
        if (entity())
            entity()->setRectCorners(pictureArea());
    }
    GraphicsLayoutItem::setGeometry(geometry);
}

bool EntryItem::outsideVisibleArea() const
{
    // Without a view there is nothing to be outside of, so painting goes ahead.
    if (!scene() || scene()->views().isEmpty())
        return false;
    QGraphicsView *view = scene()->views().first();
    if (!view->viewport())
        return true;
    const QRectF visible = view->mapToScene(view->viewport()->rect()).boundingRect();
    return !visible.intersects(mapRectToScene(boundingRect()));
}

void EntryItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    if (dragging() || outsideVisibleArea())
        return;
    const QRectF r = rect();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (isSelectedOrChildSelected()) {
        painter->setPen(framePen());
        painter->setBrush(QColor("#1a1f26"));
        painter->drawRoundedRect(r, 2, 2);
    }
    painter->restore();
    GraphicsItem::paint(painter, option, widget);
    painter->save();
    painter->setFont(captionFont());
    painter->setPen(QColor(255, 255, 255, 178));
    const qreal pictureHeight = pictureArea().height();
    // For the 200 by 150 entry the caption starts at 118 + 8 = 126 and ends at 146, 4 above the
    // bottom edge.
    const QRectF caption(r.left(), r.top() + pictureHeight + 8, r.width(), r.bottom() - 4 - (r.top() + pictureHeight + 8));
    painter->drawText(caption, Qt::AlignCenter, shownCaption());
    painter->restore();
}

QFont EntryItem::captionFont()
{
    QFont font("Segoe UI");
    font.setPixelSize(12);
    return font;
}

QString EntryItem::shownCaption() const
{
    // Measured in the font that paint uses, so the shortened text fits the width drawn.
    return QFontMetrics(captionFont()).elidedText(m_title, Qt::ElideRight, int(rect().width()));
}

void EntryItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Ignoring the press keeps a Ctrl click from toggling the selection and from starting a drag
    // here. Ctrl with a further modifier goes to the base.
    if (event->button() == Qt::LeftButton && event->modifiers() == Qt::ControlModifier) {
        event->ignore();
        return;
    }
    GraphicsItem::mousePressEvent(event);
}

void EntryItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    // If the drag does not start, the move is handled as an ordinary one.
    if (dragDistanceReached(event) && startDrag(event))
        return;
    GraphicsItem::mouseMoveEvent(event);
}

QMenu *EntryItem::contextMenu() const
{
    auto *container = qobject_cast<EntryContainer *>(parentObject());
    return container ? container->entryMenu() : nullptr;
}

void EntryItem::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    if (!qobject_cast<EntryContainer *>(parentObject()))
        return;
    // The selection is reduced to this entry before the menu opens, so its actions find just this
    // one selected.
    if (scene())
        scene()->clearSelection();
    setSelected(true);
    if (QMenu *menu = contextMenu())
        menu->exec(event->screenPos());
}

} // namespace Orlune
