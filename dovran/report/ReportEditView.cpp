/*
 * Shows a report scene at a fixed scale and owns it. setReportScene replaces the scene and
 * adjustSceneRect fits the scrollable area to the page. Drag events pass through the scroller
 * before the base class handles them, and presses on the viewport pass through the event filter
 * first.
 */
#include "dovran/report/ReportEditView.h"

#include "dovran/report/AutoScroller.h"
#include "dovran/report/ViewportClickFilter.h"
#include "dovran/svc/model/graphicsItem/ReportPageItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportScene.h"

#include <QDragMoveEvent>
#include <QGraphicsWidget>
#include <QScrollBar>

namespace Orlune {

ReportEditView::ReportEditView(QWidget *parent)
    : QGraphicsView(parent), m_scroller(new AutoScroller(verticalScrollBar(), this))
{
    setAlignment(Qt::AlignCenter);
    viewport()->installEventFilter(this);
    setTransform(QTransform::fromScale(kScale, kScale));
}

ReportEditView::~ReportEditView()
{
    setScene(nullptr);
    delete m_scene;
}

void ReportEditView::setReportScene(ReportScene *scene)
{
    // Setting the same scene again must stop here, or the code below would delete it and then show
    // it.
    if (scene == m_scene)
        return;
    setScene(nullptr);
    delete m_scene;
    m_scene = scene;
    setScene(scene);
    if (!scene)
        return;
    adjustSceneRect(scene->currentPage());
    scene->setBackgroundBrush(QColor(0x1A, 0x1F, 0x26));
    connect(scene, &ReportScene::currentCellChanged, this, &ReportEditView::currentCellChanged);
}

QRectF ReportEditView::adjustSceneRect(QGraphicsWidget *page)
{
    const QSizeF size = page ? page->effectiveSizeHint(Qt::PreferredSize, QSizeF(2100, -1)) : QSizeF(0, 0);
    // Converts the margin from view pixels to scene units, so the scale must already be set: 8
    // pixels become 8 * 2100 / 928, about 18.1 units. A page 2970 units high gives a scene
    // rectangle about 3006.2 high.
    const qreal margin = transform().inverted().map(QPointF(kMargin, kMargin)).y();
    setSceneRect(QRectF(0, -margin, size.width(), size.height() + 2 * margin));
    return QRectF(QPointF(0, 0), size);
}

bool ReportEditView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == viewport() && swallowsEmptySpacePress(this, event))
        return true;
    return QGraphicsView::eventFilter(watched, event);
}

void ReportEditView::dragMoveEvent(QDragMoveEvent *event)
{
    m_scroller->followDrag(event->pos().y(), height());
    QGraphicsView::dragMoveEvent(event);
}

void ReportEditView::dragLeaveEvent(QDragLeaveEvent *event)
{
    // A drag ends by leaving or by dropping. No drag move follows either one, so both handlers
    // have to stop the scroller.
    m_scroller->stop();
    QGraphicsView::dragLeaveEvent(event);
}

void ReportEditView::dropEvent(QDropEvent *event)
{
    m_scroller->stop();
    QGraphicsView::dropEvent(event);
}

} // namespace Orlune
