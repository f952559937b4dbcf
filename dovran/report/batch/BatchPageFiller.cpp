/*
 * Fills the pages of a batch report from the collected report data. Each fill method walks the
 * cells of one page, recognises a cell by its line and kind, and sets its title, rows, text or
 * picture; a cell that matches no test stays as the template has it. The discharge and leak pages
 * offer each cell to fillPictureHead first and take their pictures from a function the caller
 * passes. Pages must come fresh from their templates, because some tables are recognised by their
 * row count, which filling changes.
 */
#include "dovran/report/batch/BatchPageFiller.h"

#include "dovran/base/settings/LocationsSetting.h"
#include "dovran/base/text/LeakLevelTable.h"
#include "dovran/report/batch/BatchPageRules.h"
#include "dovran/report/batch/BatchReportTexts.h"
#include "dovran/report/batch/BatchTemplateLayout.h"
#include "dovran/report/batch/LeakSummaryChart.h"
#include "dovran/svc/model/graphicsItem/CustomTableItem.h"
#include "dovran/svc/model/graphicsItem/LogoItem.h"
#include "dovran/svc/model/graphicsItem/PictureUnitItem.h"
#include "dovran/svc/model/graphicsItem/RadiometricNameItem.h"
#include "dovran/svc/model/graphicsItem/ReportCellKind.h"
#include "dovran/svc/model/graphicsItem/ReportPageItemObj.h"
#include "dovran/svc/model/graphicsItem/TextUnitItem.h"

#include <QDir>
#include <QFile>
#include <QList>

#include <iterator>

namespace Orlune {
namespace {

// The kinds of the cells the templates are built of.
constexpr int kLogoKind = LogoCellKind;
constexpr int kPictureKind = PictureCellV2Kind;
constexpr int kTextKind = TextUnitCellV2Kind;
constexpr int kTableKind = CustomTableCellKind;

const char *const kGradientFirst = "0xadbfff";
const char *const kGradientLast = "0x0015b8";

// Calls visit(line, kind, cell) for every cell of the page, line by line.
template <typename Visit>
void forEachCell(ReportPageItemObj *page, Visit visit)
{
    if (!page)
        return;
    // The order of the visits matters to fillPDPage, which pairs the cells of one line by their
    // sequence. A return inside visit ends the work on that cell, not the walk.
    for (ReportCellItem *cell : page->cellsOfType(-1))
        visit(cell->lineIndex(), cell->cellKind(), cell);
}

// The cast is unchecked: call this only after the cell's kind was found to be kTableKind.
CustomTableItem &table(ReportCellItem *cell) { return *static_cast<CustomTableItem *>(cell); }

void setAllCellTexts(CustomTableItem &table, const QString &text)
{
    for (int row = 0; row < table.rowCount(); ++row)
        for (int column = 0; column < table.columnCount(); ++column)
            table.setCellProperty(row, column, text, CellTextRole);
}

// A fresh titled table of the rows: the filled tables of the content pages.
void fillTitledTable(CustomTableItem &table, const QString &title, const TextPairs &rows, bool relayout)
{
    // The template's own rows go first, so that none of them stays among the new ones.
    BatchPageRules::removeAllRows(table, relayout);
    BatchPageRules::applyTableFrameRule(table);
    table.setTitle(title);
    BatchPageRules::fillTable(table, rows);
}

// A table that only heads the cells under it: its title, without the template's empty rows.
void makeHeading(CustomTableItem &table, const QString &title)
{
    BatchPageRules::applyTableFrameRule(table);
    table.setTitle(title);
    BatchPageRules::removeAllRows(table, true);
}

void setTitleText(ReportCellItem *cell, const QString &text)
{
    auto *textCell = static_cast<TextUnitItem *>(cell);
    if (!textCell->editor())
        return;
    textCell->setText(text);
    textCell->updateTextDisplay();
}

// The picture comes from the caller's function, so a page can be filled with pictures decoded
// beforehand or with decodeHere, which decodes on the spot.
void showFile(ReportCellItem *cell, const QString &path, const BatchPageFiller::DecodedFile &decoded)
{
    static_cast<PictureUnitItem *>(cell)->setDecodedPicture(path, decoded(path));
}

// The head both picture pages share: logo, report image, and beside each other the details (the
// table the template gave detailRows rows) and the file rows. False for any other cell.
bool fillPictureHead(const AudioReportPictureInfo &info, int detailRows, int line, int cellKind, ReportCellItem *cell,
                     const BatchPageFiller::DecodedFile &decoded)
{
    using namespace BatchTemplateLayout;
    if (line == kLogoLine && cellKind == kLogoKind) {
        BatchPageRules::applyLogoRule(*static_cast<LogoItem *>(cell));
        return true;
    }
    if (line == kPictureLine && cellKind == kPictureKind) {
        showFile(cell, info.mainImagePath, decoded);
        return true;
    }
    if (line != kHeadTablesLine || cellKind != kTableKind)
        return false;
    // The row count tells the tables of this line apart, so it is read before filling changes it.
    // detailRows and kFileRows must differ, or both tables would get the details. A table with
    // another count stays untouched but is still claimed with true, so the calling page does not
    // test it again.
    const int templateRows = table(cell).rowCount();
    if (templateRows == detailRows)
        fillTitledTable(table(cell), info.detailTitle, info.detailRows, true);
    else if (templateRows == kFileRows)
        fillTitledTable(table(cell), info.proposalTitle, info.proposalRows, true);
    return true;
}

} // namespace

void BatchPageFiller::fillCoverPage(const AudioReportInfo &info, int kind, ReportPageItemObj *page)
{
    using namespace BatchTemplateLayout;
    using namespace BatchTemplateLayout::Cover;
    forEachCell(page, [&](int line, int cellKind, ReportCellItem *cell) {
        if (line == kLogoLine && cellKind == kLogoKind) {
            BatchPageRules::applyLogoRule(*static_cast<LogoItem *>(cell));
        } else if (line == kTitleLine && cellKind == kTextKind) {
            setTitleText(cell, info.title);
        } else if (line == kTableLine && cellKind == kTableKind) {
            BatchPageRules::removeAllRows(table(cell), true);
            BatchPageRules::applyTableFrameRule(table(cell));
            BatchPageRules::fillTable(table(cell), info.coverRows);
        } else if (line == kStatisticsLine && cellKind == kTableKind) {
            // Both cases first drop the template's rows. For kind 1 the table then stays empty
            // with its title hidden, and the return ends only this cell's visit.
            BatchPageRules::removeAllRows(table(cell), false);
            if (kind == 1) {
                // The gas-leak summary has a page of its own.
                table(cell).grid()->setTitleVisible(false);
                return;
            }
            BatchPageRules::applyTableFrameRule(table(cell));
            table(cell).setTitle(info.statisticsTitle);
            BatchPageRules::fillTable(table(cell), info.statisticsRows);
        } else if (cellKind == kTableKind) {
            // Tables on the remaining lines are spacers. This test names no line, so it must stay
            // the last branch or it would catch the tables above. A row count of 0 or less from
            // spacerRows keeps the template's rows.
            BatchPageRules::applyTableFrameRule(table(cell));
            const int rows = spacerRows(line);
            if (rows > 0)
                table(cell).setRowCount(rows);
        }
    });
}

QImage BatchPageFiller::decodeHere(const QString &path) { return PictureUnitItem::decodePictureFile(path); }

QStringList BatchPageFiller::pictureFiles(const AudioReportPictureInfo &info)
{
    // The main image comes first, then the charts in list order: with three charts that makes four
    // paths. An empty main path stays in the list as an empty entry.
    return QStringList{info.mainImagePath} + info.chartImagePaths;
}

void BatchPageFiller::fillPDPage(const AudioReportPictureInfo &info, ReportPageItemObj *page, const DecodedFile &decoded)
{
    // Captions are set in pairs: the first table of a caption line is remembered here, and both
    // headings are written when the second is met. A lone caption table only gets the frame rule.
    CustomTableItem *firstTypeCaption = nullptr;
    CustomTableItem *firstChartCaption = nullptr;
    int chartCells = 0;
    std::vector<PictureUnitItem *> chartPictures;
    using namespace BatchTemplateLayout;
    using namespace BatchTemplateLayout::Discharge;
    forEachCell(page, [&](int line, int cellKind, ReportCellItem *cell) {
        if (fillPictureHead(info, kDetailRows, line, cellKind, cell, decoded))
            return;
        if (line == kTypeCaptionsLine && cellKind == kTableKind) {
            BatchPageRules::applyTableFrameRule(table(cell));
            if (!firstTypeCaption) {
                firstTypeCaption = &table(cell);
            } else {
                makeHeading(*firstTypeCaption, info.typeTitle);
                makeHeading(table(cell), QStringLiteral("PRPD"));
            }
        } else if (line == kTypesLine && cellKind == kTableKind) {
            CustomTableItem &types = table(cell);
            BatchPageRules::removeAllRows(types, true);
            BatchPageRules::applyTableFrameRule(types);
            // Name and probability: the main result is told apart from the other types.
            BatchPageRules::fillTable(types, info.typeRows);
        } else if (line == kTypesLine && cellKind == kPictureKind) {
            // The first of exactly three charts goes beside the types; any other number leaves
            // this picture as it was.
            if (info.chartImagePaths.size() == 3)
                showFile(cell, info.chartImagePaths.at(0), decoded);
        } else if (line == kChartCaptionsLine && cellKind == kTableKind) {
            BatchPageRules::applyTableFrameRule(table(cell));
            if (!firstChartCaption) {
                firstChartCaption = &table(cell);
            } else if (info.chartTitles.size() == 3) {
                makeHeading(*firstChartCaption, info.chartTitles.at(1));
                makeHeading(table(cell), info.chartTitles.at(2));
            }
        } else if (line == kChartsLine && cellKind == kPictureKind) {
            chartPictures.push_back(static_cast<PictureUnitItem *>(cell));
            ++chartCells;
            const int paths = info.chartImagePaths.size();
            // Path 0 belongs to the types line, so this line is filled once paths - 1 cells are
            // collected. With three paths the first cell makes chartCells 1 and waits; the second
            // makes it 2, and then cell 0 takes path 1 and cell 1 takes path 2. If the line has
            // fewer cells than that, its pictures stay as the template has them.
            if (paths >= 2 && chartCells == paths - 1)
                for (std::size_t k = 0; k < chartPictures.size(); ++k)
                    showFile(chartPictures[k], info.chartImagePaths.at(int(k) + 1), decoded);
        } else if (line == kRemarkCaptionLine && cellKind == kTableKind) {
            makeHeading(table(cell), info.remarkTitle);
        } else if (line == kRemarkLine && cellKind == kTableKind) {
            setAllCellTexts(table(cell), info.remark);
        }
    });
}

QString BatchPageFiller::writeLeakSummaryPie(const std::vector<LeakLevelReportRow> &levelRows,
                                             const QString &cacheFolder)
{
    const std::vector<int> colors = LeakSummaryChart::generateGradientColors(
        QLatin1String(kGradientFirst), QLatin1String(kGradientLast), loadLeakLevelTable().size());
    LeakSummaryChart::PieValues values;
    // Levels count from 1 and colours from 0: with five colours, level 1 takes index 0 and level 5
    // index 4, while levels 0 and 6 are left out of the pie instead of reading outside the list.
    for (const LeakLevelReportRow &row : levelRows)
        if (row.level >= 1 && row.level <= int(colors.size()))
            values[row.level] = {row.count, colors[std::size_t(row.level - 1)]};
    // QPixmap belongs to the GUI thread, so this method must run there.
    QPixmap pie;
    if (!LeakSummaryChart::generateLDSumPic(pie, values))
        return QString();
    const QString path = QDir::cleanPath(cacheFolder + QStringLiteral("/ldsum.png"));
    // Saving a pixmap does not create folders, so the cache folder is made first.
    QDir().mkpath(cacheFolder);
    // The file name is the same for each report, so an earlier pie is removed before saving.
    // Otherwise a failed save could leave the old picture under the name.
    QFile::remove(path);
    return pie.save(path, "png", 100) ? path : QString();
}

void BatchPageFiller::fillLDSumPage(const AudioReportInfo &info, int, ReportPageItemObj *page)
{
    using namespace BatchTemplateLayout;
    using namespace BatchTemplateLayout::LeakSummary;
    forEachCell(page, [&](int line, int cellKind, ReportCellItem *cell) {
        if (line == kLogoLine && cellKind == kLogoKind) {
            BatchPageRules::applyLogoRule(*static_cast<LogoItem *>(cell));
        } else if (line == kTitleLine && cellKind == kTextKind) {
            setTitleText(cell, BatchReportTexts::statisticsName());
        } else if (line == kStatisticsLine && cellKind == kTableKind) {
            fillTitledTable(table(cell), info.statisticsTitle, info.statisticsRows, true);
        } else if (line == kCostLine && cellKind == kTableKind) {
            fillTitledTable(table(cell), info.costParameterTitle, info.costParameterRows, false);
        } else if (line == kLevelsLine && cellKind == kTableKind) {
            CustomTableItem &levels = table(cell);
            BatchPageRules::removeAllRows(levels, false);
            BatchPageRules::applyTableFrameRule(levels);
            levels.setTitle(info.levelTableTitle);
            levels.setColumnCount(4);
            levels.setColumnShares(QList<double>(std::cbegin(kLevelsColumnShares), std::cend(kLevelsColumnShares)));
            // One row more than there are levels: row 0 holds the headers and levelRows[i] goes to
            // row i + 1, so three levels need four rows and no levels still give the header row.
            // The rows are added before the loops below write into them.
            levels.appendRows(int(info.levelRows.size()) + 1);
            for (int column = 0; column < 4; ++column)
                levels.setCellProperty(0, column, info.levelHeaders[std::size_t(column)], CellTextRole);
            for (std::size_t i = 0; i < info.levelRows.size(); ++i) {
                const LeakLevelReportRow &row = info.levelRows[i];
                const QString texts[] = {QString::number(row.level), QString::number(row.count), row.amountText,
                                         row.costText};
                for (int column = 0; column < 4; ++column)
                    levels.setCellProperty(int(i) + 1, column, texts[column], CellTextRole);
            }
        } else if (line == kLevelsLine && cellKind == kPictureKind) {
            auto *picture = static_cast<PictureUnitItem *>(cell);
            if (picture->nameItem())
                picture->nameItem()->setVisible(false);
            // The pie is drawn and written while the page is being filled, and the cell takes it
            // by path, not through a function from the caller. An empty path means that drawing or
            // saving failed, and the cell then keeps its template picture.
            const QString pie = writeLeakSummaryPie(info.levelRows, LocationsSetting().cachePath());
            if (!pie.isEmpty())
                picture->setPicturePath(pie);
        } else if (line == kDisclaimerLine && cellKind == kTableKind) {
            BatchPageRules::applyTableFrameRule(table(cell));
            if (table(cell).rowCount() > 0 && table(cell).columnCount() > 0)
                table(cell).setCellProperty(0, 0, info.disclaimer, CellTextRole);
        } else if (cellKind == kTableKind && isSpacerLine(line)) {
            // Each spacer table gets the frame rule, but only the one on the last spacer line gets
            // a new row count.
            BatchPageRules::applyTableFrameRule(table(cell));
            if (line == kLastSpacerLine)
                table(cell).setRowCount(kLastSpacerRows);
        }
    });
}

void BatchPageFiller::fillLDPage(const AudioReportPictureInfo &info, ReportPageItemObj *page, const DecodedFile &decoded)
{
    using namespace BatchTemplateLayout;
    using namespace BatchTemplateLayout::Leak;
    forEachCell(page, [&](int line, int cellKind, ReportCellItem *cell) {
        if (fillPictureHead(info, kDetailRows, line, cellKind, cell, decoded))
            return;
        if (line == kParametersLine && cellKind == kTableKind) {
            // One row means a table that only gets the frame rule, kParameterRows means the
            // parameter table, and any other count is left alone. The count is taken once, before
            // filling changes it.
            const int templateRows = table(cell).rowCount();
            if (templateRows == 1)
                BatchPageRules::applyTableFrameRule(table(cell));
            else if (templateRows == kParameterRows)
                fillTitledTable(table(cell), info.parameterTitle, info.parameterRows, false);
        } else if (line == kFrameLine && cellKind == kTableKind) {
            BatchPageRules::applyTableFrameRule(table(cell));
        } else if (line == kRemarkCaptionLine && cellKind == kTableKind) {
            makeHeading(table(cell), info.remarkTitle);
        } else if (line == kRemarkLine && cellKind == kTableKind) {
            // Cut to one row first: setAllCellTexts writes the remark into every cell, so further
            // rows would repeat it.
            table(cell).setRowCount(1);
            setAllCellTexts(table(cell), info.remark);
        }
    });
}

} // namespace Orlune
