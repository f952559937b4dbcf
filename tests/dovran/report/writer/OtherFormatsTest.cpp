#include "support/ReportSamples.h"
#include "support/QtPrinters.h"

#include "dovran/report/writer/ReportDocumentLayout.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QAbstractTextDocumentLayout>
#include <QTextCodec>
#include <QTextDocument>
#include <QTextFrame>
#include <QVector>
#include <gtest/gtest.h>

using Orlune::ReportWriter;
using namespace reporttest;

namespace {

const QString kCoverTitle = QStringLiteral("Prüfbericht 泄漏检测");

class OtherFormats : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(m_dir.filePath("cache"));
        m_cache = m_dir.filePath("cache") + "/";
    }
    QString exportSample(const QString &name)
    {
        const QString path = m_dir.filePath(name);
        ReportWriter writer(path, m_cache);
        const ExportResult result = exportReport(writer, [](ReportWriter &w) {
            addCoverPage(w, kCoverTitle);
            addContentPage(w, QStringLiteral("Seite α"), rampPicture(640, 480), QSizeF(8, 6), QStringLiteral("Bild 1"));
            addContentPage(w, QStringLiteral("Seite β"), rampPicture(480, 640), QSizeF(6, 8), QStringLiteral("Bild 2"));
        });
        EXPECT_TRUE(result.built && result.finished) << qPrintable(name);
        if (!qEnvironmentVariableIsEmpty("KELDRA_KEEP_REPORT"))
            QFile::copy(path, qEnvironmentVariable("KELDRA_KEEP_REPORT") + "/" + name);
        return path;
    }
    QTemporaryDir m_dir;
    QString m_cache;
};

} // namespace

TEST_F(OtherFormats, PdfHasOneA4PagePerReportPageWithTextsAndPicturesSharpInPrint)
{
    const QString pdf = exportSample("report.pdf");
    const Command info = run("pdfinfo", {pdf});
    ASSERT_EQ(info.exitCode, 0) << info.err.constData();
    EXPECT_TRUE(QString::fromUtf8(info.out).contains(QRegularExpression("Pages:\\s+3\\n"))) << info.out.constData();
    EXPECT_TRUE(QString::fromUtf8(info.out).contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)")))
        << info.out.constData();
    const QString text = QString::fromUtf8(run("pdftotext", {"-layout", pdf, "-"}).out);
    for (const QString &expected : {kCoverTitle, QStringLiteral("Seite α"), QStringLiteral("Seite β"), QStringLiteral("Messwerte"),
                                    QStringLiteral("Ventil 3"), QStringLiteral("Bild 2")})
        EXPECT_TRUE(text.contains(expected)) << qPrintable(expected);
    const QString images = QString::fromUtf8(run("pdfimages", {"-list", pdf}).out);
    // Printed pictures keep their pixels up to 300 dpi: 8 x 6 cm would take 944 x 708, more than the
    // 640 x 480 picture has; the 6.5 x 1.27 cm logo keeps its 246 x 48.
    EXPECT_TRUE(images.contains(QRegularExpression("\\s640\\s+480\\s"))) << qPrintable(images);
    EXPECT_TRUE(images.contains(QRegularExpression("\\s480\\s+640\\s"))) << qPrintable(images);
    EXPECT_TRUE(images.contains(QRegularExpression("\\s246\\s+48\\s"))) << qPrintable(images);
}

TEST_F(OtherFormats, HtmlAndTextAreUtf8WithTheTextsIntact)
{
    const QString html = exportSample("report.html");
    QFile htmlFile(html);
    ASSERT_TRUE(htmlFile.open(QIODevice::ReadOnly));
    const QByteArray htmlBytes = htmlFile.readAll();
    EXPECT_TRUE(htmlBytes.toLower().contains("charset=utf-8")) << "the declared encoding";
    EXPECT_TRUE(htmlBytes.contains(kCoverTitle.toUtf8()));
    EXPECT_TRUE(htmlBytes.contains(QStringLiteral("Seite β").toUtf8()));

    const QString txt = exportSample("report.txt");
    QFile textFile(txt);
    ASSERT_TRUE(textFile.open(QIODevice::ReadOnly));
    const QByteArray textBytes = textFile.readAll();
    QTextCodec::ConverterState state;
    const QString decoded = QTextCodec::codecForName("UTF-8")->toUnicode(textBytes.constData(), textBytes.size(), &state);
    EXPECT_EQ(state.invalidChars, 0);
    EXPECT_TRUE(decoded.contains(kCoverTitle));
    EXPECT_TRUE(decoded.contains(QStringLiteral("Seite α")));
    EXPECT_TRUE(decoded.contains(QStringLiteral("Ventil 3")));
}

// A bordered table's grid is printed: poppler draws its lines across the table (the rows of the
// page picture that hold a long run of ink), one above each of the three rows and one below the
// last. (The document's grid is 0.25 px, which Qt's table layout alone would round to none.)
TEST_F(OtherFormats, PdfPrintsTheHairlineGridOfABorderedTable)
{
    const QString pdf = m_dir.filePath("grid.pdf");
    ReportWriter writer(pdf, m_cache);
    const ExportResult result = exportReport(writer, [](ReportWriter &w) {
        w.addPage(false);
        w.addLine(ReportWriter::LineFormat());
        ReportWriter::TableContent table;
        table.rows = 3;
        table.columns = 2;
        table.titleVisible = false;
        table.cellTexts = {"a", "b", "c", "d", "e", "f"};
        ReportWriter::Format format;
        format.size = QSizeF(12, 3);
        w.addTable(table, format);
    });
    ASSERT_TRUE(result.finished);
    const Command render = run("pdftoppm", {"-r", "150", "-gray", "-png", "-singlefile", pdf, m_dir.filePath("grid")});
    ASSERT_EQ(render.exitCode, 0) << render.err.constData();
    const QImage page(m_dir.filePath("grid.png"));
    ASSERT_FALSE(page.isNull());
    // 12 cm at 150 dpi is 709 pixels; a line of ink across most of it is the grid.
    int lines = 0;
    bool previousInked = false;
    for (int y = 0; y < page.height(); ++y) {
        int run = 0;
        int longest = 0;
        for (int x = 0; x < page.width(); ++x) {
            run = qGray(page.pixel(x, y)) < 200 ? run + 1 : 0;
            longest = qMax(longest, run);
        }
        const bool inked = longest > 500;
        if (inked && !previousInked)
            ++lines;
        previousInked = inked;
    }
    EXPECT_EQ(lines, 4);
}

// A long bordered table whose line is given just its own height as its room on the page: the grid
// the print widens makes the table taller, and the next line must still start below it (the leak
// summary's level table was printed over the last cost parameter). pdftotext places the words.
TEST_F(OtherFormats, ALineThatFillsItsRoomIsNotPrintedOverByTheNextLine)
{
    const auto fill = [](ReportWriter &w, double roomCm) {
        w.addPage(false);
        w.addLine(ReportWriter::LineFormat{0, roomCm});
        ReportWriter::TableContent table;
        table.rows = 20;
        table.columns = 2;
        table.title = "Costs";
        for (int row = 0; row < table.rows; ++row)
            table.cellTexts << QString("name%1").arg(row) << QString("value%1").arg(row);
        ReportWriter::Format format;
        format.size = QSizeF(12, 3);
        w.addTable(table, format);
        w.addLine(ReportWriter::LineFormat());
        ReportWriter::TextContent below;
        below.text = "Below";
        ReportWriter::Format text;
        text.size = QSizeF(6, 1);
        w.addText(below, text);
    };
    // The room: the line as the document lays it out before printing, in centimetres.
    double roomCm = 0;
    {
        ReportWriter model(m_dir.filePath("room.pdf"), m_cache);
        fill(model, 0);
        QTextDocument document;
        Orlune::ReportDocumentLayout(model, document).build();
        const QTextFrame *line = document.rootFrame()->childFrames().value(0);
        ASSERT_NE(line, nullptr);
        roomCm = document.documentLayout()->frameBoundingRect(const_cast<QTextFrame *>(line)).height() / (96 * 0.3937);
    }
    const QString pdf = m_dir.filePath("room.pdf");
    ReportWriter writer(pdf, m_cache);
    ASSERT_TRUE(exportReport(writer, [&](ReportWriter &w) { fill(w, roomCm + 0.01); }).finished);

    const QString xml = QString::fromUtf8(run("pdftotext", {"-bbox", pdf, "-"}).out);
    const auto top = [&xml](const QString &word) {
        const QRegularExpression box("yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"([\\d.]+)\">" + word + "<");
        const QRegularExpressionMatch m = box.match(xml);
        return m.hasMatch() ? QPair<double, double>(m.captured(1).toDouble(), m.captured(2).toDouble())
                            : QPair<double, double>(-1, -1);
    };
    const auto last = top("value19"), previous = top("value18"), next = top("Below");
    ASSERT_GT(last.first, 0) << xml.toStdString();
    ASSERT_GT(next.first, 0) << xml.toStdString();
    // At least a row's pitch below the last row: the last row's cell ends before the next line.
    EXPECT_GE(next.first - last.first, last.first - previous.first - 0.5);
}

// The texts of a printed table stand clear of its left grid line, as on the page: the first word's
// left edge (pdftotext) lies at least 0.4 mm right of the grid line's ink (pdftoppm at 300 dpi).
TEST_F(OtherFormats, PdfTableTextsKeepClearOfTheGrid)
{
    const QString pdf = m_dir.filePath("inset.pdf");
    ReportWriter writer(pdf, m_cache);
    ASSERT_TRUE(exportReport(writer, [](ReportWriter &w) {
                    w.addPage(false);
                    w.addLine(ReportWriter::LineFormat());
                    ReportWriter::TableContent table;
                    table.rows = 2;
                    table.columns = 2;
                    table.titleVisible = false;
                    table.cellTexts = {"Leftmost", "b", "c", "d"};
                    ReportWriter::Format format;
                    format.size = QSizeF(12, 2);
                    w.addTable(table, format);
                }).finished);
    const QString xml = QString::fromUtf8(run("pdftotext", {"-bbox", pdf, "-"}).out);
    const QRegularExpressionMatch word =
        QRegularExpression("xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"([\\d.]+)\">Leftmost<").match(xml);
    ASSERT_TRUE(word.hasMatch()) << xml.toStdString();
    const double dotsPerPoint = 300.0 / 72;
    ASSERT_EQ(run("pdftoppm", {"-r", "300", "-gray", "-png", "-singlefile", pdf, m_dir.filePath("inset")}).exitCode, 0);
    const QImage page(m_dir.filePath("inset.png"));
    ASSERT_FALSE(page.isNull());
    const int y = qRound((word.captured(2).toDouble() + word.captured(3).toDouble()) / 2 * dotsPerPoint);
    int gridRight = -1;
    for (int x = 0; x < page.width() && gridRight < 0; ++x) {
        if (qGray(page.pixel(x, y)) < 128) {
            while (x < page.width() && qGray(page.pixel(x, y)) < 128)
                ++x;
            gridRight = x;
        }
    }
    ASSERT_GT(gridRight, 0);
    const double gapMm = (word.captured(1).toDouble() * dotsPerPoint - gridRight) / 300 * 25.4;
    EXPECT_GE(gapMm, 0.4);

    // Every grid line is one thin line as the page draws it, also between two rows, where two
    // cells' borders would otherwise print side by side: the outline, the row line, the outline.
    const auto darkRuns = [&page](int x0, int y0, int dx, int dy) {
        QVector<int> runs;
        for (int x = x0, y = y0, run = 0; x < page.width() && y < page.height(); x += dx, y += dy) {
            const bool dark = qGray(page.pixel(x, y)) < 128;
            if (dark)
                ++run;
            if ((!dark || x + dx >= page.width() || y + dy >= page.height()) && run > 0) {
                runs << run;
                run = 0;
            }
        }
        return runs;
    };
    const QVector<int> vertical = darkRuns(gridRight + 2, 0, 0, 1);
    ASSERT_EQ(vertical.size(), 3) << "the top, the row line and the bottom";
    QVector<int> lines = vertical;
    lines << darkRuns(0, y, 1, 0).first();
    for (const int thickness : lines)
        EXPECT_LE(thickness / 300.0 * 25.4, 0.35) << thickness << " dots at 300 dpi";
}
