// The cover page written by itself into the document: a spacer line that centres its content on
// the first sheet, the logo, the title and the cover table, the first line starting the cover's
// master page. Read back by python3-odf (OpenDocument text) and poppler (PDF).
#include "support/ReportSamples.h"

#include "dovran/svc/model/graphicsItem/CoverPageItemObj.h"
#include "dovran/svc/model/graphicsItem/CoverPageTableItem.h"
#include "dovran/svc/model/graphicsItem/ReportLineItemObj.h"
#include "dovran/svc/model/graphicsItem/TextUnitItem.h"

#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Orlune;

namespace {

const char *const kCells[3][2] = {{"Company", "Acme 泰山"}, {"Report date", "2026-12-17"}, {"Inspector", "Li Wei"}};

// Prints the master page of the first table's style, the first line's minimum height and text,
// the texts of the body in order (one line per paragraph with text), the cover table's shape and
// its cells, and the number of picture frames.
const char *const kOdfScript = R"PY(
import sys
from odf.opendocument import load
from odf import table, text, teletype, draw, style
from odf.namespaces import TABLENS
d = load(sys.argv[1])
automatic = {s.getAttribute('name'): s for s in d.automaticstyles.getElementsByType(style.Style)}
tables = d.body.getElementsByType(table.Table)
first = tables[0]
print('master', automatic[first.getAttribute('stylename')].getAttribute('masterpagename'))
row = [c for c in first.childNodes if getattr(c, 'qname', None) == (TABLENS, 'table-row')][0]
height = automatic[row.getAttribute('stylename')].getElementsByType(style.TableRowProperties)[0].getAttribute('minrowheight')
print('spacer', height, repr(teletype.extractText(row).strip()))
for t in tables:
    rows = [c for c in t.childNodes if getattr(c, 'qname', None) == (TABLENS, 'table-row')]
    if len(rows) > 1:
        cells = [teletype.extractText(c).strip() for r in rows for c in r.childNodes if getattr(c, 'qname', None) == (TABLENS, 'table-cell')]
        print('table %dx%d %s' % (len(rows), len(cells) // len(rows), '|'.join(cells)))
print('frames', len(d.body.getElementsByType(draw.Frame)))
print('texts', '|'.join(t for t in (teletype.extractText(p).strip() for p in d.body.getElementsByType(text.P)) if t))
)PY";

class CoverPageExport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        scene.addItem(&page);
        title()->setText(QStringLiteral("Prüfbericht 检测报告"));
        CustomTableItem *cells = table();
        cells->setRowCount(3);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 2; ++column)
                cells->setCellProperty(row, column, QString::fromUtf8(kCells[row][column]), 0);
        page.layout()->activate();
    }
    void TearDown() override { scene.removeItem(&page); }
    TextUnitItem *title() const { return static_cast<TextUnitItem *>(page.lineAt(1)->cellItems().first()); }
    CustomTableItem *table() const { return static_cast<CustomTableItem *>(page.lineAt(2)->cellItems().first()); }
    // The room that the page leaves above its first line, below its margin of 2 cm (the sheet's),
    // in centimetres: what the spacer line must take.
    double spacerCm() const { return (page.lines().first()->geometry().top() - 200) / 100; }
    QString exportTo(const QString &name)
    {
        const QString path = folder.filePath(name);
        ReportWriter writer(path, folder.path() + "/");
        const reporttest::ExportResult result =
            reporttest::exportReport(writer, [this](ReportWriter &target) { EXPECT_TRUE(page.generateContent(&target)); });
        EXPECT_TRUE(result.finished);
        return path;
    }

    QGraphicsScene scene;
    CoverPageItemObj page;
    QTemporaryDir folder;
};

} // namespace

TEST_F(CoverPageExport, OpenDocumentHoldsTheSpacerLogoTitleAndTableOnTheCoverMasterPage)
{
    const QString odt = exportTo("cover.odt");
    const reporttest::Command odf = reporttest::run("/usr/bin/python3", {"-c", kOdfScript, odt});
    ASSERT_EQ(odf.exitCode, 0) << odf.err.constData();
    const QStringList lines = QString::fromUtf8(odf.out).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.value(0), "master Home_Page");
    const QRegularExpressionMatch spacer = QRegularExpression("^spacer ([0-9.]+)cm ''$").match(lines.value(1));
    ASSERT_TRUE(spacer.hasMatch()) << qPrintable(lines.value(1));
    // Lengths are written to three significant digits.
    EXPECT_NEAR(spacer.captured(1).toDouble(), spacerCm(), 0.05);
    EXPECT_GT(spacer.captured(1).toDouble(), 5) << "the content stands well down the sheet";
    EXPECT_EQ(lines.filter(QRegularExpression("^table ")),
              QStringList{QStringLiteral("table 3x2 Company|Acme 泰山|Report date|2026-12-17|Inspector|Li Wei")});
    EXPECT_EQ(lines.filter(QRegularExpression("^frames ")), QStringList{"frames 1"}) << "the logo";
    EXPECT_EQ(lines.filter(QRegularExpression("^texts ")),
              QStringList{QStringLiteral("texts Prüfbericht 检测报告|Company|Acme 泰山|Report date|2026-12-17|Inspector|Li Wei")});
}

TEST_F(CoverPageExport, PdfShowsTheTitleAndTableCentredOnTheFirstSheet)
{
    if (!reporttest::toolExists("pdftotext"))
        GTEST_SKIP() << "poppler-utils is not installed";
    const QString pdf = exportTo("cover.pdf");
    const QString text = QString::fromUtf8(reporttest::run("pdftotext", {"-layout", pdf, "-"}).out);
    for (const auto &row : kCells)
        EXPECT_TRUE(text.contains(QRegularExpression(QString::fromUtf8(row[0]) + "\\s+" + QRegularExpression::escape(QString::fromUtf8(row[1])))))
            << row[0] << "\n" << qPrintable(text);
    // Where the title stands on the sheet (poppler's word boxes, in points from the top).
    const QString boxes = QString::fromUtf8(reporttest::run("pdftotext", {"-bbox", pdf, "-"}).out);
    const QRegularExpressionMatch page = QRegularExpression("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\"").match(boxes);
    const QRegularExpressionMatch word = QRegularExpression("<word xMin=\"[0-9.]+\" yMin=\"([0-9.]+)\"[^>]*>Prüfbericht<").match(boxes);
    ASSERT_TRUE(page.hasMatch() && word.hasMatch()) << qPrintable(boxes);
    const double share = word.captured(1).toDouble() / page.captured(2).toDouble();
    EXPECT_GT(share, 0.3) << "pushed down by the spacer line";
    EXPECT_LT(share, 0.7);
}
