#include "dovran/app/InstanceChannel.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <future>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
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
// caller that sends anything else gets no window and no answer.
TEST(InstanceChannel, AStaleSocketIsReplacedAndOtherWordsAreIgnored)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Keldra.socket"));
    QFile stale(path);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    InstanceChannel channel(path);
    ASSERT_TRUE(channel.listen()) << channel.errorText().toStdString();
    QSignalSpy asked(&channel, &InstanceChannel::signalShowRequested);
    std::future<QByteArray> answer = std::async(std::launch::async, [&] {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        QByteArray got;
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0) {
            (void)::write(fd, "open /etc/passwd\n", 17);
            char buffer[64];
            ssize_t n = 0;
            while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
                got.append(buffer, int(n));
        }
        ::close(fd);
        return got;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 60000));
    EXPECT_TRUE(answer.get().isEmpty());
    EXPECT_EQ(asked.count(), 0);
}
