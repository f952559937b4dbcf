/*
 * Checks a progress window that is driven by writing its public fields and then calling
 * updateProgress, which turns the counts into a bar value and a text. Each test builds its own
 * widgets, so no counts carry over. While steps remain the fields keep their values; a total of
 * zero or a finished last step clears them. Clearing does not hide the window: resetAndHide does
 * that and also puts the bar back to zero.
 */
#include "dovran/shell/dialogs/ProgressWidget.h"
#include "platform/zorvik/CIconTextProgressBar.h"
#include "support/EnglishCatalogue.h"

#include <QLabel>
#include <QMovie>
#include <gtest/gtest.h>

using Orlune::ProgressWidget;

namespace {

struct PercentCase {
    int total;
    int current;
    int shownValue;
    const char *shownText;
};

} // namespace

TEST(ProgressWidget, StartsHiddenAsAFixedModalFramelessWindow)
{
    ProgressWidget progress;
    EXPECT_FALSE(progress.isVisible());
    EXPECT_EQ(progress.size(), QSize(500, 150));
    EXPECT_EQ(progress.windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(progress.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(progress.palette().color(QPalette::Window), QColor(0, 0, 0, 180));
    EXPECT_TRUE(progress.m_pLoadingMovie->isValid()) << "the busy animation is in the resources";
    EXPECT_EQ(progress.pProgressBar->size(), QSize(400, 24));
}

// The text counts the steps done of all beside the rounded percentage.
TEST(ProgressWidget, ShowsTextCountAndRoundedPercentUntilTheLastStep)
{
    // Loaded before the widgets because the expected strings are the English ones.
    const keldratest::EnglishCatalogue english;
    ASSERT_TRUE(english.loaded());
    // Rounding is to the nearest, so 2 of 3 (66.7) shows 67 and 1 of 200 (0.5) shows 1. Near the
    // end it is capped: 199 of 200 (99.5) and 998 of 1000 (99.8) show 99, so 100 is left for the
    // last step.
    const PercentCase cases[] = {
        {4, 1, 25, "Exporting 1 of 4 (25%)"},
        {3, 1, 33, "Exporting 1 of 3 (33%)"},
        {3, 2, 67, "Exporting 2 of 3 (67%)"},
        {200, 1, 1, "Exporting 1 of 200 (1%)"},
        {200, 199, 99, "Exporting 199 of 200 (99%)"},
        {1000, 998, 99, "Exporting 998 of 1000 (99%)"},
    };
    for (const PercentCase &c : cases) {
        SCOPED_TRACE(c.shownText);
        ProgressWidget progress;
        progress.m_nTotalCount = c.total;
        progress.m_nCurrentCount = c.current;
        progress.m_strCustomText = "Exporting";
        progress.updateProgress();
        EXPECT_EQ(progress.pProgressBar->value(), c.shownValue);
        EXPECT_EQ(progress.pProgressBar->customText(), c.shownText);
        EXPECT_EQ(progress.m_nTotalCount, c.total) << "counts stay while steps remain";
        EXPECT_EQ(progress.m_strCustomText, "Exporting");
    }
}

TEST(ProgressWidget, WithoutCustomTextTheBarKeepsItsOwnText)
{
    ProgressWidget progress;
    // The text goes straight to the bar while m_strCustomText stays empty, so updateProgress may
    // change only the value.
    progress.pProgressBar->setCustomText("Busy");
    progress.m_nTotalCount = 2;
    progress.m_nCurrentCount = 1;
    progress.updateProgress();
    EXPECT_EQ(progress.pProgressBar->value(), 50);
    EXPECT_EQ(progress.pProgressBar->customText(), "Busy");
}

TEST(ProgressWidget, TotalZeroResetsWithoutShowingAnythingNew)
{
    ProgressWidget progress;
    // The value and text act as markers that a computed percentage would overwrite. The total is
    // not set, as the case relies on it starting at zero.
    progress.pProgressBar->setValue(40);
    progress.pProgressBar->setCustomText("Exporting 40%");
    progress.m_nCurrentCount = 3;
    progress.m_strCustomText = "Exporting";
    progress.pLoadingLabel->show();
    progress.m_pLoadingMovie->start();
    progress.updateProgress();
    EXPECT_EQ(progress.m_nCurrentCount, 0);
    EXPECT_TRUE(progress.m_strCustomText.isEmpty());
    EXPECT_EQ(progress.pProgressBar->value(), 40);
    EXPECT_EQ(progress.pProgressBar->customText(), "Exporting 40%");
    EXPECT_TRUE(progress.pLoadingLabel->isHidden());
    EXPECT_EQ(progress.m_pLoadingMovie->state(), QMovie::NotRunning);
}

TEST(ProgressWidget, LastStepResetsButStaysShownUntilTheOwnerHidesIt)
{
    const keldratest::EnglishCatalogue english;
    ASSERT_TRUE(english.loaded());
    ProgressWidget progress;
    progress.show();
    progress.m_nTotalCount = 4;
    progress.m_strCustomText = "Importing...";
    progress.m_nCurrentCount = 4;
    progress.updateProgress();
    // The last step reaches the bar before the fields are cleared, so the finished state stays
    // readable.
    EXPECT_EQ(progress.pProgressBar->customText(), "Importing... 4 of 4 (100%)");
    EXPECT_EQ(progress.pProgressBar->value(), 100);
    EXPECT_EQ(progress.m_nTotalCount, 0);
    EXPECT_EQ(progress.m_nCurrentCount, 0);
    EXPECT_TRUE(progress.m_strCustomText.isEmpty());
    EXPECT_TRUE(progress.isVisible());
    progress.resetAndHide();
    EXPECT_FALSE(progress.isVisible());
    EXPECT_EQ(progress.pProgressBar->value(), 0);
}

TEST(ProgressWidget, CentresOnItsTopLevelAncestorOnly)
{
    ProgressWidget alone;
    alone.move(17, 23);
    const QPoint before = alone.pos();
    alone.moveToCenter();
    EXPECT_EQ(alone.pos(), before);

    QWidget window;
    // Odd sizes pin the integer division: 501 / 2 + 100 gives 350 and 551 / 2 + 60 gives 335.
    window.setGeometry(100, 60, 1001, 701);
    QWidget inner(&window);
    // The direct parent is an inner widget, so centring on it instead of the window would miss the
    // expected point.
    ProgressWidget progress(&inner);
    progress.moveToCenter();
    EXPECT_EQ(progress.pos(), QPoint((1001 - 500) / 2 + 100, (701 - 150) / 2 + 60));
}
