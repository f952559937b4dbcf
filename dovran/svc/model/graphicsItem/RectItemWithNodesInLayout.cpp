/*
 * Lets a resizable rectangle take its size and place from a Qt graphics layout. setRect() only
 * offers the wanted size as a forced hint and activates the parent layout; the layout asks
 * sizeHint() and hands its result to setGeometry(), which changes the frame.
 */
#include "dovran/svc/model/graphicsItem/RectItemWithNodesInLayout.h"

#include "dovran/svc/model/graphicsItem/GrahphicsItemMimeStruct.h"
#include "dovran/svc/model/graphicsItem/LayoutNodeRectLayout.h"

#include <QGraphicsLayout>
#include <QtGlobal>

namespace Orlune {

namespace {
const QPointF kNoForcedHint(-1, -1);
}

RectItemWithNodesInLayout::RectItemWithNodesInLayout(const QSize &size, int nodeFlags, QGraphicsItem *parent)
    : RectItemWithNodes(size, nodeFlags, parent, new LayoutNodeRectLayout)
{
    setLayoutSize(size);
    setLayoutHint(kNoForcedHint);
    setGraphicsItem(this);
    GrahphicsItemMimeStruct::registerMetaType();
}

RectItemWithNodesInLayout::~RectItemWithNodesInLayout() { setGraphicsItem(nullptr); }

LayoutNodeRectLayout *RectItemWithNodesInLayout::layoutNodes() const
{
    // The cast relies on the constructor having installed a LayoutNodeRectLayout.
    return static_cast<LayoutNodeRectLayout *>(nodeLayout());
}

void RectItemWithNodesInLayout::setRect(const QRectF &rect, bool)
{
    setLayoutHint(QPointF(rect.width(), rect.height()));
    QGraphicsLayoutItem *parent = parentLayoutItem();
    if (parent && parent->isLayout()) {
        auto *layout = static_cast<QGraphicsLayout *>(parent);
        updateGeometry();
        layout->invalidate();
        layout->activate();
    }
    // The forced hint may go only after activate() has used it; from here on sizeHint() answers
    // with the frame's own size again.
    setLayoutHint(kNoForcedHint);
    updateGeometry();
}

QSizeF RectItemWithNodesInLayout::sizeHint(Qt::SizeHint which, const QSizeF &) const
{
    const QPointF forced = layoutHint();
    if (forced.x() >= 0 && forced.y() >= 0)
        return QSizeF(forced.x(), forced.y());
    if (which == Qt::MinimumSize || which == Qt::PreferredSize || which == Qt::MaximumSize)
        return rect().size();
    qWarning("QGraphicsWidget::sizeHint(): Don't know how to handle the value of 'which'");
    return QSizeF(-1, -1);
}

void RectItemWithNodesInLayout::setGeometry(const QRectF &geometry)
{
    // The qualified call skips the virtual setRect(), which would activate the layout again in the
    // middle of its own placement.
    RectItemWithNodes::setRect(geometry, true);
    GraphicsLayoutItem::setGeometry(geometry);
    updateGeometry();
}

} // namespace Orlune
