#include "platform/os/SingleInstanceLock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::SingleInstanceLock;
using Result = SingleInstanceLock::Result;

namespace {

// Points the lock at a folder of its own: the runtime folder, or (without one) the user's cache
// folder "cache" in it, beside the temp folder "tmp", which all users may write into.
class LockFolder
{
public:
    explicit LockFolder(bool asRuntimeFolder)
        : m_runtime(qgetenv("XDG_RUNTIME_DIR"))
        , m_hadRuntime(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
        , m_tmp(qgetenv("TMPDIR"))
        , m_hadTmp(qEnvironmentVariableIsSet("TMPDIR"))
        , m_cache(qgetenv("XDG_CACHE_HOME"))
        , m_hadCache(qEnvironmentVariableIsSet("XDG_CACHE_HOME"))
    {
        ::chmod(QFile::encodeName(m_folder.path()).constData(), 0755);
        if (asRuntimeFolder) {
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_folder.path()));
            ::chmod(QFile::encodeName(m_folder.path()).constData(), 0700);
        } else {
            qunsetenv("XDG_RUNTIME_DIR");
            QDir(m_folder.path()).mkpath("tmp");
            ::chmod(QFile::encodeName(tmp()).constData(), 01777);
            qputenv("TMPDIR", QFile::encodeName(tmp()));
            QDir(m_folder.path()).mkpath("cache");
            qputenv("XDG_CACHE_HOME", QFile::encodeName(cache()));
        }
    }
    ~LockFolder()
    {
        restore("XDG_RUNTIME_DIR", m_hadRuntime, m_runtime);
        restore("TMPDIR", m_hadTmp, m_tmp);
        restore("XDG_CACHE_HOME", m_hadCache, m_cache);
    }
    QString path() const { return m_folder.path(); }
    QString tmp() const { return m_folder.path() + "/tmp"; }
    QString cache() const { return m_folder.path() + "/cache"; }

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
    QByteArray m_cache;
    bool m_hadCache;
};

constexpr uid_t kNobody = 65534;

// Runs step as another, unprivileged user in a child process; false when that cannot be had
// (not root) or the step failed.
bool asAnotherUser(const std::function<bool()> &step, bool stayUntilKilled = false, pid_t *child = nullptr)
{
    if (::geteuid() != 0)
        return false;
    int ready[2];
    if (::pipe(ready) != 0)
        return false;
    const pid_t pid = ::fork();
    if (pid == 0) {
        const char ok = ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0 && step() ? '1' : '0';
        (void)!::write(ready[1], &ok, 1);
        if (stayUntilKilled)
            ::pause();
        ::_exit(0);
    }
    char ok = 0;
    const bool done = pid > 0 && ::read(ready[0], &ok, 1) == 1 && ok == '1';
    ::close(ready[0]);
    ::close(ready[1]);
    if (child)
        *child = pid;
    else if (pid > 0)
        ::waitpid(pid, nullptr, 0);
    return done;
}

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

// Without a runtime folder the lock lies in a folder of the user's own in the user's cache folder,
// never in the shared temp folder: another user who plants a lock file there under this user's
// name, open to all and held, stops nobody.
TEST(SingleInstanceLock, WithoutRuntimeFolderTheLockLiesInAFolderOfTheUsersOwn)
{
    const LockFolder folder(false);
    const QString planted = QStringLiteral("%1/Keldra:Brenholt-uid%2.lock").arg(folder.tmp()).arg(::getuid());
    pid_t holder = -1;
    const bool otherUser = asAnotherUser(
        [&] {
            const int fd = ::open(QFile::encodeName(planted).constData(), O_RDWR | O_CREAT, 0666);
            return fd >= 0 && ::fchmod(fd, 0666) == 0 && ::flock(fd, LOCK_EX) == 0;
        },
        true, &holder);
    if (!otherUser) {
        // No second user here: a lock file of the plain temp folder name, held, stands in for one.
        const int fd = ::open(QFile::encodeName(planted).constData(), O_RDWR | O_CREAT, 0666);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX), 0);
        holder = ::fork();
        if (holder == 0) {
            ::pause();
            ::_exit(0);
        }
        ::close(fd);
    }

    SingleInstanceLock lock("Keldra:Brenholt");
    EXPECT_EQ(lock.tryLock(), Result::Locked) << lock.errorText().toStdString();
    EXPECT_EQ(lock.path(), folder.cache() + "/Keldra:Brenholt-runtime/Keldra:Brenholt.lock");
    struct stat status;
    ASSERT_EQ(::lstat(QFile::encodeName(folder.cache() + "/Keldra:Brenholt-runtime").constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_EQ(status.st_uid, ::geteuid());
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
}

// A lock folder that another user made, or that others may write into, is refused with the
// reason, whichever folder it is: the runtime folder or the one in the cache folder. One that
// others may only read serves.
TEST(SingleInstanceLock, AFolderNotTheUsersOwnIsRefusedWithTheReason)
{
    struct Case {
        const char *what;
        bool runtime;
        mode_t mode;
        bool otherOwner;
        const char *reason;
    };
    for (const Case &each : {Case{"a runtime folder open to all", true, 0777, false, "is writable by other users (mode 777)"},
                             Case{"a cache folder open to the group", false, 0770, false, "is writable by other users (mode 770)"},
                             Case{"a runtime folder of another user", true, 0700, true, "belongs to user 65534"},
                             Case{"a cache folder of another user", false, 0700, true, "belongs to user 65534"}}) {
        SCOPED_TRACE(each.what);
        if (each.otherOwner && ::geteuid() != 0)
            continue; // only root can give a folder away
        const LockFolder folder(each.runtime);
        const QString lockFolder = each.runtime ? folder.path() : folder.cache() + "/Keldra:Brenholt-runtime";
        ASSERT_TRUE(QDir().mkpath(lockFolder));
        ASSERT_EQ(::chmod(QFile::encodeName(lockFolder).constData(), each.mode), 0);
        if (each.otherOwner)
            ASSERT_EQ(::chown(QFile::encodeName(lockFolder).constData(), kNobody, kNobody), 0);
        SingleInstanceLock lock("Keldra:Brenholt");
        EXPECT_EQ(lock.tryLock(), Result::CannotOpen);
        EXPECT_TRUE(lock.errorText().contains(QString::fromLatin1(each.reason))) << lock.errorText().toStdString();
        EXPECT_FALSE(QFile::exists(lockFolder + "/Keldra:Brenholt.lock"));
        ::chmod(QFile::encodeName(lockFolder).constData(), 0700);
    }
    const LockFolder readable(true);
    ASSERT_EQ(::chmod(QFile::encodeName(readable.path()).constData(), 0755), 0);
    SingleInstanceLock lock("Keldra:Brenholt");
    EXPECT_EQ(lock.tryLock(), Result::Locked) << lock.errorText().toStdString();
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
