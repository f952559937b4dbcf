/*
 * Exports small sample reports as OpenDocument text and checks the resulting zip package from
 * outside, with tools such as zipinfo, xmllint, Python's odf module and LibreOffice. A test hands
 * a fill function to exportOdt, which writes the package into the fixture's temporary folder,
 * records its path in m_path and returns content.xml. Other entries are read through m_path
 * afterwards, so exportOdt has to run first. The XPath checks match by local-name(), and a style
 * name found by one query often feeds the next. The last test reads one report twice, from the
 * package and from LibreOffice's rewriting of it, and holds both to the same facts.
 */
#include "support/ReportSamples.h"

#include "dovran/report/writer/ReportResources.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QUrl>
#include <gtest/gtest.h>

using Orlune::ReportWriter;
using namespace reporttest;

namespace {

// Element of the given local name whose attribute of the given local name has the value.
QString styleNamed(const QString &name)
{
    return QStringLiteral("//*[local-name()='style'][@*[local-name()='name']='%1']").arg(name);
}

// GoogleTest builds a new fixture object for each test, so every test has its own folder and no
// export can see the files of another.
class OdtExport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The cache lies inside the temporary folder and is removed together with it when the
        // fixture is destroyed.
        QDir().mkpath(m_dir.filePath("cache"));
        // The last test strips this trailing slash again through QDir when it searches the package
        // for the cache folder's path.
        m_cache = m_dir.filePath("cache") + "/";
    }

    // Exports an OpenDocument report filled by fill and returns its content.xml.
    QByteArray exportOdt(const std::function<void(ReportWriter &)> &fill, const QString &name = "report.odt")
    {
        // Kept in the fixture because the tests reopen the package by path after this function has
        // returned. A second export under the same name would write to the same path.
        m_path = m_dir.filePath(name);
        ReportWriter writer(m_path, m_cache);
        const ExportResult result = exportReport(writer, fill);
        // EXPECT rather than ASSERT: a fatal assertion returns without a value, which does not
        // compile in a function that returns a QByteArray. After a failure the function therefore
        // still goes on to read the entry.
        EXPECT_TRUE(result.built);
        EXPECT_TRUE(result.finished);
        // The writer is still alive here, so the package must be complete once exportReport has
        // finished and must not depend on the writer's destructor.
        return zipEntry(m_path, "content.xml");
    }

    QTemporaryDir m_dir;
    QString m_cache;
    QString m_path;
};

// Builds a table whose cells are numbered in the order they are appended: 2 rows and 3 columns
// give z0 to z5. No border is set here, so the border checks rest on how the writer treats a
// TableContent left at its defaults.
ReportWriter::TableContent borderedTable(int rows, int columns, bool titleVisible)
{
    ReportWriter::TableContent table;
    table.rows = rows;
    table.columns = columns;
    table.titleVisible = titleVisible;
    // The title is filled in even when titleVisible is false, so a hidden title is a matter of the
    // flag and not of an empty text.
    table.title = QStringLiteral("Titel");
    // The list must hold rows * columns texts; a count of zero in either direction leaves it
    // empty.
    for (int i = 0; i < rows * columns; ++i)
        table.cellTexts.append(QStringLiteral("z%1").arg(i));
    return table;
}

// Puts one text on a line of its own. The line is added first, the order that the other fill
// functions here keep too, and two calls give two lines and not two texts on one.
void addLineWith(ReportWriter &writer, const ReportWriter::TextContent &text, double lineHeight = 0)
{
    writer.addLine(ReportWriter::LineFormat{lineHeight});
    ReportWriter::Format format;
    format.size = QSizeF(10, 1);
    writer.addText(text, format);
}

} // namespace

TEST_F(OdtExport, MimetypeIsTheFirstEntryStoredWithTheExactBytes)
{
    exportOdt([](ReportWriter &w) { addContentPage(w, "Seite", rampPicture(64, 48), QSizeF(4, 3), QString()); });
    // zipinfo reports what the zip directory says, while the raw read further down looks at the
    // start of the file itself. Together they pin both the listed and the physical position of
    // mimetype.
    const Command listing = run("zipinfo", {m_path});
    ASSERT_EQ(listing.exitCode, 0) << listing.err.constData();
    const QStringList lines = QString::fromUtf8(listing.out).split('\n', Qt::SkipEmptyParts);
    // zipinfo prints two heading lines before the entries, so index 2 is the first entry. The size
    // is asserted because at(2) must not be called on a shorter list.
    ASSERT_GE(lines.size(), 3);
    // "stor" is zipinfo's word for an uncompressed entry, and the anchor at the end makes mimetype
    // the whole last word of the line.
    EXPECT_TRUE(lines.at(2).contains(QRegularExpression("\\bstor\\b.*\\bmimetype$"))) << qPrintable(lines.at(2));
    EXPECT_EQ(zipEntry(m_path, "mimetype"), QByteArray("application/vnd.oasis.opendocument.text"));
    QFile rawFile(m_path);
    ASSERT_TRUE(rawFile.open(QIODevice::ReadOnly));
    // A zip local file header has 30 fixed bytes followed directly by the entry's name, so bytes
    // 30 to 37 must spell mimetype. File type detection relies on finding the name at this fixed
    // offset.
    EXPECT_EQ(rawFile.read(38 + 8).mid(30, 8), QByteArray("mimetype")) << "the first local header names mimetype";

    // The paths starting with ":/" are Qt resources and not files on disk, so this call stands
    // before they are opened.
    Orlune::ensureReportResources();
    QFile styles(":/Editor/File/styles.xml");
    QFile logo(":/Editor/File/Logo.png");
    ASSERT_TRUE(styles.open(QIODevice::ReadOnly) && logo.open(QIODevice::ReadOnly));
    // Compared byte for byte: the style sheet goes into the package unchanged, with nothing from
    // the report filled in. The same holds for the logo.
    EXPECT_EQ(zipEntry(m_path, "styles.xml"), styles.readAll());
    EXPECT_EQ(zipEntry(m_path, "Pictures/Logo.png"), logo.readAll());
    EXPECT_EQ(QImage::fromData(zipEntry(m_path, "Pictures/Logo.png")).size(), QSize(512, 288));
}

TEST_F(OdtExport, EveryXmlPartIsWellFormedAndTheStyleSheetDeclaresBothMasterPages)
{
    exportOdt([](ReportWriter &w) {
        addCoverPage(w, "Deckblatt");
        addContentPage(w, "Seite", rampPicture(64, 48), QSizeF(4, 3), "Bild");
    });
    for (const char *entry : {"content.xml", "styles.xml", "META-INF/manifest.xml"}) {
        // Declared inside the loop, so each part gets a fresh file and no remains of a longer part
        // can follow a shorter one.
        QTemporaryFile file;
        ASSERT_TRUE(file.open());
        file.write(zipEntry(m_path, entry));
        // xmllint is another process and opens the file by name; bytes still in Qt's buffer would
        // be missing from what it reads.
        file.flush();
        // With --noout the exit code carries the verdict. An entry that came back empty fails as
        // well, because an empty file is not well-formed XML.
        const Command lint = run("xmllint", {"--noout", file.fileName()});
        EXPECT_EQ(lint.exitCode, 0) << entry << ": " << lint.err.constData();
    }
    const QByteArray styles = zipEntry(m_path, "styles.xml");
    // The cover's master page hands over to Standard, so the page that follows a cover does not
    // repeat the cover's layout. string() of a missing node is empty, so a missing master page
    // fails this comparison too.
    EXPECT_EQ(xpath(styles, "string(//*[local-name()='master-page'][@*[local-name()='name']='Home_Page']/@*[local-name()='next-style-name'])"), "Standard");
    // The reference is relative to the package root and has to equal the name under which the logo
    // is stored, otherwise a reader finds no background picture.
    EXPECT_EQ(xpath(styles, "string(//*[local-name()='page-layout'][@*[local-name()='name']='Mpm1']//*[local-name()='background-image']/@*[local-name()='href'])"), "Pictures/Logo.png");
}

TEST_F(OdtExport, ManifestListsTheFixedEntriesThenThePicturesInDocumentOrder)
{
    exportOdt([](ReportWriter &w) {
        addContentPage(w, "Eins", rampPicture(64, 48), QSizeF(4, 3), QString());
        addContentPage(w, "Zwei", rampPicture(48, 64), QSizeF(3, 4), QString());
    });
    const QByteArray manifest = zipEntry(m_path, "META-INF/manifest.xml");
    // Four fixed entries plus one for each of the two pictures.
    EXPECT_EQ(xpath(manifest, "count(//*[local-name()='file-entry'])"), "6");
    // The query yields attribute nodes, printed as name="value" pairs, and not bare values. The
    // loop below splits them at white space and takes the part between the first two quotes, which
    // works as long as no path contains a space.
    const QString paths = xpath(manifest, "//*[local-name()='file-entry']/@*[local-name()='full-path']");
    const QStringList expected = {"/", "styles.xml", "content.xml", "Pictures/Logo.png"};
    QStringList found;
    for (const QString &attribute : paths.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
        found << attribute.section('"', 1, 1);
    // Fatal, because at(4) and at(5) below need all six entries.
    ASSERT_EQ(found.size(), 6);
    EXPECT_EQ(found.mid(0, 4), expected);
    EXPECT_TRUE(found.at(4).startsWith("Pictures/ReportPNG_"));
    // Cuts the number out of the name: "Pictures/ReportPNG_7.png" gives "7.png" and then 7, so the
    // next picture must be number 8. Just the step of one is checked, not where the numbering
    // starts.
    const int first = found.at(4).section('_', 1).section('.', 0, 0).toInt();
    EXPECT_EQ(found.at(5), QStringLiteral("Pictures/ReportPNG_%1.png").arg(first + 1));
    // A manifest entry is of use only if the package holds a decodable picture under exactly that
    // name.
    for (const QString &picture : found.mid(4))
        EXPECT_FALSE(QImage::fromData(zipEntry(m_path, picture)).isNull()) << qPrintable(picture);
}

TEST_F(OdtExport, AnExportWithoutPagesIsStillACompletePackage)
{
    // The fill function adds nothing, which covers the loops over pages and pictures running zero
    // times.
    const QByteArray content = exportOdt([](ReportWriter &) {});
    // -Z1 prints bare names, one per line, in the order of the zip directory. The comparison
    // therefore fixes the order of the entries as well as their presence.
    const Command listing = run("unzip", {"-Z1", m_path});
    EXPECT_EQ(QString::fromUtf8(listing.out).split('\n', Qt::SkipEmptyParts),
              (QStringList{"mimetype", "styles.xml", "Pictures/Logo.png", "META-INF/manifest.xml", "content.xml"}));
    // Five zip entries but four in the manifest: mimetype and the manifest itself are not listed,
    // while the root "/" is.
    EXPECT_EQ(xpath(zipEntry(m_path, "META-INF/manifest.xml"), "count(//*[local-name()='file-entry'])"), "4");
    // The namespace is part of this query because "text" is a common local name; what must be
    // empty is the office:text body.
    EXPECT_EQ(xpath(content, "count(//*[local-name()='text' and namespace-uri()='urn:oasis:names:tc:opendocument:xmlns:office:1.0']/*)"), "0");
}

TEST_F(OdtExport, BorderedTableOfTwoRowsAndThreeColumnsGetsSixBorderedCellStyles)
{
    const QByteArray content = exportOdt([](ReportWriter &w) {
        w.addPage(false);
        w.addLine(ReportWriter::LineFormat());
        ReportWriter::Format format;
        format.size = QSizeF(9, 2);
        w.addTable(borderedTable(2, 3, false), format);
    });
    // Goes through the style's family attribute, so the properties of table, row and column styles
    // stay out of the counts.
    const QString cells = "//*[local-name()='style'][@*[local-name()='family']='table-cell']/*[local-name()='table-cell-properties']";
    // Room beside the text, none above or below it: the rows are as tall as the page's.
    EXPECT_EQ(xpath(content, QStringLiteral("count(%1[@*[local-name()='padding-left']='0.097cm'][@*[local-name()='padding-right']='0.097cm']"
                                            "[@*[local-name()='padding-top']='0cm'][@*[local-name()='padding-bottom']='0cm'])")
                                 .arg(cells)),
              "6");
    // All six cells draw their own top and right edge. Left is added just in the first column (2
    // rows, so 2) and bottom just in the last row (3 columns, so 3), so an edge between two cells
    // is drawn by one of them and not twice.
    EXPECT_EQ(xpath(content, QStringLiteral("count(%1[@*[local-name()='border-top']='0.002cm solid #000000'][@*[local-name()='border-right']='0.002cm solid #000000'])").arg(cells)), "6");
    EXPECT_EQ(xpath(content, QStringLiteral("count(%1[@*[local-name()='border-left']])").arg(cells)), "2");
    EXPECT_EQ(xpath(content, QStringLiteral("count(%1[@*[local-name()='border-bottom']])").arg(cells)), "3");
    // Column A carries the left border, the last row the bottom border.
    EXPECT_EQ(xpath(content, "count(//*[local-name()='style'][contains(@*[local-name()='name'], '.A.')]/*[@*[local-name()='border-left']])"), "2");
    // XPath 1.0 has no ends-with, so the last two characters are cut out with substring: for a
    // name of 6 characters it starts at the fifth. Rows are counted from 0, which makes ".1" the
    // last of the two rows.
    EXPECT_EQ(xpath(content, "count(//*[local-name()='style'][substring(@*[local-name()='name'], string-length(@*[local-name()='name']) - 1) = '.1']/*[@*[local-name()='border-bottom']])"), "3");
    // Each column is 9 cm / 3 less 8 px / 3.
    EXPECT_EQ(xpath(content, "string((//*[local-name()='table-column-properties'])[last()]/@*[local-name()='column-width'])"), "2.93cm");
}

// python3-odf resolves each cell of a bordered table content to its automatic style: every cell
// is framed by the hairline the document gives its grid, 0.002 cm of solid black.
TEST_F(OdtExport, PythonOdfFindsTheHairlineAroundEveryCellOfABorderedTable)
{
    exportOdt([](ReportWriter &w) {
        w.addPage(false);
        w.addLine(ReportWriter::LineFormat());
        ReportWriter::Format format;
        format.size = QSizeF(9, 2);
        w.addTable(borderedTable(2, 3, false), format);
    });
    // The script first maps style names to cell properties, then visits just the tables whose
    // parent is a table cell, which leaves out the tables that form the lines. A cell whose style
    // has no such properties raises a KeyError, and the exit code reports it. An absent side
    // prints as "-".
    const QString script = QStringLiteral(
        "import sys\n"
        "from odf.opendocument import load\n"
        "from odf import style, table\n"
        "d = load(sys.argv[1])\n"
        "props = {}\n"
        "for s in d.automaticstyles.getElementsByType(style.Style):\n"
        "    for p in s.getElementsByType(style.TableCellProperties):\n"
        "        props[s.getAttribute('name')] = p\n"
        "tables = [t for t in d.getElementsByType(table.Table) if t.parentNode.qname[1] == 'table-cell']\n"
        "for t in tables:\n"
        "    for r, row in enumerate(t.getElementsByType(table.TableRow)):\n"
        "        for c, cell in enumerate(row.getElementsByType(table.TableCell)):\n"
        "            p = props[cell.getAttribute('stylename')]\n"
        "            sides = [p.getAttribute(k) for k in ('bordertop', 'borderright', 'borderbottom', 'borderleft')]\n"
        "            print(r, c, '|'.join(x or '-' for x in sides))\n");
    // After -c and the script, the next argument becomes sys.argv[1], the package to load.
    const Command python = run("/usr/bin/python3", {"-c", script, m_path});
    ASSERT_EQ(python.exitCode, 0) << python.err.constData();
    const QString line = QStringLiteral("0.002cm solid #000000");
    QStringList expected;
    // Same order as the script prints: rows outside, columns inside, sides as top, right, bottom,
    // left. Cell 0 2 expects line|line|-|- and cell 1 0 expects the line on all four sides. The
    // text %3 occurs twice because top and right are present in every cell.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            expected << QStringLiteral("%1 %2 %3|%3|%4|%5").arg(r).arg(c).arg(line, r == 1 ? line : "-", c == 0 ? line : "-");
    EXPECT_EQ(QString::fromUtf8(python.out).trimmed().split('\n'), expected);
}

TEST_F(OdtExport, SpacesTabsAndLineBreaksBecomeTheirElements)
{
    const QByteArray content = exportOdt([](ReportWriter &w) {
        w.addPage(false);
        ReportWriter::TextContent text;
        // Covers white space in each position: a run between words, a tab, a line break, and a run
        // at the end of the text.
        text.text = QStringLiteral("eins   zwei\tdrei") + QChar(QChar::LineSeparator) + QStringLiteral("vier  ");
        addLineWith(w, text);
        // The second text begins with spaces. Readers drop plain spaces at the start of a
        // paragraph, so here both must become an element and none may stay a character.
        text.text = QStringLiteral("  vorne");
        addLineWith(w, text);
    });
    const QString spans = "//*[local-name()='span'][@*[local-name()='style-name']]";
    // The parentheses matter: (path)[1] is the first span of the whole document, while path[1]
    // would be the first one within each parent.
    QString first = xpath(content, QStringLiteral("(%1)[1]").arg(spans));
    // The printed node repeats its namespace declarations and carries a numbered style name. Both
    // are removed so that the comparison covers just the text and its elements.
    first.remove(QRegularExpression(" xmlns:\\w+=\"[^\"]*\"")).remove(QRegularExpression(" text:style-name=\"c\\d+\""));
    // In a run the first space stays a character and the rest are counted: three spaces give one
    // plus text:c="2". Two spaces give one plus a bare text:s, whose count defaults to 1.
    EXPECT_EQ(first, "<text:span>eins <text:s text:c=\"2\"/>zwei<text:tab/>drei<text:line-break/>vier <text:s/></text:span>");
    QString second = xpath(content, QStringLiteral("(%1)[2]").arg(spans));
    second.remove(QRegularExpression(" xmlns:\\w+=\"[^\"]*\"")).remove(QRegularExpression(" text:style-name=\"c\\d+\""));
    EXPECT_EQ(second, "<text:span><text:s text:c=\"2\"/>vorne</text:span>");
}

TEST_F(OdtExport, ReportPictureFrameIsSizedFromItsRecordedSize)
{
    const QByteArray content = exportOdt([](ReportWriter &w) {
        w.addPage(false);
        w.addLine(ReportWriter::LineFormat());
        ReportWriter::ImageContent image;
        // addResource returns the handle that ties the frame to the stored picture; the size in
        // centimetres is given here and again in the format.
        image.resource = w.addResource(QSizeF(8, 6), rampPicture(640, 480));
        ReportWriter::Format format;
        format.size = QSizeF(8, 6);
        format.flags = Qt::AlignRight;
        w.addImage(image, format);
    });
    const QString frame = "//*[local-name()='frame']";
    // A pixel at 96 dpi is 0.75 pt, so 220.5 pt is 294 px and 169.5 pt is 226 px. The 8 x 6 cm
    // come to about 302.4 x 226.8 px: both are whole pixels, and the width is a further 8 px
    // smaller.
    EXPECT_EQ(xpath(content, QStringLiteral("string(%1/@*[local-name()='width'])").arg(frame)), "220.5pt");
    EXPECT_EQ(xpath(content, QStringLiteral("string(%1/@*[local-name()='height'])").arg(frame)), "169.5pt");
    // Anchored as a character, the frame flows with its paragraph and takes up room in the line's
    // cell.
    EXPECT_EQ(xpath(content, QStringLiteral("string(%1/@*[local-name()='anchor-type'])").arg(frame)), "as-char");
    // Follows the link a reader would follow, from the frame to the package entry, before the
    // picture's pixels are compared.
    const QString href = xpath(content, QStringLiteral("string(%1/*[local-name()='image']/@*[local-name()='href'])").arg(frame));
    EXPECT_TRUE(href.startsWith("Pictures/ReportPNG_")) << qPrintable(href);
    EXPECT_EQ(QImage::fromData(zipEntry(m_path, href)).size(), QSize(640, 480)) << "OpenDocument keeps the full picture";
    // The alignment is not written on the frame but in the style it names, so the style is looked
    // up first.
    const QString style = xpath(content, QStringLiteral("string(%1/@*[local-name()='style-name'])").arg(frame));
    EXPECT_EQ(xpath(content, QStringLiteral("string(%1/*/@*[local-name()='horizontal-pos'])").arg(styleNamed(style))), "right");
}

TEST_F(OdtExport, OnlyTheCoverPagesFirstTableStartsTheHomePage)
{
    // The cover is added second, so a writer that simply gave the home page to the first table of
    // the document would fail.
    const QByteArray content = exportOdt([](ReportWriter &w) {
        addContentPage(w, "Vorher", rampPicture(32, 32), QSizeF(2, 2), QString());
        addCoverPage(w, "Deckblatt");
    });
    const QString master = "//*[local-name()='style'][@*[local-name()='master-page-name']='Home_Page']";
    EXPECT_EQ(xpath(content, QStringLiteral("count(%1)").arg(master)), "1");
    // Row and cell styles take their names from the table's style: ".0" for the first row, ".A.0"
    // for the cell in column A of that row. The checks below build on this scheme.
    const QString coverTable = xpath(content, QStringLiteral("string(%1/@*[local-name()='name'])").arg(master));
    // The cover's first line is 2 cm high: minimum row height, cells aligned to the bottom, no borders.
    EXPECT_EQ(xpath(content, QStringLiteral("string(%1/*/@*[local-name()='min-row-height'])").arg(styleNamed(coverTable + ".0"))), "2cm");
    const QString cell = styleNamed(coverTable + ".A.0");
    EXPECT_EQ(xpath(content, QStringLiteral("string(%1/*/@*[local-name()='vertical-align'])").arg(cell)), "bottom");
    EXPECT_EQ(xpath(content, QStringLiteral("count(%1/*/@*[local-name()='border-top'])").arg(cell)), "0");
    // The paragraphs between the line tables are 4 pt high, with nothing else set.
    EXPECT_EQ(xpath(content, QStringLiteral("count(%1/*)").arg(styleNamed("p1"))), "1");
    // Together with the count of one child above, this shows that the style holds text properties
    // and no paragraph properties.
    EXPECT_EQ(xpath(content, QStringLiteral("string(%1/*[local-name()='text-properties']/@*[local-name()='font-size'])").arg(styleNamed("p1"))), "4pt");
}

TEST_F(OdtExport, AReportWithoutCoverPageHasNoHomePage)
{
    const QByteArray content = exportOdt([](ReportWriter &w) {
        addContentPage(w, "Eins", rampPicture(32, 32), QSizeF(2, 2), QString());
        addContentPage(w, "Zwei", rampPicture(32, 32), QSizeF(2, 2), QString());
    });
    // Looks at every element and not just at styles, so a master page set anywhere in the document
    // would be found.
    EXPECT_EQ(xpath(content, "count(//*[@*[local-name()='master-page-name']])"), "0");
    // Two pages need one break between them: the first page starts the document and gets none.
    EXPECT_EQ(xpath(content, "count(//*[local-name()='paragraph-properties'][@*[local-name()='break-before']='page'])"), "1");
}

TEST_F(OdtExport, PythonOdfLoadsTheReportAndFindsItsTextsTablesAndPictures)
{
    exportOdt([](ReportWriter &w) {
        addCoverPage(w, QStringLiteral("Prüfbericht 泄漏检测"));
        addContentPage(w, "Seite eins", rampPicture(64, 48), QSizeF(4, 3), QStringLiteral("Bild α"));
    });
    // The script prints two lines: the counts of tables and images, then the texts in document
    // order joined by "|". Blank paragraphs, such as the spacers between line tables, are left
    // out.
    const QString script = QStringLiteral(
        "import sys\n"
        "from odf.opendocument import load\n"
        "from odf import table, draw, teletype, text\n"
        "d = load(sys.argv[1])\n"
        "texts = [teletype.extractText(p) for p in d.getElementsByType(text.P)]\n"
        "print(len(d.getElementsByType(table.Table)), len(d.getElementsByType(draw.Image)))\n"
        "print('|'.join(t for t in texts if t.strip()))\n");
    const Command python = run("/usr/bin/python3", {"-c", script, m_path});
    ASSERT_EQ(python.exitCode, 0) << python.err.constData();
    const QStringList lines = QString::fromUtf8(python.out).split('\n');
    // value() gives an empty string for a missing line, so short output fails the comparison
    // without an out-of-range access.
    EXPECT_EQ(lines.value(0), "8 2") << "five line tables, two picture frames and the value table; two pictures";
    // One string fixes content, order and encoding at once: the value table must be read row by
    // row, label before value, and stand between the page title and the caption.
    EXPECT_EQ(lines.value(1), QStringLiteral("Prüfbericht 泄漏检测|Seite eins|Messwerte|Pegel|42 dB|Ort|Ventil 3|Zeit|10:15|Bild α"));
}

// The one LibreOffice run of the test command: it takes seconds.
TEST_F(OdtExport, LibreOfficeConvertsTheReportWithItsPagesTextsAndPictures)
{
    exportOdt([](ReportWriter &w) {
        addCoverPage(w, QStringLiteral("Prüfbericht 泄漏检测"));
        addContentPage(w, QStringLiteral("Seite eins"), rampPicture(640, 480), QSizeF(8, 6), QStringLiteral("Bild 1"));
        addContentPage(w, QStringLiteral("Seite zwei"), rampPicture(480, 640), QSizeF(6, 8), QStringLiteral("Bild 2"));
    });
    // An own profile keeps the run apart from the settings and the lock of any LibreOffice already
    // running for this user. The option takes a URL and not a plain path.
    QTemporaryDir profile;
    const Command convert = run("soffice", {"-env:UserInstallation=" + QUrl::fromLocalFile(profile.path()).toString(), "--headless",
                                            "--convert-to", "pdf", "--outdir", m_dir.path(), m_path},
                                120000);
    ASSERT_EQ(convert.exitCode, 0) << convert.err.constData();
    // LibreOffice names its output after the input's base name, so report.odt becomes report.pdf
    // in the given folder.
    const QString pdf = m_dir.filePath("report.pdf");
    // Checked besides the exit code, because soffice can end with 0 without having written a file.
    ASSERT_TRUE(QFileInfo::exists(pdf)) << convert.out.constData() << convert.err.constData();
    const QString info = QString::fromUtf8(run("pdfinfo", {pdf}).out);
    // One cover and two content pages. Content that outgrew its page would raise the number, so
    // this also guards the row heights and spacers.
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+3\\n"))) << qPrintable(info);
    EXPECT_TRUE(info.contains("(A4)")) << qPrintable(info);
    const QString text = QString::fromUtf8(run("pdftotext", {pdf, "-"}).out);
    for (const QString &expected : {QStringLiteral("Prüfbericht 泄漏检测"), QStringLiteral("Seite eins"), QStringLiteral("Seite zwei"),
                                    QStringLiteral("Messwerte"), QStringLiteral("Ventil 3"), QStringLiteral("Bild 2")})
        EXPECT_TRUE(text.contains(expected)) << qPrintable(expected);
    const QString images = QString::fromUtf8(run("pdfimages", {"-list", pdf}).out);
    // The picture sizes differ in orientation, so each pattern can be met by just one of the two
    // pictures.
    EXPECT_TRUE(images.contains(QRegularExpression("\\s640\\s+480\\s"))) << qPrintable(images);
    EXPECT_TRUE(images.contains(QRegularExpression("\\s480\\s+640\\s"))) << qPrintable(images);
    // The type column has to read "image", which keeps mask rows of the same size out of the
    // count.
    EXPECT_EQ(images.count(QRegularExpression("\\simage\\s+512\\s+288\\s")), 3) << "the watermark on every page";
}

namespace {

// Reads an OpenDocument text back and prints what a reader makes of it, one fact per line:
// "table <name> rows <n> bottom <cells of the last row with a bottom border>/<cells of that row>
// inner <cells of other rows with a bottom border>" per bordered table, "missing <style names
// used but not defined>", "title <size> <weight> <asian size> <asian weight>" of the title (its
// run's style first, then its paragraph's), and "names <draw:name values>". Flat XML (LibreOffice's own writing) or a package.
const char *const kReadBackScript = R"PY(
import sys, zipfile
import xml.etree.ElementTree as ET
ns = {'table': 'urn:oasis:names:tc:opendocument:xmlns:table:1.0',
      'style': 'urn:oasis:names:tc:opendocument:xmlns:style:1.0',
      'fo': 'urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0',
      'text': 'urn:oasis:names:tc:opendocument:xmlns:text:1.0',
      'draw': 'urn:oasis:names:tc:opendocument:xmlns:drawing:1.0'}
def q(prefix, name): return '{%s}%s' % (ns[prefix], name)
path, title = sys.argv[1], sys.argv[2]
if zipfile.is_zipfile(path):
    root = ET.fromstring(zipfile.ZipFile(path).read('content.xml'))
else:
    root = ET.parse(path).getroot()
styles = {s.get(q('style', 'name')): s for s in root.iter(q('style', 'style'))}
def prop(style_name, element, attribute):
    s = styles.get(style_name)
    p = s.find('style:' + element, ns) if s is not None else None
    return p.get(attribute) if p is not None else None
def bottom(cell):
    name = cell.get(q('table', 'style-name'))
    border = prop(name, 'table-cell-properties', q('fo', 'border-bottom')) or prop(name, 'table-cell-properties', q('fo', 'border'))
    return border is not None and border != 'none'
def rows(t):
    out = []
    for child in t:
        if child.tag == q('table', 'table-row'):
            out.append(child)
        elif child.tag == q('table', 'table-header-rows'):
            out.extend(child.findall('table:table-row', ns))
    return out
used = set()
for element in root.iter():
    for attribute in (q('table', 'style-name'), q('text', 'style-name')):
        if element.get(attribute):
            used.add(element.get(attribute))
for t in root.iter(q('table', 'table')):
    r = rows(t)
    if not r or not any(bottom(c) or prop(c.get(q('table', 'style-name')), 'table-cell-properties', q('fo', 'border-top')) for c in r[0].findall('table:table-cell', ns)):
        continue
    last = r[-1].findall('table:table-cell', ns)
    inner = sum(bottom(c) for row in r[:-1] for c in row.findall('table:table-cell', ns))
    print('table %s rows %d bottom %d/%d inner %d' % (t.get(q('table', 'name')), len(r), sum(bottom(c) for c in last), len(last), inner))
automatic = set()
for container in root.iter():
    if container.tag.endswith('automatic-styles') or container.tag.endswith('}styles'):
        automatic.update(s.get(q('style', 'name')) for s in container.findall('style:style', ns))
print('missing ' + ' '.join(sorted(n for n in used if n not in automatic and (n.startswith('T') or n.startswith('c')))))
def text_property(name, attribute):
    while name in styles:
        value = prop(name, 'text-properties', attribute)
        if value is not None:
            return value
        name = styles[name].get(q('style', 'parent-style-name'))
    return None
holders = [e.get(q('text', 'style-name')) for e in root.iter() if e.tag in (q('text', 'span'), q('text', 'p')) and ''.join(e.itertext()).strip() == title]
if holders:
    values = []
    for a in (q('fo', 'font-size'), q('fo', 'font-weight'), q('style', 'font-size-asian'), q('style', 'font-weight-asian')):
        found = [v for v in (text_property(h, a) for h in reversed(holders)) if v is not None]
        values.append(found[0] if found else None)
    print('title', *values)
print('names ' + ' '.join(f.get(q('draw', 'name'), '') for f in root.iter(q('draw', 'frame'))))
)PY";

} // namespace

// Tables of equal format share one format index in the document but not their rows: a longer
// table after a shorter one must not refer to row or cell styles that do not exist (LibreOffice
// then sets rows outside the table and drops its bottom border). A Chinese title keeps its size
// and weight, and no picture frame names a path of this machine. Read back by python3's XML
// reader from the package, and from LibreOffice's own writing of what it read.
TEST_F(OdtExport, TablesOfOneFormatChineseTitlesAndPictureNamesReadBackWhole)
{
    const QString title = QStringLiteral("局部放电检测报告");
    exportOdt([&title](ReportWriter &w) {
        w.addPage(false);
        w.addLine(ReportWriter::LineFormat());
        ReportWriter::Format titleFormat;
        titleFormat.size = QSizeF(16, 2);
        // Just the size is set; the bold weight expected below comes from defaults. Chinese
        // characters are drawn with the separate Asian size and weight attributes, so a style with
        // only the western ones would lose both.
        titleFormat.font.setPointSize(24);
        ReportWriter::TextContent text;
        text.text = title;
        w.addText(text, titleFormat);
        ReportWriter::Format tableFormat;
        tableFormat.size = QSizeF(9, 2);
        // The short table comes first and both use the same format. If the styles of the first
        // were simply reused, rows 2 and 3 of the longer table would refer to names that do not
        // exist.
        for (const int rows : {2, 4}) {
            w.addLine(ReportWriter::LineFormat());
            w.addTable(borderedTable(rows, 2, false), tableFormat);
        }
        w.addLine(ReportWriter::LineFormat());
        ReportWriter::ImageContent image;
        image.resource = w.addResource(QSizeF(4, 3), rampPicture(64, 48));
        ReportWriter::Format imageFormat;
        imageFormat.size = QSizeF(4, 3);
        w.addImage(image, imageFormat);
    });
    // Returns the facts printed by the script, one per line. It returns a value, so the exit code
    // can be checked only with a non-fatal EXPECT.
    const auto readBack = [&title](const QString &path) {
        const Command python = run("/usr/bin/python3", {"-c", kReadBackScript, path, title});
        EXPECT_EQ(python.exitCode, 0) << python.err.constData();
        return QString::fromUtf8(python.out).split('\n', Qt::SkipEmptyParts);
    };
    // Returns nothing and may therefore use ASSERT, which leaves just this lambda: after a failure
    // on the package the test still goes on to LibreOffice.
    const auto check = [](const QStringList &lines, const char *reader) {
        // Adds the reader's name to each failure message, since both readings run through the same
        // lines.
        SCOPED_TRACE(reader);
        // The script skips tables whose first row has no border, so the tables that form the lines
        // are not among the two.
        const QStringList tables = lines.filter(QRegularExpression("^table "));
        ASSERT_EQ(tables.size(), 2) << qPrintable(lines.join('\n'));
        // Compared from the end, because the table name in front may differ between the two
        // readers. "2/2" means both cells of the last row have a bottom border, and "inner 0" that
        // no row above has one.
        EXPECT_TRUE(tables.at(0).endsWith("rows 2 bottom 2/2 inner 0")) << qPrintable(tables.at(0));
        EXPECT_TRUE(tables.at(1).endsWith("rows 4 bottom 2/2 inner 0")) << qPrintable(tables.at(1));
        // The space at the end belongs to the script's output: the word is followed by an empty
        // list of names.
        EXPECT_EQ(lines.filter(QRegularExpression("^missing")), QStringList{"missing "});
        EXPECT_EQ(lines.filter(QRegularExpression("^title ")), QStringList{"title 24pt bold 24pt bold"});
        // Drops the leading word "names" and leaves one entry per frame. A name containing a space
        // would be split and fail the size check.
        const QStringList names = lines.filter(QRegularExpression("^names ")).value(0).split(' ').mid(1);
        ASSERT_EQ(names.size(), 1);
        EXPECT_TRUE(names.first().startsWith("ReportPNG_")) << qPrintable(names.first());
    };
    check(readBack(m_path), "the package");

    // No byte of the package names the folder the pictures were stored in.
    for (const QString &entry : {QStringLiteral("content.xml"), QStringLiteral("META-INF/manifest.xml")})
        EXPECT_FALSE(zipEntry(m_path, entry).contains(QDir(m_cache).absolutePath().toUtf8())) << qPrintable(entry);

    QTemporaryDir profile;
    // fodt is the flat form, one XML file and no zip, which the script parses directly.
    // LibreOffice writes its own style names, and the script accepts a border given for one side
    // or for all sides together.
    const Command convert = run("soffice", {"-env:UserInstallation=" + QUrl::fromLocalFile(profile.path()).toString(), "--headless",
                                            "--convert-to", "fodt", "--outdir", m_dir.filePath("lo"), m_path},
                                120000);
    ASSERT_EQ(convert.exitCode, 0) << convert.err.constData();
    // Passing here means that LibreOffice understood the package as intended, and not merely that
    // the package is consistent in itself.
    check(readBack(m_dir.filePath("lo/report.fodt")), "LibreOffice");
}
