/*
 * Drives the report editor's view, its edge scroller and the page navigator as real widgets and
 * compares what they end up with against fixed numbers. Hand-made drag events start or stop the
 * scroller's timer, while the scroller's tick is called directly on a plain scroll bar, without
 * waiting for that timer. The navigator tests send keys and clicks to a shown strip of entries and
 * read the selection back as positions in it. Each test builds its own widgets, so no state passes
 * from one to the next.
 */
#include "dovran/report/AutoScroller.h"
#include "dovran/report/EntryView.h"
#include "dovran/report/ReportEditView.h"
#include "dovran/svc/model/graphicsItem/ContentPageItemObj.h"
#include "dovran/svc/model/graphicsItem/CustomTableItem.h"
#include "dovran/svc/model/graphicsItem/ReportLineItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportScene.h"
#include "dovran/svc/model/graphicsItem/EntryContainer.h"
#include "dovran/svc/model/graphicsItem/EntryItem.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/PixmapEntity.h"

#include <QApplication>
#include <QGraphicsLayout>
#include <QGraphicsWidget>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Orlune;

namespace {

// Eight pixels on the screen, turned into scene units: 8 / 0.441905 = 18.1034, the offset the
// first test also expects as a literal.
const qreal kMargin = 8 / ReportEditView::kScale;

// Drag events sent outside a real drag do not reach the view's handlers, so the test calls them
// as the viewport would.
struct DraggedEditView : ReportEditView {
    void dragTo(int y)
    {
        // The event keeps only a pointer to the mime data, so the data must live until the handler
        // has returned.
        QMimeData data;
        data.setText("page");
        QDragMoveEvent move(QPoint(20, y), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        dragMoveEvent(&move);
    }
    void leave()
    {
        QDragLeaveEvent leave;
        dragLeaveEvent(&leave);
    }
};

// The list holds the entries in the order they were appended, which lets selected() turn an item
// into its position in the strip.
struct ShownNavigator {
    EntryView view;
    QList<EntryItem *> entries;
    explicit ShownNavigator(int count)
    {
        view.resize(140, 800);
        for (int i = 0; i < count; ++i) {
            entries << new EntryItem(QSizeF(82, 112), new PixmapEntity);
            view.entryContainer()->appendEntryItem(entries.back());
        }
        view.show();
        // Activating the layout places the entries now instead of at a later layout event, so keys
        // and clicks meet final positions.
        view.entryContainer()->layout()->activate();
        QApplication::processEvents();
    }
    void key(int key) { QTest::keyClick(&view, Qt::Key(key)); }
    QList<int> selected() const
    {
        QList<int> rows;
        for (EntryItem *entry : view.entryContainer()->selectedEntryItems())
            rows << entries.indexOf(entry);
        return rows;
    }
};

} // namespace

TEST(ReportEditView, SceneRectangleIsThePageWithAMarginAboveAndBelow)
{
    ReportEditView view;
    EXPECT_DOUBLE_EQ(view.transform().m11(), 0.4419047619047619);
    // Without a page only the two margins are left: top -18.1034, height 36.2069, width 0.
    const QRectF none = view.adjustSceneRect(nullptr);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_NEAR(view.sceneRect().top(), -18.1034, 1e-3);
    EXPECT_NEAR(view.sceneRect().height(), 2 * kMargin, 1e-9);
    EXPECT_EQ(view.sceneRect().width(), 0);

    QGraphicsWidget page;
    page.setPreferredSize(2100, 2970);
    // The returned rectangle is the bare page; the margins go only into the view's scene
    // rectangle, here 2970 + 36.2069 = 3006.2069 high.
    EXPECT_EQ(view.adjustSceneRect(&page), QRectF(0, 0, 2100, 2970));
    const QRectF expected(0, -kMargin, 2100, 2970 + 2 * kMargin);
    EXPECT_NEAR(view.sceneRect().top(), expected.top(), 1e-9);
    EXPECT_NEAR(view.sceneRect().height(), expected.height(), 1e-9);
    EXPECT_EQ(view.sceneRect().width(), 2100);
}

// A page that grows past its sheet (a table of 64 rows) can be scrolled to its end at once, not
// only after another page was shown.
TEST(ReportEditView, TheSceneRectangleFollowsAGrowingPageAtOnce)
{
    ReportEditView view;
    view.resize(960, 700);
    auto *scene = new ReportScene;
    view.setReportScene(scene);
    ContentPageItemObj page;
    scene->setCurrentPage(&page);
    view.adjustSceneRect(&page);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const double before = view.sceneRect().height();
    // A page still at sheet size gives about 3006, so this bound shows that the growth measured
    // below comes from the table.
    EXPECT_LT(before, 3100);
    auto *table = new CustomTableItem(2, 1);
    page.lineAt(3)->appendCell(table);
    table->setRowCount(64);
    const auto pageBottom = [&page] { return page.mapRectToScene(page.boundingRect()).bottom(); };
    // The page must first have grown past 3500: before that the old scene rectangle already covers
    // it, and the second condition alone would hold at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pageBottom() > 3500 && view.sceneRect().bottom() >= pageBottom(); }, 5000))
        << "page bottom " << pageBottom() << ", scene rectangle bottom " << view.sceneRect().bottom();
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    EXPECT_GE(view.mapToScene(view.viewport()->rect().bottomLeft()).y(), pageBottom() - 1);
    // The page is a local that is destroyed before the view, so the scene is told to drop it while
    // it still exists.
    scene->setCurrentPage(nullptr);
}

TEST(AutoScroller, DragsInsideThirtyPixelsOfAnEdgeScrollOneMoreDoesNot)
{
    struct Case {
        int y;
        bool running;
        int direction;
    };
    DraggedEditView view;
    view.resize(600, 400);
    view.show();
    const int h = view.height();
    // Both limits are inclusive. In a view 400 high, 0 to 30 scrolls up and 370 scrolls down,
    // while 31, 369 and the middle leave the timer off.
    const Case cases[] = {{30, true, AutoScroller::Up},    {31, false, AutoScroller::Up},
                          {0, true, AutoScroller::Up},     {h - 30, true, AutoScroller::Down},
                          {h - 31, false, AutoScroller::Down}, {h / 2, false, AutoScroller::Down}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "y = " << c.y);
        // The cases share one scroller. Without the stop, a timer found active at y = 31 could be
        // left over from y = 30.
        view.autoScroller()->stop();
        view.autoScroller()->setDirection(c.direction);
        view.dragTo(c.y);
        EXPECT_EQ(view.autoScroller()->timer()->isActive(), c.running);
        EXPECT_EQ(view.autoScroller()->direction(), c.direction);
        if (c.running) {
            EXPECT_EQ(view.autoScroller()->timer()->interval(), 100);
        }
    }
    // The timer has to be running first, or the check after leaving would pass without showing
    // anything.
    view.dragTo(5);
    ASSERT_TRUE(view.autoScroller()->timer()->isActive());
    view.leave();
    EXPECT_FALSE(view.autoScroller()->timer()->isActive()) << "leaving stops the scrolling";
}

TEST(AutoScroller, TicksMoveFiftyUnitsButNeverAPartialStepAtAnEnd)
{
    struct Case {
        int value;
        int direction;
        int after;
    };
    // A step that would pass the end is dropped, not shortened: 970 + 50 = 1020 stays at 970,
    // while 950 + 50 lands exactly on 1000 and is taken. Likewise 30 - 50 stays at 30. Direction 0
    // does not move the bar.
    const Case cases[] = {{500, AutoScroller::Down, 550}, {500, AutoScroller::Up, 450},
                          {970, AutoScroller::Down, 970}, {950, AutoScroller::Down, 1000},
                          {30, AutoScroller::Up, 30},     {500, 0, 500}};
    QScrollBar bar;
    bar.setRange(0, 1000);
    AutoScroller scroller(&bar, nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " direction " << c.direction);
        bar.setValue(c.value);
        scroller.setDirection(c.direction);
        scroller.onScrollTimeOut();
        EXPECT_EQ(bar.value(), c.after);
    }
    // A tick without a scroll bar must simply return; getting past this call is the whole check.
    AutoScroller withoutBar(nullptr, nullptr);
    withoutBar.onScrollTimeOut();
}

TEST(EntryView, PageKeysMoveTheSelectionAlongTheStrip)
{
    ShownNavigator navigator(3);
    navigator.key(Qt::Key_PageUp);
    EXPECT_TRUE(navigator.selected().isEmpty()) << "Page Up with nothing selected does nothing";
    navigator.key(Qt::Key_PageDown);
    EXPECT_EQ(navigator.selected(), QList<int>{0});
    // Three presses from entry 0 go to 1, then 2, and the third finds no further entry.
    navigator.key(Qt::Key_PageDown);
    navigator.key(Qt::Key_PageDown);
    navigator.key(Qt::Key_PageDown);
    EXPECT_EQ(navigator.selected(), QList<int>{2}) << "the last entry stays selected";
    navigator.key(Qt::Key_PageUp);
    EXPECT_EQ(navigator.selected(), QList<int>{1});
    // Selects entry 2 in addition to entry 1. Page Up then counts from the first of them and
    // leaves 0 alone selected; counted from the last it would give 1.
    navigator.entries[2]->setSelected(true);
    navigator.key(Qt::Key_PageUp);
    EXPECT_EQ(navigator.selected(), QList<int>{0}) << "before the first selected one";
    navigator.key(Qt::Key_PageUp);
    EXPECT_EQ(navigator.selected(), QList<int>{0});
}

TEST(EntryView, DeleteAsksOnlyWithASelection)
{
    ShownNavigator navigator(2);
    // The spy counts requests only; the test does not look at whether an entry is removed.
    QSignalSpy asked(&navigator.view, &EntryView::signalDeleteSelectPage);
    navigator.key(Qt::Key_Delete);
    EXPECT_EQ(asked.size(), 0);
    navigator.entries[1]->setSelected(true);
    navigator.key(Qt::Key_Delete);
    EXPECT_EQ(asked.size(), 1);
}

TEST(EntryView, AClickOnEmptySpaceKeepsTheSelection)
{
    ShownNavigator navigator(1);
    navigator.entries[0]->setSelected(true);
    const QPoint empty(5, navigator.view.viewport()->height() - 5);
    // If an entry lay under this point, the click would select it and the test would pass for the
    // wrong reason. QGraphicsScene normally clears the selection on a press on empty background,
    // which the view has to prevent.
    ASSERT_EQ(navigator.view.itemAt(empty), nullptr);
    QTest::mouseClick(navigator.view.viewport(), Qt::LeftButton, Qt::NoModifier, empty);
    EXPECT_EQ(navigator.selected(), QList<int>{0});
}
