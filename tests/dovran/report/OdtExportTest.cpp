/*
 * Exports small reports through ReportWriter as OpenDocument packages and examines the results
 * from outside. A test hands exportOdt a callback that adds pages, lines and contents; the fixture
 * writes the package into a temporary directory, returns content.xml for XPath queries and keeps
 * the path in m_path for reading further entries. The XPath expressions match by local-name(), so
 * they need no namespace prefixes. Later tests go beyond single attributes and let other readers,
 * odfpy and LibreOffice, open the whole package.
 */
#include "ReportSamples.h"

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

// Gives each test its own directory, which QTemporaryDir deletes together with the fixture, so
// packages and cached files cannot leak from one test into the next.
class OdtExport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // filePath() merely composes a name and creates nothing, so the cache directory has to be
        // made before a writer receives it.
        QDir().mkpath(m_dir.filePath("cache"));
        m_cache = m_dir.filePath("cache") + "/";
    }

    // Exports an OpenDocument report filled by fill and returns its content.xml.
    QByteArray exportOdt(const std::function<void(ReportWriter &)> &fill, const QString &name = "report.odt")
    {
        // Kept beyond the call because many tests read other entries of the same package or pass
        // it to a tool. A second export under the same name in one test would use the same path.
        m_path = m_dir.filePath(name);
        ReportWriter writer(m_path, m_cache);
        const ExportResult result = exportReport(writer, fill);
        // EXPECT is needed here: the ASSERT macros return without a value and do not compile in a
        // function that returns a QByteArray.
        EXPECT_TRUE(result.built);
        EXPECT_TRUE(result.finished);
        return zipEntry(m_path, "content.xml");
    }

    QTemporaryDir m_dir;
    QString m_cache;
    QString m_path;
};

// Builds a table whose cell texts are numbered, so 2 rows and 3 columns give z0 to z5. The title
// text is set even when it is not to be shown.
ReportWriter::TableContent borderedTable(int rows, int columns, bool titleVisible)
{
    ReportWriter::TableContent table;
    table.rows = rows;
    table.columns = columns;
    table.titleVisible = titleVisible;
    table.title = QStringLiteral("Titel");
    for (int i = 0; i < rows * columns; ++i)
        table.cellTexts.append(QStringLiteral("z%1").arg(i));
    return table;
}

// Each call starts a line of its own, so two calls in a row give two separate lines. The text gets
// a field of 10 x 1 cm.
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
    const Command listing = run("zipinfo", {m_path});
    ASSERT_EQ(listing.exitCode, 0) << listing.err.constData();
    const QStringList lines = QString::fromUtf8(listing.out).split('\n', Qt::SkipEmptyParts);
    // zipinfo prints the archive name and a size summary first, so the first entry is the third
    // line. The assertion keeps at(2) within the list.
    ASSERT_GE(lines.size(), 3);
    // "stor" is zipinfo's mark for an entry stored without compression.
    EXPECT_TRUE(lines.at(2).contains(QRegularExpression("\\bstor\\b.*\\bmimetype$"))) << qPrintable(lines.at(2));
    EXPECT_EQ(zipEntry(m_path, "mimetype"), QByteArray("application/vnd.oasis.opendocument.text"));
    QFile rawFile(m_path);
    ASSERT_TRUE(rawFile.open(QIODevice::ReadOnly));
    // A ZIP local header has 30 fixed bytes followed by the file name, so the eight letters of
    // "mimetype" fill bytes 30 to 37, and these alone are compared.
    EXPECT_EQ(rawFile.read(38 + 8).mid(30, 8), QByteArray("mimetype")) << "the first local header names mimetype";

    // Called before the ":/" paths are opened, since both files come from Qt's resource system.
    Orlune::ensureReportResources();
    QFile styles(":/Editor/File/styles.xml");
    QFile logo(":/Editor/File/Logo.png");
    ASSERT_TRUE(styles.open(QIODevice::ReadOnly) && logo.open(QIODevice::ReadOnly));
    // The style sheet and the logo must reach the package byte for byte; even a change of white
    // space in styles.xml would fail here.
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
        // xmllint reads by path, so each part is first put into a file. That file stays open while
        // the tool runs, hence the flush: without it the last bytes could still be in Qt's buffer.
        QTemporaryFile file;
        ASSERT_TRUE(file.open());
        file.write(zipEntry(m_path, entry));
        file.flush();
        const Command lint = run("xmllint", {"--noout", file.fileName()});
        // With --noout the exit code tells whether the part parses; it is not validated against a
        // schema. EXPECT lets the loop go on to the other parts after a failure.
        EXPECT_EQ(lint.exitCode, 0) << entry << ": " << lint.err.constData();
    }
    const QByteArray styles = zipEntry(m_path, "styles.xml");
    // The page after the cover falls back to the Standard master page through this attribute.
    EXPECT_EQ(xpath(styles, "string(//*[local-name()='master-page'][@*[local-name()='name']='Home_Page']/@*[local-name()='next-style-name'])"), "Standard");
    EXPECT_EQ(xpath(styles, "string(//*[local-name()='page-layout'][@*[local-name()='name']='Mpm1']//*[local-name()='background-image']/@*[local-name()='href'])"), "Pictures/Logo.png");
}

TEST_F(OdtExport, ManifestListsTheFixedEntriesThenThePicturesInDocumentOrder)
{
    exportOdt([](ReportWriter &w) {
        addContentPage(w, "Eins", rampPicture(64, 48), QSizeF(4, 3), QString());
        addContentPage(w, "Zwei", rampPicture(48, 64), QSizeF(3, 4), QString());
    });
    const QByteArray manifest = zipEntry(m_path, "META-INF/manifest.xml");
    // Four fixed entries plus one picture for each of the two pages.
    EXPECT_EQ(xpath(manifest, "count(//*[local-name()='file-entry'])"), "6");
    // Without string() the query yields whole attributes such as full-path="styles.xml". They are
    // split at white space, which these paths do not contain, and the part between the quotes is
    // taken.
    const QString paths = xpath(manifest, "//*[local-name()='file-entry']/@*[local-name()='full-path']");
    const QStringList expected = {"/", "styles.xml", "content.xml", "Pictures/Logo.png"};
    QStringList found;
    for (const QString &attribute : paths.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
        found << attribute.section('"', 1, 1);
    // Must stop the test on a wrong count, because at(4) and at(5) below need six elements.
    ASSERT_EQ(found.size(), 6);
    EXPECT_EQ(found.mid(0, 4), expected);
    EXPECT_TRUE(found.at(4).startsWith("Pictures/ReportPNG_"));
    // For "Pictures/ReportPNG_7.png" the first section gives "7.png" and the second "7", so the
    // next picture must be number 8. The starting number itself is left open.
    const int first = found.at(4).section('_', 1).section('.', 0, 0).toInt();
    EXPECT_EQ(found.at(5), QStringLiteral("Pictures/ReportPNG_%1.png").arg(first + 1));
    for (const QString &picture : found.mid(4))
        EXPECT_FALSE(QImage::fromData(zipEntry(m_path, picture)).isNull()) << qPrintable(picture);
}

TEST_F(OdtExport, AnExportWithoutPagesIsStillACompletePackage)
{
    const QByteArray content = exportOdt([](ReportWriter &) {});
    // -Z1 prints bare entry names in archive order, so the comparison covers the order as well as
    // the names.
    const Command listing = run("unzip", {"-Z1", m_path});
    EXPECT_EQ(QString::fromUtf8(listing.out).split('\n', Qt::SkipEmptyParts),
              (QStringList{"mimetype", "styles.xml", "Pictures/Logo.png", "META-INF/manifest.xml", "content.xml"}));
    // The root "/", the style sheet, the content and the logo are listed; mimetype and the
    // manifest itself are in the package but not in the manifest.
    EXPECT_EQ(xpath(zipEntry(m_path, "META-INF/manifest.xml"), "count(//*[local-name()='file-entry'])"), "4");
    // The namespace is compared too, because the local name "text" alone does not identify the
    // office:text element that holds the document body.
    EXPECT_EQ(xpath(content, "count(//*[local-name()='text' and namespace-uri()='urn:oasis:names:tc:opendocument:xmlns:office:1.0']/*)"), "0");
}

TEST_F(OdtExport, BorderedTableOfTwoRowsAndThreeColumnsGetsSixBorderedCellStyles)
{
    const QByteArray content = exportOdt([](ReportWriter &w) {
        w.addPage(false);
        w.addLine(ReportWriter::LineFormat());
        ReportWriter::Format format;
        // Three columns share the 9 cm. At 96 dpi 8 px are 0.21 cm, a third of that is 0.07 cm,
        // and 3 - 0.07 gives the 2.93cm expected at the end.
        format.size = QSizeF(9, 2);
        w.addTable(borderedTable(2, 3, false), format);
    });
    const QString cells = "//*[local-name()='style'][@*[local-name()='family']='table-cell']/*[local-name()='table-cell-properties']";
    EXPECT_EQ(xpath(content, QStringLiteral("count(%1[@*[local-name()='padding']='0.097cm'])").arg(cells)), "6");
    EXPECT_EQ(xpath(content, QStringLiteral("count(%1[@*[local-name()='border-top']='0.002cm solid #000000'][@*[local-name()='border-right']='0.002cm solid #000000'])").arg(cells)), "6");
    // An edge between two cells is drawn once: all six cells have top and right borders, while the
    // left border belongs to the first column (2 rows) and the bottom border to the last row (3
    // columns).
    EXPECT_EQ(xpath(content, QStringLiteral("count(%1[@*[local-name()='border-left']])").arg(cells)), "2");
    EXPECT_EQ(xpath(content, QStringLiteral("count(%1[@*[local-name()='border-bottom']])").arg(cells)), "3");
    // Column A carries the left border, the last row the bottom border.
    EXPECT_EQ(xpath(content, "count(//*[local-name()='style'][contains(@*[local-name()='name'], '.A.')]/*[@*[local-name()='border-left']])"), "2");
    // XPath 1.0 has no ends-with(), so the last two characters are cut out: for a name ending in
    // ".C.1" they are ".1". Rows count from 0, which makes 1 the last of two rows.
    EXPECT_EQ(xpath(content, "count(//*[local-name()='style'][substring(@*[local-name()='name'], string-length(@*[local-name()='name']) - 1) = '.1']/*[@*[local-name()='border-bottom']])"), "3");
    // Each column is 9 cm / 3 less 8 px / 3.
    EXPECT_EQ(xpath(content, "string((//*[local-name()='table-column-properties'])[last()]/@*[local-name()='column-width'])"), "2.93cm");
}

TEST_F(OdtExport, SpacesTabsAndLineBreaksBecomeTheirElements)
{
    const QByteArray content = exportOdt([](ReportWriter &w) {
        w.addPage(false);
        ReportWriter::TextContent text;
        // OpenDocument collapses runs of spaces, so the first of the three stays a character and
        // the other two become one element with a count of 2. Of the two trailing spaces one is
        // left over, and its element needs no count.
        text.text = QStringLiteral("eins   zwei\tdrei") + QChar(QChar::LineSeparator) + QStringLiteral("vier  ");
        addLineWith(w, text);
        // Leading spaces would be dropped altogether, so here both go into the element.
        text.text = QStringLiteral("  vorne");
        addLineWith(w, text);
    });
    const QString spans = "//*[local-name()='span'][@*[local-name()='style-name']]";
    QString first = xpath(content, QStringLiteral("(%1)[1]").arg(spans));
    // The serialised node repeats namespace declarations and carries a generated style name such
    // as c3. Both are removed so that the comparison covers just the text and its elements.
    first.remove(QRegularExpression(" xmlns:\\w+=\"[^\"]*\"")).remove(QRegularExpression(" text:style-name=\"c\\d+\""));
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
        image.resource = w.addResource(QSizeF(8, 6), rampPicture(640, 480));
        ReportWriter::Format format;
        format.size = QSizeF(8, 6);
        format.flags = Qt::AlignRight;
        w.addImage(image, format);
    });
    const QString frame = "//*[local-name()='frame']";
    // At 96 dpi 8 cm are 302 px; less 8 px that is 294 px, or 220.5pt. The height of 6 cm is 226
    // px, or 169.5pt, with nothing taken off.
    EXPECT_EQ(xpath(content, QStringLiteral("string(%1/@*[local-name()='width'])").arg(frame)), "220.5pt");
    EXPECT_EQ(xpath(content, QStringLiteral("string(%1/@*[local-name()='height'])").arg(frame)), "169.5pt");
    EXPECT_EQ(xpath(content, QStringLiteral("string(%1/@*[local-name()='anchor-type'])").arg(frame)), "as-char");
    // The link is relative to the package root and therefore also serves as the entry name for
    // zipEntry.
    const QString href = xpath(content, QStringLiteral("string(%1/*[local-name()='image']/@*[local-name()='href'])").arg(frame));
    EXPECT_TRUE(href.startsWith("Pictures/ReportPNG_")) << qPrintable(href);
    EXPECT_EQ(QImage::fromData(zipEntry(m_path, href)).size(), QSize(640, 480)) << "OpenDocument keeps the full picture";
    const QString style = xpath(content, QStringLiteral("string(%1/@*[local-name()='style-name'])").arg(frame));
    EXPECT_EQ(xpath(content, QStringLiteral("string(%1/*/@*[local-name()='horizontal-pos'])").arg(styleNamed(style))), "right");
}

TEST_F(OdtExport, OnlyTheCoverPagesFirstTableStartsTheHomePage)
{
    const QByteArray content = exportOdt([](ReportWriter &w) {
        // The cover comes second on purpose: the home page must follow the cover and not simply
        // the first table of the document.
        addContentPage(w, "Vorher", rampPicture(32, 32), QSizeF(2, 2), QString());
        addCoverPage(w, "Deckblatt");
    });
    const QString master = "//*[local-name()='style'][@*[local-name()='master-page-name']='Home_Page']";
    EXPECT_EQ(xpath(content, QStringLiteral("count(%1)").arg(master)), "1");
    // The name of the table style is the prefix of its row and cell styles: ".0" leads to row 0,
    // ".A.0" to the cell in column A of that row.
    const QString coverTable = xpath(content, QStringLiteral("string(%1/@*[local-name()='name'])").arg(master));
    // The cover's first line is 2 cm high: minimum row height, cells aligned to the bottom, no borders.
    EXPECT_EQ(xpath(content, QStringLiteral("string(%1/*/@*[local-name()='min-row-height'])").arg(styleNamed(coverTable + ".0"))), "2cm");
    const QString cell = styleNamed(coverTable + ".A.0");
    EXPECT_EQ(xpath(content, QStringLiteral("string(%1/*/@*[local-name()='vertical-align'])").arg(cell)), "bottom");
    EXPECT_EQ(xpath(content, QStringLiteral("count(%1/*/@*[local-name()='border-top'])").arg(cell)), "0");
    // The paragraphs between the line tables are 4 pt high, with nothing else set.
    EXPECT_EQ(xpath(content, QStringLiteral("count(%1/*)").arg(styleNamed("p1"))), "1");
    EXPECT_EQ(xpath(content, QStringLiteral("string(%1/*[local-name()='text-properties']/@*[local-name()='font-size'])").arg(styleNamed("p1"))), "4pt");
}

TEST_F(OdtExport, AReportWithoutCoverPageHasNoHomePage)
{
    const QByteArray content = exportOdt([](ReportWriter &w) {
        addContentPage(w, "Eins", rampPicture(32, 32), QSizeF(2, 2), QString());
        addContentPage(w, "Zwei", rampPicture(32, 32), QSizeF(2, 2), QString());
    });
    EXPECT_EQ(xpath(content, "count(//*[@*[local-name()='master-page-name']])"), "0");
    // Two pages need a single break, in front of the second; a break before the first would leave
    // an empty page at the start.
    EXPECT_EQ(xpath(content, "count(//*[local-name()='paragraph-properties'][@*[local-name()='break-before']='page'])"), "1");
}

TEST_F(OdtExport, PythonOdfLoadsTheReportAndFindsItsTextsTablesAndPictures)
{
    exportOdt([](ReportWriter &w) {
        addCoverPage(w, QStringLiteral("Prüfbericht 泄漏检测"));
        addContentPage(w, "Seite eins", rampPicture(64, 48), QSizeF(4, 3), QStringLiteral("Bild α"));
    });
    // Prints two lines: the numbers of tables and images, then the paragraphs that are not blank,
    // joined by "|" in document order.
    const QString script = QStringLiteral(
        "import sys\n"
        "from odf.opendocument import load\n"
        "from odf import table, draw, teletype, text\n"
        "d = load(sys.argv[1])\n"
        "texts = [teletype.extractText(p) for p in d.getElementsByType(text.P)]\n"
        "print(len(d.getElementsByType(table.Table)), len(d.getElementsByType(draw.Image)))\n"
        "print('|'.join(t for t in texts if t.strip()))\n");
    // With -c the argument after the script arrives as sys.argv[1].
    const Command python = run("/usr/bin/python3", {"-c", script, m_path});
    ASSERT_EQ(python.exitCode, 0) << python.err.constData();
    const QStringList lines = QString::fromUtf8(python.out).split('\n');
    EXPECT_EQ(lines.value(0), "8 2") << "five line tables, two picture frames and the value table; two pictures";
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
    // A profile of its own keeps the conversion apart from the user's settings and from a
    // LibreOffice that is already running, which would otherwise take over the request.
    QTemporaryDir profile;
    const Command convert = run("soffice", {"-env:UserInstallation=" + QUrl::fromLocalFile(profile.path()).toString(), "--headless",
                                            "--convert-to", "pdf", "--outdir", m_dir.path(), m_path},
                                120000);
    ASSERT_EQ(convert.exitCode, 0) << convert.err.constData();
    const QString pdf = m_dir.filePath("report.pdf");
    // soffice names its output after the input, so report.odt becomes report.pdf. The file is
    // looked for separately because the exit code alone does not prove that it was written.
    ASSERT_TRUE(QFileInfo::exists(pdf)) << convert.out.constData() << convert.err.constData();
    const QString info = QString::fromUtf8(run("pdfinfo", {pdf}).out);
    // One cover and two content pages. The line end in the pattern keeps 3 from matching a longer
    // number.
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+3\\n"))) << qPrintable(info);
    EXPECT_TRUE(info.contains("(A4)")) << qPrintable(info);
    const QString text = QString::fromUtf8(run("pdftotext", {pdf, "-"}).out);
    for (const QString &expected : {QStringLiteral("Prüfbericht 泄漏检测"), QStringLiteral("Seite eins"), QStringLiteral("Seite zwei"),
                                    QStringLiteral("Messwerte"), QStringLiteral("Ventil 3"), QStringLiteral("Bild 2")})
        EXPECT_TRUE(text.contains(expected)) << qPrintable(expected);
    const QString images = QString::fromUtf8(run("pdfimages", {"-list", pdf}).out);
    // pdfimages lists width and height in pixels, so the pictures must pass through the conversion
    // at full resolution.
    EXPECT_TRUE(images.contains(QRegularExpression("\\s640\\s+480\\s"))) << qPrintable(images);
    EXPECT_TRUE(images.contains(QRegularExpression("\\s480\\s+640\\s"))) << qPrintable(images);
    EXPECT_EQ(images.count(QRegularExpression("\\simage\\s+512\\s+288\\s")), 3) << "the watermark on every page";
}
