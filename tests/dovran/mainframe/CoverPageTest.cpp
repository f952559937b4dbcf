/*
 * Checks how the cover page is built and how it reacts to the future it watches. The second test
 * plays the job by hand through a QFutureInterface: start, range, progress and end reach the
 * page's watcher as posted events, and the result is read off the progress bar and the hide timer.
 * Since nothing arrives until the event loop runs, the test polls for each value.
 */
#include "dovran/mainframe/CoverPage.h"
#include "platform/zorvik/CRoundProgressBar.h"
#include "support/ShellTestSupport.h"

#include <QElapsedTimer>
#include <QFutureInterface>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

Zorvik::CRoundProgressBar *indicatorOf(const Orlune::CoverPage &cover)
{
    return cover.findChild<Zorvik::CRoundProgressBar *>("progressBar");
}

} // namespace

TEST(CoverPage, IsBuiltHiddenAsADimmedModalVeil)
{
    QWidget parent;
    Orlune::CoverPage cover(&parent);
    // The parent is not shown here, so isVisible would be false in any case; isVisibleTo tells
    // whether the cover would appear along with its parent.
    EXPECT_FALSE(cover.isVisibleTo(&parent));
    EXPECT_EQ(cover.objectName(), QString("CoverPageClass"));
    EXPECT_EQ(cover.size(), QSize(592, 601));
    ASSERT_NE(indicatorOf(cover), nullptr);
    EXPECT_EQ(indicatorOf(cover)->minimumSize(), QSize(256, 256));
    EXPECT_EQ(indicatorOf(cover)->maximumSize(), QSize(256, 256));
    EXPECT_EQ(cover.windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(cover.autoFillBackground());
    EXPECT_EQ(cover.palette().color(QPalette::Window), QColor(0, 0, 0, 180));
}

TEST(CoverPage, FollowsItsFutureAndHidesHalfASecondAfterTheEnd)
{
    QWidget parent;
    parent.resize(800, 600);
    Orlune::CoverPage cover(&parent);
    parent.show();
    cover.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));

    QFutureInterface<void> job;
    cover.watcher().setFuture(job.future());
    job.reportStarted();
    job.setProgressRange(0, 1000);
    // A value other than 0 goes in first, so that the wait for 0 proves a reset by the job's
    // start.
    indicatorOf(cover)->setPercentage(42.0f);
    auto percentageIs = [&cover](float value) {
        return shelltest::eventually([&] { return indicatorOf(cover)->percentage() == value; });
    };
    EXPECT_TRUE(percentageIs(0.0f));
    job.setProgressValue(50);
    EXPECT_TRUE(percentageIs(50.0f)) << "the value as it comes, not 5 %: " << indicatorOf(cover)->percentage();

    QElapsedTimer sinceFinished;
    job.reportFinished();
    // Events do not run between the end and this start, so the hide timer cannot have begun
    // earlier.
    sinceFinished.start();
    EXPECT_TRUE(percentageIs(100.0f));
    EXPECT_TRUE(cover.isVisible()) << "still shown right after the end";
    const QTimer *hide = cover.findChild<QTimer *>("hideTimer");
    ASSERT_NE(hide, nullptr);
    EXPECT_TRUE(hide->isActive());
    EXPECT_TRUE(hide->isSingleShot());
    EXPECT_EQ(hide->interval(), 500);
    EXPECT_TRUE(shelltest::eventually([&] { return !cover.isVisible(); }));
    // A coarse timer (Qt's default) may fire up to 5 % of its interval early.
    EXPECT_GE(sinceFinished.elapsed(), 475);
}
