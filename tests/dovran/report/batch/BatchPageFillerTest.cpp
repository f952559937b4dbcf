/*
 * Checks how batch report pages are filled: a test builds a page from a named template, passes
 * report or picture data through the filler, and reads the resulting cells back. Cells are found
 * by line index, numeric cell kind and their order on the line, so the expectations are tied to
 * the template layouts. The report kind is 0 for partial discharge and 1 for leaks. Some tests
 * fill single pages directly, while two drive a whole run through callbacks that add pages, list
 * them and say after each step whether to go on. The tests own their pages through unique_ptr, and
 * picture files sit in temporary folders that must outlast their use.
 */
#include "ReportSnapshotBuilder.h"

#include "dovran/base/settings/LocationsSetting.h"
#include "dovran/base/settings/SettingKeys.h"
#include "dovran/report/batch/BatchPageFiller.h"
#include "dovran/report/batch/BatchPageRules.h"
#include "dovran/report/batch/BatchReportPages.h"
#include "dovran/report/batch/BatchReportTexts.h"
#include "dovran/report/batch/BatchTemplates.h"
#include "dovran/report/batch/LeakSummaryChart.h"
#include "dovran/svc/model/graphicsItem/ContentPageItemObj.h"
#include "dovran/svc/model/graphicsItem/CustomTableItem.h"
#include "dovran/svc/model/graphicsItem/LogoItem.h"
#include "dovran/svc/model/graphicsItem/PictureUnitItem.h"
#include "dovran/svc/model/graphicsItem/RadiometricNameItem.h"
#include "dovran/svc/model/graphicsItem/ReportLineItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportScene.h"
#include "dovran/svc/model/graphicsItem/TableBorders.h"
#include "dovran/svc/model/graphicsItem/TextUnitItemV2.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/TableAreaEntity.h"
#include "support/QtPrinters.h"
#include "support/TestWorld.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Orlune;

namespace {

using BatchPageFilling = batchtest::ReportTextTest;

// Finds the cells of one kind on one line, in the order the page lists them. The static_cast is
// unchecked, so the kind number must belong to Cell: here 38 goes with CustomTableItem, 37 with
// TextUnitItemV2, 25 with PictureUnitItem and 9 with LogoItem. The pointers are borrowed and must
// not be used after the page is gone.
template <typename Cell>
std::vector<Cell *> cellsOn(ReportPageItemObj &page, int line, int kind)
{
    std::vector<Cell *> found;
    // The type -1 asks for cells without narrowing by type; the line and kind are then matched
    // here.
    for (ReportCellItem *cell : page.cellsOfType(-1))
        if (cell->lineIndex() == line && cell->cellKind() == kind)
            found.push_back(static_cast<Cell *>(cell));
    return found;
}

// Counts only the tables on the line, so index 1 is the second table even if a picture stands
// between the two. Returns null when there is no such table; the tests dereference the result at
// once, so they may only ask for tables the page really has.
CustomTableItem *tableOn(ReportPageItemObj &page, int line, int index = 0)
{
    const auto tables = cellsOn<CustomTableItem>(page, line, 38);
    return index < int(tables.size()) ? tables[std::size_t(index)] : nullptr;
}

// Reads the first two columns as pairs, so a filled table can be compared with the rows it was
// given in one step, which checks count, order and text together. A one-column table gives an
// empty second text, and columns after the second are ignored.
TextPairs rowsOf(const CustomTableItem &table)
{
    TextPairs rows;
    for (int row = 0; row < table.rowCount(); ++row)
        rows.emplace_back(table.cellProperty(row, 0, 0).toString(),
                          table.columnCount() > 1 ? table.cellProperty(row, 1, 0).toString() : QString());
    return rows;
}

bool topEdgeShown(CustomTableItem &table) { return table.tableEntity()->borders()[TopEdge].visible; }

// Writes a small picture of one flat colour; QImage::save picks the file format from the suffix in
// the name. The file disappears with the QTemporaryDir, so dir must live as long as the returned
// path is read.
QString writePicture(const QTemporaryDir &dir, const QString &name, QColor colour)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir.filePath(name);
    image.save(path);
    return path;
}

// Leak data shared by several tests. A level row holds the yearly cost, the leak rate, the number
// of leaks and the level, in that order, while the table on the page shows level, leaks, rate and
// cost.
AudioReportInfo leakReport()
{
    AudioReportInfo info = BatchReportTexts::initialReportInfo(1, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    info.statisticsTitle = "Leak statistics";
    info.statisticsRows = {{"Leaks", "2"}, {"Leak rate", "3.3 L/min"}};
    info.costParameterTitle = "Cost parameters";
    info.costParameterRows = {{"Gas price", "0.5"}};
    info.levelTableTitle = "Leaks per level";
    info.levelHeaders = {"Level", "Leaks", "Rate", "Cost"};
    info.levelRows = {{"1.0 EUR/year", "1.5 L/min", 2, 2}, {"9.0 EUR/year", "5.0 L/min", 1, 4},
                      {"0.0 EUR/year", "0.0 L/min", 7, 11}}; // level 11 is outside the table
    return info;
}

} // namespace

TEST_F(BatchPageFilling, CoverTableEndsWithExactlySevenRowsAndTheTitleOnLineTwo)
{
    // The table has to grow from 1 row, stay at 7 and shrink from 12, and end with the same rows
    // each time. Leftover template rows would make the comparison with coverRows fail.
    for (int templateRows : {1, 7, 12}) {
        SCOPED_TRACE(templateRows);
        std::unique_ptr<ContentPageItemObj> cover = BatchTemplates::buildPage("cover");
        tableOn(*cover, 4)->setRowCount(templateRows);
        const AudioReportInfo info = BatchReportTexts::initialReportInfo(0, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
        BatchPageFiller::fillCoverPage(info, 0, cover.get());
        EXPECT_EQ(rowsOf(*tableOn(*cover, 4)), info.coverRows);
        EXPECT_FALSE(topEdgeShown(*tableOn(*cover, 4)));
        EXPECT_EQ(cellsOn<TextUnitItemV2>(*cover, 2, 37).at(0)->text(), "Partial discharge report");
    }
}

// The same report data goes onto two covers, and only the kind passed to the filler differs. Kind
// 1 empties the statistics table and hides its title although the rows are present, so the
// decision rests on the argument and not on the data.
TEST_F(BatchPageFilling, CoverStatisticsTableByReportKind)
{
    AudioReportInfo info = BatchReportTexts::initialReportInfo(0, QDateTime::currentDateTime());
    info.statisticsRows = {{"Pictures", "3"}, {"Corona discharge", "2"}};
    std::unique_ptr<ContentPageItemObj> discharge = BatchTemplates::buildPage("cover");
    BatchPageFiller::fillCoverPage(info, 0, discharge.get());
    CustomTableItem *statistics = tableOn(*discharge, 6);
    EXPECT_EQ(statistics->title(), "Statistics");
    EXPECT_TRUE(statistics->isTitleVisible());
    EXPECT_EQ(rowsOf(*statistics), info.statisticsRows);

    std::unique_ptr<ContentPageItemObj> leak = BatchTemplates::buildPage("cover");
    BatchPageFiller::fillCoverPage(info, 1, leak.get());
    EXPECT_EQ(tableOn(*leak, 6)->rowCount(), 0);
    EXPECT_FALSE(tableOn(*leak, 6)->isTitleVisible());
}

TEST_F(BatchPageFilling, OtherCoverLinesFollowTheirRules)
{
    std::unique_ptr<ContentPageItemObj> cover = BatchTemplates::buildPage("cover");
    // A template with the title one line up, and empty tables on lines 1, 3 and 5.
    auto *title = new TextUnitItemV2(30, 2, 4);
    title->setText("My own title");
    // A refused cell has to end the test here, because the lookups below would otherwise return
    // null and be dereferenced.
    ASSERT_TRUE(cover->lineAt(1)->appendCell(title));
    for (int line : {1, 3, 5})
        ASSERT_TRUE(cover->lineAt(line)->appendCell(new CustomTableItem(2, 1)));
    BatchPageFiller::fillCoverPage(BatchReportTexts::initialReportInfo(1, QDateTime::currentDateTime()), 1, cover.get());
    EXPECT_EQ(title->text(), "My own title");
    // The added tables were created with the sizes 2 and 1, so 8, 5 and 6 rows can only come from
    // the filler, which picks the rows by line.
    EXPECT_EQ(tableOn(*cover, 1)->rowCount(), 8);
    EXPECT_EQ(tableOn(*cover, 3)->rowCount(), 5);
    EXPECT_EQ(tableOn(*cover, 5)->rowCount(), 6);
    for (int line : {1, 3, 5})
        EXPECT_FALSE(topEdgeShown(*tableOn(*cover, line))) << line;
}

// Fills each built-in template twice, first with an empty logo setting and then with a chosen
// file, and tells the two logos apart by the colour of one pixel.
TEST_F(BatchPageFilling, EveryPageTakesTheChosenLogoOrTheBuiltInOne)
{
    QTemporaryDir dir;
    // PNG keeps the colour exactly, which the pixel comparison below relies on; a JPEG could shift
    // it slightly.
    const QString chosen = writePicture(dir, "mine.png", Qt::darkGreen);
    for (const QString &setting : {QString(), chosen}) {
        LocationsSetting().setValue(SettingKeys::kCurReportLogoPath, setting);
        for (const QString &name : BatchTemplates::names()) {
            std::unique_ptr<ContentPageItemObj> page = BatchTemplates::buildPage(name);
            AudioReportInfo info = leakReport();
            // One blank picture entry gives the pd and ld branches a valid pictures[0] to fill
            // from.
            info.pictures.emplace_back();
            if (name == "cover")
                BatchPageFiller::fillCoverPage(info, 1, page.get());
            else if (name == "pd")
                BatchPageFiller::fillPDPage(info.pictures[0], page.get());
            else if (name == "ldsum")
                BatchPageFiller::fillLDSumPage(info, 1, page.get());
            else
                BatchPageFiller::fillLDPage(info.pictures[0], page.get());
            // Either logo is imported into the shared logo that every logo cell shows.
            const QImage shown = cellsOn<LogoItem>(*page, 0, 9).at(0)->pixmap().toImage();
            ASSERT_FALSE(shown.isNull());
            // Both sides are booleans: with the empty setting the pixel must not be dark green,
            // with the chosen file it must be. The sample point lies a quarter across and half way
            // down, so the built-in logo must show another colour there.
            EXPECT_EQ(shown.pixelColor(shown.width() / 4, shown.height() / 2) == QColor(Qt::darkGreen),
                      !setting.isEmpty())
                << name.toStdString();
        }
    }
    // The setting is stored outside the test and would carry over into later ones, so it goes back
    // to empty, which selects the built-in logo.
    LocationsSetting().setValue(SettingKeys::kCurReportLogoPath, QString());
}

TEST_F(BatchPageFilling, PartialDischargePageShowsItsTablesAndCharts)
{
    QTemporaryDir dir;
    AudioReportPictureInfo info;
    info.mainImagePath = writePicture(dir, "main.jpg", Qt::red);
    info.detailTitle = "Partial discharge";
    info.detailRows = {{"Highest energy", "~ dB"}, {"Discharge level", "Low"}, {"Frequency band", "x"},
                       {"Distance", "1.0 m"}, {"Power frequency", "50 Hz"}};
    info.proposalTitle = "File and device";
    info.proposalRows = {{"Captured", "t"}, {"File name", "n"}, {"Device model", "m"}, {"Serial number", "s"}};
    info.typeTitle = "Discharge type";
    info.typeRows = {{"Corona discharge", "50%"}, {"Surface discharge", "10%"}};
    info.chartTitles = QStringList{"PRPD", "Time domain", "FFT"};
    info.chartImagePaths = QStringList{writePicture(dir, "PRPD.jpg", Qt::blue), writePicture(dir, "TIME.jpg", Qt::green),
                                       dir.filePath("FFT.jpg")}; // the spectrum chart was never written
    info.remarkTitle = "Remarks";
    info.remark = "checked twice";
    std::unique_ptr<ContentPageItemObj> page = BatchTemplates::buildPage("pd");
    BatchPageFiller::fillPDPage(info, page.get());

    EXPECT_EQ(cellsOn<PictureUnitItem>(*page, 1, 25).at(0)->picturePath(), info.mainImagePath);
    EXPECT_EQ(tableOn(*page, 2, 0)->title(), "Partial discharge");
    EXPECT_EQ(rowsOf(*tableOn(*page, 2, 0)), info.detailRows);
    EXPECT_EQ(tableOn(*page, 2, 1)->title(), "File and device");
    EXPECT_EQ(rowsOf(*tableOn(*page, 2, 1)), info.proposalRows);
    EXPECT_EQ(tableOn(*page, 3, 0)->title(), "Discharge type");
    EXPECT_EQ(tableOn(*page, 3, 1)->title(), "PRPD");
    CustomTableItem *types = tableOn(*page, 4);
    EXPECT_EQ(types->columnCount(), 2);
    EXPECT_EQ(rowsOf(*types), TextPairs({{"Corona discharge", "50%"}, {"Surface discharge", "10%"}}));
    EXPECT_EQ(cellsOn<PictureUnitItem>(*page, 4, 25).at(0)->picturePath(), info.chartImagePaths[0]);
    EXPECT_EQ(tableOn(*page, 5, 0)->title(), "Time domain");
    EXPECT_EQ(tableOn(*page, 5, 1)->title(), "FFT");
    const auto charts = cellsOn<PictureUnitItem>(*page, 6, 25);
    // Both chart cells must exist before they are indexed, so a wrong count stops the test.
    ASSERT_EQ(charts.size(), 2u);
    EXPECT_EQ(charts[0]->picturePath(), info.chartImagePaths[1]);
    EXPECT_TRUE(charts[0]->hasPicture());
    // A cell keeps the path of a file that could not be read, so the path alone does not tell
    // whether a picture is shown; hasPicture does.
    EXPECT_EQ(charts[1]->picturePath(), info.chartImagePaths[2]);
    EXPECT_FALSE(charts[1]->hasPicture()); // the placeholder
    EXPECT_EQ(tableOn(*page, 7)->title(), "Remarks");
    EXPECT_EQ(tableOn(*page, 8)->cellProperty(0, 0, 0).toString(), "checked twice");
    // Filled tables lose their top frame line; the remark text keeps its frame.
    for (int line : {2, 3, 4, 5, 7})
        EXPECT_FALSE(topEdgeShown(*tableOn(*page, line))) << line;
    EXPECT_TRUE(topEdgeShown(*tableOn(*page, 8)));
    // Headings stand alone, without an empty row under them; pictures carry no file name.
    for (auto [line, ordinal] : {std::pair{3, 0}, {3, 1}, {5, 0}, {5, 1}, {7, 0}}) {
        EXPECT_EQ(tableOn(*page, line, ordinal)->rowCount(), 0) << line << "," << ordinal;
        EXPECT_TRUE(tableOn(*page, line, ordinal)->isTitleVisible()) << line << "," << ordinal;
    }
    for (int line : {1, 4, 6})
        for (PictureUnitItem *picture : cellsOn<PictureUnitItem>(*page, line, 25))
            EXPECT_EQ(picture->visiblePictureName(), "") << line;
}

// Checks the summary page in two parts: the texts of its tables, then the pie, which is read back
// from its file and measured by counting pixels per slice colour.
TEST_F(BatchPageFilling, LeakSummaryShowsLevelsAndTheirPieWithoutEmptyOrUnknownLevels)
{
    const AudioReportInfo info = leakReport();
    std::unique_ptr<ContentPageItemObj> page = BatchTemplates::buildPage("ldsum");
    BatchPageFiller::fillLDSumPage(info, 1, page.get());
    EXPECT_EQ(cellsOn<TextUnitItemV2>(*page, 2, 37).at(0)->text(), "Statistics");
    EXPECT_EQ(tableOn(*page, 3)->title(), "Leak statistics");
    EXPECT_EQ(rowsOf(*tableOn(*page, 3)), info.statisticsRows);
    EXPECT_EQ(rowsOf(*tableOn(*page, 5)), info.costParameterRows);
    CustomTableItem *levels = tableOn(*page, 7);
    ASSERT_EQ(levels->rowCount(), 4);
    ASSERT_EQ(levels->columnCount(), 4);
    EXPECT_EQ(levels->cellProperty(0, 3, 0).toString(), "Cost");
    // Row 0 holds the headers, so row 2 is the second entry of levelRows: level 4 with 1 leak, 5.0
    // L/min and 9.0 EUR/year.
    EXPECT_EQ(levels->cellProperty(2, 0, 0).toString(), "4");
    EXPECT_EQ(levels->cellProperty(2, 1, 0).toString(), "1");
    EXPECT_EQ(levels->cellProperty(2, 2, 0).toString(), "5.0 L/min");
    EXPECT_EQ(levels->cellProperty(2, 3, 0).toString(), "9.0 EUR/year");
    EXPECT_EQ(tableOn(*page, 9)->cellProperty(0, 0, 0).toString(), info.disclaimer);

    PictureUnitItem *pie = cellsOn<PictureUnitItem>(*page, 7, 25).at(0);
    // The name item may be missing altogether, so it is tested first; either no item or a hidden
    // one passes.
    EXPECT_FALSE(pie->nameItem() && pie->nameItem()->isVisible());
    EXPECT_TRUE(pie->picturePath().endsWith("/ldsum.png"));
    const QImage drawn(pie->picturePath());
    // The pixel loops below run over a fixed 300 by 300 area, so another size has to stop the test
    // here.
    ASSERT_EQ(drawn.size(), QSize(300, 300));
    // Levels 2 and 4 of ten: colours 2 and 4 of the run from #adbfff to #0015b8; level 11 has none.
    const std::vector<int> run = LeakSummaryChart::generateGradientColors("0xadbfff", "0x0015b8", 10);
    int level2 = 0, level4 = 0, other = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x) {
            const QRgb p = drawn.pixel(x, y);
            // Leaves out what is not slice colour: pixels that are not fully opaque, the white
            // background and dark pixels such as label text.
            if (qAlpha(p) != 255 || p == qRgb(255, 255, 255) || qGray(p) < 40)
                continue;
            // The mask drops the alpha byte, since the gradient colours are compared as plain RGB.
            // The run is indexed from 0, so level 2 has run[1] and level 4 has run[3].
            if ((p & 0xFFFFFF) == QRgb(run[1]))
                ++level2;
            else if ((p & 0xFFFFFF) == QRgb(run[3]))
                ++level4;
            else
                ++other;
        }
    // Slices are sized by the number of leaks: 2 at level 2 against 1 at level 4 gives a ratio of
    // 2. Sizing them by rate would give 1.5 to 5.0, or 0.3.
    EXPECT_NEAR(double(level2) / double(level4), 2.0, 0.2);
    // Level 11 carries 7 leaks, so a slice for it in some other colour would be counted here and
    // go far over a tenth of the two expected slices.
    EXPECT_LT(other, (level2 + level4) / 10); // edges and labels only
}

TEST_F(BatchPageFilling, LeakPageFillsItsTablesByTheirTemplateRows)
{
    AudioReportPictureInfo info;
    info.detailTitle = "Leak details";
    info.detailRows = {{"Gas", "Compressed air"}, {"Leak level", "2"}};
    info.proposalTitle = "File and device";
    info.proposalRows = {{"File name", "n"}};
    info.parameterTitle = "Parameters";
    info.parameterRows = {{"Distance", "1.0 m"}, {"Pressure", "6.0 bar"}};
    info.remarkTitle = "Remarks";
    info.remark = "valve";
    std::unique_ptr<ContentPageItemObj> page = BatchTemplates::buildPage("ld");
    BatchPageFiller::fillLDPage(info, page.get());
    EXPECT_EQ(rowsOf(*tableOn(*page, 2, 0)), info.detailRows);
    EXPECT_EQ(rowsOf(*tableOn(*page, 2, 1)), info.proposalRows);
    EXPECT_EQ(tableOn(*page, 3)->title(), "Parameters");
    EXPECT_EQ(rowsOf(*tableOn(*page, 3)), info.parameterRows);
    EXPECT_EQ(tableOn(*page, 5)->title(), "Remarks");
    EXPECT_EQ(tableOn(*page, 5)->rowCount(), 0) << "a heading without an empty row";
    // No main image path is set in this test, so this also checks that a picture cell without a
    // file shows no name.
    for (PictureUnitItem *picture : cellsOn<PictureUnitItem>(*page, 1, 25))
        EXPECT_EQ(picture->visiblePictureName(), "");
    // The remark is a table of a single cell; the heading belongs to the table on the line above.
    EXPECT_EQ(tableOn(*page, 6)->rowCount(), 1);
    EXPECT_EQ(tableOn(*page, 6)->cellProperty(0, 0, 0).toString(), "valve");
    EXPECT_TRUE(topEdgeShown(*tableOn(*page, 6)));
}

// Runs the page sequence with callbacks that record what is asked for, so the order of pages, the
// number of pauses and the decision to fill can be checked apart from the page contents.
TEST_F(BatchPageFilling, PagesAreAddedPerKindAndFilledOnlyWhenAllAreThere)
{
    struct Case
    {
        int mode;
        int pictures;
        // Names for which the add callback adds no page, as if the template could not be supplied.
        QStringList missing;
        QStringList pages;
        bool filled;
        int pauses; // one after each page asked for, one after each picture page filled
    };
    // For kind 1 with 2 pictures, four pages are asked for and two picture pages filled, which
    // makes 6 pauses. With ldsum missing, three pages are still asked for, giving 3 pauses, but
    // none is filled. Kind 5 is neither report kind: it gets a cover alone, which stays unfilled.
    const Case cases[] = {
        {0, 1, {}, {"cover", "pd"}, true, 3},
        {1, 1, {}, {"cover", "ldsum", "ld"}, true, 4},
        {1, 2, {}, {"cover", "ldsum", "ld", "ld"}, true, 6},
        {0, 2, {}, {"cover", "pd", "pd"}, true, 5},
        {5, 2, {}, {"cover"}, false, 1},
        {1, 1, {"ldsum"}, {"cover", "ld"}, false, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.pictures));
        AudioReportInfo info = BatchReportTexts::initialReportInfo(c.mode, QDateTime::currentDateTime());
        info.pictures.resize(std::size_t(c.pictures));
        std::vector<std::unique_ptr<ContentPageItemObj>> made;
        QStringList added;
        int pauses = 0;
        // The callbacks are, in order: add a page by name, list the pages that exist now, and
        // pause. The list is built from made on each call, so a page that was not added is simply
        // absent from it. Returning true from the pause lets the run go on.
        BatchReportPages::fillReportInfo(
            info, c.mode,
            [&](const QString &name) {
                if (c.missing.contains(name))
                    return;
                added << name;
                made.push_back(BatchTemplates::buildPage(name));
            },
            [&] {
                QList<ReportPageItemObj *> pages;
                for (const auto &page : made)
                    pages << page.get();
                return pages;
            },
            [&] {
                ++pauses;
                return true;
            });
        EXPECT_EQ(added, c.pages);
        EXPECT_EQ(pauses, c.pauses);
        // The cover title stands for the whole report: it equals info.title only if filling took
        // place. Each case adds a cover first, so made.front() is valid and is that cover.
        EXPECT_EQ(cellsOn<TextUnitItemV2>(*made.front(), 2, 37).at(0)->text() == info.title, c.filled);
    }
}

// The picture pages of a long batch show their own files, decoded ahead on the worker pool while
// the pages before them are filled (a missing file as the placeholder); a stop between pages leaves
// the pages after it as their template made them.
TEST_F(BatchPageFilling, ManyPicturePagesShowTheirOwnFilesAndAStopLeavesTheRestUnfilled)
{
    QTemporaryDir dir;
    constexpr int kPictures = 20;
    // Lies below both stopping points, 20 and 12, so the missing file is met in each run.
    constexpr int kMissing = 7;
    for (const int mode : {0, 1}) {
        AudioReportInfo info = BatchReportTexts::initialReportInfo(mode, QDateTime::currentDateTime());
        for (int i = 0; i < kPictures; ++i) {
            AudioReportPictureInfo picture;
            const QString name = QStringLiteral("%1_%2_").arg(mode).arg(i);
            // The path for the missing picture is set, but no file is written there. For the
            // others the hue changes with i, up to 17 * 19 = 323, which stays inside the valid
            // range below 360.
            picture.mainImagePath = i == kMissing ? dir.filePath(name + "main.jpg")
                                                  : writePicture(dir, name + "main.jpg", QColor::fromHsv(17 * i, 255, 200));
            if (mode == 0) {
                picture.chartTitles = QStringList{"PRPD", "Time", "FFT"};
                for (const char *chart : {"PRPD.jpg", "TIME.jpg", "FFT.jpg"})
                    picture.chartImagePaths << writePicture(dir, name + chart, QColor::fromHsv(11 * i, 120, 255));
            }
            info.pictures.push_back(picture);
        }
        // Pages ahead of the pictures are the cover for kind 0, and the cover and summary for kind
        // 1. That makes 21 or 22 pages in all, with the first picture page at index 1 or 2.
        const int added = kPictures + (mode == 0 ? 1 : 2);
        const int firstPicturePage = added - kPictures;
        for (const int filledBeforeStop : {kPictures, 12}) {
            SCOPED_TRACE(std::to_string(mode) + " " + std::to_string(filledBeforeStop));
            std::vector<std::unique_ptr<ContentPageItemObj>> made;
            int pauses = 0;
            BatchReportPages::fillReportInfo(
                info, mode, [&](const QString &name) { made.push_back(BatchTemplates::buildPage(name)); },
                [&] {
                    QList<ReportPageItemObj *> pages;
                    for (const auto &page : made)
                        pages << page.get();
                    // Adding uses up one pause per page, and filling one per picture page. For
                    // kind 0 with a stop after 12, pause 33 (21 + 12) is the first to return
                    // false, so pictures 0 to 11 are filled and 12 to 19 are not. With 20, the
                    // false comes only after the last picture page.
                    return pages;
                },
                [&] { return ++pauses < added + filledBeforeStop; });
            ASSERT_EQ(int(made.size()), added);
            for (int i = 0; i < kPictures; ++i) {
                ReportPageItemObj &page = *made[std::size_t(firstPicturePage + i)];
                const AudioReportPictureInfo &picture = info.pictures[std::size_t(i)];
                PictureUnitItem *main = cellsOn<PictureUnitItem>(page, 1, 25).at(0);
                if (i >= filledBeforeStop) {
                    // An untouched page still has its picture cell from the template, so the empty
                    // path is what shows that it was not filled.
                    EXPECT_TRUE(main->picturePath().isEmpty()) << i;
                    continue;
                }
                EXPECT_EQ(main->picturePath(), picture.mainImagePath) << i;
                EXPECT_EQ(main->hasPicture(), i != kMissing) << i;
                if (mode != 0)
                    continue;
                QStringList charts;
                for (int line : {4, 6})
                    for (PictureUnitItem *chart : cellsOn<PictureUnitItem>(page, line, 25)) {
                        charts << chart->picturePath();
                        EXPECT_TRUE(chart->hasPicture()) << i;
                    }
                EXPECT_EQ(charts, picture.chartImagePaths) << i;
            }
        }
    }
}

// Renders each filled page as the report window shows it, into the shots folder, to be looked at.
TEST_F(BatchPageFilling, FilledPagesRenderWithinThePage)
{
    QTemporaryDir dir;
    AudioReportInfo info = leakReport();
    AudioReportPictureInfo picture;
    picture.mainImagePath = writePicture(dir, "main.jpg", QColor(80, 120, 160));
    picture.detailTitle = "Leak details";
    picture.detailRows = {{"Gas", "Compressed air"}, {"Leak level", "2"}, {"Leak rate", "1.2 L/min"},
                          {"Highest energy", "42.3 dB"}, {"Cost", "1,051.2 EUR/year"}};
    picture.proposalTitle = "File and device";
    picture.proposalRows = {{"Captured", "2024-05-17 09:30:00"}, {"File name", "leak"}, {"Device model", "AC-64"},
                            {"Serial number", "123456789"}};
    picture.parameterTitle = "Parameters";
    picture.parameterRows = {{"Distance", "1.0 m"}, {"Pressure", "6.0 bar"}};
    picture.remarkTitle = "Remarks";
    picture.remark = "valve at the second flange";
    info.pictures.push_back(picture);
    ReportScene scene;
    // Kept under the test binary folder and not in the temporary one, so the images are still
    // there after the run.
    const QString shots = QString::fromStdString(keldratest::binaryDir()) + QStringLiteral("/shots/report_batch/");
    QDir().mkpath(shots);
    for (const QString &name : {QString("cover"), QString("ldsum"), QString("ld")}) {
        std::unique_ptr<ContentPageItemObj> page = BatchTemplates::buildPage(name);
        // The page joins the scene before it is filled, so filling happens on a page that is
        // already on display.
        scene.setCurrentPage(page.get());
        if (name == "cover")
            BatchPageFiller::fillCoverPage(info, 1, page.get());
        else if (name == "ldsum")
            BatchPageFiller::fillLDSumPage(info, 1, page.get());
        else
            BatchPageFiller::fillLDPage(picture, page.get());
        // Lets events queued during filling run before the page is drawn.
        QCoreApplication::processEvents();
        QImage shot(1050, 1485, QImage::Format_RGB32);
        shot.fill(Qt::white);
        QPainter painter(&shot);
        // An empty target rectangle means the whole image in QGraphicsScene::render, and the page
        // geometry is the source area, so the page is scaled to fit the shot.
        scene.render(&painter, QRectF(), page->geometry());
        painter.end();
        shot.save(shots + "page_" + name + ".png");
        // Every cell stays within the page.
        for (ReportCellItem *cell : page->cellsOfType(-1)) {
            // The bounding rectangle is in the cell's own coordinates and has to be mapped to the
            // page before it is compared with the page height. Only the lower edge is checked,
            // which is where added rows would push cells out.
            const QRectF box = cell->mapRectToItem(page.get(), cell->boundingRect());
            EXPECT_LE(box.bottom(), ReportPageItemObj::kPageHeight) << name.toStdString() << " line " << cell->lineIndex();
        }
        // Takes the page out of the scene before its unique_ptr destroys it at the end of this
        // pass, so the scene does not go on referring to a deleted page.
        scene.setCurrentPage(nullptr);
    }
}
