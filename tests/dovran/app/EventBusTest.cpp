/*
 * Checks event delivery through TServer by calling its subscribe and publish slots by name and
 * letting the Qt event loop run. Subscriber records what arrives, while PayloadEvent counts its
 * living objects, so a test can see both the order of delivery and who frees an event. Each test
 * takes a freshly registered event type, which keeps its subscriptions apart from those of the
 * others.
 */
#include "dovran/app/BusEvent.h"
#include "dovran/app/TServer.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using Orlune::TServer;

QEvent::Type newEventType()
{
    return static_cast<QEvent::Type>(QEvent::registerEventType());
}

void subscribe(int type, QObject *subscriber)
{
    // The direct connection runs the slot in the calling thread before this returns, so a publish
    // that follows always finds the subscription made.
    ASSERT_TRUE(QMetaObject::invokeMethod(TServer::instance, "onSubscribeInner", Qt::DirectConnection,
                                          Q_ARG(int, type), Q_ARG(QObject *, subscriber)));
}

void publish(QEvent *event)
{
    ASSERT_TRUE(QMetaObject::invokeMethod(TServer::instance, "onPublish", Qt::DirectConnection,
                                          Q_ARG(QEvent *, event)));
}

class PayloadEvent : public Orlune::BusEvent
{
public:
    PayloadEvent(QEvent::Type type, int payload, int *alive)
        : BusEvent(type), payload(payload), alive(alive)
    {
        ++*alive;
    }
    ~PayloadEvent() override { --*alive; }
    // Copies go through the counting constructor, so a leaked copy leaves the counter above zero.
    PayloadEvent *clone() const override { return new PayloadEvent(type(), payload, alive); }
    int payload;
    int *alive;
};

class Subscriber : public QObject
{
public:
    std::vector<int> payloads; // -1 for an event without payload
    std::vector<QEvent::Type> types;

protected:
    bool event(QEvent *event) override
    {
        // Qt's own events stay out of the records, which would otherwise upset the expected
        // counts.
        if (event->type() < QEvent::User)
            return QObject::event(event);
        types.push_back(event->type());
        const auto *withPayload = dynamic_cast<PayloadEvent *>(event);
        payloads.push_back(withPayload ? withPayload->payload : -1);
        return true;
    }
};

TEST(EventBus, EverySubscriptionGetsItsOwnEventInSubscriptionOrder)
{
    const QEvent::Type type = newEventType();
    Subscriber first;
    Subscriber second;
    subscribe(type, &first);
    subscribe(type, &second);
    subscribe(type, &first); // a second subscription: a second delivery
    int alive = 0;
    publish(new PayloadEvent(type, 42, &alive));
    publish(new QEvent(type));
    // Three subscriptions times two events make six deliveries: four to first, two to second.
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.types.size() == 4 && second.types.size() == 2; }, 60000));
    EXPECT_EQ(first.payloads, (std::vector<int>{42, 42, -1, -1}));
    EXPECT_EQ(second.payloads, (std::vector<int>{42, -1}));
    EXPECT_EQ(alive, 0);
}

TEST(EventBus, DestroyedSubscriberIsSkipped)
{
    const QEvent::Type type = newEventType();
    Subscriber survivor;
    auto gone = std::make_unique<Subscriber>();
    subscribe(type, gone.get());
    subscribe(type, &survivor);
    gone.reset();
    publish(new QEvent(type));
    ASSERT_TRUE(QTest::qWaitFor([&] { return survivor.types.size() == 1; }, 60000));

    // With every subscriber gone the bus still takes the event, and frees it.
    const QEvent::Type lonely = newEventType();
    auto alone = std::make_unique<Subscriber>();
    subscribe(lonely, alone.get());
    alone.reset();
    int alive = 0;
    publish(new PayloadEvent(lonely, 1, &alive));
    // No event loop runs in between: the event must be gone when publish returns.
    EXPECT_EQ(alive, 0);
}

TEST(EventBus, EventOfATypeWithoutSubscribersStaysWithTheCaller)
{
    const QEvent::Type type = newEventType();
    subscribe(type, nullptr);
    subscribe(-1, nullptr);
    int alive = 0;
    // It lives on the stack, so a bus that deleted it would corrupt the program.
    PayloadEvent kept(type, 7, &alive);
    publish(&kept);
    QCoreApplication::processEvents();
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(kept.payload, 7);
}

} // namespace
