// A summary page of more pictures than its sheet holds, exported to PDF: the rows the page has no
// room for continue on the following pages of the document (read back with poppler).
#include "support/ReportSamples.h"

#include "dovran/svc/model/graphicsItem/RadiometricCellItem.h"
#include "dovran/svc/model/graphicsItem/SummaryItem.h"
#include "dovran/svc/model/graphicsItem/SummaryPageItemObj.h"

#include <QCoreApplication>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace Orlune;

TEST(SummaryPageExport, RowsBeyondTheSheetContinueOnTheFollowingPages)
{
    if (!reporttest::toolExists("pdftotext") || !reporttest::toolExists("pdfinfo"))
        GTEST_SKIP() << "poppler-utils is not installed";
    constexpr int kPictures = 100;
    // Owns the cells, while the list beside it only points to them. Declared before the page, it
    // is destroyed after it, so the page does not outlive its cells.
    std::vector<std::unique_ptr<RadiometricCellItem>> chiefCells;
    QList<RadiometricCellItem *> cells;
    for (int i = 0; i < kPictures; ++i) {
        chiefCells.push_back(std::make_unique<RadiometricCellItem>());
        cells << chiefCells.back().get();
    }
    SummaryPageItemObj page;
    QGraphicsScene scene;
    scene.addItem(&page);
    page.setSummaryCells(cells);
    // Precondition of the test: were every picture to fit into the grid, nothing would be left to
    // continue on another page.
    ASSERT_LT(page.summaryItem()->grid()->rowCount(), kPictures + 1) << "the sheet holds fewer rows";

    QTemporaryDir folder;
    const QString pdf = folder.filePath("summary.pdf");
    ReportWriter writer(pdf, folder.path() + "/");
    const reporttest::ExportResult result =
        reporttest::exportReport(writer, [&page](ReportWriter &target) { page.generateContent(&target); });
    // A QGraphicsScene deletes the items it still holds, and this one is destroyed before the
    // page, which lives on the stack. Taking the page out before the next check also covers an
    // early return there.
    scene.removeItem(&page);
    ASSERT_TRUE(result.finished);

    const QString text = QString::fromUtf8(reporttest::run("pdftotext", {pdf, "-"}).out);
    const QString unknown = QCoreApplication::translate("Orlune::SummaryItem", "Unknown");
    // The cells were created without a picture, so both values print as the translated "Unknown":
    // 2 * 100 = 200. A lost row lowers the count and a repeated one raises it.
    EXPECT_EQ(text.count(unknown), 2 * kPictures) << "a date and a time per picture";
    const QRegularExpressionMatch pages =
        QRegularExpression("Pages:\\s+(\\d+)").match(QString::fromUtf8(reporttest::run("pdfinfo", {pdf}).out));
    ASSERT_TRUE(pages.hasMatch());
    EXPECT_GE(pages.captured(1).toInt(), 2);
}
