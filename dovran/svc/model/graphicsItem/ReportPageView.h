#pragma once

#include <QRectF>

class QGraphicsWidget;

namespace Orlune {

// A view that shows one page of its scene and sizes the scene around it. A page whose geometry
// changes asks the first view of its scene through this, so the page knows no editor. GUI thread.
class ReportPageView
{
public:
    // Fits the scene rectangle to the page (nothing without a page); the page rectangle at (0, 0).
    virtual QRectF adjustSceneRect(QGraphicsWidget *page) = 0;

protected:
    ~ReportPageView() = default;
};

} // namespace Orlune
