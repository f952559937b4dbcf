#include "platform/os/SingleInstanceLock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using platform::SingleInstanceLock;
using Result = SingleInstanceLock::Result;

namespace {

// Points the lock at a folder of its own: the runtime folder, or (without one) the temp folder.
class LockFolder
{
public:
    explicit LockFolder(bool asRuntimeFolder)
        : m_runtime(qgetenv("XDG_RUNTIME_DIR"))
        , m_hadRuntime(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
        , m_tmp(qgetenv("TMPDIR"))
        , m_hadTmp(qEnvironmentVariableIsSet("TMPDIR"))
    {
        if (asRuntimeFolder) {
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_folder.path()));
        } else {
            qunsetenv("XDG_RUNTIME_DIR");
            qputenv("TMPDIR", QFile::encodeName(m_folder.path()));
        }
    }
    ~LockFolder()
    {
        restore("XDG_RUNTIME_DIR", m_hadRuntime, m_runtime);
        restore("TMPDIR", m_hadTmp, m_tmp);
    }
    QString path() const { return m_folder.path(); }

private:
    static void restore(const char *name, bool had, const QByteArray &value)
    {
        if (had)
            qputenv(name, value);
        else
            qunsetenv(name);
    }

    QTemporaryDir m_folder;
    QByteArray m_runtime;
    bool m_hadRuntime;
    QByteArray m_tmp;
    bool m_hadTmp;
};

} // namespace

TEST(SingleInstanceLock, OneHolderAtATimeWithinAProcess)
{
    const LockFolder folder(true);
    SingleInstanceLock first("Keldra:Brenholt");
    SingleInstanceLock second("Keldra:Brenholt");
    ASSERT_EQ(first.tryLock(), Result::Locked);
    EXPECT_EQ(first.tryLock(), Result::Locked);
    EXPECT_EQ(second.tryLock(), Result::HeldElsewhere);
    EXPECT_EQ(second.errorText(), QString());
    first.unlock();
    EXPECT_EQ(second.tryLock(), Result::Locked);
    EXPECT_EQ(second.path(), folder.path() + "/Keldra:Brenholt.lock");
}

TEST(SingleInstanceLock, DiesWithAKilledHolder)
{
    const LockFolder folder(true);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SingleInstanceLock held("Keldra:Brenholt");
        const char ok = held.tryLock() == Result::Locked ? '1' : '0';
        (void)!::write(ready[1], &ok, 1);
        ::pause();
        ::_exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, '1');

    SingleInstanceLock mine("Keldra:Brenholt");
    EXPECT_EQ(mine.tryLock(), Result::HeldElsewhere);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(mine.tryLock(), Result::Locked);
    ::close(ready[0]);
    ::close(ready[1]);
}

// Without a runtime folder the lock lies in the shared temp folder. A lock file another user left
// there under the plain name (mode 0600, never removed) is not this user's: the user id in the
// name keeps each user's lock apart.
TEST(SingleInstanceLock, WithoutRuntimeFolderEachUserHasOwnLockInTheTempFolder)
{
    const LockFolder folder(false);
    QFile otherUsersLock(folder.path() + "/Keldra:Brenholt.lock");
    ASSERT_TRUE(otherUsersLock.open(QIODevice::WriteOnly));
    ASSERT_TRUE(otherUsersLock.setPermissions(QFileDevice::Permissions()));

    SingleInstanceLock lock("Keldra:Brenholt");
    EXPECT_EQ(lock.tryLock(), Result::Locked);
    EXPECT_EQ(lock.path(), QStringLiteral("%1/Keldra:Brenholt-uid%2.lock").arg(folder.path()).arg(::getuid()));
}

// A lock that cannot be opened is not a running Keldra: the caller is told which it is, and why.
TEST(SingleInstanceLock, LockThatCannotBeOpenedIsToldApartFromOneHeld)
{
    struct Case {
        const char *what;
        void (*prepare)(const QString &folder);
        const char *runtimeBelowFolder;
        const char *reason;
    };
    const Case cases[] = {
        {"runtime folder missing", [](const QString &) {}, "/gone", "No such file or directory"},
        {"a folder where the lock file belongs",
         [](const QString &folder) { QDir(folder).mkpath("Keldra:Brenholt.lock"); }, "", "Is a directory"},
        {"a symbolic link where the lock file belongs",
         [](const QString &folder) { QFile::link(folder + "/elsewhere", folder + "/Keldra:Brenholt.lock"); }, "",
         "Too many levels of symbolic links"},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.what);
        const LockFolder folder(true);
        each.prepare(folder.path());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder.path() + each.runtimeBelowFolder));
        SingleInstanceLock lock("Keldra:Brenholt");
        EXPECT_EQ(lock.tryLock(), Result::CannotOpen);
        EXPECT_EQ(lock.errorText(), QString::fromLatin1(each.reason));
        EXPECT_FALSE(lock.isLocked());
        EXPECT_FALSE(QFile::exists(folder.path() + "/elsewhere"));
    }
}
