#pragma once

#include "dovran/svc/model/graphicsItem/ReportPageView.h"

#include <QGraphicsView>

class QGraphicsWidget;

namespace Orlune {

class AutoScroller;
class ReportCellItem;
class ReportScene;

// Shows the one report page being edited, a 2100-unit page 928 pixels wide, and scrolls while a
// drag hovers near its top or bottom edge. Owns the scene it is given. GUI thread only.
class ReportEditView : public QGraphicsView, public ReportPageView
{
    Q_OBJECT
public:
    static constexpr double kScale = 928.0 / 2100.0;
    // Margin above and below the page, in view pixels.
    static constexpr int kMargin = 8;

    explicit ReportEditView(QWidget *parent = nullptr);
    ~ReportEditView() override;

    // Deletes the scene held before, shows this one (owned from now on) with the editor's dark
    // background, fits the scene rectangle to its current page and relays its currentCellChanged.
    void setReportScene(ReportScene *scene);
    ReportScene *reportScene() const { return m_scene; }
    // Sets the scene rectangle to the page's preferred size at width 2100 (nothing without a page),
    // widened by the margin above and below; returns the page rectangle at (0, 0).
    QRectF adjustSceneRect(QGraphicsWidget *page) override;
    AutoScroller *autoScroller() const { return m_scroller; }

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void currentCellChanged(Orlune::ReportCellItem *pCurrentCell, Orlune::ReportCellItem *pPreviousCell);

protected:
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    ReportScene *m_scene = nullptr;
    AutoScroller *m_scroller;
};

} // namespace Orlune
