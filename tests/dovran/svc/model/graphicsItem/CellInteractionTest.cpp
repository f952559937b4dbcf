// What a person does to a cell with the mouse: the cell menu of the report scene, the start of a
// cell's drag from a mouse move, and the cells' own drag format.
#include "PageEvents.h"
#include "ReportModelFixture.h"

#include "dovran/svc/model/graphicsItem/ContentPageItemObj.h"
#include "dovran/svc/model/graphicsItem/CoverPageItemObj.h"
#include "dovran/svc/model/graphicsItem/LineBreakItem.h"
#include "dovran/svc/model/graphicsItem/PromptItem.h"
#include "dovran/svc/model/graphicsItem/ReportCellMimeStruct.h"
#include "dovran/svc/model/graphicsItem/ReportLineItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportScene.h"

#include <QApplication>
#include <QDataStream>
#include <QGraphicsSceneContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Orlune;
using reporttest::TestCell;

namespace {

// Counts the drags a cell starts and what they answered.
class DragProbe : public TestCell
{
public:
    // Passes the call on to the real startDrag, so the cell behaves as usual. calls adds up over
    // the probe's life, while started keeps only the latest answer.
    bool startDrag(QGraphicsSceneMouseEvent *event, QMimeData *mime = nullptr) override
    {
        ++calls;
        started = TestCell::startDrag(event, mime);
        return started;
    }
    int calls = 0;
    bool started = false;
};

// A page of either kind in a shown report scene, with two cells in its first line.
struct PageWithCells
{
    reporttest::ShownScene shown{1.0};
    ReportPageItemObj *page;
    DragProbe *first = new DragProbe;
    TestCell *second = new TestCell(6);

    // Takes over the page, which the destructor deletes. The cells are filled in and the
    // line-break marker updated before the page is shown.
    explicit PageWithCells(ReportPageItemObj *shownPage) : page(shownPage)
    {
        page->lineAt(0)->appendCell(first);
        page->lineAt(0)->appendCell(second);
        page->lineAt(0)->updateLineBreak();
        shown.show(page);
    }
    ~PageWithCells()
    {
        // The page leaves the scene before it is deleted, so the scene is not left with a dead
        // current page.
        shown.scene->setCurrentPage(nullptr);
        delete page;
    }
};

// Closes the menu as soon as it shows and notes which cells were selected then.
struct MenuWatch
{
    QMenu menu;
    int opened = 0;
    QList<QGraphicsItem *> selectedAtOpen;

    explicit MenuWatch(ReportScene *scene)
    {
        menu.addAction(QStringLiteral("probe"));
        // The handler captures this, so a watch must stay where it was built. The connection ends
        // with the menu, which is a member. The signal comes before the menu appears, so the noted
        // selection is the one the menu opens on.
        QObject::connect(&menu, &QMenu::aboutToShow, [this, scene] {
            ++opened;
            selectedAtOpen = scene->selectedItems();
            // Closing waits for the event loop, because at this moment the menu is not yet
            // visible. If the menu is opened with exec, this is what lets that call return.
            QTimer::singleShot(0, &menu, &QMenu::close);
        });
    }
};

// Hands the event to the item through the scene, without the view's search for an item under the
// mouse. Events start out accepted, so false means that the handler ignored it.
bool sendContextMenu(QGraphicsScene *scene, QGraphicsItem *item)
{
    QGraphicsSceneContextMenuEvent event(QEvent::GraphicsSceneContextMenu);
    event.setScenePos(item->sceneBoundingRect().center());
    event.setPos(item->mapFromScene(event.scenePos()));
    event.setScreenPos(QPoint(100, 100));
    event.setReason(QGraphicsSceneContextMenuEvent::Mouse);
    scene->sendEvent(item, &event);
    return event.isAccepted();
}

// The scene finds the items under a press from its screen position, so the event carries one.
void sendMouse(QGraphicsView *view, QEvent::Type type, const QPoint &at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QWidget *viewport = view->viewport();
    QMouseEvent event(type, at, at, viewport->mapToGlobal(at), button, buttons, Qt::NoModifier);
    // The viewport gets the event, since a scroll area takes its mouse input there and not on the
    // view itself.
    QApplication::sendEvent(viewport, &event);
}

} // namespace

TEST(CellMenu, OpensOnlyOnCellsOfContentPagesAndSelectsTheCellFirst)
{
    enum Target { FirstCell, Marker, Caret };
    struct Case
    {
        const char *name;
        bool contentPage;
        bool menuSet;
        Target target;
        bool secondSelectedBefore;
        bool firstSelectedBefore;
        int opened;
        int selectedAtOpen; // how many items were selected when the menu showed
    };
    // In the first row the second cell loses its selection to the first, leaving one. In the next
    // row both are selected beforehand and both stay, giving two.
    const std::vector<Case> cases = {
        {"unselected cell: only it is selected", true, true, FirstCell, true, false, 1, 1},
        {"selected cell keeps the selection", true, true, FirstCell, true, true, 1, 2},
        {"cover page", false, true, FirstCell, false, false, 0, 0},
        {"no menu set", true, false, FirstCell, false, false, 0, 0},
        {"line-break marker", true, true, Marker, false, false, 0, 0},
        {"caret", true, true, Caret, false, false, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cast gives both branches one pointer type; two different page classes have no common
        // one by themselves.
        PageWithCells shown(c.contentPage ? static_cast<ReportPageItemObj *>(new ContentPageItemObj)
                                          : new CoverPageItemObj);
        ReportScene *scene = shown.shown.scene.get();
        MenuWatch watch(scene);
        if (c.menuSet)
            scene->setCellMenu(&watch.menu);
        shown.second->setSelected(c.secondSelectedBefore);
        shown.first->setSelected(c.firstSelectedBefore);
        QGraphicsItem *target = shown.first;
        if (c.target == Marker)
            target = shown.page->lineAt(0)->lineBreak();
        if (c.target == Caret) {
            PromptItem *caret = scene->caret();
            // The caret is put into the line and the scene settled before the event is sent,
            // because sendContextMenu takes its position from the item's scene rectangle.
            shown.page->lineAt(0)->placeItem(caret, 0, 0);
            shown.shown.settle();
            target = caret;
        }
        ASSERT_NE(target, nullptr);
        const bool accepted = sendContextMenu(scene, target);
        EXPECT_EQ(watch.opened, c.opened);
        EXPECT_EQ(accepted, c.opened == 1);
        // The list is filled only when the menu shows, so the rows without a menu expect zero
        // whatever is selected.
        EXPECT_EQ(watch.selectedAtOpen.size(), c.selectedAtOpen);
        // The count alone would not do: in the first row one cell was selected before as well, but
        // the wrong one.
        if (c.opened) {
            EXPECT_TRUE(watch.selectedAtOpen.contains(shown.first));
        }
        // The watch was made after the page holder and is destroyed first, so the scene must let
        // go of its menu here.
        scene->setCellMenu(nullptr);
    }
}

TEST(CellDrag, ALeftButtonMovePastTheDragDistanceStartsTheCellsDrag)
{
    struct Case
    {
        const char *name;
        qreal distance; // in multiples of the application's drag distance
        Qt::MouseButtons held;
        bool inLine;
        int drags;
    };
    const std::vector<Case> cases = {
        {"past the distance", 1.5, Qt::LeftButton, true, 1},
        {"short of the distance", 0.5, Qt::LeftButton, true, 0},
        {"right button held", 1.5, Qt::RightButton, true, 0},
        {"cell in no line", 1.5, Qt::LeftButton, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PageWithCells shown(new ContentPageItemObj);
        QGraphicsView *view = shown.shown.view.get();
        DragProbe *cell = shown.first;
        // This cell is added straight to the scene and belongs to no line, so the move must not
        // start a drag although distance and button are right.
        if (!c.inLine) {
            cell = new DragProbe;
            shown.shown.scene->addItem(cell);
            cell->setPos(1200, 1200);
        }
        const QPointF start = cell->sceneBoundingRect().center();
        // Scrolling changes the mapping from scene to viewport, so the point is revealed before
        // mapFromScene is asked.
        reporttest::reveal(view, start);
        const QPoint pressAt = view->mapFromScene(start);
        // With a drag distance of 10 pixels, 1.5 moves the mouse by 15 and 0.5 by 5.
        const QPoint moveTo = pressAt + QPoint(qRound(QApplication::startDragDistance() * c.distance), 0);
        const Qt::MouseButton button = c.held == Qt::LeftButton ? Qt::LeftButton : Qt::RightButton;
        sendMouse(view, QEvent::MouseButtonPress, pressAt, button, c.held);
        // A move reports no button of its own; the one held down is carried in the button state.
        sendMouse(view, QEvent::MouseMove, moveTo, Qt::NoButton, c.held);
        sendMouse(view, QEvent::MouseButtonRelease, moveTo, button, Qt::NoButton);
        EXPECT_EQ(cell->calls, c.drags);
        EXPECT_EQ(cell->started, c.drags == 1);
        EXPECT_FALSE(cell->dragging());
        EXPECT_EQ(cell->sceneBoundingRect().center(), start) << "a cell is never moved by the mouse itself";
        // No page owns the loose cell, so it is deleted here, and an item's destructor takes it
        // out of its scene. The cell in the line is left to the page.
        if (!c.inLine)
            delete cell;
    }
}

TEST(CellDrag, TheCaretNeverStartsADrag)
{
    PageWithCells shown(new ContentPageItemObj);
    PromptItem *caret = shown.shown.scene->caret();
    shown.page->lineAt(0)->placeItem(caret, 0, 0);
    shown.shown.settle();
    const QPointF at = caret->sceneBoundingRect().center();
    // The move carries its own press position 40 units away, so no press has to be sent first. It
    // goes directly to the caret, and the refusal is thus the caret's own and not a missed hit.
    QGraphicsSceneMouseEvent move(QEvent::GraphicsSceneMouseMove);
    move.setScenePos(at + QPointF(40, 0));
    move.setButtonDownScenePos(Qt::LeftButton, at);
    move.setButtons(Qt::LeftButton);
    move.setWidget(shown.shown.view->viewport());
    shown.shown.scene->sendEvent(caret, &move);
    EXPECT_FALSE(move.isAccepted());
    EXPECT_FALSE(caret->dragging());
}

TEST(ReportCellMimeStruct, CellsRegisterOneFourByteTypeUnderBothNames)
{
    // Building a cell is what registers the type, so one must exist before the names are looked
    // up.
    TestCell first;
    const int id = QMetaType::type("Orlune::ReportCellMimeStruct");
    ASSERT_NE(id, QMetaType::UnknownType);
    EXPECT_EQ(QMetaType::type(kReportCellMimeType), id);
    EXPECT_EQ(QMetaType::sizeOf(id), 4);
    const QMetaType::TypeFlags needed =
        QMetaType::NeedsConstruction | QMetaType::NeedsDestruction | QMetaType::WasDeclaredAsMetaType;
    // Only the three needed flags are compared, so further flags on the type do not matter.
    EXPECT_EQ(QMetaType::typeFlags(id) & needed, needed);
    // A second cell must find the registration in place and leave the id unchanged.
    TestCell second;
    EXPECT_EQ(QMetaType::type("Orlune::ReportCellMimeStruct"), id);

    // The wire form is the line index as a big-endian qint32, through either name.
    ReportCellMimeStruct value;
    // Four different bytes make the order visible: big-endian writes 01 02 03 04, little-endian
    // would write 04 03 02 01.
    value.lineIndex = 0x01020304;
    for (const char *name : {"Orlune::ReportCellMimeStruct", kReportCellMimeType}) {
        SCOPED_TRACE(name);
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            ASSERT_TRUE(QMetaType::save(out, QMetaType::type(name), &value));
        }
        EXPECT_EQ(bytes, QByteArray::fromHex("01020304"));
        // A fresh value for each name, so a match can only come from the bytes just read.
        ReportCellMimeStruct read;
        QDataStream in(bytes);
        ASSERT_TRUE(QMetaType::load(in, QMetaType::type(name), &read));
        EXPECT_EQ(read.lineIndex, value.lineIndex);
    }
}
