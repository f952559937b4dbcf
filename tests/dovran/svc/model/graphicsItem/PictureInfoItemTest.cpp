// The picture information table: its visibility map through XML and streams, bounded stream
// counts, the link to a measurement cell.
#include "ReportModelFixture.h"

#include "dovran/svc/model/graphicsItem/ContentPageItemObj.h"
#include "dovran/svc/model/graphicsItem/PictureInfoItem.h"
#include "dovran/svc/model/graphicsItem/RadiometricCellItem.h"
#include "dovran/svc/model/graphicsItem/ReportCellFactory.h"
#include "dovran/svc/model/graphicsItem/ReportLineItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportXml.h"
#include "dovran/svc/model/graphicsItem/TableTextCellItem.h"
#include "dovran/svc/model/graphicsItem/TextUnitItemV2.h"

#include "dovran/report/writer/ReportWriter.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <gtest/gtest.h>
#include <libxml/parser.h>

using namespace Orlune;

namespace {

// A content page with a measurement cell and a picture information cell in its first line.
struct InfoPage
{
    // Declared before the page because members are initialised in declaration order and the page's
    // initialiser reads this value.
    const bool singleLine = false;
    ContentPageItemObj page{singleLine};
    // Neither cell is deleted by the struct: once appended to a line they belong to the page's
    // item tree. A test may delete the measurement cell itself to see how the information cell
    // reacts, and must not use the pointer afterwards.
    RadiometricCellItem *picture = new RadiometricCellItem;
    PictureInfoItem *info = new PictureInfoItem;

    InfoPage()
    {
        page.lineAt(0)->appendCell(picture);
        // 520 wide and 232 high. The size is set once the cell is in its line, and the layout is
        // activated at the end so that tests start from settled rectangles.
        picture->setRect(QRectF(0, 0, 20 * 26, 4 * 58), true);
        page.lineAt(0)->appendCell(info);
        // Both cells are on the page by now. Streams store the link as a line and a position in
        // that line, so a link to a cell outside the page could not be written that way.
        info->setLinkedCell(picture);
        page.layout()->activate();
    }
};

QString text(const PictureInfoItem &info, int row, int column)
{
    return info.cellProperty(row, column, UnitFullTextRole).toString();
}

QStringList captions(const PictureInfoItem &info)
{
    // Reads column 0, the captions; the values are in column 1. The list is as long as the table
    // has rows, so rows without a visible item show up as empty strings.
    QStringList shown;
    for (int row = 0; row < info.rowCount(); ++row)
        shown << text(info, row, 0);
    return shown;
}

// The context string must match the one the item translates with. Without a matching translation
// Qt hands back the id itself, and then the comparisons with this helper would still hold; the
// test of a new cell therefore also checks that the title differs from its id.
QString caption(const char *id) { return QCoreApplication::translate("Orlune::PictureInfoItem", id); }

// One visibility entry in the order it is streamed: four bytes of id, then one byte for the flag,
// so five bytes an entry.
struct Entry
{
    qint32 id;
    bool visible;
};

// A stream record as a template carries it; entryCount may lie about the entries that follow.
QByteArray infoRecord(qint32 rows, quint64 entryCount, const std::vector<Entry> &entries, qint32 line = -1,
                      qint32 ordinal = -1)
{
    // The fields ahead of the entries take 76 bytes: 28 for alignment, rows, columns and the two
    // unit sizes, 32 for the rectangle as four doubles, 8 for the link and 8 for the count. The
    // tests cut records at offsets that follow from this layout, so a change here moves those
    // cuts.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(0);
    out << qint32(4) << rows << qint32(2) << QSize(30, 12) << QSize(3, 1) << QRectF(0, 0, 24 * 26, 3 * 58) << line
        << ordinal << entryCount;
    for (const Entry &e : entries)
        out << e.id << e.visible;
    return bytes;
}

// Reads a "Cell" whose "property" holds only the given "visConfig" element.
void readVisConfig(PictureInfoItem *info, const char *visConfig)
{
    // The helper returns void because ASSERT macros need that. A failed ASSERT leaves just this
    // helper, and the calling test runs on.
    const QByteArray xml = QByteArray("<Cell><property>") + visConfig + "</property></Cell>";
    xmlDocPtr doc = xmlReadMemory(xml.constData(), xml.size(), nullptr, nullptr, 0);
    ASSERT_NE(doc, nullptr);
    // EXPECT rather than ASSERT, so that the document is freed even when the cell refuses the
    // element.
    EXPECT_TRUE(info->readXml(xmlDocGetRootElement(doc), reporttest::emptyPackage()));
    xmlFreeDoc(doc);
}

// The map of a new cell, and also what it returns to when its linked measurement cell is deleted.
std::map<int, bool> fourShown() { return {{0, true}, {1, true}, {2, true}, {3, true}}; }

} // namespace

TEST(PictureInfoItem, NewCellShowsFourItemsInItsOneRowTable)
{
    PictureInfoItem info;
    // Compared with plain numbers, not with the constants, so that renumbering a constant is
    // noticed here; the factory check at the end uses the constants.
    EXPECT_EQ(info.type(), 65828);
    EXPECT_TRUE(info.isTypeOf(ReportCellItemWithLinkedPicType));
    EXPECT_FALSE(info.isTypeOf(EntryItemType));
    EXPECT_EQ(info.cellKind(), 36);
    EXPECT_EQ(info.storedKind(), 36);
    EXPECT_EQ(info.typeName(), "pictureInfoCell");
    EXPECT_EQ(info.columnCount(), 2);
    EXPECT_EQ(info.rowCount(), 1) << "the table starts with one row";
    // Four visible items but one row: the map does not set the row count of a new cell. Rows are
    // filled with visible items in id order, so just the caption of id 0 fits.
    EXPECT_EQ(info.visConfig(), fourShown());
    EXPECT_EQ(info.title(), caption("ImageInformationiSyPLtIhMm"));
    EXPECT_NE(info.title(), "ImageInformationiSyPLtIhMm") << "the title is translated";
    EXPECT_EQ(captions(info), QStringList{caption("PictureName")});
    EXPECT_EQ(text(info, 0, 1), QString()) << "no value has a source";
    // The caller owns what the factory makes, hence the unique_ptr.
    std::unique_ptr<ReportCellItem> made(ReportCellFactory::create(PictureInfoCellKind));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->type(), PictureInfoItemType);
}

TEST(PictureInfoItem, HiddenItemsLeaveTheirRowsAndComeBackWhenTheMeasurementCellGoes)
{
    InfoPage p;
    // 1 + 3 = 4 rows, enough for the four items, so a hidden item shows as a blank row at the end
    // and not as a shorter table.
    p.info->appendRows(3);
    // Starting from ids 0 to 3 all true: id 2 turns false, "x7" converts to 0 and turns id 0
    // false, and id 9 is added as true. Ids 1 and 3 remain with captions and move up into rows 0
    // and 1; id 9 takes part in the map but has no caption to show.
    readVisConfig(p.info, "<visConfig><visible id=\"2\">false</visible><visible id=\"x7\">false</visible>"
                          "<visible id=\"9\">true</visible></visConfig>");
    const std::map<int, bool> read = {{0, false}, {1, true}, {2, false}, {3, true}, {9, true}};
    EXPECT_EQ(p.info->visConfig(), read) << "an id that is no number is id 0; unnamed ids keep theirs";
    EXPECT_EQ(p.info->rowCount(), 4) << "reading the map does not change the rows";
    EXPECT_EQ(captions(*p.info), (QStringList{caption("Resolution"), caption("CreatedName"), QString(), QString()}));

    // Deleting the linked cell clears the link and puts the map back to its default, which also
    // drops the added id 9. The four rows then have an item each again.
    delete p.picture;
    EXPECT_EQ(p.info->linkedCell(), nullptr);
    EXPECT_EQ(p.info->visConfig(), fourShown());
    EXPECT_EQ(p.info->rowCount(), 4);
    EXPECT_EQ(captions(*p.info), (QStringList{caption("PictureName"), caption("Resolution"), caption("ImageSize"),
                                              caption("CreatedName")}));
}

TEST(PictureInfoItem, XmlCarriesTableVisibilityAndLink)
{
    InfoPage source;
    source.info->appendRows(1);
    // With id 1 hidden the two rows hold the captions of ids 0 and 2. A copy that lost the map
    // would show ids 0 and 1 instead, so the comparison of captions below can tell the difference.
    readVisConfig(source.info, "<visConfig><visible id=\"1\">false</visible></visConfig>");

    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    ASSERT_TRUE(source.page.writeXml(doc, reporttest::emptyPackage()));
    xmlChar *written = nullptr;
    int length = 0;
    // libxml2 allocates the dump, so it goes back through xmlFree once it has been copied into the
    // QString.
    xmlDocDumpMemory(doc, &written, &length);
    const QString dump = QString::fromUtf8(reinterpret_cast<const char *>(written), length);
    xmlFree(written);
    EXPECT_TRUE(dump.contains("<type>pictureInfoCell</type>"));
    // The element lists the four ids in ascending order, including those that were never named
    // when the map was read.
    EXPECT_TRUE(dump.contains("<visConfig><visible id=\"0\">true</visible><visible id=\"1\">false</visible>"
                              "<visible id=\"2\">true</visible><visible id=\"3\">true</visible></visConfig>"))
        << dump.toStdString();

    ContentPageItemObj copy;
    ASSERT_TRUE(copy.readXml(xmlDocGetRootElement(doc), reporttest::emptyPackage()));
    xmlFreeDoc(doc);
    const QList<ReportCellItem *> cells = copy.lineAt(0)->cellItems();
    ASSERT_EQ(cells.size(), 2);
    // The type is asserted before the static_cast, which does no check of its own.
    ASSERT_EQ(cells[1]->type(), PictureInfoItemType);
    auto *read = static_cast<PictureInfoItem *>(cells[1]);
    EXPECT_EQ(read->visConfig(), source.info->visConfig());
    EXPECT_EQ(read->rowCount(), 2);
    EXPECT_EQ(captions(*read), captions(*source.info));
    // The link must lead to the copy's own measurement cell. A pointer to the source's cell would
    // mean the link had not been resolved on the new page.
    EXPECT_EQ(read->linkedCell(), cells[0]);
    EXPECT_EQ(read->rect().size(), source.info->rect().size());

    // This node never joins a document, so it is freed by itself.
    xmlNodePtr row = xmlNewNode(nullptr, BAD_CAST "Row");
    EXPECT_FALSE(source.info->writeXml(row, nullptr)) << "no package, nothing";
    xmlFreeNode(row);
}

TEST(PictureInfoItem, StreamRecordsSetRowsAndEntries)
{
    InfoPage source;
    source.info->appendRows(2);
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // Writer and reader must agree on the stream version, since the encoding of Qt types
        // depends on it.
        out.setVersion(0);
        source.info->writeStream(out);
    }
    InfoPage target;
    // The fixture links the cell already. Clearing the link first means that the later comparison
    // with the measurement cell proves the record restored it.
    target.info->setLinkedCell(nullptr);
    {
        QDataStream in(bytes);
        in.setVersion(0);
        target.info->readStream(in);
        EXPECT_EQ(in.status(), QDataStream::Ok);
        // Reading has to stop exactly at the end of the record, because further data follows
        // directly in a longer stream.
        EXPECT_TRUE(in.atEnd());
    }
    EXPECT_EQ(target.info->rowCount(), 3);
    EXPECT_EQ(target.info->linkedCell(), target.picture);
    EXPECT_EQ(target.info->visConfig(), fourShown());

    // Both cases start from four rows and the default map; the expected values are what is left
    // after the record has been merged in.
    struct Case
    {
        const char *what;
        qint32 rows;
        std::vector<Entry> entries;
        int expectedRows;
        std::map<int, bool> expectedMap;
    };
    // In the first case the table shrinks from four rows to two, id 1 becomes hidden, and ids 2
    // and 3 keep their values because the record does not name them. In the second the map grows
    // to five ids while the table stays at four rows, so entries do not add rows.
    const Case cases[] = {
        {"two rows read into four", 2, {{0, true}, {1, false}}, 2, {{0, true}, {1, false}, {2, true}, {3, true}}},
        {"a fifth entry is added", 4, {{0, true}, {1, true}, {2, true}, {3, true}, {4, true}}, 4,
         {{0, true}, {1, true}, {2, true}, {3, true}, {4, true}}},
    };
    for (const Case &c : cases) {
        InfoPage page;
        page.info->appendRows(3);
        const QByteArray record = infoRecord(c.rows, c.entries.size(), c.entries);
        QDataStream in(record);
        in.setVersion(0);
        page.info->readStream(in);
        EXPECT_EQ(in.status(), QDataStream::Ok) << c.what;
        EXPECT_EQ(page.info->rowCount(), c.expectedRows) << c.what;
        EXPECT_EQ(page.info->visConfig(), c.expectedMap) << c.what;
        EXPECT_EQ(page.info->maxUnits(), QSize(30, 12)) << c.what;
        EXPECT_EQ(page.info->hAlignment(), 4) << c.what;
        EXPECT_EQ(page.info->linkedCell(), page.picture) << c.what << ": -1, -1 leaves the link alone";
    }
}

TEST(PictureInfoItem, VersionZeroRecordMatchesTheFileByteForByte)
{
    // A record as a template file carries it (big-endian, stream version 0), written out by hand:
    // the entry count is a 64-bit number, high half first.
    const QByteArray head = QByteArray::fromHex("00000004"            // alignment
                                                "00000002"            // rows
                                                "00000002"            // columns
                                                "0000001e0000000c"    // maximum units 30 x 12
                                                "0000000300000001");  // minimum units 3 x 1
    // Big-endian doubles. 0x4083800000000000 is 512 * 1.21875 = 624, and 0x4065c00000000000 is 128
    // * 1.359375 = 174.
    const QByteArray rect = QByteArray::fromHex("0000000000000000" "0000000000000000" // x, y
                                                "4083800000000000" "4065c00000000000"); // 624 x 174
    // An entry is four bytes of id and one of visibility: 0000000700 is id 7, hidden. The ids
    // ascend, which is also the order in which the map writes them, so the entries can be compared
    // byte for byte after a round trip.
    const QByteArray tail = QByteArray::fromHex("ffffffff" "ffffffff" // no link
                                                "0000000000000005"    // five entries
                                                "0000000001" "0000000100" "0000000201" "0000000301" "0000000700");
    InfoPage page;
    QDataStream in(head + rect + tail);
    in.setVersion(0);
    page.info->readStream(in);
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(page.info->rowCount(), 2);
    EXPECT_EQ(page.info->visConfig(), (std::map<int, bool>{{0, true}, {1, false}, {2, true}, {3, true}, {7, false}}));
    EXPECT_EQ(page.info->maxUnits(), QSize(30, 12));

    QByteArray written;
    {
        QDataStream out(&written, QIODevice::WriteOnly);
        out.setVersion(0);
        page.info->writeStream(out);
    }
    // 28 + 32 + 41 = 101 bytes. The first 28 and the last 33, which are the count and five
    // entries, are compared exactly; the rectangle and the link between them may differ.
    ASSERT_EQ(written.size(), head.size() + rect.size() + tail.size());
    EXPECT_EQ(written.left(head.size()).toHex(), head.toHex());
    // The rectangle is where the page's layout put the cell; the link (-1, -1 read) stays the
    // page's measurement cell.
    EXPECT_EQ(written.right(tail.size() - 8).toHex(), tail.mid(8).toHex());
}

TEST(PictureInfoItem, BadStreamRecordsChangeNothing)
{
    InfoPage page;
    // A cell of another type, at a valid place on the page, for the case in which the link leads
    // to something that is no measurement cell.
    auto *textCell = new TextUnitItemV2(4, 1, 4);
    page.page.lineAt(1)->appendCell(textCell);
    page.page.layout()->activate();
    const std::vector<Entry> one = {{2, false}};
    // Differs from the page's state in rows (3 against 1), maximum units (30 x 12 against 64 x 64)
    // and the visibility of id 2, so a partly applied record shows up in the checks below.
    const QByteArray good = infoRecord(3, 1, one);
    struct Case
    {
        const char *what;
        QByteArray record;
        bool corrupt; // the stream is marked so that the page stops reading
    };
    // The record with one entry is 81 bytes; without its last 16 it has 65 and ends one byte into
    // the link's position. The count of 2^40 must be checked at its full 64 bits: cut down to 32
    // bits it would be 0 and pass for an empty list.
    const Case cases[] = {
        {"row count beyond the table limit", infoRecord(65, 1, one), true},
        {"negative row count", infoRecord(-1, 1, one), true},
        {"entry count beyond the limit", infoRecord(3, 65, one), true},
        {"entry count of 2^40 with one entry", infoRecord(3, quint64(1) << 40, one), true},
        {"entries cut short", infoRecord(3, 3, one), false},
        {"truncated before the count", good.left(good.size() - 16), false},
        {"empty", QByteArray(), false},
        {"link to a text cell", infoRecord(3, 1, one, textCell->lineIndex(), textCell->ordinalInLine()), false},
        {"link to nothing", infoRecord(3, 1, one, 7, 9), false},
    };
    // The cases share one page, and each of them expects the starting state, so a record that did
    // change something would make the later cases fail too.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Taken before each read, because the layout and not the test decides the size of the
        // cell.
        const QSizeF size = page.info->rect().size();
        QDataStream in(c.record);
        in.setVersion(0);
        page.info->readStream(in);
        EXPECT_EQ(page.info->rowCount(), 1);
        EXPECT_EQ(page.info->visConfig(), fourShown());
        EXPECT_EQ(page.info->rect().size(), size);
        EXPECT_EQ(page.info->linkedCell(), page.picture);
        EXPECT_EQ(page.info->maxUnits(), QSize(64, 64));
        if (c.corrupt) {
            EXPECT_EQ(in.status(), QDataStream::ReadCorruptData);
        }
    }
    // A refused link still reads the whole record, so whatever follows it is read in step.
    QByteArray followed = infoRecord(3, 1, one, 7, 9);
    {
        // Append keeps the record in the array; opening it as WriteOnly would empty it first.
        QDataStream out(&followed, QIODevice::Append);
        out << qint32(0x5a5a5a5a);
    }
    QDataStream in(followed);
    in.setVersion(0);
    page.info->readStream(in);
    qint32 next = 0;
    in >> next;
    // Out of step by even one byte, this would come back as another number, or as 0 if the stream
    // ran out.
    EXPECT_EQ(next, 0x5a5a5a5a);

    // A cell that is in no line has no page to write its record for, and not even the leading
    // fields are written.
    PictureInfoItem offPage;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    offPage.writeStream(out);
    EXPECT_TRUE(bytes.isEmpty()) << "off a page nothing is written";
}

TEST(PictureInfoItem, LinkChangesAndNotificationsKeepTheVisibility)
{
    InfoPage p;
    auto *second = new RadiometricCellItem;
    p.page.lineAt(1)->appendCell(second);
    readVisConfig(p.info, "<visConfig><visible id=\"0\">false</visible></visConfig>");
    // What the map must still be after a change of link, a notification and the deletion of the
    // former cell. This differs from deleting the cell that is currently linked, which resets the
    // map.
    const std::map<int, bool> hidden = {{0, false}, {1, true}, {2, true}, {3, true}};
    p.info->setLinkedCell(second);
    EXPECT_EQ(p.info->linkedCell(), second);
    // A notification from the linked cell refreshes the table but must not bring the hidden item
    // back. With a single row, the first visible caption is the one of id 1.
    second->notifyLinkedCells();
    EXPECT_EQ(p.info->visConfig(), hidden);
    EXPECT_EQ(captions(*p.info), QStringList{caption("Resolution")});
    delete p.picture;
    EXPECT_EQ(p.info->linkedCell(), second) << "the old cell no longer matters";
    EXPECT_EQ(p.info->visConfig(), hidden);
}

TEST(PictureInfoItem, RenderedTableLooksRight)
{
    InfoPage p;
    delete p.picture; // all four items shown, one row each
    p.info->setRect(QRectF(0, 0, 24 * 26, p.info->rect().height()), true);
    QGraphicsScene scene;
    // The scene would delete the items it still holds, but this page is a member of the fixture on
    // the stack. It is therefore taken out again before the scene is destroyed.
    scene.addItem(&p.page);
    p.page.layout()->activate();
    QPointF origin;
    // The origin handed back is the scene point of the image's top left pixel. The pixel counts
    // below need it together with the same zoom of 0.5.
    const QImage shot = reporttest::renderItem(p.info, 0.5, 10, &origin);
    reporttest::saveShot(shot, "picture_info_cell");
    // The title and each item's caption in the first column are written out.
    EXPECT_GT(reporttest::darkPixelsIn(shot, origin, 0.5, p.info->grid()->titleCell()), 0) << "title";
    ASSERT_EQ(p.info->rowCount(), 4);
    for (int row = 0; row < 4; ++row)
        EXPECT_GT(reporttest::darkPixelsIn(shot, origin, 0.5, p.info->grid()->cell(row, 0)), 0) << "caption " << row;
    scene.removeItem(&p.page);
}

TEST(PictureInfoItem, WritesATitledTwoColumnTableIntoTheDocument)
{
    InfoPage p;
    // Leaves the table as the only content of the page and gives it its four rows, so exactly one
    // line with one content is expected.
    delete p.picture;
    p.info->setRect(QRectF(0, 0, 24 * 26, p.info->rect().height()), true);
    QTemporaryDir folder;
    ReportWriter writer(folder.filePath("report.odt"), folder.path() + "/");
    ASSERT_TRUE(p.page.generateContent(&writer));
    ASSERT_EQ(writer.pages().size(), 1);
    const QList<ReportWriter::Line> lines = writer.pages().first();
    ASSERT_EQ(lines.size(), 1);
    ASSERT_EQ(lines[0].contents.size(), 1);
    ASSERT_EQ(lines[0].contents[0].kind, ReportWriter::TableKind);
    // The content is held through a base pointer; the assertion on its kind just before makes this
    // cast valid.
    const auto *table = static_cast<ReportWriter::TableContent *>(lines[0].contents[0].content.get());
    EXPECT_TRUE(table->titleVisible);
    EXPECT_EQ(table->title, caption("ImageInformationiSyPLtIhMm"));
    EXPECT_EQ(table->rows, 4);
    EXPECT_EQ(table->columns, 2);
    // The texts run row by row, so a cell is at row * 2 + column, and the first four are caption
    // and value of rows 0 and 1. The values are empty because no measurement cell is linked.
    EXPECT_EQ(table->cellTexts.mid(0, 4), (QStringList{caption("PictureName"), QString(), caption("Resolution"), QString()}));
}
