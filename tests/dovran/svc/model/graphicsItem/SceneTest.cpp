// The report scene: one page at a time, the caret, right-button presses, the current cell and the
// view it follows.
#include "PageEvents.h"
#include "ReportModelFixture.h"

#include "dovran/svc/model/graphicsItem/ContentPageItemObj.h"
#include "dovran/svc/model/graphicsItem/NodeItem.h"
#include "dovran/svc/model/graphicsItem/NodeRectLayout.h"
#include "dovran/svc/model/graphicsItem/PromptItem.h"
#include "dovran/svc/model/graphicsItem/ReportLineItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportScene.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace Orlune;
using reporttest::TestCell;

namespace {

// Drives a ReportScene through selections, presses, page switches and caret requests, then checks
// what the scene reports as current. SceneWithCells gives the press and selection tests a shown
// page whose first line holds two six-unit cells; the other tests build their own scene. A page
// leaves the scene before it is deleted, so page and scene do not both own it. This subclass
// counts viewResized calls for the last test, which needs a real view and a running event loop.
class ResizeCounter : public ReportScene
{
public:
    void viewResized() override { ++resizes; }
    int resizes = 0;
};

struct SceneWithCells
{
    reporttest::ShownScene shown{0.25};
    ContentPageItemObj *page = new ContentPageItemObj;
    TestCell *first = new TestCell(6);
    TestCell *second = new TestCell(6);

    SceneWithCells()
    {
        page->lineAt(0)->appendCell(first);
        page->lineAt(0)->appendCell(second);
        shown.show(page);
    }
    // The destructor body runs before the member shown is destroyed, so the scene still exists
    // when the page leaves it. The page is then deleted once, here, and takes its two cells with
    // it.
    ~SceneWithCells()
    {
        shown.scene->setCurrentPage(nullptr);
        delete page;
    }
};

} // namespace

TEST(ReportScene, RightButtonPressesLeaveTheSelectionAlone)
{
    SceneWithCells s;
    s.first->setSelected(true);
    const QPointF onSecond = s.second->sceneBoundingRect().center();
    reporttest::pressScene(s.shown.scene.get(), onSecond, Qt::RightButton, Qt::RightButton);
    EXPECT_TRUE(s.first->isSelected());
    EXPECT_FALSE(s.second->isSelected());
    reporttest::pressScene(s.shown.scene.get(), onSecond, Qt::LeftButton, Qt::LeftButton | Qt::RightButton);
    EXPECT_TRUE(s.first->isSelected()) << "a left press while the right button is down is swallowed too";
    // The same point with only the left button down does select the second cell, which proves that
    // the two earlier presses were aimed at a selectable cell and were really swallowed.
    reporttest::pressScene(s.shown.scene.get(), onSecond, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(s.second->isSelected());
    EXPECT_FALSE(s.first->isSelected());
}

TEST(ReportScene, SelectingACellOrOneOfItsChildrenMakesItCurrent)
{
    SceneWithCells s;
    QSignalSpy changes(s.shown.scene.get(), &ReportScene::currentCellChanged);
    s.first->setSelected(true);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.last().at(0).value<ReportCellItem *>(), s.first);
    EXPECT_EQ(s.page->lineAt(0)->currentItem(), s.first);
    EXPECT_EQ(s.page->currentLine(), s.page->lineAt(0));

    s.shown.scene->clearSelection();
    s.second->setNodesVisible(true);
    NodeItem *handle = s.second->nodeLayout()->node(6);
    handle->setSelected(true);
    // Only the last signal is read from here on, because clearing the selection and selecting the
    // handle may each add one to the spy.
    EXPECT_EQ(changes.last().at(0).value<ReportCellItem *>(), s.second) << "a handle stands for its cell";

    s.shown.scene->clearSelection();
    EXPECT_EQ(changes.last().at(0).value<ReportCellItem *>(), nullptr);
    // The first signal argument is the new current cell, null after clearing, and the second is
    // the cell that was current before.
    EXPECT_EQ(changes.last().at(1).value<ReportCellItem *>(), s.second);
    EXPECT_EQ(s.page->lineAt(0)->currentItem(), nullptr);
}

TEST(ReportScene, ShowsOnePageAtATime)
{
    reporttest::ShownScene shown;
    auto *one = new ContentPageItemObj;
    auto *two = new ContentPageItemObj;
    shown.show(one);
    shown.scene->setCurrentPage(one);
    EXPECT_TRUE(one->isVisible());
    // The page is moved away first, so the later check for (0, 0) shows that setCurrentPage puts a
    // page at the scene origin.
    two->setPos(300, 400);
    shown.scene->setCurrentPage(two);
    EXPECT_EQ(one->scene(), nullptr);
    EXPECT_FALSE(one->isVisible());
    EXPECT_EQ(two->scene(), shown.scene.get());
    EXPECT_EQ(two->pos(), QPointF(0, 0));
    shown.scene->setCurrentPage(nullptr);
    delete one;
    delete two;
}

TEST(ReportScene, APageDeletedByItsOwnerIsForgotten)
{
    ReportScene scene;
    auto *shownPage = new ContentPageItemObj;
    scene.setCurrentPage(shownPage);
    scene.removeItem(shownPage);
    delete shownPage;
    EXPECT_EQ(scene.currentPage(), nullptr);
    // This page lives on the stack and is destroyed before the scene, so it has to be taken out at
    // the end of the test.
    ContentPageItemObj next;
    scene.setCurrentPage(&next);
    EXPECT_EQ(scene.currentPage(), &next);
    scene.setCurrentPage(nullptr);
}

TEST(ReportScene, CaretIsMadeAgainAfterItWasDestroyed)
{
    ReportScene scene;
    PromptItem *first = scene.caret();
    ASSERT_NE(first, nullptr);
    scene.destroyPromptItem();
    // hasCaret has to be asked before caret, since caret makes a new item on demand. The new
    // pointer is not compared with first, because a freed address can be handed out again.
    EXPECT_FALSE(scene.hasCaret());
    EXPECT_NE(scene.caret(), nullptr);
    EXPECT_TRUE(scene.hasCaret());
}

TEST(ReportScene, ACaretDeletedWithItsPageIsForgotten)
{
    ReportScene scene;
    auto *page = new ContentPageItemObj;
    scene.setCurrentPage(page);
    page->lineAt(2)->placeItem(scene.caret(), 0, 0);
    scene.setCurrentPage(nullptr);
    delete page;
    EXPECT_FALSE(scene.hasCaret());
}

TEST(ReportScene, ViewPixelLengthAndViewResize)
{
    QGraphicsView view;
    view.scale(0.5, 0.5);
    // At scale 0.5 one view pixel covers 1 / 0.5 = 2 scene units. Without a view the length falls
    // back to 1.
    EXPECT_DOUBLE_EQ(GraphicsScene::viewPixelLength(&view), 2.0);
    EXPECT_DOUBLE_EQ(GraphicsScene::viewPixelLength(nullptr), 1.0);

    ResizeCounter scene;
    view.setScene(&scene);
    scene.setWatchedView(&view);
    view.installEventFilter(&scene);
    view.resize(300, 200);
    view.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    // The count is taken once the window is exposed, so resizes caused by showing it do not count
    // towards the single call expected below.
    const int before = scene.resizes;
    view.resize(320, 240);
    EXPECT_EQ(scene.resizes, before) << "called after the event loop turns";
    EXPECT_TRUE(QTest::qWaitFor([&] { return scene.resizes > before; }, 60000));
    EXPECT_EQ(scene.resizes, before + 1);
    view.setScene(nullptr);
}
