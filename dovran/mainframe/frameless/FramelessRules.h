#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <Qt>

// The decisions of the frameless window, free of any window: which part of the window a point
// is on, where a press drags the window, how far a maximised window reaches, and which scale a
// display density gives. The native part asks these on every mouse movement; they allocate nothing.
namespace FramelessRules {

// Hit codes, numbered like the non-client hit codes of the desktop platforms.
enum HitCode : int {
    HitClient = 1,
    HitCaption = 2,
    HitLeft = 10,
    HitRight = 11,
    HitTop = 12,
    HitTopLeft = 13,
    HitTopRight = 14,
    HitBottom = 15,
    HitBottomLeft = 16,
    HitBottomRight = 17,
};

// Width (x) and height (y) of a resize border where the window asks for none: a side whose
// margin is 0 or less takes this instead.
QSize platformFrameSize();

// What the border test needs to know about the window, in device-independent pixels.
struct HitGeometry
{
    QRect frame;          // the window's frame geometry (right and bottom inclusive)
    QMargins borders;     // resize margins, already scaled; sides of 0 or less fall back
    QSize minimumSize;
    QSize maximumSize;
};

// Each side multiplied by the scale factor and rounded to the nearest integer.
QMargins scaledMargins(const QMargins &margins, qreal scale);

// The border part of the hit test: an edge or corner code where the point lies on a border and
// the window can be resized that way, HitClient on a border that cannot resize, and 0 where the
// point is on no border (or on two opposite borders at once) and the caption test decides.
int borderHit(const HitGeometry &geometry, const QPoint &point);

// The whole hit test: borderHit, then HitCaption where captionAt(point) answers true and
// HitClient elsewhere. captionAt is asked only off the borders.
template <class CaptionTest>
int hitTest(const HitGeometry &geometry, const QPoint &point, CaptionTest &&captionAt)
{
    const int border = borderHit(geometry, point);
    if (border != 0)
        return border;
    return captionAt(point) ? HitCaption : HitClient;
}

// Whether a window of these bounds can change its width and its height.
bool resizableBothWays(const QSize &minimumSize, const QSize &maximumSize);

// The edges that a press on a border code resizes; none for any other code.
Qt::Edges edgesOf(int hitCode);

// The cursor shown over a border code; the arrow for any other code.
Qt::CursorShape cursorOf(int hitCode);

// Height of the caption band: the title-bar widget's height when there is one (titleBarHeight >= 0),
// else the fixed height times the scale factor, truncated.
int captionBandHeight(int titleBarHeight, int fixedHeight, qreal scale);

// The caption test in window coordinates, given the deepest child at the point (null for the
// window itself), the title-bar widget (null when none is set) and whether the child is one of
// the caption widgets: false below the band or when the band is empty; true on the title bar
// itself (also when both are null) and on a caption widget.
bool isCaptionAt(const QPoint &point, int bandHeight, const void *childAtPoint, const void *titleBar,
                 bool childIsCaptionWidget);

// Where and how large a maximised window is, and the bounds of interactive resizing.
struct MinMaxInfo
{
    QPoint maxPosition;
    QSize maxSize;
    QSize minTrackSize;
    QSize maxTrackSize;
};

// A maximised window overhangs the work area by the maximised margins (scaled, rounded) on every
// side, so that its resize borders lie outside the visible area. maxPosition is relative to the
// work area's top-left corner.
MinMaxInfo minMaxInfo(const QRect &workArea, const QMargins &maximizedMargins, qreal scale,
                      const QSize &minimumSize, const QSize &maximumSize);

// The window rectangle after dragging the given edges of start by delta, each dimension kept
// within the minimum and maximum size; the edges opposite the dragged ones stay where they are.
QRect resizedGeometry(const QRect &start, Qt::Edges edges, const QPoint &delta, const QSize &minimumSize,
                      const QSize &maximumSize);

// The scale factor of a display density in dots per inch: 1.0 below 144, else 2.0.
qreal scaleFactorForDpi(int dpi);

// Whether leaving the minimised state straight into the maximised one must be shown again:
// only on the second screen of the screen list, with at least two screens.
bool needsMaximizeAgain(Qt::WindowStates oldState, Qt::WindowStates newState, int screenCount,
                        int screenIndex);

} // namespace FramelessRules
