#include "dovran/report/batch/BatchPageFiller.h"

#include "dovran/base/settings/LocationsSetting.h"
#include "dovran/base/text/LeakLevelTable.h"
#include "dovran/report/batch/BatchPageRules.h"
#include "dovran/report/batch/BatchReportTexts.h"
#include "dovran/report/batch/LeakSummaryChart.h"
#include "dovran/svc/model/graphicsItem/CustomTableItem.h"
#include "dovran/svc/model/graphicsItem/LogoItem.h"
#include "dovran/svc/model/graphicsItem/PictureUnitItem.h"
#include "dovran/svc/model/graphicsItem/RadiometricNameItem.h"
#include "dovran/svc/model/graphicsItem/ReportPageItemObj.h"
#include "dovran/svc/model/graphicsItem/TextUnitItem.h"

#include <QDir>
#include <QFile>

namespace Orlune {
namespace {

constexpr int kLogoKind = 9;
constexpr int kPictureKind = 25;
constexpr int kTextKind = 37;
constexpr int kTableKind = 38;
constexpr int kTextRole = 0;
// Rows the templates give the detail tables (partial discharge, gas leak) and the file table.
constexpr int kDischargeDetailRows = 3;
constexpr int kLeakDetailRows = 5;
constexpr int kProposalRows = 4;

const char *const kGradientFirst = "0xadbfff";
const char *const kGradientLast = "0x0015b8";

// Calls visit(line, kind, cell) for every cell of the page, line by line.
template <typename Visit>
void forEachCell(ReportPageItemObj *page, Visit visit)
{
    if (!page)
        return;
    for (ReportCellItem *cell : page->cellsOfType(-1))
        visit(cell->lineIndex(), cell->cellKind(), cell);
}

CustomTableItem &table(ReportCellItem *cell) { return *static_cast<CustomTableItem *>(cell); }

void setAllCellTexts(CustomTableItem &table, const QString &text)
{
    for (int row = 0; row < table.rowCount(); ++row)
        for (int column = 0; column < table.columnCount(); ++column)
            table.setCellProperty(row, column, text, kTextRole);
}

// A fresh titled table of the rows: the filled tables of the content pages.
void fillTitledTable(CustomTableItem &table, const QString &title, const TextPairs &rows, bool relayout)
{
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

// The head both picture pages share: logo, report image, and on line 2 the details (the table the
// template gave detailRows rows) and the file rows (the table of four rows). False for any other cell.
bool fillPictureHead(const AudioReportPictureInfo &info, int detailRows, int line, int cellKind, ReportCellItem *cell)
{
    if (line == 0 && cellKind == kLogoKind) {
        BatchPageRules::applyLogoRule(*static_cast<LogoItem *>(cell));
        return true;
    }
    if (line == 1 && cellKind == kPictureKind) {
        static_cast<PictureUnitItem *>(cell)->setPicturePath(info.mainImagePath);
        return true;
    }
    if (line != 2 || cellKind != kTableKind)
        return false;
    const int templateRows = table(cell).rowCount();
    if (templateRows == detailRows)
        fillTitledTable(table(cell), info.detailTitle, info.detailRows, true);
    else if (templateRows == kProposalRows)
        fillTitledTable(table(cell), info.proposalTitle, info.proposalRows, true);
    return true;
}

} // namespace

void BatchPageFiller::fillCoverPage(const AudioReportInfo &info, int kind, ReportPageItemObj *page)
{
    forEachCell(page, [&](int line, int cellKind, ReportCellItem *cell) {
        if (line == 0 && cellKind == kLogoKind) {
            BatchPageRules::applyLogoRule(*static_cast<LogoItem *>(cell));
        } else if (line == 2 && cellKind == kTextKind) {
            setTitleText(cell, info.title);
        } else if (line == 4 && cellKind == kTableKind) {
            BatchPageRules::removeAllRows(table(cell), true);
            BatchPageRules::applyTableFrameRule(table(cell));
            BatchPageRules::fillTable(table(cell), info.coverRows);
        } else if (line == 6 && cellKind == kTableKind) {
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
            BatchPageRules::applyTableFrameRule(table(cell));
            const int rows = line == 1 ? 8 : line == 3 ? 5 : line == 5 ? 6 : -1;
            if (rows > 0)
                table(cell).setRowCount(rows);
        }
    });
}

void BatchPageFiller::fillPDPage(const AudioReportPictureInfo &info, ReportPageItemObj *page)
{
    CustomTableItem *firstOfLine3 = nullptr;
    CustomTableItem *firstOfLine5 = nullptr;
    int chartCellsOfLine6 = 0;
    std::vector<PictureUnitItem *> line6Pictures;
    forEachCell(page, [&](int line, int cellKind, ReportCellItem *cell) {
        if (fillPictureHead(info, kDischargeDetailRows, line, cellKind, cell))
            return;
        if (line == 3 && cellKind == kTableKind) {
            BatchPageRules::applyTableFrameRule(table(cell));
            if (!firstOfLine3) {
                firstOfLine3 = &table(cell);
            } else {
                makeHeading(*firstOfLine3, info.typeTitle);
                makeHeading(table(cell), QStringLiteral("PRPD"));
            }
        } else if (line == 4 && cellKind == kTableKind) {
            CustomTableItem &types = table(cell);
            BatchPageRules::removeAllRows(types, true);
            BatchPageRules::applyTableFrameRule(types);
            // Name and probability: the main result is told apart from the other types.
            BatchPageRules::fillTable(types, info.typeRows);
        } else if (line == 4 && cellKind == kPictureKind) {
            if (info.chartImagePaths.size() == 3)
                static_cast<PictureUnitItem *>(cell)->setPicturePath(info.chartImagePaths.at(0));
        } else if (line == 5 && cellKind == kTableKind) {
            BatchPageRules::applyTableFrameRule(table(cell));
            if (!firstOfLine5) {
                firstOfLine5 = &table(cell);
            } else if (info.chartTitles.size() == 3) {
                makeHeading(*firstOfLine5, info.chartTitles.at(1));
                makeHeading(table(cell), info.chartTitles.at(2));
            }
        } else if (line == 6 && cellKind == kPictureKind) {
            line6Pictures.push_back(static_cast<PictureUnitItem *>(cell));
            ++chartCellsOfLine6;
            const int paths = info.chartImagePaths.size();
            if (paths >= 2 && chartCellsOfLine6 == paths - 1)
                for (std::size_t k = 0; k < line6Pictures.size(); ++k)
                    line6Pictures[k]->setPicturePath(info.chartImagePaths.at(int(k) + 1));
        } else if (line == 7 && cellKind == kTableKind) {
            makeHeading(table(cell), info.remarkTitle);
        } else if (line == 8 && cellKind == kTableKind) {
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
    for (const LeakLevelReportRow &row : levelRows)
        if (row.level >= 1 && row.level <= int(colors.size()))
            values[row.level] = {row.count, colors[std::size_t(row.level - 1)]};
    QPixmap pie;
    if (!LeakSummaryChart::generateLDSumPic(pie, values))
        return QString();
    const QString path = QDir::cleanPath(cacheFolder + QStringLiteral("/ldsum.png"));
    QDir().mkpath(cacheFolder);
    QFile::remove(path);
    return pie.save(path, "png", 100) ? path : QString();
}

void BatchPageFiller::fillLDSumPage(const AudioReportInfo &info, int, ReportPageItemObj *page)
{
    forEachCell(page, [&](int line, int cellKind, ReportCellItem *cell) {
        if (line == 0 && cellKind == kLogoKind) {
            BatchPageRules::applyLogoRule(*static_cast<LogoItem *>(cell));
        } else if (line == 2 && cellKind == kTextKind) {
            setTitleText(cell, BatchReportTexts::statisticsName());
        } else if (line == 3 && cellKind == kTableKind) {
            fillTitledTable(table(cell), info.statisticsTitle, info.statisticsRows, true);
        } else if (line == 5 && cellKind == kTableKind) {
            fillTitledTable(table(cell), info.costParameterTitle, info.costParameterRows, false);
        } else if (line == 7 && cellKind == kTableKind) {
            CustomTableItem &levels = table(cell);
            BatchPageRules::removeAllRows(levels, false);
            BatchPageRules::applyTableFrameRule(levels);
            levels.setTitle(info.levelTableTitle);
            levels.setColumnCount(4);
            levels.appendRows(int(info.levelRows.size()) + 1);
            for (int column = 0; column < 4; ++column)
                levels.setCellProperty(0, column, info.levelHeaders[std::size_t(column)], kTextRole);
            for (std::size_t i = 0; i < info.levelRows.size(); ++i) {
                const LeakLevelReportRow &row = info.levelRows[i];
                const QString texts[] = {QString::number(row.level), QString::number(row.count), row.amountText,
                                         row.costText};
                for (int column = 0; column < 4; ++column)
                    levels.setCellProperty(int(i) + 1, column, texts[column], kTextRole);
            }
        } else if (line == 7 && cellKind == kPictureKind) {
            auto *picture = static_cast<PictureUnitItem *>(cell);
            if (picture->nameItem())
                picture->nameItem()->setVisible(false);
            const QString pie = writeLeakSummaryPie(info.levelRows, LocationsSetting().cachePath());
            if (!pie.isEmpty())
                picture->setPicturePath(pie);
        } else if (line == 9 && cellKind == kTableKind) {
            BatchPageRules::applyTableFrameRule(table(cell));
            if (table(cell).rowCount() > 0 && table(cell).columnCount() > 0)
                table(cell).setCellProperty(0, 0, info.disclaimer, kTextRole);
        } else if (cellKind == kTableKind && (line == 1 || line == 4 || line == 6 || line == 8)) {
            BatchPageRules::applyTableFrameRule(table(cell));
            if (line == 8)
                table(cell).setRowCount(2);
        }
    });
}

void BatchPageFiller::fillLDPage(const AudioReportPictureInfo &info, ReportPageItemObj *page)
{
    forEachCell(page, [&](int line, int cellKind, ReportCellItem *cell) {
        if (fillPictureHead(info, kLeakDetailRows, line, cellKind, cell))
            return;
        if (line == 3 && cellKind == kTableKind) {
            const int templateRows = table(cell).rowCount();
            if (templateRows == 1)
                BatchPageRules::applyTableFrameRule(table(cell));
            else if (templateRows == 5)
                fillTitledTable(table(cell), info.parameterTitle, info.parameterRows, false);
        } else if (line == 4 && cellKind == kTableKind) {
            BatchPageRules::applyTableFrameRule(table(cell));
        } else if (line == 5 && cellKind == kTableKind) {
            makeHeading(table(cell), info.remarkTitle);
        } else if (line == 6 && cellKind == kTableKind) {
            table(cell).setRowCount(1);
            setAllCellTexts(table(cell), info.remark);
        }
    });
}

} // namespace Orlune
