// The template forms of a content page: XML checked with xmllint and read back by our reader; the
// legacy stream written and read back; damaged and hostile streams and documents.
#include "ReportModelFixture.h"

#include "dovran/svc/model/graphicsItem/ContentPageItemObj.h"
#include "dovran/svc/model/graphicsItem/RadiometricCellItem.h"
#include "dovran/svc/model/graphicsItem/ReportLineItemObj.h"

#include <QBuffer>
#include <cmath>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libxml/parser.h>

using namespace Orlune;
using reporttest::TestCell;
using reporttest::lineLayoutText;

namespace {

using XmlDoc = std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)>;

// The deleter frees the whole tree, so nodes that a page writes into the document need no cleanup
// of their own.
XmlDoc newDoc() { return XmlDoc(xmlNewDoc(BAD_CAST "1.0"), xmlFreeDoc); }

// Gives an empty pointer when the text is not well-formed. XML_PARSE_NONET keeps the parser from
// fetching anything over the network.
XmlDoc parse(const QByteArray &text)
{
    return XmlDoc(xmlReadMemory(text.constData(), text.size(), "content.xml", "UTF-8", XML_PARSE_NONET), xmlFreeDoc);
}

QByteArray serialise(xmlDocPtr doc)
{
    xmlChar *bytes = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(doc, &bytes, &size, "UTF-8", 1);
    // The bytes are copied before the libxml buffer is freed. The length is passed on, so the text
    // does not depend on a terminating zero.
    const QByteArray text(reinterpret_cast<const char *>(bytes), size);
    xmlFree(bytes);
    return text;
}

// xmllint's answer to an XPath expression over the document text.
QString xpath(const QByteArray &document, const QString &expression)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("content.xml");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(document);
    file.close();
    QProcess xmllint;
    // Starts the program directly without a shell, so the expression needs no quoting. If xmllint
    // is not installed the answer is an empty string, and the comparisons with a non-empty value
    // fail. Trimming drops the newline after the result.
    xmllint.start("xmllint", {"--xpath", expression, path});
    xmllint.waitForFinished(10000);
    return QString::fromUtf8(xmllint.readAllStandardOutput()).trimmed();
}

// A page with cells of every persisted kind the tests build: labelled test cells in lines 0 and 2, a
// measurement cell in line 3 that is the chief.
std::unique_ptr<ContentPageItemObj> samplePage()
{
    auto page = std::make_unique<ContentPageItemObj>();
    page->lineAt(0)->appendCell(new TestCell(4, 37, QString::fromUtf8("Prüfbericht 报告")));
    page->lineAt(0)->appendCell(new TestCell(2, 9, "logo"));
    auto *wide = new TestCell(4, 37, "wide");
    page->lineAt(2)->appendCell(wide);
    // 20 units of 26 make a rectangle 520 wide, the number the XML test computes from its right
    // and left edges.
    wide->setUnitWidth(20);
    auto *measurement = new RadiometricCellItem;
    page->lineAt(3)->appendCell(measurement);
    // Sized in whole units, 30 wide and 10 high, so that snapping to the grid has nothing to round
    // and both round trips can compare exactly.
    measurement->setRect(QRectF(0, 0, 30 * 26, 10 * 58), true);
    page->setChiefCell(measurement);
    return page;
}

// What a person would compare: per line, kinds, widths and labels of the cells.
QStringList describe(const ReportPageItemObj &page)
{
    QStringList lines;
    for (ReportLineItemObj *line : page.lines()) {
        QStringList cells;
        for (ReportCellItem *cell : line->cellItems()) {
            // Gives entries such as 37:4x1:wide, which is kind, width by height and label. A test
            // cell without a label still ends in a colon, which tells it apart from a measurement
            // cell. Positions are not part of the text, so equal descriptions do not prove equal
            // geometry.
            QString text = QString("%1:%2x%3").arg(cell->cellKind()).arg(cell->unitSize().width()).arg(cell->unitSize().height());
            if (auto *test = dynamic_cast<TestCell *>(cell))
                text += ":" + test->label();
            if (auto *measurement = graphicsItemCast<RadiometricCellItem>(cell, RadiometricCellItemType))
                text += measurement->chiefCellFlag() ? ":chief" : "";
            cells << text;
        }
        lines << cells.join(' ');
    }
    return lines;
}

QByteArray streamOf(ContentPageItemObj &page)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // writeStream does not write this leading number, whereas readStream is given the stream from
    // its very start and has to consume it. Without it the reader would take the first field of
    // the page for it.
    stream << qint32(3);
    page.writeStream(stream);
    return bytes;
}

QDataStream::Status readStreamInto(ContentPageItemObj &page, const QByteArray &bytes)
{
    QDataStream stream(bytes);
    page.readStream(stream);
    // The stream's status is the only result used here; a failed read may still have changed the
    // page.
    return stream.status();
}

} // namespace

TEST(PagePersistence, TwoEmptyLinesWriteTheFrameOnly)
{
    ContentPageItemObj page;
    // Removing index 2 again and again works because the later lines move up; a new page loses 14
    // of its 16 lines.
    while (page.lines().size() > 2)
        page.removeLine(2);
    auto doc = newDoc();
    ASSERT_TRUE(page.writeXml(doc.get(), reporttest::emptyPackage()));
    const QByteArray text = serialise(doc.get());
    EXPECT_EQ(xpath(text, "string(/Page/type)"), "content");
    EXPECT_EQ(xpath(text, "string(/Page/Style/Font/bold)"), "true");
    EXPECT_EQ(xpath(text, "string(/Page/Style/Font/family)"), "MicroSoft YaHei");
    // The four children are type, Style and the two rows, so nothing else may be written at the
    // top level.
    EXPECT_EQ(xpath(text, "count(/Page/*)"), "4");
    EXPECT_EQ(xpath(text, "count(/Page/Row)"), "2");
    EXPECT_EQ(xpath(text, "concat(/Page/Row[1]/id, ',', /Page/Row[2]/id)"), "0,1");
    EXPECT_EQ(xpath(text, "count(/Page/Row/*)"), "2") << "each row holds only its id";
    // A missing document and a missing package are each refused by themselves.
    EXPECT_FALSE(page.writeXml(nullptr, reporttest::emptyPackage()));
    EXPECT_FALSE(page.writeXml(doc.get(), nullptr));
}

TEST(PagePersistence, XmlRoundTripKeepsLinesCellsAndTheChief)
{
    // Held for the whole scope by the tests that read cells back; the tests without cells in their
    // input do without it.
    reporttest::CellKinds kinds;
    auto page = samplePage();
    auto doc = newDoc();
    ASSERT_TRUE(page->writeXml(doc.get(), reporttest::emptyPackage()));
    const QByteArray text = serialise(doc.get());
    EXPECT_EQ(xpath(text, "count(/Page/Row)"), "16");
    EXPECT_EQ(xpath(text, "count(//Cell)"), "4");
    EXPECT_EQ(xpath(text, "string(/Page/Row[1]/Cell[1]/type)"), "textUnitCell");
    EXPECT_EQ(xpath(text, "string(/Page/Row[1]/Cell[2]/serialNum)"), "1");
    EXPECT_EQ(xpath(text, "string(/Page/Row[1]/Cell[1]/property/label)"), QString::fromUtf8("Prüfbericht 报告"));
    EXPECT_EQ(xpath(text, "number(/Page/Row[3]/Cell/property/unitRect/right) - "
                          "number(/Page/Row[3]/Cell/property/unitRect/left)"),
              "520");
    EXPECT_EQ(xpath(text, "string(/Page/Row[4]/Cell/property/chiefCellFlag)"), "true");
    EXPECT_EQ(xpath(text, "string(/Page/Row[4]/Cell/property/maxiumUnit/maxiumUnitWidth)"), "61");

    // The copy is read from the serialised text and not from the tree in memory, so escaping and
    // the encoding of the non-Latin label are covered as well.
    auto read = parse(text);
    ASSERT_TRUE(read);
    ContentPageItemObj copy;
    ASSERT_TRUE(copy.readXml(xmlDocGetRootElement(read.get()), reporttest::emptyPackage()));
    EXPECT_EQ(describe(copy), describe(*page));
    // The chief has to point at the copy's own measurement cell, not just carry the flag.
    EXPECT_EQ(copy.chiefCell(), copy.radiometricCells().first());
}

TEST(PagePersistence, MoreRowsThanLinesGrowThePage)
{
    QByteArray text = "<Page>";
    // 20 rows against the 16 lines of a new page, so four lines have to be added while reading.
    for (int i = 0; i < 20; ++i)
        text += "<Row><id>" + QByteArray::number(i) + "</id></Row>";
    text += "</Page>";
    auto doc = parse(text);
    ContentPageItemObj page;
    ASSERT_TRUE(page.readXml(xmlDocGetRootElement(doc.get()), reporttest::emptyPackage()));
    EXPECT_EQ(page.lines().size(), 20);
}

TEST(PagePersistence, ARowWithAnUnknownKindIsNotRead)
{
    reporttest::CellKinds kinds;
    // The third type differs from a known one only in its first capital, and kinds are matched by
    // exact case. That one cell costs the whole row its contents: the first two cells exist at
    // their default sizes, but their labels a and b are not taken over. The read as a whole still
    // succeeds.
    const QByteArray text = "<Page><Row><id>0</id>"
                            "<Cell><type>textUnitCell</type><property><label>a</label></property></Cell>"
                            "<Cell><type>logoCell</type><property><label>b</label></property></Cell>"
                            "<Cell><type>TextUnitCell</type></Cell>"
                            "</Row></Page>";
    auto doc = parse(text);
    ContentPageItemObj page;
    ASSERT_TRUE(page.readXml(xmlDocGetRootElement(doc.get()), reporttest::emptyPackage()));
    EXPECT_EQ(describe(page).first(), "37:4x1: 9:2x1:") << "two cells built, neither read";
}

TEST(PagePersistence, HostileDocumentsAreBounded)
{
    reporttest::CellKinds kinds;
    QByteArray rows = "<Page>";
    // 300 rows are over the limit for a page. The count has to be refused before a line is added,
    // which is why the page still has its 16 lines.
    for (int i = 0; i < 300; ++i)
        rows += "<Row/>";
    rows += "</Page>";
    auto tooMany = parse(rows);
    ContentPageItemObj page;
    EXPECT_FALSE(page.readXml(xmlDocGetRootElement(tooMany.get()), reporttest::emptyPackage()));
    EXPECT_EQ(page.lines().size(), 16) << "nothing read";

    // Each edge is a number a parser may accept but a grid cannot hold: not a number, infinite,
    // far too large and negative.
    const QByteArray nan = "<Page><Row><Cell><type>textUnitCell</type><property><unitRect>"
                           "<top>nan</top><left>-inf</left><bottom>1e300</bottom><right>-5</right>"
                           "</unitRect></property></Cell></Row></Page>";
    auto bad = parse(nan);
    ContentPageItemObj other;
    // Bad numbers do not fail the read; they are brought into range, so the cell exists with a
    // finite rectangle and a size inside the grid.
    ASSERT_TRUE(other.readXml(xmlDocGetRootElement(bad.get()), reporttest::emptyPackage()));
    ReportCellItem *cell = other.cellsOfType(-1).first();
    EXPECT_GE(cell->unitSize().width(), 0);
    EXPECT_LE(cell->unitSize().height(), 64);
    EXPECT_TRUE(std::isfinite(cell->rect().width()));
    EXPECT_FALSE(other.readXml(nullptr, reporttest::emptyPackage()));
}

TEST(PagePersistence, UnitLimitsOutsideOneTo64AreRefused)
{
    TestCell cell(4);
    // A pair is refused when either side is outside 1 to 64, even if the other is fine, as with 65
    // by 10 or 10 by 0.
    const std::vector<std::pair<int, int>> refused = {{65, 10}, {0, 5}, {10, 0}, {-1, -1}, {1073745536, 3}};
    for (const auto &units : refused) {
        EXPECT_FALSE(cell.setMaxUnits(units.first, units.second)) << units.first << " x " << units.second;
        EXPECT_FALSE(cell.setMinUnits(units.first, units.second)) << units.first << " x " << units.second;
    }
    // The refused calls must leave no trace, so both limits still hold their starting values.
    EXPECT_EQ(cell.maxUnits(), QSize(64, 64));
    EXPECT_EQ(cell.minUnits(), QSize(1, 1));
    EXPECT_TRUE(cell.setMaxUnits(61, 61));
    EXPECT_TRUE(cell.setMinUnits(6, 6));
    // The width is cut to 64 and the negative height raised to 0. The limits of 61 and 6 set just
    // before play no part: setRect bounds the size by the grid alone.
    cell.setRect(QRectF(0, 0, 1e300, -5), true);
    EXPECT_EQ(cell.unitSize(), QSize(64, 0)) << "a rectangle beyond the grid snaps to its edge";
}

TEST(PagePersistence, StreamRoundTripKeepsKindsInTheirLines)
{
    reporttest::CellKinds kinds;
    auto page = samplePage();
    const QByteArray bytes = streamOf(*page);
    ContentPageItemObj copy;
    EXPECT_EQ(readStreamInto(copy, bytes), QDataStream::Ok);
    EXPECT_EQ(describe(copy), describe(*page));
}

TEST(PagePersistence, EveryTruncationEndsTheReadWithAnError)
{
    reporttest::CellKinds kinds;
    auto page = samplePage();
    const QByteArray bytes = streamOf(*page);
    // Cuts the stream after each possible byte count, from nothing up to one byte short, and reads
    // into a fresh page, so leftovers of one read cannot influence the next. Any status but Ok
    // counts as an error.
    for (int length = 0; length < bytes.size(); ++length) {
        ContentPageItemObj copy;
        EXPECT_NE(readStreamInto(copy, bytes.left(length)), QDataStream::Ok) << "truncated at " << length;
        EXPECT_LE(copy.lines().size(), ReportPageItemObj::kMaxLinesPerPage);
    }
}

TEST(PagePersistence, DamagedStreamsStopWithAnErrorStatus)
{
    reporttest::CellKinds kinds;
    auto streamOfValues = [](const std::function<void(QDataStream &)> &write) {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream.setVersion(0);
        // The cases share this head, so they differ only in the values that write adds after it.
        stream << qint32(3) << QString("alignLeft");
        write(stream);
        return bytes;
    };
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    const std::vector<Case> cases = {
        {"a content record for a line the page does not have",
         streamOfValues([](QDataStream &s) { s << qint32(0x7ffffffe) << qint32(40) << qint32(0x80000001); })},
        {"more kinds in a line than a line can hold", streamOfValues([](QDataStream &s) {
             s << qint32(0);
             for (int i = 0; i < 1000; ++i)
                 s << qint32(37);
         })},
        {"line indexes that would grow the page without end", streamOfValues([](QDataStream &s) {
             // The indexes run from 1000 to 2999, all beyond the lines a page may have; adding
             // lines up to such an index would have to be refused.
             for (int i = 0; i < 2000; ++i)
                 s << qint32(1000 + i) << qint32(0x80000000);
         })},
        {"records that end out of step", streamOfValues([](QDataStream &s) {
             // The values come in a plausible order at first and then break off, so the error has
             // to be noticed in the middle of the records.
             s << qint32(0) << qint32(0x80000000) << qint32(0x7ffffffe) << qint32(0) << qint32(0x80000001)
               << qint32(12345) << qint32(0x7fffffff);
         })},
    };
    for (const Case &c : cases) {
        ContentPageItemObj page;
        EXPECT_NE(readStreamInto(page, c.bytes), QDataStream::Ok) << c.name;
        // A failed read may leave part of its work behind, so the limits on lines and on cells per
        // line are checked besides the status.
        EXPECT_LE(page.lines().size(), ReportPageItemObj::kMaxLinesPerPage) << c.name;
        for (ReportLineItemObj *line : page.lines())
            EXPECT_LE(line->cellItems().size(), ReportLineItemObj::kMaxCellsPerLine) << c.name;
    }
}
