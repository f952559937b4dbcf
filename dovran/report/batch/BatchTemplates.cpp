/*
 * Builds the four page templates of a batch report in code: each page is a chain of calls on a
 * small builder that creates cells, sizes them in the report's grid units and hangs them on
 * numbered lines. Line numbers and the longer tables' row counts come from BatchTemplateLayout,
 * while cell sizes, apart from the two widths of the leak-level line, are written in the page
 * functions here. A caller names a template, a table of functions leads from the name to its page
 * function, and the finished page gets the name as its title.
 */
#include "dovran/report/batch/BatchTemplates.h"

#include "dovran/report/batch/BatchTemplateLayout.h"
#include "dovran/svc/model/graphicsItem/ContentPageItemObj.h"
#include "dovran/svc/model/graphicsItem/CustomTableItem.h"
#include "dovran/svc/model/graphicsItem/LogoItem.h"
#include "dovran/svc/model/graphicsItem/PictureUnitItemV2.h"
#include "dovran/svc/model/graphicsItem/RadiometricNameItem.h"
#include "dovran/svc/model/graphicsItem/ReportLineItemObj.h"
#include "dovran/svc/model/graphicsItem/TextUnitItemV2.h"

#include <functional>
#include <map>

namespace Orlune {
namespace {

constexpr int kUnit = ReportCellItem::kUnitWidth;
constexpr int kRow = ReportCellItem::kUnitHeight;
constexpr int kLineUnits = ReportCellItem::kMaxUnits;

// Gives a new cell its rectangle, turning grid units into item coordinates, and returns it in its
// own type, so that a caller can go on with calls such as nameItem() or grid() that it could not
// make on a plain ReportCellItem.
template <typename Cell>
Cell *sized(Cell *cell, int unitWidth, int unitHeight)
{
    cell->setRect(QRectF(0, 0, unitWidth * kUnit, unitHeight * kRow), false);
    return cell;
}

// Collects cells into one page. The adding calls return the builder so that they can be chained;
// take() must come last, because it moves the page out and leaves a null pointer that put() would
// dereference.
class PageBuilder
{
public:
    PageBuilder() : m_page(std::make_unique<ContentPageItemObj>(false)) {}

    PageBuilder &logo() { return put(BatchTemplateLayout::kLogoLine, sized(new LogoItem(25, 2), 25, 2)); }
    // Without the file name under it: the report's pictures are files of the cache folder, whose
    // names ("main.jpg") tell a reader nothing.
    PageBuilder &picture(int line, int unitWidth, int unitHeight)
    {
        auto *cell = sized(new PictureUnitItemV2, unitWidth, unitHeight);
        cell->nameItem()->setVisible(false);
        return put(line, cell);
    }
    PageBuilder &text(int line, int unitHeight, int alignment)
    {
        auto *cell = sized(new TextUnitItemV2(kLineUnits, unitHeight, 4), kLineUnits, unitHeight);
        cell->setAlignment(alignment);
        return put(line, cell);
    }
    // A table of columns x rows, unitWidth wide, its title row shown or hidden.
    PageBuilder &table(int line, int unitWidth, int columns, int rows, bool titleShown = true)
    {
        auto *cell = sized(new CustomTableItem(columns, 1), unitWidth, 2);
        cell->setRowCount(rows);
        if (!titleShown)
            cell->grid()->setTitleVisible(false);
        return put(line, cell);
    }
    std::unique_ptr<ContentPageItemObj> take() { return std::move(m_page); }

private:
    PageBuilder &put(int line, ReportCellItem *cell)
    {
        while (m_page->lines().size() <= line)
            m_page->appendLine();
        m_page->lineAt(line)->appendCell(cell);
        return *this;
    }
    std::unique_ptr<ContentPageItemObj> m_page;
};

constexpr int kAlignCentre = Qt::AlignHCenter;

constexpr bool kNoTitle = false;

// Logo; title; the cover table; the statistics of a partial-discharge report.
std::unique_ptr<ContentPageItemObj> coverPage()
{
    using namespace BatchTemplateLayout;
    return PageBuilder()
        .logo()
        .text(Cover::kTitleLine, 3, kAlignCentre)
        .table(Cover::kTableLine, 48, 2, Cover::kTableRows, kNoTitle)
        .table(Cover::kStatisticsLine, 48, 2, 1)
        .take();
}

// Logo; report image; measurements and file; captions of the type table and the phase chart;
// types and the phase chart; captions of the time and spectrum charts; those charts; remark
// caption; remark.
std::unique_ptr<ContentPageItemObj> dischargePage()
{
    using namespace BatchTemplateLayout;
    using namespace BatchTemplateLayout::Discharge;
    // For two calls with the same line number the order is part of the layout: the details table
    // goes in before the file table, and the type table before the phase chart.
    return PageBuilder()
        .logo()
        .picture(kPictureLine, 28, 9)
        .table(kHeadTablesLine, 32, 2, kDetailRows)
        .table(kHeadTablesLine, 32, 2, kFileRows)
        .table(kTypeCaptionsLine, 24, 1, 1)
        .table(kTypeCaptionsLine, 24, 1, 1)
        .table(kTypesLine, 24, 1, 4, kNoTitle)
        .picture(kTypesLine, 24, 5)
        .table(kChartCaptionsLine, 32, 1, 1)
        .table(kChartCaptionsLine, 32, 1, 1)
        .picture(kChartsLine, 32, 4)
        .picture(kChartsLine, 32, 4)
        .table(kRemarkCaptionLine, kLineUnits, 1, 1)
        .table(kRemarkLine, kLineUnits, 1, 1, kNoTitle)
        .take();
}

// Logo; title; leak statistics; cost parameters; leaks per level and their pie; disclaimer.
std::unique_ptr<ContentPageItemObj> leakSummaryPage()
{
    using namespace BatchTemplateLayout;
    using namespace BatchTemplateLayout::LeakSummary;
    // The level table and its pie share their line as 45 + 19 = 64 units, as much as the two
    // 32-unit tables side by side on the picture pages.
    return PageBuilder()
        .logo()
        .text(kTitleLine, 2, kAlignCentre)
        .table(kStatisticsLine, 48, 2, 1)
        .table(kCostLine, 48, 2, 1)
        .table(kLevelsLine, kLevelsTableUnits, 4, 1)
        .picture(kLevelsLine, kLevelsPieUnits, 9)
        .table(kDisclaimerLine, kLineUnits, 1, 1, kNoTitle)
        .take();
}

// Logo; report image; leak and file; parameters; remark caption; remark.
std::unique_ptr<ContentPageItemObj> leakPage()
{
    using namespace BatchTemplateLayout;
    using namespace BatchTemplateLayout::Leak;
    return PageBuilder()
        .logo()
        .picture(kPictureLine, 32, 11)
        .table(kHeadTablesLine, 32, 2, kDetailRows)
        .table(kHeadTablesLine, 32, 2, kFileRows)
        .table(kParametersLine, 32, 2, kParameterRows)
        .table(kRemarkCaptionLine, kLineUnits, 1, 1)
        .table(kRemarkLine, kLineUnits, 1, 1, kNoTitle)
        .take();
}

// Filled on the first call and kept. A new template needs an entry here and its name in names():
// buildPage looks only here, and names() keeps its own order instead of the map's sorted one.
const std::map<QString, std::function<std::unique_ptr<ContentPageItemObj>()>> &builders()
{
    static const std::map<QString, std::function<std::unique_ptr<ContentPageItemObj>()>> table{
        {QStringLiteral("cover"), coverPage},
        {QStringLiteral("pd"), dischargePage},
        {QStringLiteral("ldsum"), leakSummaryPage},
        {QStringLiteral("ld"), leakPage},
    };
    return table;
}

} // namespace

QStringList BatchTemplates::names()
{
    return {QStringLiteral("cover"), QStringLiteral("pd"), QStringLiteral("ldsum"), QStringLiteral("ld")};
}

std::unique_ptr<ContentPageItemObj> BatchTemplates::buildPage(const QString &name)
{
    const auto found = builders().find(name);
    if (found == builders().end())
        return nullptr;
    std::unique_ptr<ContentPageItemObj> page = found->second();
    page->setTitle(name);
    return page;
}

} // namespace Orlune
