// The read-only tables: text cells that cut or wrap, the unit grid's geometry and rows, its
// "table" element (cell texts kept whole, counts bounded), the edge lines at any zoom, hover and
// presses, and the text annotation cell with its stream record and link.
#include "ReportModelFixture.h"

#include "dovran/base/settings/InternationalSetting.h"

#include "dovran/svc/model/graphicsItem/ContentPageItemObj.h"
#include "dovran/svc/model/graphicsItem/RadiometricCellItem.h"
#include "dovran/svc/model/graphicsItem/ReportCellFactory.h"
#include "dovran/svc/model/graphicsItem/ReportCellKind.h"
#include "dovran/svc/model/graphicsItem/ReportLineItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportXml.h"
#include "dovran/svc/model/graphicsItem/TableTextCellItem.h"
#include "dovran/svc/model/graphicsItem/TextAnnotationItemV2.h"
#include "dovran/svc/model/graphicsItem/TextUnitItemV2.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <libxml/parser.h>

using namespace Orlune;

namespace {

// A unit table with the columns a test asks for; it has no stream record.
class GridTable : public TableUnitItem
{
public:
    // The constructor asks the base for one row, so a fresh GridTable has a single row and
    // appendRows(n) leaves n + 1.
    GridTable(int unitWidth, int columns) : TableUnitItem(unitWidth, columns, 1) {}
    QDataStream &writeStream(QDataStream &stream) override { return stream; }
    QDataStream &readStream(QDataStream &stream) override { return stream; }
    // Counts the calls of the update overload below, which is how the hover and press test sees
    // that a press reached the table.
    int refreshes = 0;
    // Declaring this overload hides the other update functions of the base class. The
    // using-declaration after it brings them back into scope.
    void update(RadiometricCellItem *) override { ++refreshes; }
    using TableUnitItem::update;
    // Feeds a bare table element to readTable, so a test can leave out the Cell and property
    // elements that readXml starts from.
    bool readTableElement(xmlNodePtr table) { return readTable(table); }
};

// Rows are counted below the title: row 0 is the first row of the grid, while the title is a cell
// of its own, reached through titleCell().
TableTextCellItem *cellAt(const TableUnitItem &table, int row, int column) { return table.grid()->cell(row, column); }

// The "table" element a table writes, parsed back from its text form.
struct WrittenTable
{
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    xmlNodePtr row = xmlNewNode(nullptr, BAD_CAST "row");

    explicit WrittenTable(TableUnitItem &table)
    {
        // The row node belongs to no document until it becomes the root. From then on xmlFreeDoc
        // releases it together with all that the table writes below it.
        xmlDocSetRootElement(doc, row);
        EXPECT_TRUE(table.writeXml(row, reporttest::emptyPackage()));
    }
    // Pointers obtained from cell() and table() point into this document, so they must not outlive
    // the WrittenTable.
    ~WrittenTable() { xmlFreeDoc(doc); }
    xmlNodePtr cell() const { return xmlFirstChild(row, "Cell"); }
    xmlNodePtr table() const { return xmlFirstChild(xmlFirstChild(cell(), "property"), "table"); }
};

// Returns null for text that is not well-formed. The caller owns the document and has to release
// it with xmlFreeDoc, and every node taken from it dies with it.
xmlDocPtr parse(const char *text) { return xmlReadMemory(text, int(strlen(text)), nullptr, nullptr, 0); }

double rowHeight(const TableUnitItem &table, int row) { return cellAt(table, row, 0)->height(); }

// Every cell of a row shares the first cell's height.
bool rowIsEven(const TableUnitItem &table, int row)
{
    for (int column = 0; column < table.columnCount(); ++column)
        if (qAbs(cellAt(table, row, column)->height() - rowHeight(table, row)) > 1e-6)
            return false;
    return true;
}

} // namespace

TEST(TableTextCell, WidthAndHeightChangesBelowTheToleranceAreIgnored)
{
    // The scene emits changed() from the event loop and gathers the changes of one turn into one
    // signal. Each step therefore needs processEvents() before its effect can be counted.
    QGraphicsScene scene;
    auto *cell = new TableTextCellItem(0, 0, nullptr, nullptr);
    scene.addItem(cell);
    cell->setWidth(100);
    cell->setHeight(40);
    // Delivers the changes caused by adding and sizing the cell before the spy exists. Without it
    // they would be counted as changes of the tiny steps below.
    QCoreApplication::processEvents();
    QSignalSpy changed(&scene, &QGraphicsScene::changed);
    // The steps of 5e-9 must be swallowed and the later step of 1e-6 must be taken, so the
    // tolerance lies between the two.
    cell->setWidth(100 + 5e-9);
    cell->setHeight(40 - 5e-9);
    QCoreApplication::processEvents();
    EXPECT_EQ(changed.count(), 0) << "no geometry announcement and no repaint";
    EXPECT_EQ(cell->boundingRect(), QRectF(0, 0, 100, 40));
    cell->setWidth(100 + 1e-6);
    QCoreApplication::processEvents();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_DOUBLE_EQ(cell->width(), 100 + 1e-6);

    // The height is still 40 here, so a minimum of 70 lifts it to 70 at once. The later
    // setHeight(20) is then held at 70.
    cell->setMinimumHeight(70);
    EXPECT_EQ(cell->height(), 70) << "a minimum above the height raises it";
    cell->setHeight(20);
    EXPECT_EQ(cell->height(), 70) << "never below the minimum";
}

// The cell font follows the language chosen for the next start; a choice made in the settings
// (an event-loop turn of its own) shows in the cells made after it.
TEST(TableCellFont, FollowsALanguageChosenInAnEarlierTurn)
{
    // The language and script in force are remembered and put back at the end, since the choices
    // below change the setting itself. The checks are EXPECTs, which let the body run on to that
    // restore even when one fails.
    InternationalSetting setting;
    const int language = setting.newLanguage();
    const int script = setting.script();
    // Chinese expects 38 pixels and English 37. Going there and back makes a font that was
    // computed once and then kept fail in the second or third step.
    const std::pair<QLocale::Language, int> choices[] = {{QLocale::Chinese, 38}, {QLocale::English, 37},
                                                         {QLocale::Chinese, 38}};
    for (const auto &[chosen, pixels] : choices) {
        InternationalSetting().setNewLanguage(chosen, QLocale::AnyScript);
        // Ends the turn in which the choice was made. The font is only expected to follow after
        // that.
        QCoreApplication::processEvents();
        EXPECT_EQ(tableCellFont().pixelSize(), pixels) << QLocale::languageToString(chosen).toStdString();
        TableTextCellItem cell(0, 0, nullptr, nullptr);
        EXPECT_EQ(tableCellFont().pixelSize(), pixels) << "within the turn";
    }
    InternationalSetting().setNewLanguage(language, script);
    QCoreApplication::processEvents();
}

TEST(TableTextCell, CutShowsTheLongestFittingStartWithoutEllipsis)
{
    const QString text = QStringLiteral("Leak at flange 7, north pipe rack, elevation 4.2 m");
    // Measures with the same font the cells use. With any other font the fitting checks below
    // would compare unrelated widths.
    const QFontMetricsF metrics(tableCellFont());
    const double margin = TableTextCellItem::kMargin;
    // The widths run from a usual cut over one that holds the whole text (5000) to one that is
    // smaller than the margins (1.0).
    for (double width : {40.0, 120.0, 300.0, 5000.0, 1.0}) {
        TableTextCellItem cell(0, 0, nullptr, nullptr);
        cell.setWidth(width);
        cell.setText(text);
        const QString shown = cell.shownText();
        ASSERT_FALSE(shown.isEmpty()) << width;
        EXPECT_TRUE(text.startsWith(shown)) << width << " shows " << shown.toStdString();
        EXPECT_FALSE(shown.endsWith(QChar(0x2026))) << "no ellipsis";
        EXPECT_EQ(cell.text(), text) << "the full text is kept";
        // The room already excludes a margin on both sides, and the checks below add one more to
        // the text. A text therefore fits when its advance is less than the width minus three
        // margins.
        const double room = width - 2 * margin;
        // A single character is exempt because the cell keeps the first one even when it does not
        // fit.
        if (shown.size() > 1) {
            EXPECT_LT(margin + metrics.horizontalAdvance(shown), room) << width;
        }
        // Together with the check above this pins the cut from both sides: the shown part fits,
        // and the same part with one more character does not.
        if (shown.size() < text.size()) {
            EXPECT_GE(margin + metrics.horizontalAdvance(text.left(shown.size() + 1)), room)
                << width << ": one more character would still have fitted";
        }
    }
    TableTextCellItem narrow(0, 0, nullptr, nullptr);
    narrow.setWidth(3);
    narrow.setText(text);
    EXPECT_EQ(narrow.shownText(), "L") << "a cell too narrow for anything keeps the first character";
    // An empty text stays empty; the rule of keeping one character needs a character to keep.
    narrow.setText(QString());
    EXPECT_EQ(narrow.shownText(), QString());
}

TEST(TableUnitItem, KindsOfTheTableBaseAndItsTables)
{
    // The base reports 2 for both the live and the stored kind. The annotation table overrides the
    // stored one, so a template can tell the two apart.
    GridTable table(64, 3);
    EXPECT_EQ(table.cellKind(), 2);
    EXPECT_EQ(table.storedKind(), 2);
    EXPECT_EQ(table.typeName(), "baseCell");
    TextAnnotationItemV2 notes;
    EXPECT_EQ(notes.storedKind(), 29) << "the kinds that templates store stay the tables' own";
}

TEST(TableUnitItem, ColumnsShareTheWidthUnderABoldTitle)
{
    // A unit is 26 wide and 58 high here. 64 units make 64 * 26 = 1664, and a third of that is the
    // 554.67 expected for each column.
    GridTable table(64, 3);
    ASSERT_EQ(table.columnCount(), 3);
    ASSERT_EQ(table.rowCount(), 1);
    for (int column = 0; column < 3; ++column)
        EXPECT_NEAR(cellAt(table, 0, column)->width(), 554.67, 0.005) << column;
    TableTextCellItem *title = table.grid()->titleCell();
    EXPECT_EQ(title->height(), 58);
    EXPECT_EQ(title->width(), 64 * 26);
    EXPECT_EQ(title->font().weight(), QFont::Bold);
    // The outer left and right edges are hidden and the line between two columns is drawn, so the
    // checks look at the first, a middle and the last cell.
    EXPECT_FALSE(cellAt(table, 0, 0)->border(LeftEdge).visible);
    EXPECT_TRUE(cellAt(table, 0, 1)->border(LeftEdge).visible);
    EXPECT_FALSE(cellAt(table, 0, 2)->border(RightEdge).visible);
    EXPECT_NEAR(cellAt(table, 0, 1)->pos().x(), 554.67, 0.005);
    EXPECT_EQ(cellAt(table, 0, 1)->pos().y(), 58) << "under the title";

    // 30 units are 780 wide, or 260 a column. Widening to 33 units adds 78, which is shared as 26
    // each: columns of 286, with the third starting at 572.
    GridTable narrow(30, 3);
    narrow.setRect(QRectF(narrow.rect().topLeft(), QSizeF(33 * 26, narrow.rect().height())), true);
    for (int column = 0; column < 3; ++column)
        EXPECT_DOUBLE_EQ(cellAt(narrow, 0, column)->width(), 30 * 26 / 3.0 + 26) << "3 units more, one each";
    EXPECT_DOUBLE_EQ(cellAt(narrow, 0, 2)->pos().x(), 2 * (30 * 26 / 3.0 + 26));
}

TEST(TableUnitItem, WrappingRaisesTheRowAndTheTable)
{
    GridTable table(30, 3);
    // A second row is needed to see that the rows below a grown one move down.
    table.appendRows(1);
    // Taken before the text is set, while both rows still have the plain height of 58, so the
    // growth can be measured as a difference.
    const double before = table.grid()->totalHeight();
    const QString text = QStringLiteral("A wrapped remark that is far too long for one column of this table");
    table.grid()->setCellProperty(0, 1, text, UnitTextRole);
    table.grid()->setCellProperty(0, 1, true, UnitWordWrapRole);

    TableTextCellItem *wrapped = cellAt(table, 0, 1);
    const QFontMetricsF metrics(wrapped->font());
    const double m = TableTextCellItem::kMargin;
    // The text wraps at the cell width less a margin on each side. The height of 1000 is only
    // generous space for the lines and does not enter the result.
    const QRectF area(0, 0, wrapped->width() - 2 * m, 1000);
    // The row height is the height of the wrapped lines plus one margin above and one below.
    const double expected = 2 * m + metrics.boundingRect(area, Qt::AlignLeft | Qt::TextWordWrap, text).height();
    EXPECT_GT(expected, 2 * metrics.height()) << "the text needs several lines";
    EXPECT_NEAR(wrapped->height(), expected, 1e-6);
    EXPECT_TRUE(rowIsEven(table, 0));
    // The row was 58 high before, so the grid grows by the new height less 58, not by the whole
    // new height.
    EXPECT_NEAR(table.grid()->totalHeight() - before, expected - 58, 1e-6);
    // The table's rectangle is rounded up to whole units: it holds the grid and leaves less than
    // one unit of 58 over.
    EXPECT_GE(table.rect().height(), table.grid()->totalHeight() - 1e-6);
    EXPECT_LT(table.rect().height(), table.grid()->totalHeight() + 58) << "whole units around the grid";
    EXPECT_NEAR(cellAt(table, 1, 0)->pos().y(), cellAt(table, 0, 0)->pos().y() + expected, 1e-6)
        << "the next row moves down";
    // UnitTextRole gives the text as shown, which a narrow cell without wrapping would cut.
    // Equality with the full text shows that wrapping turns the cut off.
    EXPECT_EQ(table.cellProperty(0, 1, UnitTextRole).toString(), text) << "wrapped text is not cut";
}

TEST(TableUnitItem, RowCountFromATableElementAddsOrRemovesWholeRows)
{
    struct Case
    {
        const char *count;
        int rows;
    };
    // Each case starts from two rows. "5" adds three and "1" removes one, "0" and "-7" are raised
    // to the single row a table keeps, and "100000" is held at kMaxTableRows. "x" is no number and
    // leaves the two rows alone.
    const Case cases[] = {{"5", 5}, {"1", 1}, {"2", 2}, {"0", 1}, {"-7", 1}, {"100000", kMaxTableRows}, {"x", 2}};
    for (const Case &c : cases) {
        GridTable table(20, 2);
        table.appendRows(1);
        const double height = table.rect().height();
        const QByteArray xml = "<table><rowCount>" + QByteArray(c.count) + "</rowCount></table>";
        xmlDocPtr doc = parse(xml.constData());
        table.readTableElement(xmlDocGetRootElement(doc));
        xmlFreeDoc(doc);
        EXPECT_EQ(table.rowCount(), c.rows) << c.count;
        // The rectangle follows the rows by 58 each: going from 2 to 5 rows adds 174, going to 1
        // takes 58 away. Only small tables are compared in this way.
        if (c.rows <= 5) {
            EXPECT_DOUBLE_EQ(table.rect().height(), height + 58 * (c.rows - 2)) << c.count;
        }
        for (int row = 0; row < table.rowCount(); ++row)
            EXPECT_EQ(cellAt(table, row, 1)->height(), 58) << c.count;
    }
}

TEST(TableUnitItem, XmlKeepsLongTextsWholeAndTheTitle)
{
    // Two columns share 12 * 26 = 312, so each is 156 wide, far too narrow for the long text
    // below.
    GridTable table(12, 2);
    table.appendRows(2);
    table.setAlignmentAll(4);
    table.grid()->setTitle("Readings");
    // The text holds & and < >, which XML must escape on writing and restore on reading, and
    // twenty repeats make it much longer than the column.
    const QString longText = QString("North hall, compressor 3: hiss at the outlet valve & <seal>; ").repeated(20);
    table.grid()->setCellProperty(1, 0, longText, UnitTextRole);
    table.grid()->setCellProperty(2, 1, QStringLiteral("压缩空气 9 bar"), UnitTextRole);
    // This precondition gives the test its meaning: if the column did not cut the text, writing
    // the shown text instead of the full one would go unnoticed.
    ASSERT_NE(table.cellProperty(1, 0, UnitTextRole).toString(), longText) << "the narrow column cuts it";
    WrittenTable written(table);
    EXPECT_EQ(xmlText(xmlFirstChild(written.table(), "colCount")), "2");
    // Index 1 is the second row element and index 0 its first col, the place where the long text
    // was set.
    EXPECT_EQ(xmlText(xmlChildrenByName(xmlChildrenByName(written.table(), "row")[1], "col")[0]), longText);

    // The reading table starts with one row, so it has to grow to three before the texts have a
    // place to go.
    GridTable back(12, 2);
    ASSERT_TRUE(back.readXml(written.cell(), reporttest::emptyPackage()));
    EXPECT_EQ(back.rowCount(), 3);
    EXPECT_EQ(back.hAlignment(), 4);
    EXPECT_EQ(back.title(), "Readings");
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 2; ++column) {
            // UnitFullTextRole is compared because it returns the uncut text, whatever the column
            // width shows.
            EXPECT_EQ(back.cellProperty(row, column, UnitFullTextRole), table.cellProperty(row, column, UnitFullTextRole));
            EXPECT_EQ(back.cellProperty(row, column, UnitAlignmentRole).toInt(), 4);
        }
    EXPECT_EQ(back.rect().size(), table.rect().size());
    EXPECT_FALSE(back.readXml(written.cell(), nullptr)) << "no package, no reading";

    // The row holds three cols for a grid of two columns. The first two must still arrive, and the
    // third must neither add a column nor reach outside the grid.
    xmlDocPtr extra = parse("<table><row><col>a</col><col>b</col><col>beyond</col></row></table>");
    back.readTableElement(xmlDocGetRootElement(extra));
    xmlFreeDoc(extra);
    EXPECT_EQ(back.cellProperty(0, 1, UnitFullTextRole).toString(), "b");
    EXPECT_EQ(back.columnCount(), 2) << "a col beyond the columns is ignored";
}

TEST(TableUnitItem, EdgeLinesKeepTheirScreenWidthAtAnyZoom)
{
    GridTable table(10, 2);
    for (qreal zoom : {1.0, 2.0, 4.0}) {
        QPointF origin;
        // The origin returned is the scene position of the image's upper left corner, so a scene
        // point maps to a pixel as (point - origin) * zoom. The 29 added below is half of the row
        // height of 58.
        const QImage shot = reporttest::renderItem(&table, zoom, 10, &origin);
        // The line between the two columns, counted across the middle of the first row.
        const QPointF line = (cellAt(table, 0, 1)->scenePos() - origin + QPointF(0, 29)) * zoom;
        int dark = 0;
        // Looks at 13 pixels around the expected place, which leaves room for rounding and for a
        // line that antialiasing spreads over two pixels.
        for (int x = int(line.x()) - 6; x <= int(line.x()) + 6; ++x)
            dark += qGray(shot.pixel(x, int(line.y()))) < 128;
        EXPECT_GE(dark, 1) << "zoom " << zoom;
        // A line that grew with the zoom would fail here: one unit wide, it would cover four
        // pixels at zoom 4.
        EXPECT_LE(dark, 2) << "zoom " << zoom << ": one screen pixel, maybe split by antialiasing";
    }
}

TEST(TableUnitItem, HoverAndPressesWaitForTheTableToBeSelected)
{
    QGraphicsScene scene;
    // Allocated on the heap because addItem() gives the scene ownership, and the scene deletes the
    // table at the end of the test.
    auto *table = new GridTable(10, 2);
    // Qt ignores setSelected() on an item without this flag, so the second half of the test would
    // never see a selected table.
    table->setFlag(QGraphicsItem::ItemIsSelectable);
    scene.addItem(table);
    TableTextCellItem *cell = cellAt(*table, 0, 0);
    cell->setSelectable(true);
    auto hover = [&](QEvent::Type type) {
        // sendEvent() delivers straight to the cell, with no view and no hit testing, so the event
        // needs no position.
        QGraphicsSceneHoverEvent event(type);
        scene.sendEvent(cell, &event);
    };
    auto press = [&]() {
        QGraphicsSceneMouseEvent event(QEvent::GraphicsSceneMousePress);
        event.setButton(Qt::LeftButton);
        // The event starts out accepted, so a false result can only mean that the cell ignored it,
        // which lets the press go on to the table.
        event.accept();
        scene.sendEvent(cell, &event);
        return event.isAccepted();
    };
    hover(QEvent::GraphicsSceneHoverEnter);
    EXPECT_FALSE(cell->border(TopEdge).highlighted) << "the table is not selected";
    EXPECT_FALSE(press()) << "the press goes on to the table";
    EXPECT_EQ(table->refreshes, 0);

    table->setSelected(true);
    hover(QEvent::GraphicsSceneHoverEnter);
    EXPECT_TRUE(cell->border(BottomEdge).highlighted);
    EXPECT_EQ(cell->border(LeftEdge).colour, QColor(120, 141, 245));
    // The return value is left aside here; what counts is the refresh that the table records.
    press();
    EXPECT_EQ(table->refreshes, 1) << "a press on a selectable cell refreshes the table";
    hover(QEvent::GraphicsSceneHoverLeave);
    EXPECT_FALSE(cell->border(TopEdge).highlighted);
    EXPECT_EQ(cell->border(RightEdge).colour, QColor(Qt::black));

    // Sets a look that no hover event made and then deselects the table. The leave event must
    // still restore black, so it may not depend on the selection as entering does.
    cell->setBordersLook(Qt::red, true);
    table->setSelected(false);
    hover(QEvent::GraphicsSceneHoverLeave);
    EXPECT_EQ(cell->border(TopEdge).colour, QColor(Qt::black)) << "leave resets whatever set the look";
}

namespace {

// A content page with a measurement cell and an annotation cell in its first line, and a text
// cell in the second.
struct AnnotationPage
{
    // Declared before the page because members are initialised in the order of declaration and the
    // page is built from this value.
    const bool singleLine = false;
    ContentPageItemObj page{singleLine};
    RadiometricCellItem *picture = new RadiometricCellItem;
    TextAnnotationItemV2 *notes = new TextAnnotationItemV2;

    AnnotationPage()
    {
        page.lineAt(0)->appendCell(picture);
        // The measurement cell is sized to 20 by 4 units, which is 520 by 232.
        picture->setRect(QRectF(0, 0, 20 * 26, 4 * 58), true);
        page.lineAt(0)->appendCell(notes);
        // Applies the layout at once instead of waiting for an event, so the cells have their
        // places when a test starts.
        page.layout()->activate();
    }
    QByteArray record(TextAnnotationItem *cell)
    {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // QDataStream stores no version of its own, so whoever reads these bytes has to set the
        // same one.
        out.setVersion(0);
        cell->writeStream(out);
        return bytes;
    }
};

// Builds an annotation record by hand, so a test can store values that writeStream would not
// produce. A line and ordinal of -1, -1 stand for no link.
QByteArray annotationRecord(qint32 rows, const QString &title, qint32 line, qint32 ordinal, const QRectF &rect)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(0);
    // The order and integer widths must match what readStream expects. The size of 20 by 10 comes
    // back as maxUnits(), and the link address is the last pair in the record.
    out << qint32(2) << rows << qint32(1) << QSize(20, 10) << QSize(2, 1) << rect << title << line << ordinal;
    return bytes;
}

} // namespace

TEST(TextAnnotationItem, NewCellIsAOneColumnTableWithATranslatedTitle)
{
    TextAnnotationItemV2 notes;
    EXPECT_EQ(notes.cellKind(), 29);
    EXPECT_EQ(notes.typeName(), "textAnnoationCell");
    EXPECT_TRUE(notes.isTypeOf(TextAnnotationItemType));
    EXPECT_TRUE(notes.isTypeOf(TableUnitItemType));
    EXPECT_EQ(notes.columnCount(), 1);
    EXPECT_EQ(notes.title(), QCoreApplication::translate("Orlune::TextAnnotationItemV2", "ILrGOWUPEOORWUlfj"));
    // translate() returns the key itself when no translation is installed, in which case the check
    // above would pass as well. This one proves that a translation was found.
    EXPECT_NE(notes.title(), "ILrGOWUPEOORWUlfj");
    TableTextCellItem *text = cellAt(notes, 0, 0);
    EXPECT_FALSE(text->isSelectable());
    EXPECT_TRUE(text->wordWrap());
    EXPECT_GT(text->minimumHeight(), 0);
    EXPECT_DOUBLE_EQ(text->height(), text->minimumHeight()) << "5/3 of the refitted row raises the row";
    // The caller owns the cell the factory makes, and the unique_ptr deletes it.
    std::unique_ptr<ReportCellItem> made(ReportCellFactory::create(TextAnnotationCellV2Kind));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->type(), TextAnnotationItemV2Type);
}

TEST(TextAnnotationItem, StreamRecordRestoresSizeRowsTitleAndLink)
{
    AnnotationPage source;
    source.notes->appendRows(2);
    source.notes->setLinkedCell(source.picture);
    const QByteArray bytes = source.record(source.notes);

    // The link is stored as a line and an ordinal, not as a pointer. The target page is built in
    // the same way, so the address finds the target's own picture there.
    AnnotationPage target;
    QDataStream in(bytes);
    in.setVersion(0);
    target.notes->readStream(in);
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_EQ(target.notes->rowCount(), 3);
    EXPECT_EQ(target.notes->linkedCell(), target.picture);
    EXPECT_EQ(target.notes->title(), source.notes->title());
    EXPECT_EQ(target.notes->rect().size(), source.notes->rect().size());

    struct Case
    {
        const char *what;
        QString title;
        QString expectedTitle;
        qint32 rows;
    };
    const QString translated = QCoreApplication::translate("Orlune::TextAnnotationItemV2", "ILrGOWUPEOORWUlfj");
    // Starting from three rows, the first record shrinks the table to one and the second grows it
    // to four. Only the stored key is replaced by the translated title; another title stays as
    // written.
    const Case cases[] = {{"stored key", "NoteItem-Title2", translated, 1},
                          {"other title", "Site notes", "Site notes", 4}};
    for (const Case &c : cases) {
        AnnotationPage page;
        page.notes->appendRows(2);
        const QByteArray record = annotationRecord(c.rows, c.title, -1, -1, QRectF(0, 0, 10 * 26, 4 * 58));
        QDataStream stream(record);
        stream.setVersion(0);
        page.notes->readStream(stream);
        EXPECT_EQ(page.notes->title(), c.expectedTitle) << c.what;
        EXPECT_EQ(page.notes->rowCount(), c.rows) << c.what;
        EXPECT_EQ(page.notes->linkedCell(), nullptr) << c.what << ": -1, -1 links nothing";
        EXPECT_EQ(page.notes->maxUnits(), QSize(20, 10)) << c.what;
    }
}

TEST(TextAnnotationItem, BadRecordsChangeNothing)
{
    AnnotationPage page;
    // Gives the page a cell that exists but is no measurement cell, so a record can hold a valid
    // address of the wrong kind.
    auto *text = new TextUnitItemV2(4, 1, 4);
    page.page.lineAt(1)->appendCell(text);
    page.page.layout()->activate();
    const QString title = page.notes->title();
    const QSizeF size = page.notes->rect().size();
    const QByteArray pointsAtText = annotationRecord(3, "other", text->lineIndex(), text->ordinalInLine(),
                                                     QRectF(0, 0, 5 * 26, 2 * 58));
    const QByteArray full = annotationRecord(3, "other", -1, -1, QRectF(0, 0, 5 * 26, 2 * 58));
    // The records that hold data ask for three rows, another title and another size, so applying
    // even a part of one would show in the checks below. Cutting 12 bytes removes the two link
    // numbers of 4 bytes each and the last 4 bytes of the title.
    const std::pair<const char *, QByteArray> cases[] = {
        {"a text cell as link", pointsAtText},
        {"no cell at the address", annotationRecord(3, "other", 7, 9, QRectF(0, 0, 5 * 26, 2 * 58))},
        {"truncated in the title", full.left(full.size() - 12)},
        {"empty", QByteArray()},
    };
    for (const auto &c : cases) {
        QDataStream in(c.second);
        in.setVersion(0);
        // One page serves all the cases, so a change that slipped through would also show in the
        // cases after it.
        page.notes->readStream(in);
        EXPECT_EQ(page.notes->rowCount(), 1) << c.first;
        EXPECT_EQ(page.notes->title(), title) << c.first;
        EXPECT_EQ(page.notes->rect().size(), size) << c.first;
        EXPECT_EQ(page.notes->linkedCell(), nullptr) << c.first;
    }
    // Belongs to no line of a page, so it has no address that a record could hold.
    TextAnnotationItemV2 offPage;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    offPage.writeStream(out);
    EXPECT_TRUE(bytes.isEmpty()) << "off a page nothing is written";
}

TEST(TextAnnotationItem, LinkMovesBetweenMeasurementCellsAndEmptiesTheText)
{
    AnnotationPage page;
    auto *second = new RadiometricCellItem;
    page.page.lineAt(1)->appendCell(second);
    page.notes->setLinkedCell(page.picture);
    page.notes->grid()->setCellProperty(0, 0, QStringLiteral("old note"), UnitTextRole);
    // Moving the link empties the text, because a note written for one measurement does not carry
    // over to the next.
    page.notes->setLinkedCell(second);
    EXPECT_EQ(page.notes->linkedCell(), second);
    EXPECT_EQ(page.notes->cellProperty(0, 0, UnitFullTextRole).toString(), QString()) << "refreshed";
    page.notes->grid()->setCellProperty(0, 0, QStringLiteral("note"), UnitTextRole);
    // The first cell still notifies whatever observes it. The note survives only if the move ended
    // the old observation as well as starting the new one.
    page.picture->notifyLinkedCells();
    EXPECT_EQ(page.notes->cellProperty(0, 0, UnitFullTextRole).toString(), "note") << "no longer observes the first";
    second->notifyLinkedCells();
    EXPECT_EQ(page.notes->cellProperty(0, 0, UnitFullTextRole).toString(), QString());
    page.notes->setLinkedCell(nullptr);
    EXPECT_EQ(page.notes->linkedCell(), second) << "only a measurement cell replaces the link";

    // Written again so that the empty text after the delete is an effect of the delete and not
    // left over from the notification before.
    page.notes->grid()->setCellProperty(0, 0, QStringLiteral("note"), UnitTextRole);
    // Deleting the linked cell must clear the link, or the annotation would keep a dangling
    // pointer.
    delete second;
    EXPECT_EQ(page.notes->linkedCell(), nullptr);
    EXPECT_EQ(page.notes->cellProperty(0, 0, UnitFullTextRole).toString(), QString());
}

TEST(TableUnitItem, RenderedTablesLookRight)
{
    GridTable table(40, 3);
    table.grid()->setTitle(QStringLiteral("Leak survey"));
    table.appendRows(2);
    // Nine texts in reading order: i / 3 is the row and i % 3 the column, so index 7, "1.5 l/min",
    // goes to row 2, column 1.
    const QStringList texts = {"Point", "Rate", "Loss", "Flange 7 north rack", "0.8 l/min", "120 EUR/a",
                               "A very long location text that the column cuts", "1.5 l/min", "225 EUR/a"};
    for (int i = 0; i < texts.size(); ++i)
        table.grid()->setCellProperty(i / 3, i % 3, texts[i], UnitTextRole);
    // Only the long location text wraps. The short texts beside it are the measure for the ink
    // comparison at the end.
    table.grid()->setCellProperty(2, 0, true, UnitWordWrapRole);
    QPointF origin;
    const QImage shot = reporttest::renderItem(&table, 0.5, 10, &origin);
    reporttest::saveShot(shot, "unit_table");
    // Every cell shows its text within its borders, the title too; the wrapped text takes more
    // lines, so more ink, than the short texts of its row.
    EXPECT_GT(reporttest::darkPixelsIn(shot, origin, 0.5, table.grid()->titleCell()), 0) << "title";
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_GT(reporttest::darkPixelsIn(shot, origin, 0.5, cellAt(table, i / 3, i % 3)), 0) << qPrintable(texts[i]);
    // A wrapped text of several lines must give more than twice the ink of "1.5 l/min"; a cell
    // that showed only one cut line would hardly reach that.
    EXPECT_GT(reporttest::darkPixelsIn(shot, origin, 0.5, cellAt(table, 2, 0)),
              2 * reporttest::darkPixelsIn(shot, origin, 0.5, cellAt(table, 2, 1)));

    AnnotationPage page;
    page.notes->setRect(QRectF(0, 0, 20 * 26, 2 * 58), true);
    page.page.layout()->activate();
    // Set after the resize and the layout, so the text is placed in the cell at its final width.
    page.notes->grid()->setCellProperty(0, 0, QStringLiteral("Hiss audible near the valve; re-check after repair."),
                                        UnitTextRole);
    QPointF notesOrigin;
    const QImage notes = reporttest::renderItem(page.notes, 0.5, 10, &notesOrigin);
    reporttest::saveShot(notes, "annotation_table");
    EXPECT_GT(reporttest::darkPixelsIn(notes, notesOrigin, 0.5, cellAt(*page.notes, 0, 0)), 0) << "the note";
    for (int column = 1; column < page.notes->columnCount(); ++column)
        EXPECT_EQ(reporttest::darkPixelsIn(notes, notesOrigin, 0.5, cellAt(*page.notes, 0, column)), 0) << "empty " << column;
}
