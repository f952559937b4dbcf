/*
 * Checks how a report filled through ReportWriter becomes the tables, blocks and character formats
 * of a QTextDocument. A test adds a page, then a line, then the contents of that line; build()
 * then fills an empty document from the writer. The result is read back through the frame tree: a
 * table directly under the root frame is a report line, and a table inside that one is a content
 * of the line. Sizes go in as centimetres and come out as pixels at 96 dpi, and the suffix of the
 * writer's file name decides the format-dependent widths.
 */
#include "dovran/report/writer/ReportDocumentLayout.h"
#include "support/QtPrinters.h"

#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <gtest/gtest.h>

using Orlune::ReportDocumentLayout;
using Orlune::ReportWriter;

namespace {

// childFrames() lists direct children alone, so there is no descent: called on the root frame this
// gives the lines, called on a line's table it gives the tables nested in its cells.
QVector<QTextTable *> tablesOf(QTextFrame *frame)
{
    QVector<QTextTable *> tables;
    for (QTextFrame *child : frame->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(child))
            tables.append(table);
    }
    return tables;
}

// rawValue() drops the length's type, so a percentage and a pixel count would look alike here; the
// callers compare with pixel values.
QVector<double> widthsOf(const QTextTable *table)
{
    QVector<double> widths;
    for (const QTextLength &length : table->format().columnWidthConstraints())
        widths.append(length.rawValue());
    return widths;
}

class DocumentLayout : public ::testing::Test
{
protected:
    std::unique_ptr<ReportWriter> writer(const QString &suffix)
    {
        return std::make_unique<ReportWriter>(m_dir.filePath("r." + suffix), m_dir.path() + "/");
    }
    static void addText(ReportWriter &w, double widthCm, const QString &text = "x")
    {
        ReportWriter::TextContent content;
        content.text = text;
        ReportWriter::Format format;
        format.size = QSizeF(widthCm, 1);
        w.addText(content, format);
    }
    // Numbers the cells 0 to rows * columns - 1, so zero rows or columns give no texts. Alignments
    // and column widths stay unset and fall to the defaults.
    static ReportWriter::TableContent table(int rows, int columns, bool titleVisible)
    {
        ReportWriter::TableContent content;
        content.rows = rows;
        content.columns = columns;
        content.titleVisible = titleVisible;
        content.title = "T";
        for (int i = 0; i < rows * columns; ++i)
            content.cellTexts.append(QString::number(i));
        return content;
    }
    QTemporaryDir m_dir;
};

// Pixels of the text document: 96 to the workstation's inch of 1 / 0.3937 cm.
double px(double cm) { return cm * 0.3937 * 96; }

} // namespace

TEST_F(DocumentLayout, LineColumnsAreTheContentWidthsAndTheLastTakesWhatIsLeft)
{
    const double pageText = px(21.0 - 2 * 2.0); // A4 less its two margins of 2 cm
    const struct
    {
        QVector<double> widthsCm;
    } cases[] = {{{5.0}}, {{4.0, 6.0}}, {{10.0, 10.0}}, {{-1.0, 3.0}}};
    for (const auto &c : cases) {
        auto w = writer("odt");
        w->addPage(false);
        w->addLine(ReportWriter::LineFormat());
        double available = pageText;
        for (double width : c.widthsCm) {
            addText(*w, width);
            available -= px(qMax(width, 0.0)) + 4;
        }
        QTextDocument document;
        ReportDocumentLayout(*w, document).build();
        const QVector<QTextTable *> tables = tablesOf(document.rootFrame());
        ASSERT_EQ(tables.size(), 1);
        const QVector<double> widths = widthsOf(tables.first());
        ASSERT_EQ(widths.size(), c.widthsCm.size());
        for (int i = 0; i < widths.size() - 1; ++i)
            EXPECT_NEAR(widths[i], px(qMax(c.widthsCm[i], 0.0)), 1e-9);
        // The loop has already taken the last content's own width from available, so it is added
        // back here; available itself may be negative.
        EXPECT_NEAR(widths.last(), px(qMax(c.widthsCm.last(), 0.0)) + available, 1e-9);
        // Both contents ask for 377.952 px, and 2 * 381.952 exceeds the text width by 121.3856, so
        // the last column shrinks to 256.5664 px while the first keeps its full width.
        if (c.widthsCm == QVector<double>{10.0, 10.0}) {
            EXPECT_LT(widths.last(), px(10.0)) << "a line wider than the page";
        }
    }
}

// A positive height reaches two places, the fixed height of the line's table and the minimum line
// height of its text: 2 * 0.3937 * 96 = 75.5904 px. A height of 0 means no fixed height, so the
// second table stays variable.
TEST_F(DocumentLayout, LineHeightFixesTheTableAndTheTextsMinimumHeight)
{
    auto w = writer("odt");
    w->addPage(false);
    w->addLine(ReportWriter::LineFormat{2.0});
    addText(*w, 5);
    w->addLine(ReportWriter::LineFormat{-3.0});
    addText(*w, 5);
    QTextDocument document;
    ReportDocumentLayout(*w, document).build();
    const QVector<QTextTable *> tables = tablesOf(document.rootFrame());
    ASSERT_EQ(tables.size(), 2);
    EXPECT_NEAR(tables[0]->format().height().rawValue(), 75.5904, 1e-9);
    const QTextBlockFormat text = tables[0]->cellAt(0, 0).firstCursorPosition().blockFormat();
    EXPECT_EQ(text.lineHeightType(), int(QTextBlockFormat::MinimumHeight));
    EXPECT_NEAR(text.lineHeight(), 75.5904, 1e-9);
    EXPECT_EQ(tables[1]->format().height().type(), QTextLength::VariableLength);
    EXPECT_EQ(w->pages().value(0).at(1).format->height, 0.0) << "a negative line height is stored as 0";
    // The character format hangs on the text fragment, not on the block. addText() sets no font,
    // so bold is what an untouched Format leads to.
    QTextCharFormat charFormat = tables[0]->cellAt(0, 0).firstCursorPosition().block().begin().fragment().charFormat();
    EXPECT_EQ(charFormat.fontWeight(), int(QFont::Bold));
}

// 9 cm are 340.1568 px, a third of which is 113.3856. For odt the 8 px go off the whole table
// before it is split, so a column loses 8 / 3 = 2.6667 px and ends at 110.7189 px.
TEST_F(DocumentLayout, TableContentColumnsLoseEightPixelsOnlyForOpenDocument)
{
    for (const char *suffix : {"pdf", "odt"}) {
        auto w = writer(suffix);
        w->addPage(false);
        w->addLine(ReportWriter::LineFormat());
        ReportWriter::Format format;
        format.size = QSizeF(9, 2);
        w->addTable(table(2, 3, true), format);
        QTextDocument document;
        ReportDocumentLayout(*w, document).build();
        const QVector<QTextTable *> nested = tablesOf(tablesOf(document.rootFrame()).first());
        ASSERT_EQ(nested.size(), 1);
        const double expected = QByteArray(suffix) == "pdf" ? 113.3856 : 113.3856 - 8.0 / 3;
        for (double width : widthsOf(nested.first()))
            EXPECT_NEAR(width, expected, 1e-4) << suffix;
        EXPECT_EQ(nested.first()->rows(), 3);
        EXPECT_EQ(nested.first()->cellAt(0, 0).columnSpan(), 3) << "the title row spans the table";
        EXPECT_EQ(nested.first()->format().borderStyle(), QTextFrameFormat::BorderStyle_Solid);
        EXPECT_EQ(nested.first()->format().border(), 0.25);
        EXPECT_EQ(nested.first()->format().borderBrush().color(), QColor(Qt::black));
    }
}

// The page's column widths keep their proportions within the table's width (less the OpenDocument
// borders' room); widths that do not match the columns leave them equal.
TEST_F(DocumentLayout, TableContentColumnsKeepThePagesProportions)
{
    struct Case
    {
        QList<double> pageWidths; // centimetres
        QVector<double> shares;
    };
    // Page widths count as ratios: {1, 2, 3} sums to 6 and gives sixths of the table, although the
    // table is 9 cm wide. In pdf that is 56.6928, 113.3856 and 170.0784 px. The empty list and the
    // two widths for three columns both fall back to thirds.
    const Case cases[] = {{{}, {1 / 3.0, 1 / 3.0, 1 / 3.0}},
                          {{1, 2, 3}, {1 / 6.0, 2 / 6.0, 3 / 6.0}},
                          {{4.5, 0.9, 3.6}, {0.5, 0.1, 0.4}},
                          {{1, 2}, {1 / 3.0, 1 / 3.0, 1 / 3.0}}};
    for (const char *suffix : {"pdf", "odt"}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(::testing::Message() << suffix << " " << c.pageWidths.size() << " widths");
            auto w = writer(suffix);
            w->addPage(false);
            w->addLine(ReportWriter::LineFormat());
            ReportWriter::Format format;
            format.size = QSizeF(9, 2);
            ReportWriter::TableContent content = table(2, 3, true);
            content.columnWidths = c.pageWidths;
            w->addTable(content, format);
            QTextDocument document;
            ReportDocumentLayout(*w, document).build();
            const QVector<QTextTable *> nested = tablesOf(tablesOf(document.rootFrame()).first());
            ASSERT_EQ(nested.size(), 1);
            const double room = px(9) - (QByteArray(suffix) == "odt" ? 8.0 : 0.0);
            const QVector<double> widths = widthsOf(nested.first());
            ASSERT_EQ(widths.size(), 3);
            for (int column = 0; column < 3; ++column)
                EXPECT_NEAR(widths.at(column), room * c.shares.at(column), 1e-4) << column;
        }
    }
}

// A table without rows has two outcomes, told apart by its title. With the title hidden, the
// line's own table is still made but its cell holds no table; with the title visible, a single
// cell remains for it.
TEST_F(DocumentLayout, TablesWithoutBodyAreTitleOnlyOrLeftOut)
{
    auto w = writer("odt");
    w->addPage(false);
    w->addLine(ReportWriter::LineFormat());
    ReportWriter::Format format;
    format.size = QSizeF(6, 1);
    w->addTable(table(0, 4, false), format);
    w->addLine(ReportWriter::LineFormat());
    w->addTable(table(0, 0, true), format);
    QTextDocument document;
    ReportDocumentLayout(*w, document).build();
    const QVector<QTextTable *> lines = tablesOf(document.rootFrame());
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(tablesOf(lines[0]).isEmpty()) << "hidden title and no rows: nothing inserted";
    const QVector<QTextTable *> titleOnly = tablesOf(lines[1]);
    ASSERT_EQ(titleOnly.size(), 1);
    EXPECT_EQ(titleOnly[0]->rows(), 1);
    EXPECT_EQ(titleOnly[0]->columns(), 1);
    // The cast is unchecked. It holds because the first content of the first line was added with
    // addTable().
    const auto *hidden = static_cast<const ReportWriter::TableContent *>(w->pages().value(0).at(0).contents.at(0).content.get());
    EXPECT_EQ(hidden->alignments.value(0), int(Qt::AlignLeft | Qt::AlignVCenter));
    EXPECT_EQ(hidden->columns, 0) << "rows below 1 clear the columns too";
}

// The note stands behind other text in the last cell, so containing it is enough, and the effect
// reaches the neighbouring cell that holds just "0". It also overrides the bold font asked for in
// the format.
TEST_F(DocumentLayout, GasAmountNoteMakesEveryBodyCellSmallAndNormalWeight)
{
    auto w = writer("pdf");
    w->addPage(false);
    w->addLine(ReportWriter::LineFormat());
    ReportWriter::TableContent content = table(1, 2, false);
    content.cellTexts.last() = "Hinweis: " + ReportDocumentLayout::gasAmountNoteText();
    ReportWriter::Format format;
    format.size = QSizeF(8, 1);
    format.font.setBold(true);
    w->addTable(content, format);
    QTextDocument document;
    ReportDocumentLayout(*w, document).build();
    const QTextTable *nested = tablesOf(tablesOf(document.rootFrame()).first()).first();
    for (int column = 0; column < 2; ++column) {
        const QTextCharFormat cell = nested->cellAt(0, column).firstCursorPosition().block().begin().fragment().charFormat();
        // 8 pt at the sheet's 96 dpi: 10.67 pixels, whatever the screen.
        EXPECT_EQ(cell.font().pixelSize(), 11);
        EXPECT_EQ(cell.fontWeight(), int(QFont::Normal));
    }
}

// Three pages give two breaks. The middle page has an empty line and a line with text, yet the
// document holds one table, so the empty line adds none.
TEST_F(DocumentLayout, PagesAreSeparatedByPageBreaksAndEmptyLinesByBlocks)
{
    auto w = writer("txt");
    w->addPage(false);
    w->addPage(false);
    w->addLine(ReportWriter::LineFormat());
    w->addLine(ReportWriter::LineFormat());
    addText(*w, 3, "zwei");
    w->addPage(false);
    QTextDocument document;
    EXPECT_EQ(ReportDocumentLayout(*w, document).build(), -1);
    int breaks = 0;
    // The break is a flag on the block that starts a page. & binds tighter than ?:, so the flag is
    // tested first and 1 or 0 is added.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        breaks += block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore ? 1 : 0;
    EXPECT_EQ(breaks, 2) << "none after the last page";
    EXPECT_EQ(tablesOf(document.rootFrame()).size(), 1);
    // A4 at 37.7952 px per cm: 21 * 37.7952 = 793.6992 and 29.7 * 37.7952 = 1122.51744. The margin
    // is 2 cm.
    EXPECT_EQ(document.pageSize(), QSizeF(793.6992, 1122.51744));
    EXPECT_DOUBLE_EQ(document.documentMargin(), 75.5904);
}

// The picture file is not created, so the sizes must come from the format: 8 cm are 302.3616 px,
// for the frame's column and for the image alike.
TEST_F(DocumentLayout, PictureWithCaptionSitsInATwoRowFrameTable)
{
    auto w = writer("odt");
    w->addPage(false);
    w->addLine(ReportWriter::LineFormat());
    ReportWriter::ImageContent image;
    image.resource = QUrl::fromLocalFile(m_dir.filePath("missing.png"));
    image.caption = "Bild";
    ReportWriter::Format format;
    format.size = QSizeF(8, 6);
    format.flags = Qt::AlignHCenter;
    w->addImage(image, format);
    QTextDocument document;
    ReportDocumentLayout(*w, document).build();
    const QTextTable *frame = tablesOf(tablesOf(document.rootFrame()).first()).first();
    EXPECT_EQ(frame->rows(), 2);
    EXPECT_NEAR(widthsOf(frame).first(), px(8), 1e-9);
    EXPECT_EQ(frame->format().alignment(), Qt::AlignHCenter);
    const QTextCharFormat picture = frame->cellAt(0, 0).firstCursorPosition().block().begin().fragment().charFormat();
    ASSERT_TRUE(picture.isImageFormat());
    EXPECT_NEAR(picture.toImageFormat().width(), px(8), 1e-9);
    // The alignment is kept twice, on the frame table and as a user property of the image's
    // character format.
    EXPECT_EQ(picture.intProperty(QTextFormat::UserProperty), int(Qt::AlignHCenter));
    EXPECT_EQ(frame->cellAt(1, 0).firstCursorPosition().block().text(), "Bild");
}
