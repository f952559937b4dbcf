// The summary page's table: its header, one row per content page, the remark cells kept across
// rebuilds, nothing stored.
#include "ReportModelFixture.h"

#include "dovran/svc/model/graphicsItem/ContentPageItemObj.h"
#include "dovran/svc/model/graphicsItem/RadiometricCellItem.h"
#include "dovran/svc/model/graphicsItem/ReportLineItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportXml.h"
#include "dovran/svc/model/graphicsItem/SummaryItem.h"
#include "dovran/svc/model/graphicsItem/SummaryPageItemObj.h"
#include "dovran/svc/model/graphicsItem/TableTextCellItem.h"
#include "dovran/svc/model/graphicsItem/TextUnitItem.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/RectAreaEntity.h"

#include "dovran/report/writer/ReportWriter.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <gtest/gtest.h>

using namespace Orlune;

namespace {

// Fills summary tables with chief cells, directly or through a summary page, and checks the rows
// as seen by cell properties, the grid, the stream, the XML and the report writer. The table
// reports one row per chief cell below a header row, while its grid may hold fewer when the page
// is full. ChiefCells supplies the measurement cells and rowTexts reads a row back as strings.
// Expected labels are looked up in the table's own translation context, so the checks hold in
// whichever language is loaded.
QString tr(const char *id) { return QCoreApplication::translate("Orlune::SummaryItem", id); }

// Goes through the table's cellProperty and not the grid's, so it can also read rows that the grid
// has no room for. An invalid value becomes an empty string.
QStringList rowTexts(const SummaryItem &table, int row)
{
    QStringList texts;
    for (int column = 0; column < table.columnCount(); ++column)
        texts << table.cellProperty(row, column, UnitFullTextRole).toString();
    return texts;
}

// Measurement cells standing for the chief cells of n content pages.
struct ChiefCells
{
    std::vector<std::unique_ptr<RadiometricCellItem>> owned;
    // Plain pointers to the cells in owned, in the same order. They stay good while the vector
    // grows, because growing moves the unique_ptrs and not the cells.
    QList<RadiometricCellItem *> list;

    explicit ChiefCells(int n)
    {
        for (int i = 0; i < n; ++i) {
            owned.push_back(std::make_unique<RadiometricCellItem>());
            list << owned.back().get();
        }
    }
};

} // namespace

TEST(SummaryItem, NewTableIsAFullWidthHeaderRowWithoutTitle)
{
    SummaryItem table;
    EXPECT_EQ(table.type(), 65802);
    EXPECT_TRUE(table.isTypeOf(TableUnitItemType));
    EXPECT_EQ(table.cellKind(), 2);
    EXPECT_EQ(table.typeName(), "baseCell");
    EXPECT_EQ(table.unitSize().width(), 64);
    EXPECT_EQ(table.columnCount(), 4);
    EXPECT_EQ(table.rowCount(), 1);
    EXPECT_FALSE(table.isTitleVisible());
    EXPECT_EQ(rowTexts(table, 0), (QStringList{tr("TheFileName"), tr("Date"), tr("Time"), tr("Remark")}));
    // Without this check the comparison above would also pass with no translation loaded, since
    // translate then returns the source text on both sides.
    EXPECT_NE(rowTexts(table, 0).first(), "TheFileName") << "the header is translated";
    EXPECT_FALSE(table.grid()->cell(0, SummaryItem::RemarkColumn)->isSelectable());
}

TEST(SummaryItem, RowsFollowThePagesAndKeepTheirRemarks)
{
    SummaryItem table;
    struct Step
    {
        int pages;
        int expectedRows;
    };
    // The table grows, shrinks, loses all its data rows and grows again. Each time the row count
    // is the number of pages plus one for the header, so 5 pages give 6 rows and 0 pages give 1.
    const Step steps[] = {{5, 6}, {3, 4}, {0, 1}, {2, 3}};
    for (const Step &step : steps) {
        SCOPED_TRACE(step.pages);
        ChiefCells cells(step.pages);
        table.setPictureRows(cells.list);
        ASSERT_EQ(table.rowCount(), step.expectedRows);
        EXPECT_EQ(rowTexts(table, 0).first(), tr("TheFileName"));
        for (int row = 1; row < table.rowCount(); ++row) {
            // A default measurement cell leads to an empty file name and an unknown date and time.
            // The remark is left out of the comparison because it belongs to the user.
            EXPECT_EQ(rowTexts(table, row).mid(0, 3), (QStringList{QString(), tr("Unknown"), tr("Unknown")}));
            EXPECT_TRUE(table.grid()->cell(row, SummaryItem::RemarkColumn)->isSelectable());
            EXPECT_FALSE(table.grid()->cell(row, SummaryItem::DateColumn)->isSelectable());
        }
        EXPECT_DOUBLE_EQ(table.rect().height(), table.grid()->totalHeight());
    }
    // The last step left two data rows, so row 1 exists. The rebuild below has the same number of
    // pages and must keep this text.
    table.grid()->setCellProperty(1, SummaryItem::RemarkColumn, QStringLiteral("valve replaced"), UnitTextRole);
    ChiefCells again(2);
    table.setPictureRows(again.list);
    EXPECT_EQ(rowTexts(table, 1).last(), "valve replaced") << "a rebuild never writes the remarks";
}

TEST(SummaryItem, IsNeverStored)
{
    SummaryPageItemObj page;
    SummaryItem *table = page.summaryItem();
    ASSERT_NE(table, nullptr);
    xmlNodePtr row = xmlNewNode(nullptr, BAD_CAST "Row");
    // Writing nothing still counts as success, so the result is true although the row gets no Cell
    // child.
    EXPECT_TRUE(table->writeXml(row, reporttest::emptyPackage()));
    EXPECT_EQ(xmlFirstChild(row, "Cell"), nullptr);
    // The node was made without a document, so no document frees it.
    xmlFreeNode(row);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    table->writeStream(out);
    EXPECT_TRUE(bytes.isEmpty());
}

TEST(SummaryItem, ALineListingTheTableReadsBackInStep)
{
    // A summary table moved into a content page is listed under its kind (2) but writes no record;
    // the factory builds nothing from that kind, so the cells around it read their own records.
    reporttest::CellKinds kinds;
    ContentPageItemObj page;
    page.lineAt(0)->appendCell(new reporttest::TestCell(4, 37, "before"));
    page.lineAt(1)->appendCell(new SummaryItem);
    page.lineAt(2)->appendCell(new reporttest::TestCell(4, 37, "after"));
    page.lineAt(2)->appendCell(new reporttest::TestCell(6, 37, "beside"));
    // Makes sure the line took the table; otherwise the rest of the test would pass without a
    // table in the stream.
    ASSERT_EQ(page.lineAt(1)->cellItems().size(), 1);
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // This number goes in ahead of the page's own bytes, and copy.readStream below starts at
        // the front of the buffer, so it reads this number too.
        out << qint32(3);
        page.writeStream(out);
    }
    QByteArray lineOneKinds;
    {
        QDataStream kindsOut(&lineOneKinds, QIODevice::WriteOnly);
        // The expected run is one entry, kind 2, then the end mark. Both streams keep their
        // default version and byte order, so the twelve bytes can be searched for as they are.
        kindsOut << qint32(1) << qint32(2) << qint32(ReportLineItemObj::kEndOfCells);
    }
    EXPECT_TRUE(bytes.contains(lineOneKinds)) << "line 1 lists the table as kind 2";
    ContentPageItemObj copy;
    QDataStream in(bytes);
    copy.readStream(in);
    EXPECT_EQ(in.status(), QDataStream::Ok);
    // The cast holds because kinds is still alive while the copy is read, so kind 37 builds a
    // TestCell.
    auto labels = [&copy](int line) {
        QStringList texts;
        for (ReportCellItem *cell : copy.lineAt(line)->cellItems())
            texts << static_cast<reporttest::TestCell *>(cell)->label();
        return texts;
    };
    EXPECT_EQ(labels(0), QStringList{"before"});
    EXPECT_EQ(labels(1), QStringList());
    // Two cells follow the table so that a shift in reading would show: the first would take wrong
    // bytes and the second would carry the error on.
    EXPECT_EQ(labels(2), (QStringList{"after", "beside"}));
}

TEST(SummaryItem, SummaryPageHoldsTitleAndTableAndListsItsCells)
{
    SummaryPageItemObj page;
    ASSERT_EQ(page.lines().size(), 2);
    const QList<ReportCellItem *> titleLine = page.lineAt(0)->cellItems();
    ASSERT_EQ(titleLine.size(), 1);
    ASSERT_EQ(titleLine.first()->type(), TextUnitItemType);
    EXPECT_EQ(static_cast<TextUnitItem *>(titleLine.first())->text(), page.title());
    EXPECT_EQ(titleLine.first()->unitSize(), QSize(64, 3));
    EXPECT_EQ(page.lineAt(1)->cellItems(), QList<ReportCellItem *>{page.summaryItem()});

    ChiefCells cells(3);
    page.setSummaryCells(cells.list);
    EXPECT_EQ(page.summaryCells(), cells.list);
    EXPECT_EQ(page.summaryItem()->rowCount(), 4);

    page.summaryItem()->grid()->setCellProperty(2, SummaryItem::RemarkColumn, QStringLiteral("re-check in May"),
                                                UnitTextRole);
    QGraphicsScene scene;
    scene.addItem(&page);
    // Settles positions and sizes before the shots are painted, since layout changes otherwise
    // wait for the event loop.
    page.layout()->activate();
    reporttest::saveShot(reporttest::renderItem(page.summaryItem(), 0.5), "summary_cell");
    reporttest::saveShot(reporttest::renderItem(&page, 0.25, 0), "summary_page");
    // The scene is destroyed before the page and deletes the items it still holds, so the page on
    // the stack must be taken out first.
    scene.removeItem(&page);
}

TEST(SummaryItem, RowsThePageHasNoRoomForAreLeftToTheDocument)
{
    SummaryPageItemObj page;
    QGraphicsScene scene;
    scene.addItem(&page);
    ChiefCells many(100);
    page.setSummaryCells(many.list);
    SummaryItem *table = page.summaryItem();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 101) << "the document gets a row per page";
    // The table answers for all 101 rows, but the grid is built only with those that fit on the
    // page, so the two counts differ here.
    const int gridRows = table->grid()->rowCount();
    EXPECT_GT(gridRows, 30);
    EXPECT_LT(gridRows, 101);

    // The grid ends above the page's bottom margin, with no room for one more row; nothing of the
    // page lies outside it.
    const double contentBottom = ReportPageItemObj::kPageHeight - 200;
    const double gridBottom = page.mapFromItem(table, table->contentEntity()->rect().bottomLeft()).y();
    EXPECT_LE(gridBottom, contentBottom);
    // Together with the check above this pins the row count from both sides: the grid fits, and
    // one more row would not.
    EXPECT_GT(gridBottom + TableUnitItemPrivate::kRowHeight, contentBottom);
    const QRectF sheet(0, 0, ReportPageItemObj::kPageWidth, ReportPageItemObj::kPageHeight);
    EXPECT_TRUE(sheet.contains(page.childrenBoundingRect())) << testing::PrintToString(page.childrenBoundingRect());

    const QStringList dataRow{QString(), tr("Unknown"), tr("Unknown"), QString()};
    EXPECT_EQ(rowTexts(*table, gridRows - 1).mid(0, 3), dataRow.mid(0, 3));
    // Row 100 lies beyond the grid, yet the table gives the same texts and alignment as for a row
    // that is drawn.
    EXPECT_EQ(rowTexts(*table, 100), dataRow);
    EXPECT_EQ(table->cellProperty(100, SummaryItem::DateColumn, UnitAlignmentRole),
              table->cellProperty(1, SummaryItem::DateColumn, UnitAlignmentRole));
    // With 101 rows the last valid index is 100, so 101 gives an invalid value.
    EXPECT_FALSE(table->cellProperty(101, 0, UnitFullTextRole).isValid());

    QTemporaryDir folder;
    ReportWriter writer(folder.filePath("report.odt"), folder.path() + "/");
    ASSERT_TRUE(page.generateContent(&writer));
    const auto *content = static_cast<ReportWriter::TableContent *>(writer.pages().first()[1].contents[0].content.get());
    EXPECT_EQ(content->rows, 101);
    // 101 rows of 4 columns make 404 texts, stored row by row. The last row starts at 100 * 4 =
    // 400.
    ASSERT_EQ(content->cellTexts.size(), 404);
    EXPECT_EQ(content->cellTexts.mid(400), dataRow);
    reporttest::saveShot(reporttest::renderItem(&page, 0.25, 0), "summary_page_100_pictures");

    ChiefCells few(3);
    page.setSummaryCells(few.list);
    EXPECT_EQ(table->rowCount(), 4);
    // Once everything fits again, the grid and the table agree: three pages and the header make
    // four rows.
    EXPECT_EQ(table->grid()->rowCount(), 4);
    scene.removeItem(&page);
}

TEST(SummaryItem, SummaryPageWritesItsTitleAndTableIntoTheDocument)
{
    SummaryPageItemObj page;
    ChiefCells cells(2);
    page.setSummaryCells(cells.list);
    QTemporaryDir folder;
    ReportWriter writer(folder.filePath("report.odt"), folder.path() + "/");
    ASSERT_TRUE(page.generateContent(&writer));
    ASSERT_EQ(writer.pages().size(), 1);
    const QList<ReportWriter::Line> lines = writer.pages().first();
    ASSERT_EQ(lines.size(), 2);
    ASSERT_EQ(lines[0].contents.size(), 1);
    EXPECT_EQ(static_cast<ReportWriter::TextContent *>(lines[0].contents[0].content.get())->text, page.title());
    ASSERT_EQ(lines[1].contents.size(), 1);
    // The kind is asserted before the content is cast, because the static_cast below checks
    // nothing itself.
    ASSERT_EQ(lines[1].contents[0].kind, ReportWriter::TableKind);
    const auto *table = static_cast<ReportWriter::TableContent *>(lines[1].contents[0].content.get());
    EXPECT_EQ(table->rows, 3);
    EXPECT_EQ(table->columns, 4);
    EXPECT_FALSE(table->titleVisible);
    // The first eight texts are the header row and the first data row, four columns each.
    EXPECT_EQ(table->cellTexts.mid(0, 8), (QStringList{tr("TheFileName"), tr("Date"), tr("Time"), tr("Remark"),
                                                       QString(), tr("Unknown"), tr("Unknown"), QString()}));
}
