/*
 * Feeds the text, table, picture and measurement picture generators one cell at a time and
 * compares what they add to a report. A FakeCell answers the generator's questions, generate()
 * turns the answers into a content entry on the writer's newest line, and last() and lastRecord()
 * read that entry back. The fixture has to add a page and a line first, because last() looks in
 * the last line of the last page. The result of generate() tells whether an entry was written, so
 * a refused cell must give false and leave the line as it was.
 */
#include "support/QtPrinters.h"

#include "dovran/report/writer/DocContentSource.h"
#include "dovran/report/writer/PictureContentGenerator.h"
#include "dovran/report/writer/RadioPictureContentGenerator.h"
#include "dovran/report/writer/TableContentGenerator.h"
#include "dovran/report/writer/TextContentGenerator.h"

#include <QColor>
#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Orlune;

namespace {

// A report cell as the generators see it; each test sets what its kind answers.
struct FakeCell : DocContentSource
{
    int type = ReportCellTypes::kTextCell;
    // isTypeOf() looks no further than the cell's own type and this set, so a test must list each
    // ancestor it wants recognised.
    QSet<int> ancestors;
    // In page pixels of a tenth of a millimetre: 520 x 174 becomes 5.2 x 1.74 cm in the document.
    QSizeF rect = QSizeF(520, 174);
    QSize units = QSize(20, 3);
    bool onPage = true;
    QString cellText = QStringLiteral("Text");
    int alignment = Qt::AlignRight;
    int pixelSize = 120;
    QString tableTitle = QStringLiteral("Titel");
    int tableTitleAlignment = Qt::AlignHCenter;
    bool titleVisible = true;
    bool grid = true;
    bool cutsTexts = false;
    int rows = 0;
    int columns = 0;
    QImage picture;
    QString pictureName;
    double colourBar = 0;

    int itemType() const override { return type; }
    bool isTypeOf(int t) const override { return t == type || ancestors.contains(t); }
    QSizeF rectSize() const override { return rect; }
    QSize unitSize() const override { return units; }
    bool isOnPage() const override { return onPage; }
    QString text() const override { return cellText; }
    int textAlignment() const override { return alignment; }
    int textPixelSize() const override { return pixelSize; }
    QString title() const override { return tableTitle; }
    int titleAlignment() const override { return tableTitleAlignment; }
    bool isTitleVisible() const override { return titleVisible; }
    bool drawsGrid() const override { return grid; }
    int rowCount() const override { return rows; }
    int columnCount() const override { return columns; }
    QVariant cellProperty(int row, int column, int role) const override
    {
        // With the default of 0 rows and 0 columns even cell (0, 0) gets an invalid QVariant, so a
        // table test must set both counts.
        if (row >= rows || column >= columns)
            return QVariant();
        switch (role) {
        // Four characters hold the whole text while both indexes have one digit: row 2, column 1
        // gives "r2c1", or "r2" when texts are cut.
        case 0: return QStringLiteral("r%1c%2").arg(row).arg(column).left(cutsTexts ? 2 : 4);
        // Filled just when role 0 is cut, so a generator that reads role 0 alone would write "r0"
        // where "r0c1" is expected.
        case 7: return cutsTexts ? QVariant(QStringLiteral("r%1c%2").arg(row).arg(column)) : QVariant();
        // Cells other than the first answer with a string that names no colour; the generator must
        // turn it into an invalid QColor and still keep one colour per cell.
        case 1: return row == 0 && column == 0 ? QVariant(QColor(Qt::blue)) : QVariant(QStringLiteral("no colour"));
        case 4: return int(Qt::AlignRight);
        default: return QVariant();
        }
    }
    QImage exportPicture() const override { return picture; }
    QString visiblePictureName() const override { return pictureName; }
    double colourBarWidth() const override { return colourBar; }
};

class ContentGenerators : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(m_dir.filePath("cache"));
        m_writer = std::make_unique<ReportWriter>(m_dir.filePath("r.pdf"), m_dir.filePath("cache") + "/");
        m_writer->addPage(false);
        m_writer->addLine(ReportWriter::LineFormat());
    }
    // Null means that the line is still empty. The entry belongs to the writer's list, so fetch it
    // again after another generate() instead of keeping the pointer.
    const ReportWriter::ContentEntry *last() const
    {
        const auto &contents = m_writer->pages().last().last().contents;
        return contents.isEmpty() ? nullptr : &contents.last();
    }
    // The cast is unchecked: the caller must name the record type that the generator just used, or
    // the read is undefined. Null if there is no entry.
    template <class Record> const Record *lastRecord() const
    {
        return last() ? static_cast<const Record *>(last()->content.get()) : nullptr;
    }
    // Declared before the writer, so the writer is destroyed first and its folder is removed after
    // it.
    QTemporaryDir m_dir;
    std::unique_ptr<ReportWriter> m_writer;
};

} // namespace

TEST_F(ContentGenerators, TextPointSizeFollowsThePixelSizeAndAlignmentIsKept)
{
    // A page pixel is a tenth of a millimetre; a point is 25.4 / 72 millimetres. The text keeps the
    // page's normal weight.
    TextContentGenerator generator;
    // For example, 36 pixels are 3.6 mm, and 3.6 * 72 / 25.4 gives about 10.2 points. Each pass
    // adds an entry to the same line, and last() moves on to it.
    for (int pixelSize : {36, 38, 80, 120, 50}) {
        FakeCell cell;
        cell.pixelSize = pixelSize;
        ASSERT_TRUE(generator.generate(m_writer.get(), &cell));
        EXPECT_NEAR(last()->format->font.pointSizeF() * 25.4 / 72, pixelSize / 10.0, 1e-9) << pixelSize;
        EXPECT_EQ(last()->format->font.weight(), int(QFont::Normal));
        // Normal is also the weight of an untouched QFont, so weight() can't tell whether it was
        // set. The resolve mask can.
        EXPECT_TRUE(last()->format->font.resolve() & QFont::WeightResolved);
    }
    // From here on the checks read the entry of the last pass, the cell with 50 pixels.
    EXPECT_EQ(lastRecord<ReportWriter::TextContent>()->text, "Text");
    EXPECT_EQ(last()->format->flags, int(Qt::AlignRight));
    EXPECT_EQ(last()->format->font.family(), "Arial");
    EXPECT_EQ(last()->format->size, QSizeF(5.2, 1.74));
    EXPECT_EQ(last()->format->unitSize, QSizeF(5.2, 1.74));
}

TEST_F(ContentGenerators, TextGeneratorWritesNothingForOtherCellsOrCellsOffThePage)
{
    TextContentGenerator generator;
    FakeCell offPage;
    offPage.onPage = false;
    FakeCell picture;
    picture.type = ReportCellTypes::kPictureCell;
    FakeCell justified;
    justified.type = ReportCellTypes::kTextCellV2;
    justified.alignment = Qt::AlignJustify;
    // The four refusals come before the one success, so that an empty line afterwards proves that
    // none of them wrote anything.
    EXPECT_FALSE(generator.generate(m_writer.get(), &offPage));
    EXPECT_FALSE(generator.generate(m_writer.get(), &picture));
    EXPECT_FALSE(generator.generate(nullptr, &justified));
    EXPECT_FALSE(generator.generate(m_writer.get(), nullptr));
    EXPECT_EQ(last(), nullptr);
    // The same cell was refused with a null writer above, so its type and its alignment were not
    // the reason.
    EXPECT_TRUE(generator.generate(m_writer.get(), &justified));
    EXPECT_EQ(last()->format->flags, 0) << "an alignment other than left, right or centred";
}

// Cells go row by row: cell (2, 1) has index 2 * 2 + 1 = 5 in texts and colours. Alignments are
// one longer, 1 + 3 * 2 = 7, because the title's comes first.
TEST_F(ContentGenerators, CustomTableOfThreeRowsAndTwoColumnsGivesSixCellsAndSevenAlignments)
{
    FakeCell table;
    table.type = ReportCellTypes::kCustomTable;
    table.rows = 3;
    table.columns = 2;
    // The opposite of the fake's default, so a record without borders shows that the cell was
    // asked.
    table.grid = false;
    TableContentGenerator generator;
    ASSERT_TRUE(generator.generate(m_writer.get(), &table));
    const auto *record = lastRecord<ReportWriter::TableContent>();
    EXPECT_EQ(record->cellTexts, (QList<QString>{"r0c0", "r0c1", "r1c0", "r1c1", "r2c0", "r2c1"}));
    ASSERT_EQ(record->cellColors.size(), 6);
    EXPECT_EQ(record->cellColors.at(0), QColor(Qt::blue));
    EXPECT_FALSE(record->cellColors.at(1).isValid()) << "a property that is no colour";
    EXPECT_EQ(record->alignments.size(), 7);
    EXPECT_EQ(record->alignments.first(), int(Qt::AlignHCenter)) << "the title's alignment first";
    EXPECT_FALSE(record->bordered);
    EXPECT_TRUE(record->titleVisible);
    EXPECT_EQ(record->title, "Titel");
    EXPECT_EQ(last()->format->flags, 1);
}

TEST_F(ContentGenerators, TableUnitsWriteAndTheCoverTableDoesNot)
{
    TableContentGenerator generator;
    FakeCell unit;
    unit.type = 65810; // a picture information table
    // The cell's own type is not kTableUnit, so it is accepted through its ancestor.
    unit.ancestors = {ReportCellTypes::kTableUnit};
    unit.rows = 1;
    unit.columns = 2;
    unit.cutsTexts = true;
    EXPECT_TRUE(generator.generate(m_writer.get(), &unit));
    EXPECT_EQ(lastRecord<ReportWriter::TableContent>()->cellTexts, (QList<QString>{"r0c0", "r0c1"}))
        << "texts cut on screen go whole into the document";
    FakeCell cover;
    cover.type = 65811;
    // Descends from the custom table that the generator accepts, yet must be refused: ancestry
    // alone doesn't decide.
    cover.ancestors = {ReportCellTypes::kCustomTable};
    EXPECT_FALSE(generator.generate(m_writer.get(), &cover));
    // The one entry is the unit's; the refused cover added none.
    EXPECT_EQ(m_writer->pages().last().last().contents.size(), 1);
}

TEST_F(ContentGenerators, PictureCellsBecomeResourcesWithTheirNameAsCaption)
{
    PictureContentGenerator generator;
    FakeCell picture;
    picture.type = ReportCellTypes::kPictureCell;
    // The size in the document comes from this rectangle, 8 x 6 cm, and not from the image's 64 x
    // 48 pixels.
    picture.rect = QSizeF(800, 600);
    picture.picture = QImage(64, 48, QImage::Format_RGB32);
    picture.pictureName = QStringLiteral("IMG_0001.jpeg");
    ASSERT_TRUE(generator.generate(m_writer.get(), &picture));
    const auto *image = lastRecord<ReportWriter::ImageContent>();
    EXPECT_TRUE(m_writer->contains(image->resource));
    EXPECT_EQ(m_writer->resources().value(image->resource), QSizeF(8, 6));
    EXPECT_EQ(image->caption, "IMG_0001.jpeg");

    // A copy with the same picture and name, so the missing caption can come from the type alone.
    FakeCell logo = picture;
    logo.type = ReportCellTypes::kLogoCell;
    ASSERT_TRUE(generator.generate(m_writer.get(), &logo));
    EXPECT_TRUE(lastRecord<ReportWriter::ImageContent>()->caption.isEmpty()) << "only picture cells have captions";

    // Has no picture set. generate() still succeeds and keeps the area, but registers no resource,
    // which leaves the count at two: picture and logo.
    FakeCell colourBar;
    colourBar.type = 65815;
    ASSERT_TRUE(generator.generate(m_writer.get(), &colourBar));
    EXPECT_TRUE(lastRecord<ReportWriter::ImageContent>()->resource.isEmpty()) << "an empty picture area";
    EXPECT_EQ(m_writer->resources().size(), 2);
    m_writer->waitForGenerateFinished();
}

TEST_F(ContentGenerators, MeasurementPictureIncludesItsColourBarWidth)
{
    RadioPictureContentGenerator generator;
    FakeCell cell;
    cell.type = ReportCellTypes::kRadiometricCell;
    cell.rect = QSizeF(1000, 750);
    cell.colourBar = 78;
    cell.picture = QImage(80, 60, QImage::Format_RGB32);
    cell.pictureName = QStringLiteral("Messbild");
    ASSERT_TRUE(generator.generate(m_writer.get(), &cell));
    // The bar is added to the cell's width before the conversion: 1000 + 78 = 1078 tenths of a
    // millimetre, or 10.78 cm.
    EXPECT_NEAR(last()->format->size.width(), 10.78, 1e-12);
    EXPECT_EQ(lastRecord<ReportWriter::ImageContent>()->caption, "Messbild");
    // Differs in its type alone, which is enough for this generator to refuse it.
    FakeCell other = cell;
    other.type = ReportCellTypes::kPictureCell;
    EXPECT_FALSE(generator.generate(m_writer.get(), &other));
    m_writer->waitForGenerateFinished();
}
