// Editing a content page with the keys: Left and Right around cells and across lines, Return splits
// a line, Backspace deletes the cell before the caret or joins lines; the chief measurement cell.
#include "PageEvents.h"
#include "ReportModelFixture.h"

#include "dovran/svc/model/graphicsItem/AppendixPageItemObj.h"
#include "dovran/svc/model/graphicsItem/ContentPageItemObj.h"
#include "dovran/svc/model/graphicsItem/PromptItem.h"
#include "dovran/svc/model/graphicsItem/RadiometricCellItem.h"
#include "dovran/svc/model/graphicsItem/ReportLineItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportScene.h"

#include <gtest/gtest.h>

using namespace Orlune;
using reporttest::TestCell;
using reporttest::lineLayoutText;

namespace {

// Feeds key presses to a page in an active scene and compares each line's layout written as text,
// where numbers are cell widths, P is the caret and | is the line marker. KeyPage fills and shows
// the page, caretAt or selectCell sets the starting point, and key sends one press and lets the
// scene settle before the test reads the lines. Positions are layout indices, so the caret and the
// marker count as items too.
class PageObserver : public IObserver<ContentPageItemObj>
{
public:
    void update(ContentPageItemObj *) override { ++updates; }
    int updates = 0;
};

// A page of kind Page shown in a scene that takes key events, with cells of the given widths in
// its first lines (markers refreshed).
template <class Page>
struct KeyPage
{
    reporttest::ShownScene shown{0.25};
    Page *page = new Page;

    // The outer list gives lines and the inner one the widths of their cells; an empty inner list
    // adds no cells to that line. The lines must already exist in the page, since none are added
    // here.
    explicit KeyPage(const std::vector<std::vector<int>> &lines)
    {
        for (size_t l = 0; l < lines.size(); ++l) {
            for (int width : lines[l])
                page->lineAt(int(l))->appendCell(new TestCell(width));
            page->lineAt(int(l))->updateLineBreak();
        }
        shown.show(page);
        reporttest::activate(shown.scene.get());
    }
    ~KeyPage()
    {
        // The scene must let go of the page before it is deleted; the scene itself, a member, is
        // destroyed only after this body.
        shown.scene->setCurrentPage(nullptr);
        delete page;
    }
    ReportLineItemObj *line(int i) const { return page->lineAt(i); }
    ReportScene *scene() const { return shown.scene.get(); }
    // Puts the caret into line l at layout position p and gives it the focus.
    void caretAt(int l, int p)
    {
        PromptItem *caret = scene()->caret();
        // Position 0 has no item before it, so the caret goes in front of item 0. Any other
        // position goes behind item p - 1: in "2 3 4 |", position 2 gives "2 3 P 4 |".
        if (p == 0)
            line(l)->placeItem(caret, 0, 0);
        else
            line(l)->placeItem(caret, p - 1, 1);
        // The page's current line, the line's current item and the focus must agree, because the
        // key goes to the focus item while the page works from its current line.
        page->setCurrentLine(line(l));
        line(l)->setCurrentItem(caret);
        caret->setSelected(true);
        caret->setFocus();
    }
    // Makes a cell current instead of the caret, which may stay in another line of the page.
    void selectCell(int l, int p)
    {
        QGraphicsItem *cell = line(l)->itemAt(p);
        page->setCurrentLine(line(l));
        line(l)->setCurrentItem(cell);
        cell->setSelected(true);
        cell->setFocus();
    }
    void key(int k)
    {
        reporttest::pressKey(scene(), k);
        shown.settle();
    }
    QGraphicsItem *current(int l) const { return line(l)->currentItem(); }
};

using ContentKeys = KeyPage<ContentPageItemObj>;

} // namespace

TEST(ContentPageKeys, RightOnACellPutsTheCaretAfterItThenMovesOn)
{
    ContentKeys k({{2, 3, 4, 5}, {6}});
    // The caret starts in the second line, so the first Right has to bring it over to the selected
    // cell.
    k.caretAt(1, 0);
    k.selectCell(0, 2);
    k.key(Qt::Key_Right);
    EXPECT_EQ(lineLayoutText(k.line(0)), "2 3 4 P 5 |");
    EXPECT_EQ(k.current(0), k.scene()->caret());
    k.key(Qt::Key_Right);
    EXPECT_EQ(lineLayoutText(k.line(0)), "2 3 4 5 |") << "the caret leaves the page";
    EXPECT_FALSE(k.scene()->hasCaret());
    // With the caret gone, index 3 is the cell of width 5 again; Right thus moves from the caret
    // to the cell behind it.
    EXPECT_EQ(k.current(0), k.line(0)->itemAt(3));
    EXPECT_TRUE(k.line(0)->itemAt(3)->isSelected());
}

// Left from position 0 of the second line lands behind the previous marker, at position 3 of "2 3
// | P", not between the last cell and the marker.
TEST(ContentPageKeys, LeftAtALineStartGoesAfterTheMarkerOfThePreviousLine)
{
    ContentKeys k({{2, 3}, {4}});
    k.caretAt(1, 0);
    k.key(Qt::Key_Left);
    EXPECT_EQ(lineLayoutText(k.line(0)), "2 3 | P");
    EXPECT_EQ(k.page->currentLine(), k.line(0));
    EXPECT_EQ(k.current(0), k.scene()->caret());
}

TEST(ContentPageKeys, RightAtTheEndOfTheLastLineChangesNothing)
{
    ContentKeys k(std::vector<std::vector<int>>{{2}});
    for (int i = k.page->lines().size() - 1; i > 0; --i)
        k.page->removeLine(i);
    k.line(0)->updateLineBreak();
    // The layout is "2 |", so position 2 is behind the marker, the last place the caret can reach.
    k.caretAt(0, 2);
    k.key(Qt::Key_Right);
    EXPECT_EQ(lineLayoutText(k.line(0)), "2 | P");
    EXPECT_EQ(k.current(0), k.scene()->caret());
}

TEST(ContentPageKeys, ReturnSplitsTheLineAtTheCaret)
{
    ContentKeys k({{2, 3}, {7}});
    k.caretAt(0, 1);
    // Counted from the page, which may have lines beyond the two listed.
    const int lines = k.page->lines().size();
    k.key(Qt::Key_Return);
    EXPECT_EQ(k.page->lines().size(), lines + 1);
    EXPECT_EQ(lineLayoutText(k.line(0)), "2 |");
    EXPECT_EQ(lineLayoutText(k.line(1)), "P 3 |");
    EXPECT_EQ(lineLayoutText(k.line(2)), "7 |") << "the next line moved down";
    EXPECT_EQ(k.page->currentLine(), k.line(1));
    EXPECT_EQ(k.line(2)->index(), 2);
}

TEST(ContentPageKeys, BackspaceDeletesTheCellBeforeTheCaret)
{
    ContentKeys k({{2, 3, 4}});
    k.caretAt(0, 2);
    k.key(Qt::Key_Backspace);
    EXPECT_EQ(lineLayoutText(k.line(0)), "2 P 4 |");
    // Moves the same caret within its line, from behind the 2 to the front.
    k.caretAt(0, 0);
    k.key(Qt::Key_Backspace);
    EXPECT_EQ(lineLayoutText(k.line(0)), "P 2 4 |") << "nothing before the caret in the first line";
}

TEST(ContentPageKeys, BackspaceRefusesToDeleteTheMarker)
{
    ContentKeys k({{2}, {3}});
    k.caretAt(1, 0);
    // Left across the line start is what brings the caret behind a marker, making the marker the
    // item that Backspace would delete.
    k.key(Qt::Key_Left);
    ASSERT_EQ(lineLayoutText(k.line(0)), "2 | P");
    k.key(Qt::Key_Backspace);
    EXPECT_EQ(lineLayoutText(k.line(0)), "2 | P");
}

TEST(ContentPageKeys, BackspaceAtTheStartOfAnEmptyLineRemovesIt)
{
    ContentKeys k({{2, 3}, {}});
    const int lines = k.page->lines().size();
    // Kept only to compare addresses afterwards; the line may no longer exist once it is removed.
    ReportLineItemObj *second = k.line(1);
    k.caretAt(1, 0);
    k.key(Qt::Key_Backspace);
    EXPECT_EQ(k.page->lines().size(), lines - 1);
    EXPECT_FALSE(k.page->lines().contains(second));
    EXPECT_EQ(lineLayoutText(k.line(0)), "2 3 P |") << "after the cells, before the marker";
    EXPECT_EQ(k.page->currentLine(), k.line(0));
}

// The cells 3 and 4 are not pulled up and their line stays, unlike the empty line in the test
// above.
TEST(ContentPageKeys, BackspaceAtTheStartOfALineWithCellsOnlyMovesTheCaretUp)
{
    ContentKeys k({{2}, {3, 4}});
    k.caretAt(1, 0);
    k.key(Qt::Key_Backspace);
    EXPECT_EQ(lineLayoutText(k.line(0)), "2 P |");
    EXPECT_EQ(lineLayoutText(k.line(1)), "3 4 |");
}

TEST(ContentPageKeys, DeletingTheChiefPassesItToTheFirstMeasurementLeft)
{
    ContentKeys k(std::vector<std::vector<int>>{{}});
    auto *first = new RadiometricCellItem;
    auto *second = new RadiometricCellItem;
    auto *third = new RadiometricCellItem;
    for (RadiometricCellItem *cell : {first, second, third}) {
        k.line(0)->appendCell(cell);
        cell->setRect(QRectF(0, 0, 6 * 26, 6 * 58), true);
    }
    k.shown.settle();
    k.page->setChiefCell(second);
    // Position 3 is behind the third cell. After the first Backspace the caret stands behind the
    // second, so the next press deletes the chief itself.
    k.caretAt(0, 3);
    k.key(Qt::Key_Backspace); // third, not the chief
    EXPECT_EQ(k.page->chiefCell(), second);
    k.key(Qt::Key_Backspace); // second, the chief
    EXPECT_EQ(k.page->chiefCell(), first);
    EXPECT_TRUE(first->chiefCellFlag());
}

TEST(ContentPageKeys, SetChiefCellWithNullKeepsTheFlagsAndStillNotifies)
{
    const bool singleLine = true;
    ContentPageItemObj page(singleLine);
    auto *cell = new RadiometricCellItem;
    page.lineAt(0)->appendCell(cell);
    PageObserver observer;
    page.attach(&observer);
    page.setChiefCell(cell);
    // Null does not clear the chief: the cell stays chief, yet the observer gets its second
    // update.
    page.setChiefCell(nullptr);
    EXPECT_EQ(observer.updates, 2);
    EXPECT_EQ(page.chiefCell(), cell);
    // The observer is declared after the page and so destroyed first; it has to be detached before
    // that.
    page.detach(&observer);
}

TEST(ContentPageKeys, ReturnAndBackspaceDoNothingOnOtherPageKinds)
{
    KeyPage<AppendixPageItemObj> k({{}, {2, 3}}); // the first line holds the appendix title
    k.caretAt(1, 1);
    const int lines = k.page->lines().size();
    k.key(Qt::Key_Return);
    k.key(Qt::Key_Backspace);
    EXPECT_EQ(k.page->lines().size(), lines);
    EXPECT_EQ(lineLayoutText(k.line(1)), "2 P 3 |");
    // The caret stands in "2 P 3 |", so Right moves on to the 3 and takes the caret off the page.
    k.key(Qt::Key_Right);
    EXPECT_FALSE(k.scene()->hasCaret()) << "the arrows work on every page kind";
}
