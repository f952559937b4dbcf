#include "dovran/report/batch/BatchTemplates.h"
#include "dovran/report/batch/LeakSummaryChart.h"
#include "dovran/svc/model/graphicsItem/ContentPageItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportCellItem.h"
#include "dovran/svc/model/graphicsItem/ReportItemType.h"
#include "support/TestWorld.h"

#include <QColor>
#include <QDir>

#include <gtest/gtest.h>
#include <algorithm>
#include <memory>

using namespace Orlune;

namespace {

// Saves what a test drew under the build's shots folder, to be looked at.
void keepShot(const QImage &image, const QString &name)
{
    const QString folder = QString::fromStdString(keldratest::binaryDir()) + QStringLiteral("/shots/report_batch");
    QDir().mkpath(folder);
    image.save(folder + QLatin1Char('/') + name);
}

struct Rgb
{
    int r, g, b;
};

} // namespace

TEST(LeakSummaryChart, GradientColoursBlendTowardsTheSecondColour)
{
    struct Case
    {
        const char *first;
        const char *second;
        int n;
        std::vector<Rgb> expected;
    };
    const Case cases[] = {
        {"FF0000", "0000FF", 4, {{255, 0, 0}, {191, 0, 63}, {127, 0, 127}, {63, 0, 191}}},
        {"FF0000", "0000FF", 1, {{255, 0, 0}}},
        {"FF0000", "0000FF", 0, {}},
        {"FF0000", "0000FF", -3, {}},
        {"#FF0000", "0000FF", 2, {{0, 0, 0}, {0, 0, 127}}},        // "#" does not read: black
        {"0xadbfff", "0x0015b8", 2, {{0xad, 0xbf, 0xff}, {86, 105, 219}}},
        {"7FADBFFF", "0015b8", 1, {{0xad, 0xbf, 0xff}}},             // the top byte is ignored
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.first) + " -> " + c.second + " n=" + std::to_string(c.n));
        const std::vector<int> colors = LeakSummaryChart::generateGradientColors(c.first, c.second, c.n);
        ASSERT_EQ(colors.size(), c.expected.size());
        for (std::size_t i = 0; i < colors.size(); ++i) {
            EXPECT_EQ(colors[i] >> 16, c.expected[i].r) << i;
            EXPECT_EQ((colors[i] >> 8) & 0xFF, c.expected[i].g) << i;
            EXPECT_EQ(colors[i] & 0xFF, c.expected[i].b) << i;
        }
    }
}

TEST(LeakSummaryChart, PieShowsEachLevelInItsShareAndColourOnATransparentSquare)
{
    const QImage pie = LeakSummaryChart::renderPie({{1, {3, 0xFF0000}}, {2, {1, 0x00FF00}}});
    keepShot(pie, QStringLiteral("pie_two_levels.png"));
    ASSERT_EQ(pie.size(), QSize(300, 300));
    EXPECT_EQ(qAlpha(pie.pixel(2, 2)), 0);
    EXPECT_EQ(qAlpha(pie.pixel(297, 297)), 0);

    int red = 0;
    int green = 0;
    for (int y = 0; y < pie.height(); ++y)
        for (int x = 0; x < pie.width(); ++x) {
            const QColor c = pie.pixelColor(x, y);
            if (c.alpha() == 255 && c.red() > 250 && c.green() < 5 && c.blue() < 5)
                ++red;
            if (c.alpha() == 255 && c.green() > 250 && c.red() < 5 && c.blue() < 5)
                ++green;
        }
    // A disc of radius 80 less its white edges, split three to one.
    EXPECT_NEAR(red + green, 3.14159 * 80 * 80, 900);
    EXPECT_NEAR(double(red) / double(green), 3.0, 0.15);
    // Level 1 starts at the top and runs clockwise: three quarters, ending at nine o'clock.
    EXPECT_EQ(pie.pixelColor(150 + 40, 150 + 10).red(), 255);  // right of the centre
    EXPECT_EQ(pie.pixelColor(150 - 40, 150 - 20).green(), 255); // upper left quarter
    // Labels and join lines sit outside the pie, within the square.
    int outsideInk = 0;
    for (int y = 0; y < pie.height(); ++y)
        for (int x = 0; x < pie.width(); ++x) {
            const double dx = x - 150, dy = y - 150;
            if (dx * dx + dy * dy > 84 * 84 && qAlpha(pie.pixel(x, y)) > 128)
                ++outsideInk;
        }
    EXPECT_GT(outsideInk, 20);
}

TEST(LeakSummaryChart, EmptyValuesGiveAnEmptyTransparentChart)
{
    const QImage pie = LeakSummaryChart::renderPie({});
    ASSERT_EQ(pie.size(), QSize(300, 300));
    for (int y = 0; y < pie.height(); y += 7)
        for (int x = 0; x < pie.width(); x += 7)
            ASSERT_EQ(qAlpha(pie.pixel(x, y)), 0) << x << "," << y;
    QPixmap pixmap;
    EXPECT_TRUE(LeakSummaryChart::generateLDSumPic(pixmap, {}));
    EXPECT_EQ(pixmap.size(), QSize(300, 300));
}

TEST(LeakSummaryChart, OneLevelFillsTheWholeDisc)
{
    const QImage pie = LeakSummaryChart::renderPie({{4, {5, 0x0015B8}}});
    keepShot(pie, QStringLiteral("pie_one_level.png"));
    EXPECT_EQ(pie.pixelColor(150, 110), QColor(0x00, 0x15, 0xB8));
    EXPECT_EQ(pie.pixelColor(150, 190), QColor(0x00, 0x15, 0xB8));
}

TEST(LeakSummaryChart, LabelsPrintAtLeastAsLargeAsNinePointTextOnTheSummaryPage)
{
    // The summary page's picture cell decides the printed size of the 300-pixel chart.
    std::unique_ptr<ContentPageItemObj> page = BatchTemplates::buildPage(QStringLiteral("ldsum"));
    ASSERT_TRUE(page);
    const QList<ReportCellItem *> pictures = page->cellsOfType(PictureUnitItemV2Type);
    ASSERT_EQ(pictures.size(), 1);
    const double printedCmPerPixel = pictures.first()->rect().width() / 100.0 / 300.0;

    // One level: its label sits under the disc, right of the vertical join line (x = 150).
    const QImage pie = LeakSummaryChart::renderPie({{7, {5, 0x0015B8}}});
    keepShot(pie, QStringLiteral("pie_label.png"));
    int top = pie.height(), bottom = -1;
    for (int y = 0; y < pie.height(); ++y)
        for (int x = 0; x < pie.width(); ++x) {
            const double dx = x - 150, dy = y - 150;
            if (dx * dx + dy * dy > 84 * 84 && x > 152 && qAlpha(pie.pixel(x, y)) > 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    ASSERT_GE(bottom, top) << "no label drawn";
    // A figure of 9-point type stands about 0.7 of the size: 6.3 points, 0.222 cm.
    const double figureCm = 9 * 0.7 / 72 * 2.54;
    EXPECT_GE((bottom - top + 1) * printedCmPerPixel, figureCm) << "label " << bottom - top + 1 << " pixels";
}
