#include "dovran/app/InstanceChannel.h"

#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <future>
#include <gtest/gtest.h>

using Orlune::InstanceChannel;

// The asking side blocks, as a second start does before it has an event loop; the running side
// answers from its event loop.
TEST(InstanceChannel, ARequestReachesTheRunningInstanceAndIsAnswered)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Keldra.socket"));
    InstanceChannel channel(path);
    ASSERT_TRUE(channel.listen()) << channel.errorText().toStdString();
    QSignalSpy asked(&channel, &InstanceChannel::signalShowRequested);
    std::future<bool> answered = std::async(std::launch::async, [&] { return InstanceChannel::askToShow(path, 30000); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 60000));
    EXPECT_TRUE(answered.get());
    EXPECT_EQ(asked.count(), 1);
}

TEST(InstanceChannel, NobodyListeningIsNoAnswer)
{
    QTemporaryDir folder;
    EXPECT_FALSE(InstanceChannel::askToShow(folder.filePath(QStringLiteral("Keldra.socket")), 2000));
}

// A socket file left by a crashed run does not keep the next holder of the lock from listening; a
// caller that sends anything else gets no window.
TEST(InstanceChannel, AStaleSocketIsReplacedAndOtherWordsAreIgnored)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Keldra.socket"));
    {
        InstanceChannel crashed(path);
        ASSERT_TRUE(crashed.listen());
    }
    QFile stale(path);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    InstanceChannel channel(path);
    ASSERT_TRUE(channel.listen()) << channel.errorText().toStdString();
    QSignalSpy asked(&channel, &InstanceChannel::signalShowRequested);
    QLocalSocket other;
    other.connectToServer(path);
    ASSERT_TRUE(other.waitForConnected(5000));
    other.write("open /etc/passwd\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.state() == QLocalSocket::UnconnectedState; }, 30000));
    EXPECT_EQ(asked.count(), 0);
}
