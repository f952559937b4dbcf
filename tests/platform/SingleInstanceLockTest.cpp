#include "platform/os/SingleInstanceLock.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using platform::SingleInstanceLock;

TEST(SingleInstanceLock, OneHolderAtATimeWithinAProcess)
{
    SingleInstanceLock first("Keldra:Brenholt");
    SingleInstanceLock second("Keldra:Brenholt");
    ASSERT_TRUE(first.tryLock());
    EXPECT_TRUE(first.tryLock());
    EXPECT_FALSE(second.tryLock());
    first.unlock();
    EXPECT_TRUE(second.tryLock());
}

TEST(SingleInstanceLock, DiesWithAKilledHolder)
{
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SingleInstanceLock held("Keldra:Brenholt");
        const char ok = held.tryLock() ? '1' : '0';
        (void)!::write(ready[1], &ok, 1);
        ::pause();
        ::_exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, '1');

    SingleInstanceLock mine("Keldra:Brenholt");
    EXPECT_FALSE(mine.tryLock());
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_TRUE(mine.tryLock());
    ::close(ready[0]);
    ::close(ready[1]);
}
