// The custom table and the cover-page table: the grid's geometry (rows after their editors, columns
// within the line's room), editing with the keys, bindings, the "table" element and the stream
// record keeping every cell, bounded counts, and the cover table's cells in the personal record.
#include "PageEvents.h"
#include "ReportModelFixture.h"

#include "dovran/base/text/SharedConstants.h"
#include "dovran/svc/model/graphicsItem/ContentPageItemObj.h"
#include "dovran/svc/model/graphicsItem/CoverPageTableItem.h"
#include "dovran/svc/model/graphicsItem/CustomCellItem.h"
#include "dovran/svc/model/graphicsItem/CustomTextItem.h"
#include "dovran/svc/model/graphicsItem/RadiometricCellItem.h"
#include "dovran/svc/model/graphicsItem/ReportCellFactory.h"
#include "dovran/svc/model/graphicsItem/ReportCellKind.h"
#include "dovran/svc/model/graphicsItem/ReportLineItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportScene.h"
#include "dovran/svc/model/graphicsItem/ReportXml.h"
#include "support/QtIniOracle.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsLayout>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <sys/stat.h>

using namespace Orlune;

namespace {

// Checks tables built alone, tables on a shown page driven by sent events, and copies read back
// from XML, a stream or the personal record. TablePage gives the events a scene, while fillTable
// and expectSameTables fill a table with varied content and compare it with its copy. A cell's
// expected height is that of its editor's document, the measure returned here. Cover tables share
// the personal record file on disk, so their tests remove it before they build the first one.
double documentHeight(const CustomCellItem *cell) { return cell->editor()->document()->size().height(); }

// Goes straight to the given item through its scene, so the result does not depend on which item
// has the focus. The target must already be in a scene.
void sendKey(QGraphicsItem *target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             const QString &text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    target->scene()->sendEvent(target, &press);
}

void typeText(QGraphicsItem *target, const QString &text)
{
    // One press for each character with key code 0, so only the event's text can have an effect.
    for (QChar c : text)
        sendKey(target, 0, Qt::NoModifier, QString(c));
}

// A content page in a shown report scene with the table first in its first line.
struct TablePage
{
    reporttest::ShownScene shown{0.25};
    const bool singleLine = false;
    ContentPageItemObj *page = new ContentPageItemObj(singleLine);
    CustomTableItem *table;

    // The page takes over the table and deletes it with its other cells. A line other than 0
    // leaves the first line free for a cell that must be read earlier.
    explicit TablePage(CustomTableItem *made = new CustomTableItem(2, 1), int line = 0) : table(made)
    {
        page->lineAt(line)->appendCell(table);
        shown.show(page);
        reporttest::activate(shown.scene.get());
        shown.settle();
    }
    ~TablePage()
    {
        // The scene drops the page before the page and its table are deleted.
        shown.scene->setCurrentPage(nullptr);
        delete page;
    }
};

bool rowIsEven(const CustomTableItem &table, int row)
{
    for (int column = 1; column < table.columnCount(); ++column)
        if (qAbs(table.grid()->cell(row, column)->height() - table.grid()->rowHeight(row)) > 1e-6)
            return false;
    return true;
}

// The table's rectangle holds its grid in whole units.
void expectFramesGrid(const CustomTableItem &table, const char *when)
{
    // The table's height is the grid's height rounded up to a whole unit, so it may exceed the
    // grid by less than one unit. With units of 58 pixels, a grid of 130 needs three units, 174,
    // which leaves 44 spare.
    const double grid = table.grid()->totalHeight();
    EXPECT_GE(table.rect().height(), grid - 1e-6) << when;
    EXPECT_LT(table.rect().height(), grid + ReportCellItem::kUnitHeight) << when;
}

} // namespace

TEST(CustomTableItem, NewTableIsThirtyTwoByTwoUnitsWithATitleAndOneRow)
{
    // The first argument is the number of columns, the second the number of rows. The table has no
    // scene here, so its geometry must be right without one.
    CustomTableItem table(3, 1);
    EXPECT_EQ(table.unitSize(), QSize(32, 2));
    EXPECT_EQ(table.cellKind(), 38);
    EXPECT_EQ(table.typeName(), "customTableCell");
    EXPECT_TRUE(table.isTypeOf(ReportCellItemType));
    EXPECT_EQ(table.rowCount(), 1);
    EXPECT_EQ(table.columnCount(), 3);
    EXPECT_TRUE(table.isTitleVisible());
    CustomCellItem *title = table.grid()->titleCell();
    EXPECT_EQ(title->height(), 58);
    EXPECT_EQ(title->editor()->font().weight(), QFont::Bold);
    for (int column = 0; column < 3; ++column) {
        const CustomCellItem *cell = table.grid()->cell(0, column);
        // 32 units of 26 pixels make 832, so each of the three columns gets 277.33. The editor is
        // inset by 10 on both sides, which leaves it 257.33 for text.
        EXPECT_NEAR(cell->width(), 832 / 3.0, 1e-9);
        EXPECT_NEAR(cell->height(), documentHeight(cell), 1e-9) << "the row takes its editors' height";
        EXPECT_NEAR(cell->pos().y(), 58, 1e-9);
        EXPECT_EQ(cell->editor()->pos(), QPointF(10, 0));
        EXPECT_NEAR(cell->editor()->textWidth(), 832 / 3.0 - 20, 1e-9);
    }
    // The factory hands over ownership, and a table made from its kind alone starts with one
    // column.
    std::unique_ptr<ReportCellItem> made(ReportCellFactory::create(CustomTableCellKind));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->type(), CustomTableItemType);
    EXPECT_EQ(static_cast<CustomTableItem *>(made.get())->columnCount(), 1);
}

TEST(CustomTableItem, ASecondLineRaisesTheRowUntilItGoesAgain)
{
    TablePage t;
    // A second row is needed below the edited one, to see it pushed down.
    t.table->appendRows(1);
    CustomCellItem *cell = t.table->grid()->cell(0, 1);
    // Both heights are taken before typing, as the later checks compare growth and not fixed pixel
    // values, which depend on the font.
    const double oneLine = cell->height();
    const double tableBefore = t.table->grid()->totalHeight();
    cell->editor()->startEditing();
    typeText(cell->editor(), "Pump 2");
    // Alt with Return puts a line break into the text, while Return alone ends the editing, as the
    // last step shows.
    sendKey(cell->editor(), Qt::Key_Return, Qt::AltModifier);
    typeText(cell->editor(), "east");
    EXPECT_EQ(cell->text(), "Pump 2\neast");
    EXPECT_NEAR(cell->height(), documentHeight(cell), 1e-6);
    // The factor stays below 2 because the document's margin is counted once, however many lines
    // it has.
    EXPECT_GT(cell->height(), 1.5 * oneLine);
    EXPECT_TRUE(rowIsEven(*t.table, 0));
    // The whole grid grows by exactly what the one row gained; the title and the second row keep
    // their heights.
    EXPECT_NEAR(t.table->grid()->totalHeight() - tableBefore, cell->height() - oneLine, 1e-6);
    EXPECT_NEAR(t.table->grid()->cell(1, 0)->pos().y(), cell->pos().y() + cell->height(), 1e-6)
        << "the next row moves down";
    expectFramesGrid(*t.table, "two lines");

    // Five presses: four for "east" and one for the line break, which leaves "Pump 2".
    for (int i = 0; i < 5; ++i)
        sendKey(cell->editor(), Qt::Key_Backspace);
    EXPECT_EQ(cell->text(), "Pump 2");
    EXPECT_NEAR(cell->height(), oneLine, 1e-6) << "the row lowers again";

    // The tallest editor decides a row's height. Here the edited cell needs one line but its
    // neighbour two, so typing must not lower the row to the edited cell's own height.
    CustomCellItem *neighbour = t.table->grid()->cell(0, 0);
    neighbour->setText("two\nlines");
    cell->editor()->startEditing();
    typeText(cell->editor(), "!");
    EXPECT_NEAR(cell->height(), documentHeight(neighbour), 1e-6) << "the neighbour needs the room";
    sendKey(cell->editor(), Qt::Key_Return);
    EXPECT_FALSE(cell->editor()->isEditing()) << "Return ends editing";
}

TEST(CustomTableItem, RowsFollowTheTitleHeight)
{
    CustomTableItem table(2, 1);
    table.setRowCount(2);
    table.setTitle(QStringLiteral("First line\nsecond line\nthird line"));
    CustomCellItem *title = table.grid()->titleCell();
    EXPECT_NEAR(title->height(), documentHeight(title), 1e-6) << "the title row takes its text's height";
    EXPECT_NEAR(table.grid()->cell(0, 0)->pos().y(), title->height(), 1e-6);
    // Each row starts where everything above it ends: the title's height plus that of row 0.
    EXPECT_NEAR(table.grid()->cell(1, 1)->pos().y(), title->height() + table.grid()->rowHeight(0), 1e-6);
    table.grid()->setTitleVisible(false);
    EXPECT_NEAR(table.grid()->cell(0, 0)->pos().y(), 0, 1e-6) << "a hidden title leaves no room";
    expectFramesGrid(table, "hidden title");
}

TEST(CustomTableItem, PasteTakesOnlyThePlainText)
{
    TablePage t;
    CustomCellItem *cell = t.table->grid()->cell(0, 0);
    // The clipboard becomes the owner of this object, so it is not deleted here. It offers the
    // same paste as HTML and as plain text with different words, so the result tells which one was
    // used.
    auto *mime = new QMimeData;
    mime->setHtml("<b>bold</b> <i>rich</i>");
    mime->setText("valve 7");
    QApplication::clipboard()->setMimeData(mime);
    cell->editor()->startEditing();
    sendKey(cell->editor(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(cell->text(), "valve 7");
    EXPECT_FALSE(cell->editor()->toHtml().contains("font-weight:600")) << "no bold from the clipboard";
}

TEST(CustomTableItem, AddedColumnsStayWithinTheLine)
{
    {
        TablePage alone(new CustomTableItem(1, 1));
        // A new column brings the average width of those present. The first adds 832 and reaches
        // the line's maximum of 1664; the next finds no room, so all three share 1664 and get
        // 554.67 each.
        alone.table->setColumnCount(2);
        EXPECT_NEAR(alone.table->rect().width(), 1664, 1e-6) << "832 + 832 still fits";
        alone.table->setColumnCount(3);
        EXPECT_NEAR(alone.table->rect().width(), 1664, 1e-6);
        for (int column = 0; column < 3; ++column)
            EXPECT_NEAR(alone.table->grid()->cell(0, column)->width(), 554.67, 0.005) << column;
        EXPECT_NEAR(alone.table->grid()->cell(0, 2)->pos().x(), 2 * 1664 / 3.0, 1e-6);
    }
    TablePage shared;
    // Ten units of 26 take 260 pixels of the line and leave the table 1404.
    auto *neighbour = new reporttest::TestCell(10);
    shared.page->lineAt(0)->appendCell(neighbour);
    shared.shown.settle();
    // Two columns of 416 grow to three, 1248 in all, which is still below 1404.
    shared.table->setColumnCount(3);
    EXPECT_NEAR(shared.table->rect().width(), 1248, 1e-6) << "one column of 416 more";
    // Another 416 would make 1664, more than the 1404 left beside the neighbour. The table stops
    // at 1404 and its four columns shrink to 351 each.
    shared.table->setColumnCount(4);
    EXPECT_NEAR(shared.table->rect().width() + 10 * 26, 1664, 1e-6) << "the line keeps its maximum width";
    double sum = 0;
    for (int column = 0; column < 4; ++column) {
        EXPECT_NEAR(shared.table->grid()->cell(0, column)->width(), (1664 - 260) / 4.0, 1e-6) << column;
        sum += shared.table->grid()->cell(0, column)->width();
    }
    EXPECT_NEAR(sum, shared.table->rect().width(), 1e-6);
    // The right edge is drawn between columns only; the last column leaves it out.
    EXPECT_EQ(shared.table->grid()->cell(0, 2)->border(RightEdge).visible, true);
    EXPECT_EQ(shared.table->grid()->cell(0, 3)->border(RightEdge).visible, false);

    // A removed column takes one average column of the width before, and the table keeps whole
    // units of 26 pixels, rounded up: 1404 - 1404 / 4 = 1053 becomes 1066, then 1066 - 1066 / 3 =
    // 710.7 becomes 728; the others share the width evenly.
    shared.table->setColumnCount(3);
    EXPECT_NEAR(shared.table->rect().width(), 1066, 1e-6);
    for (int column = 0; column < 3; ++column)
        EXPECT_NEAR(shared.table->grid()->cell(0, column)->width(), 1066 / 3.0, 1e-6) << column;
    shared.table->setColumnCount(2);
    EXPECT_EQ(shared.table->columnCount(), 2);
    EXPECT_NEAR(shared.table->rect().width(), 728, 1e-6);
    EXPECT_NEAR(shared.table->grid()->totalWidth(), shared.table->rect().width(), 1e-6);
    shared.table->setColumnCount(0);
    EXPECT_EQ(shared.table->columnCount(), 1) << "a table keeps one column";
}

// Columns given proportions keep them through a new width of the table and in rows added after,
// even when every row was removed first; the documents read each column's width from the table.
// Shares that do not fit the columns change nothing; a column added ends the proportions.
TEST(CustomTableItem, ColumnSharesHoldThroughNewWidthsAndRows)
{
    TablePage shown(new CustomTableItem(3, 1));
    CustomTableItem &table = *shown.table;
    const auto widths = [&table] {
        QList<double> widths;
        // Widths are asked from the table, not from a cell, so they can still be read when there
        // are no rows.
        for (int column = 0; column < table.columnCount(); ++column)
            widths << table.columnWidth(column);
        return widths;
    };
    // Shares are fractions of the table's current width, read anew at each call, so the same list
    // serves before and after a resize. It checks the table's own answer, the cells of each row
    // and where the third column starts.
    const auto expectShares = [&](const QList<double> &shares, const char *when) {
        SCOPED_TRACE(when);
        const double width = table.rect().width();
        for (int column = 0; column < table.columnCount(); ++column) {
            EXPECT_NEAR(widths().at(column), width * shares.at(column), 1e-6) << column;
            for (int row = 0; row < table.rowCount(); ++row)
                EXPECT_NEAR(table.grid()->cell(row, column)->width(), widths().at(column), 1e-6) << row << column;
        }
        EXPECT_NEAR(table.grid()->cell(0, 2)->pos().x() - table.grid()->cell(0, 0)->pos().x(),
                    width * (shares.at(0) + shares.at(1)), 1e-6);
    };
    const QList<double> shares = {0.25, 0.25, 0.5};
    // Only the ratio counts: 1, 1 and 2 out of 4 become 0.25, 0.25 and 0.5.
    table.setColumnShares({1, 1, 2});
    expectShares(shares, "given");
    // 40 units make 1040 pixels, so the columns should become 260, 260 and 520.
    table.setRect(QRectF(table.rect().topLeft(), QSizeF(26 * 40, table.rect().height())), true);
    shown.shown.settle();
    expectShares(shares, "a narrower table");
    table.setRowCount(1);
    // setRowCount keeps at least one row, so the last one has to go through removeRows. The rows
    // appended next then have no cell whose width they could take over.
    table.removeRows(1);
    table.appendRows(2);
    expectShares(shares, "rows removed and added");
    // One list is too short, one holds a zero and one a negative share; each must be refused as a
    // whole, leaving the earlier proportions in place.
    for (const QList<double> &unfit : {QList<double>{1, 2}, QList<double>{1, 0, 2}, QList<double>{1, -1, 2}})
        table.setColumnShares(unfit);
    expectShares(shares, "unfit shares");
    EXPECT_EQ(table.columnWidth(3), 0.0) << "outside the grid";
    EXPECT_EQ(table.columnWidth(-1), 0.0) << "outside the grid";

    // A fourth column no longer matches the three shares, so they are dropped.
    table.setColumnCount(4);
    const QList<double> before = widths();
    // Two units are 52 pixels, so each of the four columns should gain 13, whatever its width was
    // before.
    const double grown = 2 * ReportCellItem::kUnitWidth;
    table.setRect(QRectF(table.rect().topLeft(), table.rect().size() + QSizeF(grown, 0)), true);
    shown.shown.settle();
    for (int column = 0; column < 4; ++column)
        EXPECT_NEAR(widths().at(column) - before.at(column), grown / 4, 1e-6) << "shared evenly again: " << column;
}

TEST(CustomTableItem, RemovingRowsShrinksTheTableToItsRows)
{
    CustomTableItem table(2, 1);
    table.setRowCount(4);
    EXPECT_EQ(table.rowCount(), 4);
    expectFramesGrid(table, "four rows");
    table.setRowCount(2);
    EXPECT_EQ(table.rowCount(), 2);
    expectFramesGrid(table, "two rows");
    // The exact height after removal: the 58 pixel title and two equal rows, with nothing left
    // from the removed ones.
    EXPECT_NEAR(table.grid()->totalHeight(), 58 + 2 * table.grid()->rowHeight(0), 1e-6);
    // Counts outside the range are brought to its nearest end: -3 becomes 1 and 1000 becomes
    // kMaxTableRows.
    table.setRowCount(-3);
    EXPECT_EQ(table.rowCount(), 1) << "a table keeps one row";
    table.setRowCount(1000);
    EXPECT_EQ(table.rowCount(), kMaxTableRows);
}

TEST(CustomTableItem, BoundCellsShowTheirSourceAndOpenOnlyByTheirOwnDoubleClick)
{
    TablePage t;
    t.table->setCellProperty(0, 0, DocumentPropertyBinding, CellBindingKindRole);
    t.table->setCellProperty(0, 1, PicturePropertyBinding, CellBindingKindRole);
    CustomCellItem *bound = t.table->grid()->cell(0, 0);
    CustomCellItem *free = t.table->grid()->cell(0, 1);
    EXPECT_EQ(bound->toolTip(), QCoreApplication::translate("Orlune::CustomCellItem", "DocPropertyValueName"));
    // Without a loaded translation both sides of the check above would be the bare key and would
    // match anyway.
    EXPECT_NE(bound->toolTip(), "DocPropertyValueName") << "translated";
    EXPECT_EQ(free->toolTip(), QCoreApplication::translate("Orlune::CustomCellItem", "RadioPropertyValueName"));
    // Unbinding clears the tool tip, and leaves one bound and one free cell for the double clicks
    // below.
    t.table->setCellProperty(0, 1, FreeTextBinding, CellBindingKindRole);
    EXPECT_EQ(free->toolTip(), QString());

    t.table->setSelected(true);
    // Sends the event to the chosen item without searching for the item under the mouse, so the
    // table and its cell can each be tried as the receiver. The position is in the receiver's own
    // coordinates.
    auto doubleClick = [&](QGraphicsItem *target, const QPointF &at) {
        QGraphicsSceneMouseEvent event(QEvent::GraphicsSceneMouseDoubleClick);
        event.setPos(at);
        event.setButton(Qt::LeftButton);
        t.shown.scene->sendEvent(target, &event);
    };
    // The cell's position plus 20 pixels each way is a point inside the cell, expressed in the
    // table's coordinates.
    doubleClick(t.table, bound->pos() + QPointF(20, 20));
    EXPECT_FALSE(bound->editor()->isEditing()) << "the table's editing skips a bound cell";
    doubleClick(t.table, free->pos() + QPointF(20, 20));
    EXPECT_TRUE(free->editor()->isEditing());
    doubleClick(bound, QPointF(20, 20));
    EXPECT_TRUE(bound->editor()->isEditing()) << "its own double click opens it";
}

TEST(CustomTableItem, PressesSelectCellsOnlyInAnActiveTable)
{
    TablePage t;
    CustomCellItem *cell = t.table->grid()->cell(0, 1);
    auto press = [&]() {
        QGraphicsSceneMouseEvent event(QEvent::GraphicsSceneMousePress);
        event.setButton(Qt::LeftButton);
        // The event starts out accepted, so a false result means that the cell itself turned it
        // down.
        event.accept();
        t.shown.scene->sendEvent(cell, &event);
        return event.isAccepted();
    };
    EXPECT_FALSE(press()) << "the first press goes to the table";
    EXPECT_FALSE(cell->cellSelected());
    t.table->setSelected(true);
    press();
    EXPECT_TRUE(cell->cellSelected());
    // A selected cell is raised above its neighbours, which have z value 0, and drops back when
    // the table loses its selection.
    EXPECT_EQ(cell->zValue(), 2);
    t.table->setSelected(false);
    EXPECT_FALSE(cell->cellSelected()) << "the table's selection loss clears its cells";
    EXPECT_EQ(cell->zValue(), 0);
}

namespace {

// Fills every kind of content into a table on a page with a measurement cell in its second line.
void fillTable(TablePage &t, RadiometricCellItem *picture)
{
    // The rows come first, since the cells set below must exist. The alignment of the whole table
    // also comes before the one of a single cell, which it would otherwise overwrite.
    t.table->setRowCount(3);
    // The ampersand and the angle brackets are markup in XML and must come back as plain
    // characters. The title is hidden further down, so its text has to be kept even when it is not
    // shown.
    t.table->setTitle(QStringLiteral("Inspection & <repair> log"));
    t.table->setAlignmentAll(4);
    t.table->grid()->setTitleVisible(false);
    // 47 characters repeated 30 times give 1410, ending in a space that must not be trimmed.
    const QString longText = QStringLiteral("Compressor hall, line 4: hiss at the coupling; ").repeated(30);
    t.table->setCellProperty(0, 0, longText, CellTextRole);
    t.table->setCellProperty(0, 1, QStringLiteral("客户：北方化工"), CellTextRole);
    // An alpha of 200 shows whether the transparency is kept along with the three colour parts.
    t.table->setCellProperty(1, 0, QColor(10, 20, 30, 200), CellColourRole);
    t.table->setCellProperty(1, 1, DocumentPropertyBinding, CellBindingKindRole);
    t.table->setCellProperty(1, 1, QStringLiteral("reportAuthor"), CellDocumentPropertyRole);
    t.table->setCellProperty(2, 0, PicturePropertyBinding, CellBindingKindRole);
    t.table->setCellProperty(2, 0, 53, CellRadioPropertyRole);
    t.table->setCellProperty(2, 1, Qt::AlignRight, CellAlignmentRole);
    t.table->grid()->cell(2, 0)->setSubject(picture);
}

void expectSameTables(const CustomTableItem &a, const CustomTableItem &b, const RadiometricCellItem *picture)
{
    EXPECT_EQ(a.rowCount(), b.rowCount());
    EXPECT_EQ(a.columnCount(), b.columnCount());
    EXPECT_EQ(a.title(), b.title());
    EXPECT_EQ(a.isTitleVisible(), b.isTitleVisible());
    EXPECT_EQ(a.hAlignment(), b.hAlignment());
    for (int row = 0; row < a.rowCount(); ++row)
        for (int column = 0; column < a.columnCount(); ++column)
            for (int role : {CellTextRole, CellColourRole, CellAlignmentRole, CellBindingKindRole,
                             CellRadioPropertyRole, CellDocumentPropertyRole})
                EXPECT_EQ(a.cellProperty(row, column, role), b.cellProperty(row, column, role))
                    << "cell " << row << "," << column << " role " << role;
    // The link must lead to the measurement cell of the page just read, not to the source page's
    // cell, so the caller passes the target's own picture.
    EXPECT_EQ(b.grid()->cell(2, 0)->subject(), picture);
    // Only the sizes are compared.
    EXPECT_EQ(a.rect().size(), b.rect().size());
}

// The measurement cell comes first: a link is restored only to a cell read before the table.
struct TableWithPicture : TablePage
{
    RadiometricCellItem *picture = new RadiometricCellItem;
    TableWithPicture() : TablePage(new CustomTableItem(2, 1), 1)
    {
        page->lineAt(0)->appendCell(picture);
        shown.settle();
    }
};

// Returns null when there is no table, because the count check does not stop the test; the caller
// must assert before using it. The page keeps ownership.
const CustomTableItem *onlyTable(const ReportPageItemObj &page)
{
    const QList<ReportCellItem *> tables = page.cellsOfType(CustomTableItemType);
    EXPECT_EQ(tables.size(), 1);
    return tables.isEmpty() ? nullptr : static_cast<const CustomTableItem *>(tables.first());
}

const RadiometricCellItem *onlyPicture(const ReportPageItemObj &page)
{
    const QList<ReportCellItem *> pictures = page.radiometricCells();
    EXPECT_EQ(pictures.size(), 1);
    return pictures.isEmpty() ? nullptr : static_cast<const RadiometricCellItem *>(pictures.first());
}

} // namespace

TEST(CustomTableItem, XmlKeepsEveryCell)
{
    TableWithPicture source;
    fillTable(source, source.picture);
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    ASSERT_TRUE(source.page->writeXml(doc, reporttest::emptyPackage()));
    ContentPageItemObj target;
    ASSERT_TRUE(target.readXml(xmlDocGetRootElement(doc), reporttest::emptyPackage()));
    // Freed before the comparison, so the target page must hold its own copies and nothing that
    // points into the tree.
    xmlFreeDoc(doc);
    const CustomTableItem *table = onlyTable(target);
    ASSERT_NE(table, nullptr);
    expectSameTables(*source.table, *table, onlyPicture(target));
}

TEST(CustomTableItem, TableElementEdgeCases)
{
    struct Case
    {
        const char *what;
        const char *xml;
        int rows, columns, alignment;
        QString firstText;
    };
    // Each case starts from a fresh table with one row, two columns, alignment 2 and "before" in
    // its first cell. For instance, 99999 rows end at the maximum and -4 columns at 1, while
    // "many" or an empty count keeps the 1 and 2 already there.
    const Case cases[] = {
        {"no HAlignment keeps the alignment", "<table><rowCount>2</rowCount><colCount>2</colCount></table>", 2, 2, 2, ""},
        {"hostile counts are bounded", "<table><rowCount>99999</rowCount><colCount>-4</colCount></table>", kMaxTableRows, 1, 2, ""},
        {"unreadable counts change nothing", "<table><rowCount>many</rowCount><colCount></colCount></table>", 1, 2, 2, ""},
        {"a col beyond the columns is ignored",
         "<table><row><col><text>a</text></col><col><text>b</text></col><col><text>c</text></col></row></table>", 1, 2, 2, "a"},
        {"a cell without children is emptied", "<table><row><col/></row></table>", 1, 2, 2, ""},
    };
    for (const Case &c : cases) {
        CustomTableItem table(2, 1);
        table.setAlignmentAll(2);
        table.setCellProperty(0, 0, QStringLiteral("before"), CellTextRole);
        // The table element is read from inside a cell's property element, so each case is wrapped
        // in one.
        const QByteArray xml = QByteArray("<Cell><property>") + c.xml + "</property></Cell>";
        xmlDocPtr doc = xmlReadMemory(xml.constData(), xml.size(), nullptr, nullptr, 0);
        ASSERT_NE(doc, nullptr) << c.what;
        table.readXml(xmlDocGetRootElement(doc), reporttest::emptyPackage());
        xmlFreeDoc(doc);
        EXPECT_EQ(table.rowCount(), c.rows) << c.what;
        EXPECT_EQ(table.columnCount(), c.columns) << c.what;
        EXPECT_EQ(table.hAlignment(), c.alignment) << c.what;
        // Only cases with a row element say anything about the cell text; the empty text listed in
        // the others is not an expectation.
        if (QByteArray(c.xml).contains("<row>")) {
            EXPECT_EQ(table.cellProperty(0, 0, CellTextRole).toString(), c.firstText) << c.what;
        }
    }
}

TEST(CustomTableItem, StreamRecordKeepsEveryCellAndOldRecordsStayEmpty)
{
    TableWithPicture source;
    fillTable(source, source.picture);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The page reads an integer ahead of what its writeStream puts out, so the test has to supply
    // it.
    out << qint32(3);
    source.page->writeStream(out);
    const bool singleLine = false;
    ContentPageItemObj target(singleLine);
    QDataStream in(bytes);
    target.readStream(in);
    EXPECT_EQ(in.status(), QDataStream::Ok);
    const CustomTableItem *table = onlyTable(target);
    ASSERT_NE(table, nullptr);
    expectSameTables(*source.table, *table, onlyPicture(target));

    // A record without the marker is an older template's empty record: nothing is read.
    QByteArray older;
    QDataStream olderOut(&older, QIODevice::WriteOnly);
    // 77 stands for whatever follows in the stream. The table has to look for its marker and, not
    // finding it, leave the stream where it was, so that the next read still gets 77.
    olderOut << qint32(77);
    CustomTableItem plain(2, 1);
    QDataStream olderIn(older);
    plain.readStream(olderIn);
    qint32 next = 0;
    olderIn >> next;
    EXPECT_EQ(next, 77) << "the next record is untouched";
    EXPECT_EQ(plain.rowCount(), 1);

    QByteArray record;
    QDataStream recordOut(&record, QIODevice::WriteOnly);
    source.table->writeStream(recordOut);
    // The last case keeps the record's length: after the first 8 bytes it replaces the next 8 with
    // the values 1 and 2147483647, then goes on from byte 16. The count promises far more rows
    // than there is data for.
    const std::pair<const char *, QByteArray> damaged[] = {
        {"cut in the header", record.left(20)},
        {"cut in the cells", record.left(record.size() - 6)},
        {"lying row count", record.left(8) + QByteArray::fromHex("00000001") + QByteArray::fromHex("7fffffff") +
                                record.mid(16)},
    };
    for (const auto &d : damaged) {
        CustomTableItem fresh(2, 1);
        // Marks the table's old content. A damaged record must change nothing, even when its
        // header and some of its cells could still be read.
        fresh.setCellProperty(0, 0, QStringLiteral("kept"), CellTextRole);
        QDataStream damagedIn(d.second);
        fresh.readStream(damagedIn);
        EXPECT_NE(damagedIn.status(), QDataStream::Ok) << d.first;
        EXPECT_EQ(fresh.rowCount(), 1) << d.first;
        EXPECT_EQ(fresh.cellProperty(0, 0, CellTextRole).toString(), "kept") << d.first;
        // The source's title is hidden, so a visible one shows that not even the header's settings
        // were taken over.
        EXPECT_TRUE(fresh.isTitleVisible()) << d.first;
    }
}

TEST(CoverPageTableItem, NewTableHasOneRowOfTwoCellsAndNoTitle)
{
    // A new cover table fills itself from this file, so a record left by an earlier test would
    // change its rows and texts.
    QFile::remove(personalRecordFilePath());
    CoverPageTableItem cover;
    EXPECT_EQ(cover.type(), CoverPageTableItemType);
    EXPECT_TRUE(cover.isTypeOf(CustomTableItemType));
    // The kind is the same as for the plain table; type() is what tells the two apart.
    EXPECT_EQ(cover.cellKind(), 38);
    EXPECT_EQ(cover.rowCount(), 1);
    EXPECT_EQ(cover.columnCount(), 2);
    EXPECT_FALSE(cover.isTitleVisible());
    EXPECT_EQ(cover.cellProperty(0, 0, CellAlignmentRole).toInt(), int(Qt::AlignRight));
    EXPECT_EQ(cover.cellProperty(0, 1, CellAlignmentRole).toInt(), int(Qt::AlignLeft));
    EXPECT_NEAR(cover.grid()->totalHeight(), cover.grid()->rowHeight(0), 1e-9) << "no title row";
}

TEST(CoverPageTableItem, CellsGoToThePrivateRecordKeyedByRowAndColumn)
{
    QFile::remove(personalRecordFilePath());
    {
        CoverPageTableItem cover;
        // Twelve rows bring in row numbers with two digits, where a key without a separator is
        // hardest to read: row 11, column 1 gives "111", and row 3, column 1 gives "31".
        cover.setRowCount(12);
        for (int row = 0; row < 12; ++row) {
            cover.setCellProperty(row, 0, QStringLiteral("label %1").arg(row), CellTextRole);
            cover.setCellProperty(row, 1, QStringLiteral("value %1").arg(row), CellTextRole);
        }
        cover.setCellProperty(3, 1, DocumentPropertyBinding, CellBindingKindRole);
        cover.setCellProperty(3, 1, QStringLiteral("clientName"), CellDocumentPropertyRole);
        // Only a document property counts as relevance in the record. This binding is of another
        // kind, so its cell is stored as "false".
        cover.setCellProperty(4, 1, PicturePropertyBinding, CellBindingKindRole);
    }
    const QJsonObject record = keldratest::readQtIni(personalRecordFilePath());
    const QJsonObject group = record["UserDataRecord"].toObject();
    QStringList expected;
    for (int row = 0; row < 12; ++row)
        for (int column = 0; column < 2; ++column)
            for (const char *part : {"CoverPageTableCellDocPropertyID", "CoverPageTableCellRelevanyType",
                                     "CoverPageTableCellText"})
                expected << QStringLiteral("%1\\%2%3").arg(part).arg(row).arg(column);
    // The JSON object returns its keys sorted, so the expected list must be sorted too. This puts
    // "100" before "20", unlike the order of the rows.
    expected.sort();
    EXPECT_EQ(group.keys(), expected) << "from \"00\" to \"111\", no separator";
    EXPECT_EQ(group["CoverPageTableCellText\\111"].toString(), "value 11");
    EXPECT_EQ(group["CoverPageTableCellRelevanyType\\31"].toString(), "true");
    EXPECT_EQ(group["CoverPageTableCellDocPropertyID\\31"].toString(), "clientName");
    EXPECT_EQ(group["CoverPageTableCellRelevanyType\\41"].toString(), "false") << "a picture binding is no relevance";
    EXPECT_TRUE(record.contains("BaseRecord")) << "the record header";

    struct stat file {};
    // Without the file the mode below would mean nothing, so the test stops here if it is absent.
    ASSERT_EQ(::stat(QFile::encodeName(personalRecordFilePath()).constData(), &file), 0);
    // The mask keeps the permission bits and drops the file type: read and write for the owner,
    // nothing for group and others.
    EXPECT_EQ(file.st_mode & 0777, 0600u) << "only the user reads the client's data";
    EXPECT_FALSE(QFile::exists(userRecordFilePath()) &&
                 QString::fromUtf8(QFile(userRecordFilePath()).readAll()).contains("CoverPageTable"))
        << "nothing of it in the public record";
}

TEST(CoverPageTableItem, NextCoverTableStartsWithTheStoredCells)
{
    QFile::remove(personalRecordFilePath());
    {
        CoverPageTableItem cover;
        cover.setRowCount(3);
        // The index runs along the rows with two cells each: 3 is row 1, column 1.
        for (int i = 0; i < 6; ++i)
            cover.setCellProperty(i / 2, i % 2, QStringLiteral("cell %1").arg(i), CellTextRole);
        cover.setCellProperty(1, 1, DocumentPropertyBinding, CellBindingKindRole);
        cover.setCellProperty(1, 1, QStringLiteral("clientName"), CellDocumentPropertyRole);
    }
    {
        CoverPageTableItem next;
        // The count comes from the stored cells alone; a new cover table without a record has one
        // row. The test stops on a mismatch because the cells read below would not exist.
        ASSERT_EQ(next.rowCount(), 3);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(next.cellProperty(i / 2, i % 2, CellTextRole).toString(), QStringLiteral("cell %1").arg(i));
        EXPECT_EQ(next.cellProperty(1, 1, CellBindingKindRole).toInt(), int(DocumentPropertyBinding));
        EXPECT_EQ(next.cellProperty(1, 1, CellDocumentPropertyRole).toString(), "clientName");
        EXPECT_EQ(next.cellProperty(1, 0, CellBindingKindRole).toInt(), int(FreeTextBinding));
        EXPECT_EQ(next.cellProperty(0, 0, CellAlignmentRole).toInt(), int(Qt::AlignRight));
        // Alignment is not among the stored parts. The right-aligned first cell comes from
        // building the table, and the restored rows below it start left-aligned.
        EXPECT_EQ(next.cellProperty(2, 0, CellAlignmentRole).toInt(), int(Qt::AlignLeft));
        // Shrinking must also remove the stored cells of rows 1 and 2, or the next cover table
        // would bring them back.
        next.setRowCount(1);
    }
    CoverPageTableItem smaller;
    EXPECT_EQ(smaller.rowCount(), 1) << "no rows of the larger table stay behind";
    EXPECT_EQ(smaller.cellProperty(0, 1, CellTextRole).toString(), "cell 1");
}

TEST(CustomTableItem, RenderedTablesLookRight)
{
    CustomTableItem table(3, 1);
    table.setTitle(QStringLiteral("Leak survey, hall 4"));
    table.setRowCount(3);
    const QStringList texts = {"Point", "Rate", "Loss", "Flange 7", "0.8 l/min", "120 EUR/a", "Valve 2", "1.5 l/min",
                               "225 EUR/a"};
    // Three texts make a row, so index 4 goes to row 1, column 1.
    for (int i = 0; i < texts.size(); ++i)
        table.setCellProperty(i / 3, i % 3, texts[i], CellTextRole);
    // Replaces the one-line text at index 6, so this cell has two lines to compare with the single
    // line above it.
    table.setCellProperty(2, 0, QStringLiteral("Valve 2\nnorth side"), CellTextRole);
    QPointF origin;
    // The origin is filled in by the call and is needed, with the same scale of 0.5, to find each
    // cell's area in the image.
    const QImage plain = reporttest::renderItem(&table, 0.5, 10, &origin);
    reporttest::saveShot(plain, "custom_table");
    // Each cell shows its text, the title too; the two-line cell holds more ink than its
    // one-line neighbour.
    EXPECT_GT(reporttest::darkPixelsIn(plain, origin, 0.5, table.grid()->titleCell()), 0) << "title";
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_GT(reporttest::darkPixelsIn(plain, origin, 0.5, table.grid()->cell(i / 3, i % 3)), 0) << i;
    EXPECT_GT(reporttest::darkPixelsIn(plain, origin, 0.5, table.grid()->cell(2, 0)),
              reporttest::darkPixelsIn(plain, origin, 0.5, table.grid()->cell(1, 0)));

    // Selected with one cell chosen and another under the mouse: frame, selection and highlight.
    TablePage shown;
    shown.table->setRowCount(2);
    shown.table->setTitle(QStringLiteral("Readings"));
    // The table must be selected before the press, since a press in an inactive table selects no
    // cell.
    shown.table->setSelected(true);
    CustomCellItem *chosen = shown.table->grid()->cell(1, 0);
    QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
    press.setButton(Qt::LeftButton);
    shown.shown.scene->sendEvent(chosen, &press);
    QGraphicsSceneHoverEvent hover(QEvent::GraphicsSceneHoverEnter);
    shown.shown.scene->sendEvent(shown.table->grid()->cell(0, 1), &hover);
    // This image is only saved for viewing. What the test checks is that the pressed cell is still
    // selected after the hover event and the rendering.
    const QImage active = reporttest::renderItem(shown.table, 0.5);
    reporttest::saveShot(active, "custom_table_active");
    EXPECT_TRUE(chosen->cellSelected());

    // Stored cells from an earlier run would otherwise appear in the picture.
    QFile::remove(personalRecordFilePath());
    CoverPageTableItem cover;
    cover.setRowCount(3);
    const QStringList pairs = {"Client", "Northern Chemicals", "Site", "Plant 4, north hall", "Inspector", "J. Berg"};
    for (int i = 0; i < pairs.size(); ++i)
        cover.setCellProperty(i / 2, i % 2, pairs[i], CellTextRole);
    QPointF coverOrigin;
    const QImage shot = reporttest::renderItem(&cover, 0.5, 10, &coverOrigin);
    reporttest::saveShot(shot, "cover_table");
    for (int i = 0; i < pairs.size(); ++i)
        EXPECT_GT(reporttest::darkPixelsIn(shot, coverOrigin, 0.5, cover.grid()->cell(i / 2, i % 2)), 0) << qPrintable(pairs[i]);
    // Setting the cells wrote them to the record; it is removed again so that no later cover table
    // starts with them.
    QFile::remove(personalRecordFilePath());
}
