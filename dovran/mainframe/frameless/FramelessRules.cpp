/*
 * Pure functions that turn geometry, margins and states into decisions. A point becomes a hit code
 * in borderHit, and edgesOf and cursorOf translate that code into the edges to drag and the cursor
 * to show. The others work out the caption band, the bounds of a maximised window, the rectangle
 * during a resize and the scale. No state is kept, so results depend on the arguments alone.
 */
#include "dovran/mainframe/frameless/FramelessRules.h"

#include <QtMath>

namespace FramelessRules {

QSize platformFrameSize()
{
    // The classic desktop resize frame at 96 dpi.
    return QSize(4, 4);
}

QMargins scaledMargins(const QMargins &margins, qreal scale)
{
    // Each side is rounded separately: 3 at scale 1.5 is 4.5 and becomes 5.
    return QMargins(qRound(margins.left() * scale), qRound(margins.top() * scale),
                    qRound(margins.right() * scale), qRound(margins.bottom() * scale));
}

bool resizableBothWays(const QSize &minimumSize, const QSize &maximumSize)
{
    // Strictly less, so equal bounds in one dimension mean a fixed size there and the answer is
    // false.
    return minimumSize.width() < maximumSize.width() && minimumSize.height() < maximumSize.height();
}

int borderHit(const HitGeometry &geometry, const QPoint &point)
{
    const QSize fallback = platformFrameSize();
    const int leftWidth = geometry.borders.left() > 0 ? geometry.borders.left() : fallback.width();
    const int rightWidth = geometry.borders.right() > 0 ? geometry.borders.right() : fallback.width();
    const int topWidth = geometry.borders.top() > 0 ? geometry.borders.top() : fallback.height();
    const int bottomWidth = geometry.borders.bottom() > 0 ? geometry.borders.bottom() : fallback.height();

    const QRect &f = geometry.frame;
    // QRect's right() and bottom() are inclusive. For a frame from 0 to 99 with borders of 4, left
    // covers 0 to 3 and right, being x > 95, covers 96 to 99, four pixels each.
    const bool top = point.y() < f.top() + topWidth;
    const bool bottom = point.y() > f.bottom() - bottomWidth;
    const bool left = point.x() < f.left() + leftWidth;
    const bool right = point.x() > f.right() - rightWidth;

    const bool horizontal = geometry.minimumSize.width() < geometry.maximumSize.width();
    const bool vertical = geometry.minimumSize.height() < geometry.maximumSize.height();
    const bool both = horizontal && vertical;

    // One bit per side makes each corner a unique sum, such as 1 | 4 = 5 for top left. A corner
    // needs both dimensions resizable: with only the width free it gives HitClient, not HitLeft.
    const int sides = (top ? 1 : 0) | (bottom ? 2 : 0) | (left ? 4 : 0) | (right ? 8 : 0);
    switch (sides) {
    case 1: return vertical ? HitTop : HitClient;
    case 2: return vertical ? HitBottom : HitClient;
    case 4: return horizontal ? HitLeft : HitClient;
    case 8: return horizontal ? HitRight : HitClient;
    case 1 | 4: return both ? HitTopLeft : HitClient;
    case 1 | 8: return both ? HitTopRight : HitClient;
    case 2 | 4: return both ? HitBottomLeft : HitClient;
    case 2 | 8: return both ? HitBottomRight : HitClient;
    // Also reached by opposite sides together: in a frame 6 wide with borders of 4, x = 2 is both
    // left and right, giving 12.
    default: return 0;
    }
}

Qt::Edges edgesOf(int hitCode)
{
    switch (hitCode) {
    case HitLeft: return Qt::LeftEdge;
    case HitRight: return Qt::RightEdge;
    case HitTop: return Qt::TopEdge;
    case HitBottom: return Qt::BottomEdge;
    case HitTopLeft: return Qt::TopEdge | Qt::LeftEdge;
    case HitTopRight: return Qt::TopEdge | Qt::RightEdge;
    case HitBottomLeft: return Qt::BottomEdge | Qt::LeftEdge;
    case HitBottomRight: return Qt::BottomEdge | Qt::RightEdge;
    default: return {};
    }
}

Qt::CursorShape cursorOf(int hitCode)
{
    switch (hitCode) {
    case HitLeft:
    case HitRight: return Qt::SizeHorCursor;
    case HitTop:
    case HitBottom: return Qt::SizeVerCursor;
    // Opposite corners share a cursor because they are dragged along the same diagonal.
    case HitTopLeft:
    case HitBottomRight: return Qt::SizeFDiagCursor;
    case HitTopRight:
    case HitBottomLeft: return Qt::SizeBDiagCursor;
    default: return Qt::ArrowCursor;
    }
}

int captionBandHeight(int titleBarHeight, int fixedHeight, qreal scale)
{
    // A title bar of height 0 still counts as present and gives an empty band; only a negative
    // value selects the fixed height.
    if (titleBarHeight >= 0)
        return titleBarHeight;
    return static_cast<int>(fixedHeight * scale);
}

bool isCaptionAt(const QPoint &point, int bandHeight, const void *childAtPoint, const void *titleBar,
                 bool childIsCaptionWidget)
{
    // The band covers rows 0 to bandHeight - 1, so with a height of 30 row 29 is inside and row 30
    // is not.
    if (bandHeight < 1 || point.y() >= bandHeight)
        return false;
    return childAtPoint == titleBar || childIsCaptionWidget;
}

MinMaxInfo minMaxInfo(const QRect &workArea, const QMargins &maximizedMargins, qreal scale,
                      const QSize &minimumSize, const QSize &maximumSize)
{
    // Margins of 4 at scale 2.0 become 8, so a work area of 1920 x 1040 gives position (-8, -8)
    // and size 1936 x 1056.
    const QMargins m = scaledMargins(maximizedMargins, scale);
    MinMaxInfo info;
    info.maxPosition = QPoint(-m.left(), -m.top());
    info.maxSize = QSize(workArea.width() + m.left() + m.right(), workArea.height() + m.top() + m.bottom());
    info.minTrackSize = minimumSize;
    info.maxTrackSize = maximumSize;
    return info;
}

QRect resizedGeometry(const QRect &start, Qt::Edges edges, const QPoint &delta, const QSize &minimumSize,
                      const QSize &maximumSize)
{
    QRect result = start;
    if (edges & Qt::LeftEdge) {
        // Clamps the width first and derives the left edge from it, so the right edge stays put at
        // the limit. From x 100 and width 200, a delta of 30 gives width 170 and left 130; with a
        // minimum of 180 the left edge stops at 120.
        const int width = qBound(minimumSize.width(), start.width() - delta.x(), maximumSize.width());
        result.setLeft(start.right() + 1 - width);
    } else if (edges & Qt::RightEdge) {
        result.setWidth(qBound(minimumSize.width(), start.width() + delta.x(), maximumSize.width()));
    }
    // Separate from the horizontal step, so a corner drag adjusts both dimensions.
    if (edges & Qt::TopEdge) {
        const int height = qBound(minimumSize.height(), start.height() - delta.y(), maximumSize.height());
        result.setTop(start.bottom() + 1 - height);
    } else if (edges & Qt::BottomEdge) {
        result.setHeight(qBound(minimumSize.height(), start.height() + delta.y(), maximumSize.height()));
    }
    return result;
}

qreal scaleFactorForDpi(int dpi)
{
    // There are no steps in between: 120 dpi still gives 1.0.
    return dpi < 144 ? 1.0 : 2.0;
}

bool needsMaximizeAgain(Qt::WindowStates oldState, Qt::WindowStates newState, int screenCount, int screenIndex)
{
    // States are compared whole, not by bit, so an additional flag in either one makes this false.
    // The index counts from 0.
    return oldState == Qt::WindowMinimized && newState == Qt::WindowMaximized && screenCount >= 2
           && screenIndex == 1;
}

} // namespace FramelessRules
