/*
 * Checks that a step handed to AfterFirstFrame::schedule runs once, from the event loop and after
 * the first paint of whichever window is shown first, and that it is dropped when its context
 * object dies before it runs. The tests count runs in a local variable and turn the event loop by
 * hand, so an early or repeated run shows in the count.
 */
#include "dovran/mainframe/AfterFirstFrame.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class PaintCounter : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

// Which window comes on the screen first.
struct FirstWindowCase
{
    const char *name;
    bool messageFirst;
};

TEST(AfterFirstFrame, TheStepRunsOnceFromTheEventLoopAfterTheFirstFrameOfTheFirstWindowShown)
{
    for (const FirstWindowCase row :
         {FirstWindowCase{"the main window", false}, FirstWindowCase{"a message before the main window", true}}) {
        SCOPED_TRACE(row.name);
        PaintCounter mainWindow;
        PaintCounter message;
        PaintCounter &first = row.messageFirst ? message : mainWindow;
        int runs = 0;
        int paintsBeforeTheStep = -1;
        // The main window is the context in both rows, even when the message is the window shown
        // first.
        Orlune::AfterFirstFrame::schedule(&mainWindow, [&] {
            ++runs;
            paintsBeforeTheStep = first.paints;
        });
        QCoreApplication::processEvents();
        EXPECT_EQ(runs, 0) << "not before a window is shown";
        first.show();
        EXPECT_EQ(runs, 0) << "not inside show";
        ASSERT_TRUE(QTest::qWaitFor([&] { return runs > 0; }, 60000));
        EXPECT_GE(paintsBeforeTheStep, 1) << "the first frame is painted before the step";

        // Showing both windows again, one of them for the first time, gives the step further
        // chances to run, which it must not take.
        for (QWidget *window : {static_cast<QWidget *>(&mainWindow), static_cast<QWidget *>(&message)}) {
            window->hide();
            window->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(runs, 1) << "once";
    }
}

TEST(AfterFirstFrame, AStepWhoseContextIsGoneNeverRuns)
{
    int runs = 0;
    for (const bool goneBeforeTheFrame : {true, false}) {
        auto context = std::make_unique<QObject>();
        Orlune::AfterFirstFrame::schedule(context.get(), [&runs] { ++runs; });
        if (goneBeforeTheFrame)
            context.reset();
        QWidget window;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // In the first pass the context is already gone and this does nothing.
        context.reset(); // between the exposure and the event loop's next turn
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(runs, 0);
}

} // namespace
