/*
 * Checks the arithmetic and decisions behind a frameless window with plain numbers, without
 * showing a window. A point is first tested against the borders and, where no border decides,
 * against a caption predicate; the other tests cover the caption band, the placement when
 * maximised, resizing by hand and the density scale. Most tests are tables of inputs and expected
 * results, with failures naming the row. In the border tests 0 means that the point is on no
 * border, while HitClient means a border that cannot resize.
 */
#include "dovran/mainframe/frameless/FramelessRules.h"

#include <gtest/gtest.h>

using namespace FramelessRules;

namespace {

// A window at (100, 200) of 800 x 600: columns 100..899, rows 200..799.
HitGeometry window(const QMargins &borders, const QSize &minimum = {200, 100}, const QSize &maximum = {4000, 3000})
{
    // The default limits lie on both sides of 800 x 600, so width and height can both change
    // unless a test passes its own limits.
    return HitGeometry{QRect(100, 200, 800, 600), borders, minimum, maximum};
}

std::string at(const QPoint &p)
{
    return "(" + std::to_string(p.x()) + ", " + std::to_string(p.y()) + ")";
}

} // namespace

TEST(FramelessHitTest, BordersAreTheOuterMarginColumnsAndRows)
{
    const HitGeometry g = window(QMargins(3, 3, 3, 3));
    struct Row { QPoint point; int expected; };
    // With margins of 3 the left border is columns 100..102 and the right one 897..899, so 103 and
    // 896 are the first to give 0. The point (102, 202) is in both the left and the top border and
    // gives the corner.
    const Row rows[] = {
        {{100, 500}, HitLeft}, {{102, 500}, HitLeft}, {{103, 500}, 0},
        {{899, 500}, HitRight}, {{897, 500}, HitRight}, {{896, 500}, 0},
        {{500, 200}, HitTop}, {{500, 202}, HitTop}, {{500, 203}, 0},
        {{500, 799}, HitBottom}, {{500, 797}, HitBottom}, {{500, 796}, 0},
        {{100, 200}, HitTopLeft}, {{102, 202}, HitTopLeft}, {{899, 200}, HitTopRight},
        {{100, 799}, HitBottomLeft}, {{899, 799}, HitBottomRight},
        // Outside the frame the tests still name the side the point lies beyond.
        {{50, 500}, HitLeft}, {{500, 900}, HitBottom},
    };
    for (const Row &row : rows)
        EXPECT_EQ(borderHit(g, row.point), row.expected) << at(row.point);
}

TEST(FramelessHitTest, ABorderThatCannotResizeIsClient)
{
    struct Row { QSize minimum, maximum; QPoint point; int expected; };
    // Equal minimum and maximum mean that the size cannot change. The point in the middle still
    // gives 0, since it is on no border at all.
    const QSize fixed(800, 600);
    const Row rows[] = {
        {fixed, fixed, {100, 500}, HitClient}, {fixed, fixed, {500, 200}, HitClient},
        {fixed, fixed, {899, 799}, HitClient}, {fixed, fixed, {500, 500}, 0},
        // Width fixed, height free: only the top and bottom resize; corners need both.
        {{800, 100}, {800, 3000}, {100, 500}, HitClient}, {{800, 100}, {800, 3000}, {500, 200}, HitTop},
        {{800, 100}, {800, 3000}, {100, 200}, HitClient},
        // Height fixed, width free.
        {{200, 600}, {4000, 600}, {899, 500}, HitRight}, {{200, 600}, {4000, 600}, {500, 799}, HitClient},
    };
    for (const Row &row : rows)
        EXPECT_EQ(borderHit(window({3, 3, 3, 3}, row.minimum, row.maximum), row.point), row.expected)
            << at(row.point) << " min " << row.minimum.width() << "x" << row.minimum.height();
    EXPECT_FALSE(resizableBothWays(fixed, fixed));
    EXPECT_FALSE(resizableBothWays({800, 100}, {800, 3000}));
    EXPECT_TRUE(resizableBothWays({200, 100}, {4000, 3000}));
}

TEST(FramelessHitTest, AMarginOfZeroFallsBackToThePlatformFrameForThatSideOnly)
{
    // The fallback width differs between platforms, so the expected columns are computed from it.
    const int frame = platformFrameSize().width();
    // Otherwise the fallback could not be told from an ordinary margin of 3.
    ASSERT_GT(frame, 3);
    // Left is zero and right is negative, and both fall back; top and bottom keep their 3.
    const HitGeometry g = window(QMargins(0, 3, -2, 3));
    // With a frame of 8, for example, the left border would be columns 100..107 and the right one
    // 892..899.
    EXPECT_EQ(borderHit(g, {100 + frame - 1, 500}), HitLeft);
    EXPECT_EQ(borderHit(g, {100 + frame, 500}), 0);
    EXPECT_EQ(borderHit(g, {899 - (frame - 1), 500}), HitRight);
    EXPECT_EQ(borderHit(g, {899 - frame, 500}), 0);
    EXPECT_EQ(borderHit(g, {500, 203}), 0) << "the top keeps its own margin";
}

TEST(FramelessHitTest, OffTheBordersTheCaptionTestDecides)
{
    const HitGeometry g = window(QMargins(3, 3, 3, 3));
    // Counts calls of the predicate, to show when it is consulted and not just what it answers.
    int asked = 0;
    auto captionAbove260 = [&asked](const QPoint &p) { ++asked; return p.y() < 260; };
    EXPECT_EQ(hitTest(g, {500, 230}, captionAbove260), HitCaption);
    EXPECT_EQ(hitTest(g, {500, 400}, captionAbove260), HitClient);
    EXPECT_EQ(asked, 2);
    // Row 230 would be caption, but column 101 is in the left border, which is decided first.
    EXPECT_EQ(hitTest(g, {101, 230}, captionAbove260), HitLeft);
    EXPECT_EQ(asked, 2) << "no caption test on a border";

    // A window narrower than its two side borders is on both at once: neither side resizes.
    const HitGeometry narrow{QRect(0, 0, 4, 600), QMargins(3, 3, 3, 3), {1, 1}, {100, 1000}};
    EXPECT_EQ(hitTest(narrow, {2, 300}, captionAbove260), HitClient);
    EXPECT_EQ(hitTest(narrow, {2, 100}, captionAbove260), HitCaption);
}

TEST(FramelessHitTest, EachBorderCodeHasItsEdgesAndCursor)
{
    struct Row { int code; Qt::Edges edges; Qt::CursorShape cursor; };
    // A corner code carries the edges of both its sides. Codes that name no border give no edges
    // and the plain arrow.
    const Row rows[] = {
        {HitLeft, Qt::LeftEdge, Qt::SizeHorCursor},
        {HitRight, Qt::RightEdge, Qt::SizeHorCursor},
        {HitTop, Qt::TopEdge, Qt::SizeVerCursor},
        {HitBottom, Qt::BottomEdge, Qt::SizeVerCursor},
        {HitTopLeft, Qt::TopEdge | Qt::LeftEdge, Qt::SizeFDiagCursor},
        {HitBottomRight, Qt::BottomEdge | Qt::RightEdge, Qt::SizeFDiagCursor},
        {HitTopRight, Qt::TopEdge | Qt::RightEdge, Qt::SizeBDiagCursor},
        {HitBottomLeft, Qt::BottomEdge | Qt::LeftEdge, Qt::SizeBDiagCursor},
        {HitCaption, {}, Qt::ArrowCursor},
        {HitClient, {}, Qt::ArrowCursor},
        {0, {}, Qt::ArrowCursor},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(edgesOf(row.code), row.edges) << row.code;
        EXPECT_EQ(cursorOf(row.code), row.cursor) << row.code;
    }
}

TEST(FramelessCaptionTest, TheBandHoldsTheTitleBarAndTheCaptionWidgetsOnly)
{
    // The first number is the title-bar widget's height and is used unscaled; -1 means that there
    // is no widget, and then the second number is multiplied by the scale.
    EXPECT_EQ(captionBandHeight(40, 30, 2.0), 40) << "a title-bar widget gives its own height";
    EXPECT_EQ(captionBandHeight(-1, 30, 1.5), 45);
    // 31 * 1.5 = 46.5, cut down to 46.
    EXPECT_EQ(captionBandHeight(-1, 31, 1.5), 46) << "truncated";
    EXPECT_EQ(captionBandHeight(-1, 0, 2.0), 0);

    // Just the addresses matter: the child under the point is compared with the title bar by
    // pointer, so three distinct objects are enough.
    int titleBar = 0, logo = 0, button = 0;
    struct Row { QPoint point; int band; const void *child; const void *bar; bool captionWidget; bool expected; };
    // A band of 40 covers rows 0..39. Inside it the bare title bar, a registered caption widget or
    // no child at all counts as caption; another child, such as the button, does not, even where
    // there is no title bar. A band of 0 holds no point.
    const Row rows[] = {
        {{10, 10}, 40, &titleBar, &titleBar, false, true},
        {{10, 39}, 40, &titleBar, &titleBar, false, true},
        {{10, 40}, 40, &titleBar, &titleBar, false, false},
        {{10, 10}, 40, &logo, &titleBar, true, true},
        {{10, 10}, 40, &button, &titleBar, false, false},
        {{10, 10}, 40, nullptr, nullptr, false, true},
        {{10, 10}, 0, nullptr, nullptr, false, false},
        {{10, 10}, 40, &button, nullptr, false, false},
    };
    for (const Row &row : rows)
        EXPECT_EQ(isCaptionAt(row.point, row.band, row.child, row.bar, row.captionWidget), row.expected)
            << at(row.point) << " band " << row.band;
}

TEST(FramelessMinMax, AMaximisedWindowOverhangsTheWorkAreaByTheScaledMargins)
{
    struct Row { QRect work; QMargins margins; qreal scale; QPoint position; QSize size; };
    // Each scaled margin is rounded before it is added: 3 * 1.5 = 4.5 becomes 5, so the width is
    // 1920 + 5 + 5 = 1930 and not 1929. The position is relative to the work area, so the one
    // starting at (1920, 40) still gives (-1, -2). Unequal margins add up as 1280 + 1 + 3 = 1284
    // and 984 + 2 + 4 = 990.
    const Row rows[] = {
        {{0, 0, 1920, 1040}, {3, 3, 3, 3}, 1.0, {-3, -3}, {1926, 1046}},
        {{0, 0, 1920, 1040}, {3, 3, 3, 3}, 2.0, {-6, -6}, {1932, 1052}},
        {{0, 0, 1920, 1040}, {3, 3, 3, 3}, 1.5, {-5, -5}, {1930, 1050}},
        {{1920, 40, 1280, 984}, {1, 2, 3, 4}, 1.0, {-1, -2}, {1284, 990}},
        {{0, 0, 1920, 1040}, {0, 0, 0, 0}, 1.0, {0, 0}, {1920, 1040}},
    };
    for (const Row &row : rows) {
        const MinMaxInfo info = minMaxInfo(row.work, row.margins, row.scale, {640, 480}, {16777215, 16777215});
        EXPECT_EQ(info.maxPosition, row.position) << "scale " << row.scale;
        EXPECT_EQ(info.maxSize, row.size) << "scale " << row.scale;
        // The tracking limits pass through unscaled, whatever the scale is.
        EXPECT_EQ(info.minTrackSize, QSize(640, 480));
        EXPECT_EQ(info.maxTrackSize, QSize(16777215, 16777215));
    }
}

TEST(FramelessMinMax, ResizingByHandMovesOnlyTheDraggedEdgesWithinTheBounds)
{
    const QRect start(100, 200, 800, 600);
    const QSize minimum(300, 200), maximum(1000, 700);
    struct Row { Qt::Edges edges; QPoint delta; QRect expected; };
    // The edge opposite the dragged one stays put, even when a limit cuts the drag short. Dragging
    // the left edge by 700 would leave a width of 100; it is held at 300, so x becomes 900 - 300 =
    // 600. Dragging the top by 900 is held at a height of 200, so y becomes 800 - 200 = 600.
    const Row rows[] = {
        {Qt::RightEdge, {50, 30}, {100, 200, 850, 600}},
        {Qt::LeftEdge, {50, 30}, {150, 200, 750, 600}},
        {Qt::BottomEdge, {50, 30}, {100, 200, 800, 630}},
        {Qt::TopEdge, {50, -30}, {100, 170, 800, 630}},
        {Qt::TopEdge | Qt::LeftEdge, {-20, -20}, {80, 180, 820, 620}},
        {Qt::RightEdge, {-700, 0}, {100, 200, 300, 600}},
        {Qt::LeftEdge, {700, 0}, {600, 200, 300, 600}},
        {Qt::BottomEdge | Qt::RightEdge, {900, 900}, {100, 200, 1000, 700}},
        {Qt::TopEdge, {0, 900}, {100, 600, 800, 200}},
    };
    for (const Row &row : rows)
        EXPECT_EQ(resizedGeometry(start, row.edges, row.delta, minimum, maximum), row.expected)
            << "edges " << int(row.edges) << " delta " << at(row.delta);
}

TEST(FramelessDensity, OnlyHighDensityDisplaysDoubleTheScale)
{
    struct Row { int dpi; qreal scale; };
    // There are just two scales here: 143 dpi is the last value tested with 1.0, 144 the first
    // with 2.0, and 288 does not go further.
    for (const Row row : {Row{72, 1.0}, Row{96, 1.0}, Row{120, 1.0}, Row{143, 1.0}, Row{144, 2.0}, Row{192, 2.0},
                          Row{288, 2.0}})
        EXPECT_EQ(scaleFactorForDpi(row.dpi), row.scale) << row.dpi << " dpi";
}

TEST(FramelessDensity, OnlyTheSecondScreenMaximisesAgainAfterMinimised)
{
    const Qt::WindowStates minimized(Qt::WindowMinimized), maximized(Qt::WindowMaximized);
    // With the old state minimised and the new one maximised, index 1 gives true for two and for
    // three screens, while indexes 0 and 2 do not.
    EXPECT_TRUE(needsMaximizeAgain(minimized, maximized, 2, 1));
    EXPECT_TRUE(needsMaximizeAgain(minimized, maximized, 3, 1));
    EXPECT_FALSE(needsMaximizeAgain(minimized, maximized, 2, 0));
    EXPECT_FALSE(needsMaximizeAgain(minimized, maximized, 3, 2));
    EXPECT_FALSE(needsMaximizeAgain(minimized, maximized, 1, 0));
    EXPECT_FALSE(needsMaximizeAgain(Qt::WindowNoState, maximized, 2, 1));
    // The states are compared as a whole: an extra flag in the old or the new state is enough to
    // say no.
    EXPECT_FALSE(needsMaximizeAgain(minimized | Qt::WindowMaximized, maximized, 2, 1));
    EXPECT_FALSE(needsMaximizeAgain(minimized, maximized | Qt::WindowFullScreen, 2, 1));
}
