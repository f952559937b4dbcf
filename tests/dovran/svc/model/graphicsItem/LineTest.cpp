// Report lines: capacity, the end-of-line marker, the insertion cascade and its simulation, caret
// placement, the room for a resize, the cell factory and the kind names.
#include "ReportModelFixture.h"

#include "dovran/svc/model/graphicsItem/LineBreakItem.h"
#include "dovran/svc/model/graphicsItem/PromptItem.h"
#include "dovran/svc/model/graphicsItem/RadiometricCellItem.h"
#include "dovran/svc/model/graphicsItem/ReportCellKind.h"
#include "dovran/svc/model/graphicsItem/ReportLineItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportPageItemObj.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace Orlune;
using reporttest::TestCell;
using reporttest::lineLayoutText;

namespace {

// A page of count lines for the line tests.
std::unique_ptr<ReportPageItemObj> pageWithLines(int count)
{
    // The caller owns the page, and deleting it also deletes the cells placed in its lines.
    auto page = std::make_unique<ReportPageItemObj>();
    for (int i = 0; i < count; ++i)
        page->appendLine();
    return page;
}

// Makes one cell per width, in layout units. The cells have no parent yet, so whoever calls this
// must place them in a line or delete them.
QList<ReportCellItem *> cellsOfWidths(const std::vector<int> &widths)
{
    QList<ReportCellItem *> cells;
    for (int width : widths)
        cells << new TestCell(width);
    return cells;
}

// A cell 2 units wide that reports whatever type it is given, while still passing for the types of
// its base class.
class TypedCell : public TestCell
{
public:
    explicit TypedCell(int type) : TestCell(2), m_type(type) {}
    int type() const override { return m_type; }
    bool isTypeOf(int type) const override { return type == m_type || TestCell::isTypeOf(type); }

private:
    int m_type;
};

} // namespace

TEST(ReportLine, MarkerShowsWhileTheLineHasRoom)
{
    auto page = pageWithLines(1);
    ReportLineItemObj *line = page->lineAt(0);
    EXPECT_EQ(line->itemCount(), 0) << "a new line holds no marker";
    line->updateLineBreak();
    EXPECT_EQ(lineLayoutText(line), "|");
    // Position -1 appends after the cells already there. The two cells take 40 + 23 = 63 of the 64
    // units, which leaves room for the marker.
    line->insertCellsCascading(cellsOfWidths({40, 23}), -1);
    line->updateLineBreak();
    EXPECT_EQ(lineLayoutText(line), "40 23 |") << "63 units";
    line->insertCellsCascading(cellsOfWidths({1}), -1);
    line->updateLineBreak();
    // The last unit is taken, so updateLineBreak has to remove the marker.
    EXPECT_EQ(lineLayoutText(line), "40 23 1") << "exactly 64 units";
}

TEST(ReportLine, InsertionCascadesDownThePage)
{
    struct Case
    {
        const char *name;
        std::vector<std::vector<int>> before;
        int line;
        // An index into the line, or -1 to append.
        int position;
        std::vector<int> incoming;
        bool answer;
        // The expected widths per line, without "|", since the marker is not updated in this test.
        std::vector<QString> after;
    };
    // In the second row 20 enters between 30 and 30, making 80 units; the last 30 moves to the
    // start of the next line, giving "30 20" and "30 10". In the third, each line in turn reaches
    // 96 units and passes 32 on. In the fourth there is no line left to take the tail, so the
    // insertion is refused and all three lines stay as they were.
    const std::vector<Case> cases = {
        {"a 64-unit cell after a 1-unit cell moves down", {{1}, {}, {}}, 0, -1, {64}, true, {"1", "64", ""}},
        {"a full line pushes its tail to the next start", {{30, 30}, {10}, {}}, 0, 1, {20}, true,
         {"30 20", "30 10", ""}},
        {"the pushed cells push further", {{32, 32}, {32, 32}, {}}, 0, 0, {32}, true, {"32 32", "32 32", "32"}},
        {"overflow from the last line answers false", {{40}, {40}, {40}}, 0, 0, {40}, false, {"40", "40", "40"}},
        {"position past the end fails", {{4}, {}, {}}, 0, 3, {4}, false, {"4", "", ""}},
    };
    for (const Case &c : cases) {
        auto page = pageWithLines(3);
        for (size_t i = 0; i < c.before.size(); ++i)
            if (!c.before[i].empty())
                page->lineAt(int(i))->insertCellsCascading(cellsOfWidths(c.before[i]), -1);
        const QList<ReportCellItem *> incoming = cellsOfWidths(c.incoming);
        EXPECT_EQ(page->lineAt(c.line)->insertCellsCascading(incoming, c.position), c.answer) << c.name;
        for (size_t i = 0; i < c.after.size(); ++i)
            EXPECT_EQ(lineLayoutText(page->lineAt(int(i))), c.after[i]) << c.name << ", line " << i;
        // Cells that were refused still have no parent and belong to the test; placed cells belong
        // to the page and must not be deleted here.
        for (ReportCellItem *cell : incoming)
            if (!cell->parentItem())
                delete cell;
    }
}

TEST(ReportLine, CanInsertCellsAgreesWithTheInsertionOnRandomWidths)
{
    // A fixed seed makes every run use the same 400 layouts, so a failing trial number can be
    // repeated.
    const quint32 seed = 2029;
    QRandomGenerator random(seed);
    int refused = 0;
    for (int trial = 0; trial < 400; ++trial) {
        auto page = pageWithLines(3);
        std::vector<ReportCellItem *> all;
        for (int l = 0; l < 3; ++l) {
            // The upper bound is not included: 0 to 3 cells per line, each 1 to 39 units wide.
            const int count = random.bounded(0, 4);
            for (int k = 0; k < count; ++k) {
                auto *cell = new TestCell(random.bounded(1, 40));
                if (page->lineAt(l)->insertCellsCascading({cell}, -1))
                    all.push_back(cell);
                else
                    delete cell;
            }
            // About half of the lines get their marker updated, so positions are tried with and
            // without a marker among the items.
            if (random.bounded(2))
                page->lineAt(l)->updateLineBreak();
        }
        QList<ReportCellItem *> incoming;
        const int fresh = random.bounded(1, 3);
        for (int k = 0; k < fresh; ++k)
            incoming << new TestCell(random.bounded(1, 50));
        // About one trial in three also moves a cell that is already on the page, where the
        // forecast must allow for the room it leaves behind.
        if (!all.empty() && random.bounded(3) == 0)
            incoming << all[size_t(random.bounded(int(all.size())))]; // a cell dragged within the page
        ReportLineItemObj *target = page->lineAt(random.bounded(3));
        // Ranges from -1 to itemCount + 1, so positions past the end are tried as well.
        const int position = random.bounded(-1, target->itemCount() + 2);
        // The forecast must come first, because the insertion changes the lines it is based on.
        const bool predicted = target->canInsertCells(incoming, position);
        const bool inserted = target->insertCellsCascading(incoming, position);
        ASSERT_EQ(predicted, inserted) << "seed " << seed << ", trial " << trial;
        refused += predicted ? 0 : 1;
        for (ReportCellItem *cell : incoming)
            if (!cell->parentItem())
                delete cell;
    }
    // Agreement would prove little if nearly every insertion succeeded.
    EXPECT_GT(refused, 20) << "the table covers refusals as well";
}

TEST(ReportLine, CellItemsLeaveOutCaretAndMarkerAndMatchTypesExactly)
{
    auto page = pageWithLines(1);
    ReportLineItemObj *line = page->lineAt(0);
    line->appendCell(new TypedCell(TextUnitItemType));
    line->appendCell(new TypedCell(TextUnitItemV2Type));
    PromptItem caret;
    line->placeItem(&caret, 0, 0);
    line->updateLineBreak();
    // The caret, two cells and the marker make 4, whereas cellItems() reports just the two cells.
    EXPECT_EQ(line->itemCount(), 4);
    EXPECT_EQ(line->cellItems().size(), 2);
    ASSERT_EQ(line->cellItems(TextUnitItemType).size(), 1);
    EXPECT_EQ(line->cellItems(TextUnitItemType).first()->type(), TextUnitItemType);
    EXPECT_EQ(line->cellAt(0), &caret) << "caret and marker count as cells for cellAt";
    EXPECT_EQ(line->cellAt(3), line->lineBreak());
    EXPECT_EQ(line->cellAt(4), nullptr);
    // The caret lives on the stack, so it is taken out of the line before either it or the page is
    // destroyed.
    line->removeCell(&caret);
}

TEST(ReportLine, PlaceItemCountsPositionsAsTheLayoutDoes)
{
    auto page = pageWithLines(1);
    ReportLineItemObj *line = page->lineAt(0);
    line->insertCellsCascading(cellsOfWidths({2, 3, 4, 5, 6}), -1);
    auto *caret = new PromptItem;
    line->placeItem(caret, 0, 0);
    EXPECT_EQ(line->indexOfCell(caret), 0);
    line->removeCell(caret);
    // The second argument picks a cell and the third its side: 0 places the caret before it, 1
    // after it. Cell 3 is the one 5 units wide, so the caret lands at index 4.
    line->placeItem(caret, 3, 1);
    EXPECT_EQ(line->indexOfCell(caret), 4);
    // The marker appears without a call to updateLineBreak, so placing the caret updates it.
    EXPECT_EQ(lineLayoutText(line), "2 3 4 5 P 6 |");
    line->removeCell(caret);
    delete caret;
}

TEST(ReportLine, PlacedCaretTakesTheHeightOfItsNeighbour)
{
    auto page = pageWithLines(1);
    ReportLineItemObj *line = page->lineAt(0);
    auto *tall = new TestCell(3);
    // 78 is 3 units of 26 and the height is 3 rows of 58; the caret placed beside it must take the
    // full 174.
    tall->setRect(QRectF(0, 0, 78, 3 * 58), true);
    line->appendCell(tall);
    PromptItem caret;
    line->placeItem(&caret, 0, 1);
    EXPECT_EQ(caret.rect().height(), 174);
    line->removeCell(&caret);
}

TEST(ReportLine, RoomForAResize)
{
    auto page = pageWithLines(1);
    ReportLineItemObj *line = page->lineAt(0);
    auto *measurement = new RadiometricCellItem;
    line->appendCell(measurement);
    measurement->setRect(QRectF(0, 0, 10 * 26, 6 * 58), true);
    // A line is 64 x 26 = 1664 wide. The cell's own width does not count against it, but 3 units
    // for the colour bar do: 1664 - 78 = 1586.
    EXPECT_EQ(line->maximumCellSize(measurement), QSize(1586, 0)) << "alone, less its colour bar";
    auto *other = new TestCell(10);
    line->appendCell(other);
    // The measurement cell takes 10 units plus 3 for its bar, so 13 units are subtracted; the 10
    // units of the asking cell are not.
    EXPECT_EQ(line->maximumCellSize(other), QSize(1664 - 13 * 26, 0));

    auto full = pageWithLines(1);
    full->lineAt(0)->insertCellsCascading(cellsOfWidths({30, 34}), -1);
    RadiometricCellItem outsider;
    // All 64 units are taken and the asking cell is not in the line, which is answered by -1 in
    // both directions.
    EXPECT_EQ(full->lineAt(0)->maximumCellSize(&outsider), QSize(-1, -1));
}

TEST(ReportLine, KindNamesCompareExactly)
{
    // The names are compared letter by letter, case included. "textAnnoationCell" is the spelling
    // that gives 29, and the usual spelling gives 0, the answer for an unknown name, so correcting
    // it would break the match.
    const std::vector<std::pair<std::string, int>> cases = {
        {"radiometricCell", 3}, {"logoCell", 9}, {"pictureCell", 25}, {"textAnnoationCell", 29},
        {"textAnnotationCell", 0}, {"pictureInfoCell", 36}, {"textUnitCell", 37}, {"TextUnitCell", 0},
        {"customTableCell", 38}, {"baseCell", 0}, {"tempDiffCell", 35}, {"", 0}};
    for (const auto &c : cases)
        EXPECT_EQ(cellKindFromTypeName(c.first), c.second) << c.first;
}

TEST(ReportLine, FactoryNeedsAPageAndGrowsThePageForCellsThatDoNotFit)
{
    reporttest::CellKinds kinds;
    // A line built without a page cannot create cells and answers null.
    ReportLineItemObj orphan(0, nullptr);
    EXPECT_EQ(orphan.createCell(37), nullptr);
    auto page = pageWithLines(1);
    ReportLineItemObj *line = page->lineAt(0);
    EXPECT_EQ(line->createCell(0), nullptr);
    EXPECT_EQ(line->createCell(13), nullptr) << "a kind nobody builds";
    for (int i = 0; i < 20; ++i)
        ASSERT_NE(line->createCell(37), nullptr);
    EXPECT_EQ(page->lines().size(), 2) << "20 cells of 4 units need a second line";
    // 20 x 4 = 80 units exceed the 64 of one line, so the page has to grow. The type -1 asks for
    // cells of every type, and finding all 20 shows that none was lost when the first line filled
    // up.
    EXPECT_EQ(page->cellsOfType(-1).size(), 20) << "no cell is left outside the lines";
}

TEST(ReportLine, RemovedCellBelongsToTheCaller)
{
    auto page = pageWithLines(1);
    ReportLineItemObj *line = page->lineAt(0);
    auto *cell = new TestCell(5);
    line->appendCell(cell);
    line->removeCell(cell);
    // Removing detaches and hides the cell but does not delete it, and the line puts its marker
    // back by itself. The test therefore has to delete the cell.
    EXPECT_EQ(cell->parentItem(), nullptr);
    EXPECT_FALSE(cell->isVisible());
    EXPECT_EQ(lineLayoutText(line), "|");
    delete cell;
}
