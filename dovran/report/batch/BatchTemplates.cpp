#include "dovran/report/batch/BatchTemplates.h"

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

template <typename Cell>
Cell *sized(Cell *cell, int unitWidth, int unitHeight)
{
    cell->setRect(QRectF(0, 0, unitWidth * kUnit, unitHeight * kRow), false);
    return cell;
}

class PageBuilder
{
public:
    PageBuilder() : m_page(std::make_unique<ContentPageItemObj>(false)) {}

    PageBuilder &logo() { return put(0, sized(new LogoItem(25, 2), 25, 2)); }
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

constexpr int kAlignCentre = 4;

constexpr bool kNoTitle = false;

// Logo; title; the cover table (seven rows); the statistics of a partial-discharge report.
std::unique_ptr<ContentPageItemObj> coverPage()
{
    return PageBuilder().logo().text(2, 3, kAlignCentre).table(4, 48, 2, 7, kNoTitle).table(6, 48, 2, 1).take();
}

// Logo; report image; measurements (3 rows) and file (4 rows); captions of the type table and
// the phase chart; types and the phase chart; captions of the time and spectrum charts; those
// charts; remark caption; remark.
std::unique_ptr<ContentPageItemObj> dischargePage()
{
    return PageBuilder()
        .logo()
        .picture(1, 28, 9)
        .table(2, 32, 2, 3)
        .table(2, 32, 2, 4)
        .table(3, 24, 1, 1)
        .table(3, 24, 1, 1)
        .table(4, 24, 1, 4, kNoTitle)
        .picture(4, 24, 5)
        .table(5, 32, 1, 1)
        .table(5, 32, 1, 1)
        .picture(6, 32, 4)
        .picture(6, 32, 4)
        .table(7, kLineUnits, 1, 1)
        .table(8, kLineUnits, 1, 1, kNoTitle)
        .take();
}

// Logo; title; leak statistics; cost parameters; leaks per level and their pie; disclaimer.
std::unique_ptr<ContentPageItemObj> leakSummaryPage()
{
    return PageBuilder()
        .logo()
        .text(2, 2, kAlignCentre)
        .table(3, 48, 2, 1)
        .table(5, 48, 2, 1)
        .table(7, 44, 4, 1)
        .picture(7, 20, 9)
        .table(9, kLineUnits, 1, 1, kNoTitle)
        .take();
}

// Logo; report image; leak (5 rows) and file (4 rows); parameters (5 rows); remark caption;
// remark.
std::unique_ptr<ContentPageItemObj> leakPage()
{
    return PageBuilder()
        .logo()
        .picture(1, 32, 11)
        .table(2, 32, 2, 5)
        .table(2, 32, 2, 4)
        .table(3, 32, 2, 5)
        .table(5, kLineUnits, 1, 1)
        .table(6, kLineUnits, 1, 1, kNoTitle)
        .take();
}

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
