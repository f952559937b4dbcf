/*
 * Checks that the page templates have cells of the expected kinds on the expected lines, both when
 * built in memory and when read back from the build's template folder. Both pages are reduced to
 * the same list of texts and compared with one table.
 */
#include "dovran/report/ReportTemplate.h"
#include "dovran/report/ReportTemplateMgr.h"
#include "dovran/report/batch/BatchTemplates.h"
#include "dovran/svc/model/graphicsItem/ContentPageItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportCellItem.h"
#include "support/QtPrinters.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace Orlune;

namespace {

// "line:kind" of every cell of the page, in page order.
QStringList layoutOf(ContentPageItemObj &page)
{
    QStringList cells;
    for (ReportCellItem *cell : page.cellsOfType(-1))
        cells << QStringLiteral("%1:%2").arg(cell->lineIndex()).arg(cell->cellKind());
    return cells;
}

} // namespace

TEST(BatchTemplates, EachTemplatePutsItsCellsOnTheLinesThePageFillingReads)
{
    const std::map<QString, QStringList> expected{
        {"cover", {"0:9", "2:37", "4:38", "6:38"}},
        {"pd", {"0:9", "1:25", "2:38", "2:38", "3:38", "3:38", "4:38", "4:25", "5:38", "5:38", "6:25", "6:25", "7:38",
                "8:38"}},
        {"ldsum", {"0:9", "2:37", "3:38", "5:38", "7:38", "7:25", "9:38"}},
        {"ld", {"0:9", "1:25", "2:38", "2:38", "3:38", "5:38", "6:38"}},
    };
    // What the build ships is read back by the template manager, as the report window reads it.
    const QString folder = QString::fromStdString(keldratest::binaryDir()) + QStringLiteral("/bin/template/");
    ReportTemplateMgr manager(nullptr, folder);
    for (const QString &name : BatchTemplates::names()) {
        SCOPED_TRACE(name.toStdString());
        std::unique_ptr<ContentPageItemObj> built = BatchTemplates::buildPage(name);
        ASSERT_TRUE(built);
        // at() throws for a name the table lacks, so a new template needs its layout entered
        // above.
        EXPECT_EQ(layoutOf(*built), expected.at(name));
        ReportTemplate *stored = manager.templateByName(name);
        ASSERT_TRUE(stored);
        ContentPageItemObj read(false);
        ASSERT_TRUE(stored->beginRead());
        EXPECT_TRUE(stored->readPage(&read));
        stored->endRead();
        EXPECT_EQ(layoutOf(read), expected.at(name));
    }
    EXPECT_FALSE(BatchTemplates::buildPage("summary"));
}
