/*
 * Sends events through the running QApplication and checks both what the receiver sees and what
 * sendEvent answers: tool tips, font changes kept away from widgets, the mapped mark at show time,
 * and exceptions thrown by handlers. EventCounter and Thrower record what reaches their event(),
 * so delivery can be compared with the returned value.
 */
#include "dovran/app/TServer.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

struct ToolTipCase
{
    const char *name;
    std::function<QWidget *()> make;
    QString shown; // empty: no tool tip appears
};

TEST(Notify, ToolTipOfAWidgetWithoutOneShowsItsOwnText)
{
    const std::vector<ToolTipCase> cases = {
        {"button without tool tip", [] { return new QPushButton(QStringLiteral("Press me")); },
         QStringLiteral("Press me")},
        {"combo box without tool tip",
         [] {
             // The first item added to an empty combo box becomes the current one, so its text is
             // the expected tip.
             auto *combo = new QComboBox;
             combo->addItems({QStringLiteral("First choice"), QStringLiteral("Second")});
             return combo;
         },
         QStringLiteral("First choice")},
        {"line edit goes the normal way",
         [] { return new QLineEdit(QStringLiteral("typed text")); }, QString()},
        {"widget with its own tool tip goes the normal way",
         [] {
             auto *button = new QPushButton(QStringLiteral("Press me"));
             button->setToolTip(QStringLiteral("Own tip"));
             return button;
         },
         QStringLiteral("Own tip")},
    };
    for (const ToolTipCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> widget(c.make());
        widget->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
        // The tool tip is shared by the whole process, so a tip left by the case before could be
        // read as this one's.
        QToolTip::hideText();
        QTest::qWait(20);
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), widget->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(widget.get(), &help);
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), c.shown);
        QToolTip::hideText();
    }
}

class EventCounter : public QWidget
{
public:
    int fontChanges = 0;
    bool mappedAtShow = false;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::ApplicationFontChange)
            ++fontChanges;
        return QWidget::event(event);
    }
    // Reads the attribute during the event; a look after show() could not tell whether it was set
    // in time.
    void showEvent(QShowEvent *) override { mappedAtShow = testAttribute(Qt::WA_Mapped); }
};

TEST(Notify, ApplicationFontChangeNeverReachesAWidget)
{
    EventCounter widget;
    const QFont original = QApplication::font();
    QFont bigger = original;
    bigger.setPointSize(original.pointSize() + 3);
    QApplication::setFont(bigger);
    // The application font is global, so it goes back for later tests; this is also the second
    // font change.
    QApplication::setFont(original);
    QEvent direct(QEvent::ApplicationFontChange);
    // True with a count of 0 means the event was answered without calling the widget's event().
    EXPECT_TRUE(QApplication::sendEvent(&widget, &direct));
    EXPECT_EQ(widget.fontChanges, 0);
}

TEST(Notify, WidgetIsMarkedMappedWhenItsShowEventArrives)
{
    EventCounter widget;
    widget.show();
    EXPECT_TRUE(widget.mappedAtShow);
}

class Thrower : public QObject
{
public:
    static QEvent::Type type()
    {
        // registerEventType() hands out a new number on each call; the static keeps one for sender
        // and handler.
        static const auto registered = static_cast<QEvent::Type>(QEvent::registerEventType());
        return registered;
    }
    int delivered = 0;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() != type())
            return QObject::event(event);
        // Counted before the throw, so a failed delivery counts too.
        ++delivered;
        throw std::runtime_error("handler failure");
    }
};

TEST(Notify, ExceptionFromAnEventHandlerIsAnsweredFalse)
{
    Thrower thrower;
    QEvent sent(Thrower::type());
    EXPECT_FALSE(QApplication::sendEvent(&thrower, &sent));
    // Posted events belong to the queue, hence new. One sent plus two posted make 3; the last
    // arrives only if the event loop survives the exception before it.
    QApplication::postEvent(&thrower, new QEvent(Thrower::type()));
    QApplication::postEvent(&thrower, new QEvent(Thrower::type()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return thrower.delivered == 3; }, 60000));
}

} // namespace
