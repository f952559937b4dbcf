/*
 * Checks the document model that ReportWriter collects before any output: pages hold lines, and
 * lines hold text, table or image contents. The calls depend on their order, since a line needs a
 * page and a content needs a line, and a refused call reports false and stores nothing. Further
 * tests cover what is derived from the file name, the copying of arguments, the default format and
 * the registration of the cell object. No document is generated here; the temporary folders only
 * supply paths.
 */
#include "dovran/report/CellObject.h"
#include "dovran/report/writer/ReportWriter.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using Orlune::ReportWriter;

namespace {

// One attempt to add a content: the structure built beforehand, the record offered and whether the
// writer must take it.
struct AddRuleCase
{
    const char *name;
    int pages;
    int lines;
    int kind; // the kind written into the record
    int operation; // 0 text, 1 table, 2 image
    bool accepted;
};

// Passes the kind separately from the operation so that the two can disagree: operation 1 with
// kind 0 offers a table record marked as text, which addTable must refuse. Any operation other
// than 0 and 1 is treated as an image.
bool addByOperation(ReportWriter &writer, int operation, int kind)
{
    ReportWriter::Format format;
    switch (operation) {
    case 0: {
        ReportWriter::TextContent text;
        text.kind = kind;
        return writer.addText(text, format);
    }
    case 1: {
        ReportWriter::TableContent table;
        table.kind = kind;
        return writer.addTable(table, format);
    }
    default: {
        ReportWriter::ImageContent image;
        image.kind = kind;
        return writer.addImage(image, format);
    }
    }
}

} // namespace

TEST(ReportWriterModel, AddOperationsRefuseWithoutPageLineOrMatchingKind)
{
    const AddRuleCase cases[] = {
        {"text before any page", 0, 0, 0, 0, false},
        {"text on a page without line", 1, 0, 0, 0, false},
        {"text on a line", 1, 1, 0, 0, true},
        {"table record of kind text", 1, 1, 0, 1, false},
        {"table on a line", 1, 1, 1, 1, true},
        {"image record of kind table", 1, 1, 1, 2, false},
        {"image on a line", 1, 1, 2, 2, true},
        {"text after a second page without line", 2, 0, 0, 0, false},
    };
    QTemporaryDir dir;
    for (const AddRuleCase &c : cases) {
        // Each case gets a fresh writer, so contents accepted earlier cannot count in the sum
        // below.
        ReportWriter writer(dir.filePath("r.odt"), dir.path() + "/");
        for (int p = 0; p < c.pages; ++p)
            writer.addPage(false);
        if (c.pages == 2)
            writer.addPage(false);
        for (int l = 0; l < c.lines; ++l)
            EXPECT_TRUE(writer.addLine(ReportWriter::LineFormat())) << c.name;
        EXPECT_EQ(addByOperation(writer, c.operation, c.kind), c.accepted) << c.name;
        // The return value alone is not enough: summing over all pages and lines shows that a
        // refused content was not stored and an accepted one was stored exactly once.
        int stored = 0;
        for (const auto &lines : writer.pages())
            for (const auto &line : lines)
                stored += line.contents.size();
        EXPECT_EQ(stored, c.accepted ? 1 : 0) << c.name;
    }
}

// A refused line must not create a page for itself, so the page map stays empty.
TEST(ReportWriterModel, LineBeforeAnyPageIsRefused)
{
    QTemporaryDir dir;
    ReportWriter writer(dir.filePath("r.odt"), dir.path() + "/");
    EXPECT_FALSE(writer.addLine(ReportWriter::LineFormat()));
    EXPECT_TRUE(writer.pages().isEmpty());
}

TEST(ReportWriterModel, OutputFormatFollowsTheLowerCasedSuffix)
{
    const struct
    {
        // The suffix is compared without regard to case. A path without a suffix gives OdtFormat,
        // and so does doc.
        const char *path;
        ReportWriter::OutputFormat format;
    } cases[] = {
        {"reports/X.PDF", ReportWriter::PdfFormat},       {"reports/x.pdf", ReportWriter::PdfFormat},
        {"reports/x.odt", ReportWriter::OdtFormat},       {"reports/x.odf", ReportWriter::OdtFormat},
        {"reports/x.opendocumentformat", ReportWriter::OdtFormat},
        {"reports/x.doc", ReportWriter::OdtFormat},       {"reports/x", ReportWriter::OdtFormat},
        {"reports/x.html", ReportWriter::HtmlFormat},     {"reports/x.HTM", ReportWriter::HtmlFormat},
        {"reports/x.txt", ReportWriter::TextFormat},      {"reports/x.plaintext", ReportWriter::TextFormat},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReportWriter::formatForPath(QString::fromLatin1(c.path)), c.format) << c.path;
    QTemporaryDir dir;
    // The constructor takes the scale mode from the path as well: 1 for a PDF, even with the
    // suffix in capitals, and 0 for OpenDocument text.
    EXPECT_EQ(ReportWriter(dir.filePath("A.PDF"), dir.path() + "/").scaleMode(), 1);
    EXPECT_EQ(ReportWriter(dir.filePath("A.odt"), dir.path() + "/").scaleMode(), 0);
}

TEST(ReportWriterModel, CoverPageIndexIsTheFlaggedPage)
{
    QTemporaryDir dir;
    ReportWriter writer(dir.filePath("r.odt"), dir.path() + "/");
    // -1 means that no page has been flagged as the cover so far.
    EXPECT_EQ(writer.coverPageIndex(), -1);
    writer.addPage(false);
    writer.addPage(false);
    writer.addPage(true);
    EXPECT_EQ(writer.coverPageIndex(), 2);
    // A later page without the flag must not reset the index. The page keys count up from 0 in the
    // order of the calls.
    writer.addPage(false);
    EXPECT_EQ(writer.coverPageIndex(), 2);
    EXPECT_EQ(writer.pages().keys(), (QList<int>{0, 1, 2, 3}));
}

// The caller reuses its text and format objects after handing them over, and the line format is a
// temporary. The stored line must still show the values from the time of each call.
TEST(ReportWriterModel, WriterKeepsItsOwnCopies)
{
    QTemporaryDir dir;
    ReportWriter writer(dir.filePath("r.odt"), dir.path() + "/");
    writer.addPage(false);
    writer.addLine(ReportWriter::LineFormat{1.5});
    ReportWriter::TextContent text;
    text.text = QStringLiteral("before");
    ReportWriter::Format format;
    format.flags = Qt::AlignRight;
    writer.addText(text, format);
    text.text = QStringLiteral("after");
    format.flags = Qt::AlignLeft;
    const ReportWriter::Line &line = writer.pages().value(0).first();
    EXPECT_DOUBLE_EQ(line.format->height, 1.5);
    EXPECT_EQ(static_cast<const ReportWriter::TextContent *>(line.contents.first().content.get())->text, "before");
    EXPECT_EQ(line.contents.first().format->flags, int(Qt::AlignRight));
}

TEST(ReportWriterModel, CombineFlagsIsTheBitwiseOr)
{
    EXPECT_EQ(ReportWriter::combineFlags(QList<int>()), 0);
    EXPECT_EQ(ReportWriter::combineFlags({1, 0x80}), 0x81);
    // AlignRight is 2 and AlignVCenter 0x80, so the result is 0x82. Adding the values instead
    // would count the repeated AlignRight twice and give 0x84.
    EXPECT_EQ(ReportWriter::combineFlags(QList<int>{Qt::AlignRight, Qt::AlignVCenter, Qt::AlignRight}), 0x82);
}

TEST(ReportWriterModel, DefaultFormatIsArialTenPointLeftWithoutSize)
{
    const ReportWriter::Format format;
    // 1 is Qt::AlignLeft. The sizes of -1 by -1 are what a default QSizeF holds, meaning that no
    // size is set.
    EXPECT_EQ(format.flags, 1);
    EXPECT_EQ(format.font.family(), "Arial");
    EXPECT_EQ(format.font.pointSize(), 10);
    EXPECT_FALSE(format.font.italic());
    EXPECT_EQ(format.size, QSizeF(-1, -1));
    EXPECT_EQ(format.unitSize, QSizeF(-1, -1));
}

TEST(ReportWriterModel, CellObjectIsRegisteredOnceAtStart)
{
    const int size = Orlune::registerCellObject();
    EXPECT_EQ(size, 1);
    // Registering again must not add a second entry, so the result stays 1.
    EXPECT_EQ(Orlune::registerCellObject(), 1);
    // The registry entry is a factory that returns a raw pointer, and the test takes ownership of
    // the new object.
    std::unique_ptr<Orlune::CellObject> object(Orlune::cellObjectRegistry().begin()->second());
    EXPECT_EQ(object->value, -1);
}
