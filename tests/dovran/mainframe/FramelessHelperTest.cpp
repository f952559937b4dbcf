/*
 * Drives frameless top-level widgets with synthetic mouse input and hit tests to check that the
 * caption drags, the borders resize and a double click on the caption maximises. The fixture
 * builds and shows one window, then looks up the NativeWindowHelper found beneath its QWindow;
 * input goes to that QWindow, and results are read back from the widget's geometry, state and
 * cursor. The lookup needs a window handle, so it comes after show(). The tests outside the
 * fixture build their own windows for lifetime, framed windows, the title band and the scale.
 */
#include "dovran/mainframe/frameless/FramelessHelper.h"
#include "dovran/mainframe/frameless/FramelessRules.h"
#include "dovran/mainframe/frameless/NativeWindowHelper.h"
#include "support/ShellTestSupport.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

using namespace FramelessRules;

namespace {

// A frameless window laid out like the main window: a 40-pixel title bar holding a logo (a
// caption widget) and a button, over a body.
class FramelessWindow : public ::testing::Test
{
protected:
    // Margins, title bar and caption widget are given to the helper before show(), so they are in
    // place when the native handle appears.
    void SetUp() override
    {
        // The layouts hand the raw child pointers below to this window, so they are valid just as
        // long as it lives.
        window = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        titleBar = new QWidget;
        titleBar->setFixedHeight(40);
        auto *titleLayout = new QHBoxLayout(titleBar);
        titleLayout->setContentsMargins(20, 0, 4, 0);
        logo = new QLabel("logo");
        logo->setFixedSize(24, 24);
        button = new QPushButton("B");
        button->setFixedSize(30, 30);
        titleLayout->addWidget(logo);
        titleLayout->addStretch();
        titleLayout->addWidget(button);
        body = new QWidget;
        // A cursor of its own lets a test tell a cursor handed back to the body from the default
        // arrow.
        body->setCursor(Qt::IBeamCursor);
        layout->addWidget(titleBar);
        layout->addWidget(body, 1);

        helper = new FramelessHelper(window.get());
        // In the 500 x 400 window this makes columns 0..2 and 497..499 and rows 0..2 and 397..399
        // the borders.
        helper->setResizeMargins(QMargins(3, 3, 3, 3));
        helper->setMaximizedMargins(QMargins(3, 3, 3, 3));
        helper->setTitleBar(titleBar);
        helper->addCaptionWidget(logo);
        window->setGeometry(100, 80, 500, 400);
        window->show();
        // A fatal failure here skips the test body, which would otherwise use null handles.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        handle = window->windowHandle();
        native = handle->findChild<NativeWindowHelper *>();
        ASSERT_NE(native, nullptr);
    }

    QPoint global(const QPoint &local) const { return window->mapToGlobal(local); }
    // The logo covers columns 20..43 and the button 466..495, so column 200 is clear of both, and
    // row 20 is clear of the top border.
    QPoint freeTitleArea() const { return QPoint(200, 20); }

    // Mouse input as the window system delivers it: to the window, before any widget.
    void press(const QPoint &local) { QTest::mousePress(handle, Qt::LeftButton, {}, local); }
    void release(const QPoint &local) { QTest::mouseRelease(handle, Qt::LeftButton, {}, local); }
    void move(const QPoint &local) { QTest::mouseMove(handle, local); }
    // The pointer travels in screen coordinates while the window may move under it.
    void drag(const QPoint &from, const QPoint &delta)
    {
        // Taken before the press, so that the targets stay fixed on the screen however the window
        // moves.
        const QPoint start = global(from);
        press(from);
        // Each target is mapped into the window again just before its move, since the previous
        // move may have shifted the origin. Multiplying before dividing makes the last step land
        // exactly on delta: (60, 30) gives (15, 8), (30, 15), (45, 23) and (60, 30).
        for (int step = 1; step <= 4; ++step)
            move(handle->mapFromGlobal(start + delta * step / 4));
        release(handle->mapFromGlobal(start + delta));
    }

    std::unique_ptr<QWidget> window;
    QWidget *titleBar = nullptr;
    QLabel *logo = nullptr;
    QPushButton *button = nullptr;
    QWidget *body = nullptr;
    FramelessHelper *helper = nullptr;
    QWindow *handle = nullptr;
    // Found beneath the QWindow, not created here; deleting the helper removes it, as the lifetime
    // test shows.
    NativeWindowHelper *native = nullptr;
};

} // namespace

TEST_F(FramelessWindow, TheTitleBarDragsExceptOnItsButtons)
{
    EXPECT_EQ(native->scaleFactor(), 1.0);
    struct Row { QPoint local; int expected; const char *what; };
    // The logo's geometry is relative to the title bar, which starts at the window's origin, so
    // its centre needs no mapping. The point (200, 1) lies in both the top border and the title
    // bar and shows that the border wins.
    const Row rows[] = {
        {freeTitleArea(), HitCaption, "free title area"},
        {logo->geometry().center(), HitCaption, "logo"},
        {titleBar->mapTo(window.get(), button->geometry().center()), HitClient, "button"},
        {{200, 41}, HitClient, "body just below the title bar"},
        {{200, 1}, HitTop, "top border over the title bar"},
        {{0, 200}, HitLeft, "left border"},
        {{497, 200}, HitRight, "right border"},
        {{499, 399}, HitBottomRight, "corner"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(native->hitTest(global(row.local)), row.expected) << row.what;
}

TEST_F(FramelessWindow, DraggingTheCaptionMovesTheWindow)
{
    const QPoint start = window->pos();
    drag(freeTitleArea(), QPoint(60, 30));
    EXPECT_EQ(window->pos(), start + QPoint(60, 30));

    // A press that goes nowhere does not move it, and the title bar's button keeps its clicks.
    press(freeTitleArea());
    release(freeTitleArea());
    EXPECT_EQ(window->pos(), start + QPoint(60, 30));
    // A click needs both press and release to reach the button, so a count of one shows that
    // neither was taken for a drag.
    QSignalSpy clicked(button, &QPushButton::clicked);
    const QPoint onButton = titleBar->mapTo(window.get(), button->geometry().center());
    press(onButton);
    release(onButton);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(window->pos(), start + QPoint(60, 30));
}

TEST_F(FramelessWindow, DraggingABorderResizesFromThatSide)
{
    // The right edge takes the horizontal part alone: 500 + 40 = 540, and the 25 downwards is
    // ignored.
    drag({498, 200}, QPoint(40, 25));
    EXPECT_EQ(window->geometry(), QRect(100, 80, 540, 400));
    // Moving the left edge by -20 moves x from 100 to 80 and widens 540 to 560, so the right edge
    // stays at column 639.
    drag({1, 200}, QPoint(-20, 0));
    EXPECT_EQ(window->geometry(), QRect(80, 80, 560, 400));
    // The drags build on each other: (559, 399) is the corner of the window as the last drag left
    // it. Both sizes change here, 560 - 10 = 550 and 400 + 30 = 430.
    drag({559, 399}, QPoint(-10, 30));
    EXPECT_EQ(window->geometry(), QRect(80, 80, 550, 430));

    window->setMinimumSize(500, 300);
    // Column 549 is the last of the 550 now present. The drag asks for 350, below the minimum.
    drag({549, 200}, QPoint(-200, 0));
    EXPECT_EQ(window->width(), 500) << "held at the minimum width";
}

TEST_F(FramelessWindow, ADoubleClickOnTheCaptionMaximisesAndRestores)
{
    const QRect normal = window->geometry();
    QTest::mouseDClick(handle, Qt::LeftButton, {}, freeTitleArea());
    // The window system may apply a state change later than the call, so the result is waited for.
    EXPECT_TRUE(shelltest::eventually([&] { return window->isMaximized(); }));
    QTest::mouseDClick(handle, Qt::LeftButton, {}, freeTitleArea());
    EXPECT_TRUE(shelltest::eventually([&] { return !window->isMaximized(); }));
    EXPECT_TRUE(shelltest::eventually([&] { return window->geometry() == normal; }))
        << ::testing::PrintToString(window->geometry());

    // Not on the body, and not for a window that cannot change both ways.
    QTest::mouseDClick(handle, Qt::LeftButton, {}, QPoint(200, 200));
    EXPECT_FALSE(window->isMaximized());
    // The height is still free, but one free direction is not enough for maximising.
    window->setFixedWidth(500);
    QTest::mouseDClick(handle, Qt::LeftButton, {}, freeTitleArea());
    // Gives an unwanted maximise time to arrive; checked at once, the window could still look
    // normal.
    QTest::qWait(50);
    EXPECT_FALSE(window->isMaximized());
}

TEST_F(FramelessWindow, AMaximisedWindowHasNoResizeBorders)
{
    window->showMaximized();
    const QRect workArea = handle->screen()->availableGeometry();
    // State and geometry may settle at different times, and the points below are computed from the
    // final frame.
    ASSERT_TRUE(shelltest::eventually([&] { return window->isMaximized() && window->geometry() == workArea; }));
    const QRect frame = window->frameGeometry();
    // Row 1 is a resize border in a normal window; here the caption reaches up to the top edge.
    EXPECT_EQ(native->hitTest(frame.topLeft() + QPoint(200, 1)), HitCaption);
    EXPECT_EQ(native->hitTest(frame.topLeft() + QPoint(0, 200)), HitClient);
    EXPECT_EQ(native->hitTest(frame.bottomRight() - QPoint(0, 1)), HitClient);
}

TEST_F(FramelessWindow, TheBordersShowResizeCursorsAndHandTheCursorBack)
{
    struct Row { QPoint local; Qt::CursorShape shape; };
    // The points lie one pixel inside the 500 x 400 window's edges. Opposite corners share a
    // diagonal cursor.
    const Row rows[] = {
        {{498, 200}, Qt::SizeHorCursor}, {{1, 200}, Qt::SizeHorCursor},  {{200, 1}, Qt::SizeVerCursor},
        {{200, 398}, Qt::SizeVerCursor}, {{1, 1}, Qt::SizeFDiagCursor},   {{498, 398}, Qt::SizeFDiagCursor},
        {{498, 1}, Qt::SizeBDiagCursor}, {{1, 398}, Qt::SizeBDiagCursor},
    };
    // Qt applies a child widget's cursor to the QWindow of its top level, so both the resize
    // cursors and the body's I-beam can be read there.
    auto cursorIs = [this](Qt::CursorShape shape) {
        return shelltest::eventually([&] { return handle->cursor().shape() == shape; });
    };
    for (const Row &row : rows) {
        move(row.local);
        EXPECT_TRUE(cursorIs(row.shape)) << row.local.x() << "," << row.local.y();
    }
    move({200, 200});
    EXPECT_TRUE(cursorIs(Qt::IBeamCursor)) << "the body's own cursor";

    window->setFixedSize(500, 400);
    move({498, 200});
    // An unchanged cursor cannot be waited for, so pending events are run once and the I-beam from
    // the step before must still be there.
    QCoreApplication::processEvents();
    EXPECT_EQ(handle->cursor().shape(), Qt::IBeamCursor) << "a fixed window has no resize cursor";
}

TEST_F(FramelessWindow, TheTitleBarCommandsMinimiseMaximiseAndRestore)
{
    // The same command maximises and restores, depending on the state it finds, so each change has
    // to settle before the next call.
    helper->onMaximizeActionTriggered();
    EXPECT_TRUE(shelltest::eventually([&] { return window->isMaximized(); }));
    helper->onMaximizeActionTriggered();
    EXPECT_TRUE(shelltest::eventually([&] { return !window->isMaximized(); }));
    helper->onMinimizeActionTriggered();
    EXPECT_TRUE(shelltest::eventually([&] { return window->isMinimized(); }));
}

TEST(FramelessHelperLifetime, AttachesAtTheFirstNativeHandleAndCanGoBeforeItsWindow)
{
    QWidget window(nullptr, Qt::FramelessWindowHint);
    // Made while the window has no native handle yet: margins are accepted and the scale reads 1.0
    // before show().
    auto *helper = new FramelessHelper(&window);
    helper->setResizeMargins(QMargins(3, 3, 3, 3));
    EXPECT_EQ(helper->scaleFactor(), 1.0);
    window.resize(300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QWindow *handle = window.windowHandle();
    ASSERT_EQ(handle->findChildren<NativeWindowHelper *>().size(), 1);
    // Hiding and showing keeps the same QWindow, and a second helper on it would handle input
    // twice.
    window.hide();
    window.show();
    EXPECT_EQ(handle->findChildren<NativeWindowHelper *>().size(), 1) << "attached once";

    delete helper;
    EXPECT_TRUE(handle->findChildren<NativeWindowHelper *>().isEmpty());
    // Column 298 was in the right border (297..299). With the helper gone, input there must
    // neither reach a deleted object nor resize the window.
    QTest::mouseMove(handle, QPoint(298, 100));
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(298, 100));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(298, 100));
    EXPECT_EQ(window.size(), QSize(300, 200));
}

TEST(FramelessHelperLifetime, AFramedWindowIsLeftToThePlatform)
{
    QWidget window;
    // No frameless flag is set, so column 298 must not get the horizontal resize cursor.
    new FramelessHelper(&window);
    window.resize(300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseMove(window.windowHandle(), QPoint(298, 100));
    EXPECT_NE(window.windowHandle()->cursor().shape(), Qt::SizeHorCursor);
}

TEST(FramelessHelperBand, WithoutATitleBarAFixedBandDrags)
{
    QWidget window(nullptr, Qt::FramelessWindowHint);
    auto *helper = new FramelessHelper(&window);
    helper->setResizeMargins(QMargins(3, 3, 3, 3));
    window.setGeometry(50, 50, 300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto *native = window.windowHandle()->findChild<NativeWindowHelper *>();
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->hitTest(window.mapToGlobal(QPoint(150, 10))), HitClient) << "no band yet";
    // Takes effect on the native object already attached. At scale 1.0 the band is rows 0..29, so
    // row 30 is the first client row.
    helper->setTitleBarHeight(30);
    EXPECT_EQ(native->hitTest(window.mapToGlobal(QPoint(150, 10))), HitCaption);
    EXPECT_EQ(native->hitTest(window.mapToGlobal(QPoint(150, 29))), HitCaption);
    EXPECT_EQ(native->hitTest(window.mapToGlobal(QPoint(150, 30))), HitClient);
}

TEST(FramelessHelperDensity, TheScaleFollowsTheScreenDensityInTwoSteps)
{
    QWidget window(nullptr, Qt::FramelessWindowHint);
    auto *helper = new FramelessHelper(&window);
    window.resize(300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy changed(helper, &FramelessHelper::scaleFactorChanged);
    QScreen *screen = window.windowHandle()->screen();
    // Emits the screen's own signal by name, with the density as its argument; the real density
    // stays as it is. The name and argument type must match the signal in QScreen, or nothing is
    // emitted.
    auto densityBecomes = [screen](qreal dpi) {
        QMetaObject::invokeMethod(screen, "logicalDotsPerInchChanged", Q_ARG(qreal, dpi));
    };
    // The signal reports a changed scale, not a changed density. The step lies at 144 dpi, so 120
    // is silent, 144 reports 2.0, 192 is silent again and 96 reports 1.0.
    densityBecomes(120);
    EXPECT_EQ(changed.count(), 0) << "96 to 120 dpi keeps the scale";
    densityBecomes(144);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toReal(), 2.0);
    EXPECT_EQ(helper->scaleFactor(), 2.0);
    densityBecomes(192);
    EXPECT_EQ(changed.count(), 1);
    densityBecomes(96);
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(1).at(0).toReal(), 1.0);
}
