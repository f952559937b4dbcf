// A report's table as a person reads it: in the OpenDocument text, each cell's alignment, colour
// and weight as python3-odf resolves them through the styles (odt_look.py); in the PDF, where
// poppler finds each word (pdftotext -bbox) against the columns the table was given.
#include "support/ReportSamples.h"

#include "support/QtPrinters.h"
#include "support/TestWorld.h"

#include <QDir>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using Orlune::ReportWriter;
using namespace reporttest;

namespace {

constexpr double kTableWidthCm = 12;
constexpr double kPointsPerCm = 72 / 2.54;
constexpr int kColumns = 3;

// Two rows whose neighbouring cells never share an alignment, some in colour.
void addLookPage(ReportWriter &writer)
{
    writer.addPage(false);
    writer.addLine(ReportWriter::LineFormat());
    ReportWriter::TableContent table;
    table.rows = 2;
    table.columns = kColumns;
    table.title = QStringLiteral("Messwerte");
    table.cellTexts = {QStringLiteral("links1"), QStringLiteral("mitte1"), QStringLiteral("rechts1"),
                       QStringLiteral("rechts2"), QStringLiteral("links2"), QStringLiteral("mitte2")};
    table.cellColors = {QColor(0xff0000), QColor(), QColor(0x0000ff), QColor(), QColor(0x1aa074), QColor()};
    table.alignments = {Qt::AlignHCenter, Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight,
                        Qt::AlignRight,   Qt::AlignLeft, Qt::AlignHCenter};
    ReportWriter::Format format;
    format.size = QSizeF(kTableWidthCm, 1.74);
    writer.addTable(table, format);
}

class DocumentLook : public ::testing::Test
{
protected:
    QString exportLook(const QString &name)
    {
        QDir().mkpath(m_dir.filePath("cache"));
        const QString path = m_dir.filePath(name);
        ReportWriter writer(path, m_dir.filePath("cache") + "/");
        const ExportResult result = exportReport(writer, addLookPage);
        EXPECT_TRUE(result.built && result.finished) << qPrintable(name);
        return path;
    }
    QTemporaryDir m_dir;
};

struct Word
{
    double left = 0;
    double right = 0;
    double centre() const { return (left + right) / 2; }
};

// Every word of the PDF by its text, in points from the page's left edge.
QMap<QString, Word> wordsOf(const QString &pdf)
{
    const QString html = QString::fromUtf8(run("pdftotext", {"-bbox", pdf, "-"}).out);
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>"));
    QMap<QString, Word> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words.insert(m.captured(3), {m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return words;
}

} // namespace

TEST_F(DocumentLook, OdtCellsKeepTheirOwnAlignmentColourAndWeight)
{
    const QString odt = exportLook("look.odt");
    const Command look = run("/usr/bin/python3",
                             {QString::fromStdString(keldratest::sourceDir()) + "/tests/dovran/report/writer/odt_look.py", odt});
    ASSERT_EQ(look.exitCode, 0) << look.err.constData();
    QStringList cells;
    for (const QString &line : QString::fromUtf8(look.out).split('\n', Qt::SkipEmptyParts))
        cells << line.section('|', 1);
    // text|alignment|colour|weight; "-" is the default (black, normal weight).
    EXPECT_EQ(cells, QStringList({"Messwerte|center|-|bold", "links1|start|#ff0000|-", "mitte1|center|-|-",
                                  "rechts1|end|#0000ff|-", "rechts2|end|-|-", "links2|start|#1aa074|-",
                                  "mitte2|center|-|-"}));
}

TEST_F(DocumentLook, PdfPlacesEachCellsTextWhereItsAlignmentPutsIt)
{
    const QMap<QString, Word> words = wordsOf(exportLook("look.pdf"));
    for (const char *text : {"Messwerte", "links1", "mitte1", "rechts1", "rechts2", "links2", "mitte2"})
        ASSERT_TRUE(words.contains(text)) << text << " is not in the PDF";
    // Each column's edges are where its left-aligned word starts and its right-aligned word ends
    // (give or take the cell's border and padding); a centred word sits halfway between them. The
    // first column is a third of the table's width; the texts of a row stay in their own columns.
    const double third = kTableWidthCm * kPointsPerCm / kColumns;
    const double slack = 6;
    const double firstLeft = words["links1"].left;
    const double firstRight = words["rechts2"].right;
    EXPECT_NEAR(firstRight - firstLeft, third, slack) << "the first column";
    const double secondLeft = words["links2"].left;
    EXPECT_NEAR(secondLeft, firstRight, slack) << "links2 starts the second column";
    const double secondRight = secondLeft + (firstRight - firstLeft);
    EXPECT_NEAR(words["mitte1"].centre(), (secondLeft + secondRight) / 2, slack) << "mitte1 is centred";
    EXPECT_NEAR(words["Messwerte"].centre(), (firstLeft + secondRight) / 2 + third / 2, 2 * slack)
        << "the title is centred over the table";
    const double thirdRight = words["rechts1"].right;
    EXPECT_GT(words["rechts1"].left, secondRight) << "rechts1 ends the third column";
    EXPECT_NEAR(thirdRight - secondRight, third, 2 * slack) << "the third column";
    EXPECT_NEAR(words["mitte2"].centre(), (secondRight + thirdRight) / 2, slack) << "mitte2 is centred";
}
