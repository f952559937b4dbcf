// Resize handles: moves, clamps to the layout limits, handle sets, cursors and layout size hints.
#include "ReportModelFixture.h"

#include "dovran/svc/model/graphicsItem/LayoutNodeRectLayout.h"
#include "dovran/svc/model/graphicsItem/NodeItem.h"
#include "dovran/svc/model/graphicsItem/NodeRectLayout.h"
#include "dovran/svc/model/graphicsItem/RectItemWithNodes.h"
#include "dovran/svc/model/graphicsItem/RectItemWithNodesInLayout.h"

#include <QGraphicsLinearLayout>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsWidget>
#include <gtest/gtest.h>

using namespace Orlune;

namespace {

// Moves handle id of item by delta as a mouse drag does: select, move, release.
void dragHandle(ItemWithNodes &item, int id, const QPointF &delta)
{
    NodeItem *handle = item.nodeLayout()->node(id);
    // A fatal assertion leaves only this helper; the calling test goes on after it.
    ASSERT_NE(handle, nullptr);
    item.setNodesVisible(true); // hidden items cannot be selected, so handles show before a drag
    handle->setSelected(true);
    handle->setPos(handle->pos() + delta);
    QEvent release(QEvent::GraphicsSceneMouseRelease);
    // The release goes straight to the layout's filter instead of through the scene, and it is
    // what ends the move: pressRect() is empty again afterwards. Without it the next drag would
    // start from a move still in progress.
    item.nodeLayout()->nodeSceneEventFilter(handle, &release);
    handle->setSelected(false);
}

// One row of the drag table: delta is added to the handle's position, and expected is the item's
// whole rectangle after the release, so a shifted origin is checked as well as the size.
struct DragCase
{
    const char *name;
    int handle;
    QPointF delta;
    QRectF expected;
};

} // namespace

TEST(ResizeHandles, DraggingEachHandleMovesItsSideOrCorner)
{
    // In these rows 1 to 4 are the top, right, bottom and left sides, 6 the bottom-right corner
    // and 8 the top-left. The opposite side must stay put: left +20 on a width of 100 gives x = 20
    // and width 80, so the right edge remains at 100.
    const std::vector<DragCase> cases = {
        {"right +30", 2, {30, 0}, {0, 0, 130, 50}},
        {"bottom +10", 3, {0, 10}, {0, 0, 100, 60}},
        {"left +20", 4, {20, 0}, {20, 0, 80, 50}},
        {"top -5", 1, {0, -5}, {0, -5, 100, 55}},
        {"bottom-right", 6, {10, 20}, {0, 0, 110, 70}},
        {"top-left", 8, {10, 10}, {10, 10, 90, 40}},
    };
    for (const DragCase &c : cases) {
        // A new scene for each row keeps the drags from adding up; the scene owns the item and
        // deletes it at the end of the pass.
        QGraphicsScene scene;
        auto *item = new RectItemWithNodes(QSize(100, 50), 7);
        scene.addItem(item);
        dragHandle(*item, c.handle, c.delta);
        EXPECT_EQ(item->rect(), c.expected) << c.name;
        // The handles that were not dragged must follow the new rectangle too. Their positions are
        // relative to the item, so its own position is added before comparing with the expected
        // spot.
        for (const auto &entry : item->nodeLayout()->nodes())
            EXPECT_EQ(entry.second->pos() + item->pos(), NodeRectLayout::nodeSpot(entry.first, c.expected))
                << c.name << " handle " << entry.first;
    }
}

TEST(ResizeHandles, RightHandleOf100x50StandsAt130x25AfterTheDrag)
{
    QGraphicsScene scene;
    auto *item = new RectItemWithNodes(QSize(100, 50), 7);
    scene.addItem(item);
    dragHandle(*item, 2, {30, 0});
    // The handle sits halfway down the right edge, so it goes from (100, 25) to (130, 25).
    EXPECT_EQ(item->nodeLayout()->node(2)->pos(), QPointF(130, 25));
    EXPECT_EQ(item->nodeLayout()->pressRect(), QRectF()) << "the release ends the move";
}

TEST(ResizeHandles, LayoutLimitsStopTheDrag)
{
    struct Case
    {
        const char *name;
        int handle;
        QPointF delta;
        // Only the size is compared, since a drag from the top may move the origin as well.
        QSizeF expected;
    } cases[] = {
        {"bottom above the top edge stops at the minimum height", 3, {0, -200}, {100, 58}},
        {"right far left stops at the minimum width", 2, {-500, 0}, {26, 100}},
        {"right far right stops at the maximum width", 2, {5000, 0}, {300, 100}},
        {"top far up stops at the maximum height", 1, {0, -5000}, {100, 400}},
    };
    for (const Case &c : cases) {
        QGraphicsScene scene;
        auto *layout = new LayoutNodeRectLayout;
        // The limits are set before the layout is handed to the item. Moving the bottom of a 100
        // high item by -200 would give -100; the height stops at 58 instead of turning the
        // rectangle over.
        layout->setMinimumSize(QSizeF(26, 58));
        layout->setMaximumSize(QSizeF(300, 400));
        auto *item = new RectItemWithNodes(QSize(100, 100), 7, nullptr, layout);
        scene.addItem(item);
        dragHandle(*item, c.handle, c.delta);
        EXPECT_EQ(item->rect().size(), c.expected) << c.name;
    }
}

TEST(ResizeHandles, VerticalHandleKeepsItsX)
{
    QGraphicsScene scene;
    auto *item = new RectItemWithNodes(QSize(100, 50), 2);
    scene.addItem(item);
    dragHandle(*item, 3, {40, 10});
    // The bottom handle starts at (50, 50). Of the delta (40, 10) only the vertical part counts,
    // giving (50, 60) and a height of 60 with the width untouched.
    EXPECT_EQ(item->nodeLayout()->node(3)->pos(), QPointF(50, 60));
    EXPECT_EQ(item->rect(), QRectF(0, 0, 100, 60));
}

TEST(ResizeHandles, FlagsChooseTheHandles)
{
    // The flags are bits that add up: 1 gives the left and right handles, 2 the top and bottom, 4
    // the four corners. 7 sets all three bits and gives all eight handles, 0 gives none.
    const std::vector<std::pair<int, std::vector<int>>> cases = {
        {0, {}}, {1, {2, 4}}, {2, {1, 3}}, {4, {5, 6, 7, 8}}, {7, {1, 2, 3, 4, 5, 6, 7, 8}}};
    for (const auto &c : cases) {
        RectItemWithNodes item(QSize(10, 10), c.first);
        std::vector<int> ids;
        for (const auto &entry : item.nodeLayout()->nodes())
            ids.push_back(entry.first);
        // The comparison is of whole vectors, so nodes() must also list the ids in ascending
        // order.
        EXPECT_EQ(ids, c.second) << "flags " << c.first;
        for (const auto &entry : item.nodeLayout()->nodes())
            EXPECT_FALSE(entry.second->isVisible()) << "handles start hidden";
    }
    RectItemWithNodes vertical(QSize(10, 10), 2);
    // Asking for a handle that the flags left out answers null, so callers have to check the
    // result, as dragHandle does.
    EXPECT_EQ(vertical.nodeLayout()->node(5), nullptr);
    EXPECT_EQ(vertical.nodeLayout()->node(1)->type(), VerticalNodeItemType);
}

TEST(ResizeHandles, HoverShowsTheCursorOfTheHandle)
{
    QGraphicsScene scene;
    auto *item = new RectItemWithNodes(QSize(100, 50), 7);
    scene.addItem(item);
    const std::vector<std::pair<int, Qt::CursorShape>> cases = {
        {1, Qt::SizeVerCursor}, {2, Qt::SizeHorCursor}, {5, Qt::SizeBDiagCursor}, {6, Qt::SizeFDiagCursor}};
    // Handles start hidden, so they are shown before hover events are sent to them.
    item->setNodesVisible(true);
    for (const auto &c : cases) {
        NodeItem *handle = item->nodeLayout()->node(c.first);
        QGraphicsSceneHoverEvent enter(QEvent::GraphicsSceneHoverEnter);
        scene.sendEvent(handle, &enter);
        EXPECT_EQ(handle->cursor().shape(), c.second) << "handle " << c.first;
        EXPECT_TRUE(handle->hovered());
        QGraphicsSceneHoverEvent leave(QEvent::GraphicsSceneHoverLeave);
        scene.sendEvent(handle, &leave);
        // Leaving must put the arrow back, otherwise the resize cursor would stay on the handle.
        EXPECT_EQ(handle->cursor().shape(), Qt::ArrowCursor);
    }
}

TEST(ResizeHandles, SelectionAndHoverShowTheHandles)
{
    QGraphicsScene scene;
    auto *item = new RectItemWithNodes(QSize(100, 50), 4);
    scene.addItem(item);
    NodeItem *corner = item->nodeLayout()->node(6);
    item->setSelected(true);
    EXPECT_TRUE(corner->isVisible());
    item->setSelected(false);
    EXPECT_FALSE(corner->isVisible());
    // The item is no longer selected at this point, so hover alone has to bring the handles back.
    QGraphicsSceneHoverEvent enter(QEvent::GraphicsSceneHoverEnter);
    scene.sendEvent(item, &enter);
    EXPECT_TRUE(corner->isVisible());
}

TEST(ResizeHandles, TopHandleInALayoutChangesTheHeightWhileTheLayoutKeepsThePlace)
{
    QGraphicsScene scene;
    auto *host = new QGraphicsWidget;
    auto *layout = new QGraphicsLinearLayout(Qt::Horizontal);
    layout->setContentsMargins(0, 0, 0, 0);
    host->setLayout(layout);
    auto *first = new RectItemWithNodesInLayout(QSize(40, 60), 7);
    auto *second = new RectItemWithNodesInLayout(QSize(80, 60), 7);
    layout->addItem(first);
    layout->addItem(second);
    // Top alignment fixes the vertical place of the second item, so the layout does not centre it
    // in the row.
    layout->setAlignment(second, Qt::AlignTop);
    scene.addItem(host);
    // Forces the arrangement now; otherwise it would wait for the event loop, and the left edge
    // read next would not be the laid out one.
    layout->activate();
    const qreal left = second->rect().left();
    // Dragging the top by -20 adds 20 to the height, 60 to 80, while the horizontal place stays
    // with the layout.
    dragHandle(*second, 1, {0, -20});
    EXPECT_EQ(second->rect().height(), 80);
    EXPECT_EQ(second->rect().left(), left);
}

TEST(ResizeHandles, SizeHintOfAnUnknownKindWarnsAndAnswersMinusOne)
{
    RectItemWithNodesInLayout item(QSize(40, 60), 0);
    EXPECT_EQ(item.effectiveSizeHint(Qt::PreferredSize), QSizeF(40, 60));
    // The cast makes the call resolve in Qt's layout item base class. MinimumDescent is a valid Qt
    // hint that this item has no size for, and the answer is -1 in both directions.
    const QSizeF descent = static_cast<QGraphicsLayoutItem &>(item).effectiveSizeHint(Qt::MinimumDescent);
    EXPECT_EQ(descent, QSizeF(-1, -1));
}
