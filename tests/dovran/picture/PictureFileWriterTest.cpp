/*
 * Checks that PictureFileWriter::replace either puts new bytes in the place of a picture or fails
 * with a reason and leaves what was there. The tests share one folder: a typical one writes an old
 * picture, calls replace through the local wrapper, then compares the target, the reason and the
 * folder's file listing. As that listing must match exactly, a test removes its own files before
 * the next one runs. The death tests change a limit or a mount in a child process and look at the
 * result from the parent.
 */
#include "dovran/picture/PictureFileWriter.h"

#include "support/QtPrinters.h"
#include "support/TestWorld.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <cerrno>
#include <cstring>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

using Orlune::PictureFileWriter;

namespace {

QString folder()
{
    const QString path = QDir(QString::fromStdString(keldratest::worldRoot())).filePath(QStringLiteral("writer"));
    QDir().mkpath(path);
    return path;
}

// A file that cannot be opened reads as empty, so the tests compare with contents that are not
// empty.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed assertion leaves only this helper, not the calling test. The file is closed on return,
// so a replace that follows sees all the bytes.
void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

bool replace(const QString &path, const QByteArray &bytes, QString *reason = nullptr)
{
    return PictureFileWriter::replace(path, bytes.constData(), std::size_t(bytes.size()), reason);
}

// Temporary names start with a dot, so without QDir::Hidden a leftover would go unseen. Folders
// are not listed, which lets a-folder.jpeg stay without upsetting the comparison.
QStringList everything()
{
    return QDir(folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

// Both long names take 250 bytes: 245 + 5, and 122 * 2 + 6 for one of only 128 characters. A
// temporary name that added more than five bytes to the target's own would not fit.
TEST(PictureFileWriter, ReplacesTargetsWhateverTheirNameLength)
{
    // 255 bytes is the longest name the file system takes; "ü" is two bytes in UTF-8.
    const QString names[] = {QStringLiteral("short.jpeg"), QString(245, QLatin1Char('n')) + QStringLiteral(".jpeg"),
                             QString(122, QChar(0xFC)) + QStringLiteral("x.jpeg")};
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_LE(name.toUtf8().size(), 255);
        const QString path = QDir(folder()).filePath(name);
        write(path, "old picture");
        QString reason;
        EXPECT_TRUE(replace(path, "new picture", &reason)) << reason.toStdString();
        EXPECT_EQ(readAll(path), QByteArray("new picture"));
        EXPECT_EQ(everything(), QStringList{name}) << "no temporary file stays";
        QFile::remove(path);
    }
}

TEST(PictureFileWriter, AKilledSavesLeftoverOfThePictureGoesAtItsNextSave)
{
    const QString picture = QDir(folder()).filePath(QStringLiteral("picture.jpeg"));
    const QString other = QDir(folder()).filePath(QStringLiteral("other.jpeg"));
    write(picture, "old");
    const QString stale = PictureFileWriter::temporaryPrefix(picture) + QStringLiteral("killed");
    const QString othersStale = PictureFileWriter::temporaryPrefix(other) + QStringLiteral("killed");
    write(stale, "a whole copy left by a kill");
    write(othersStale, "another picture's copy");
    EXPECT_TRUE(QFileInfo(stale).fileName().startsWith(QLatin1String(".keldra-save-")));
    // The six characters of "killed" count too, so the prefix may take at most 41.
    EXPECT_LT(QFileInfo(stale).fileName().size(), 48);

    EXPECT_TRUE(replace(picture, "new"));
    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_TRUE(QFile::exists(othersStale)) << "another picture's leftover is its own save's business";
    EXPECT_EQ(readAll(picture), QByteArray("new"));
    QFile::remove(othersStale);
    QFile::remove(picture);
}

TEST(PictureFileWriter, AnExistingTargetKeepsItsPermissionsANewOneGetsTheDefault)
{
    const QString kept = QDir(folder()).filePath(QStringLiteral("read-only-for-others.jpeg"));
    write(kept, "old");
    // Qt reports the owner's rights a second time as those of the current user, so both sets are
    // named for the comparison below to hold.
    const QFile::Permissions own = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    ASSERT_TRUE(QFile::setPermissions(kept, own));
    EXPECT_TRUE(replace(kept, "new"));
    EXPECT_EQ(QFile::permissions(kept), own);

    const QString fresh = QDir(folder()).filePath(QStringLiteral("fresh.jpeg"));
    EXPECT_TRUE(replace(fresh, "new"));
    // Needs a umask that lets others read, such as 022, which turns 0666 into 0644.
    EXPECT_TRUE(QFile::permissions(fresh) & QFile::ReadOther) << "not the private mode of a temporary file";
    QFile::remove(kept);
    QFile::remove(fresh);
}

TEST(PictureFileWriter, AFailureSaysWhyAndLeavesNothing)
{
    QDir(folder()).mkpath(QStringLiteral("a-folder.jpeg"));
    struct Case
    {
        const char *target;
        const char *reason;
    };
    const Case cases[] = {
        {"missing/picture.jpeg", "No such file or directory"},
        {"a-folder.jpeg", "it is a folder"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target);
        QString reason;
        EXPECT_FALSE(replace(QDir(folder()).filePath(QString::fromLatin1(c.target)), "bytes", &reason));
        EXPECT_TRUE(reason.contains(QLatin1String(c.reason))) << reason.toStdString();
        EXPECT_TRUE(reason.contains(QLatin1String(c.target))) << reason.toStdString();
        EXPECT_EQ(everything(), QStringList());
    }
}

TEST(PictureFileWriter, AReadOnlyTargetIsKeptWithTheReason)
{
    // Renaming over a file asks for write permission on the folder only, so a rename alone would
    // replace this target; its own mode has to be what stops the save.
    const QString target = QDir(folder()).filePath(QStringLiteral("read-only.jpeg"));
    write(target, "old");
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(target, readOnly));
    QString reason;
    EXPECT_FALSE(replace(target, "new", &reason));
    EXPECT_TRUE(reason.contains(QLatin1String("Permission denied"))) << reason.toStdString();
    EXPECT_EQ(readAll(target), QByteArray("old"));
    EXPECT_EQ(QFile::permissions(target) & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther), 0);
    EXPECT_EQ(everything(), QStringList{QStringLiteral("read-only.jpeg")});
    QFile::setPermissions(target, readOnly | QFile::WriteOwner);
    QFile::remove(target);
}

TEST(PictureFileWriterDeathTest, AWriteTheSystemStopsPartWayGivesTheSystemsReason)
{
    // The file size limit stops the write after its first bytes, as a disk that fills up does.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In the threadsafe style the child starts the test again from its beginning, so these lines
    // run in both processes.
    const QString target = QDir(folder()).filePath(QStringLiteral("too-large.jpeg"));
    write(target, "old");
    // SIGXFSZ would kill the child by default; ignored, it lets the write past byte 1000 fail with
    // EFBIG. The reason goes to stderr because that is what EXPECT_EXIT matches, and exit code 0
    // stands for a replace that failed as wanted.
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit;
            limit.rlim_cur = limit.rlim_max = 1000;
            ::setrlimit(RLIMIT_FSIZE, &limit);
            QString reason;
            const bool replaced = replace(target, QByteArray(5000, 'x'), &reason);
            std::fprintf(stderr, "%s\n", qPrintable(reason));
            std::exit(replaced ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "too-large.jpeg cannot be written: File too large");
    EXPECT_EQ(readAll(target), QByteArray("old"));
    EXPECT_EQ(everything(), QStringList{QStringLiteral("too-large.jpeg")});
    QFile::remove(target);
}

// On a read-only mount the reason is the system's own, not a guess: the folder is bound read-only
// onto itself in a mount namespace of the test's own (root only; elsewhere there is no such mount
// to be had and the test says so).
TEST(PictureFileWriterDeathTest, AReadOnlyFileSystemIsNamedAsTheReason)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    if (::geteuid() != 0)
        GTEST_SKIP() << "a read-only bind mount needs root";
    const QString mounted = QDir(folder()).filePath(QStringLiteral("read-only-mount"));
    QDir().mkpath(mounted);
    const QString target = mounted + QStringLiteral("/kept.jpeg");
    write(target, "old");
    // The mounts are made private first, so that nothing done here spreads to the parent's
    // namespace. The bind takes two calls because Linux ignores MS_RDONLY on the first bind and
    // applies it only on the remount.
    EXPECT_EXIT(
        {
            const QByteArray path = QFile::encodeName(mounted);
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || ::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0
                || ::mount(nullptr, path.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
                std::fprintf(stderr, "no read-only mount: %s\n", std::strerror(errno));
                // Code 2 keeps a mount that could not be set up apart from a replace that wrongly
                // succeeded, which exits with 1.
                std::exit(2);
            }
            QString reason;
            const bool replaced = replace(target, "new", &reason);
            std::fprintf(stderr, "%s\n", qPrintable(reason));
            std::exit(replaced ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "kept.jpeg cannot be written: Read-only file system");
    // The read-only mount ended with the child's namespace, so the parent can read and remove the
    // file as usual.
    EXPECT_EQ(readAll(target), QByteArray("old"));
    QFile::remove(target);
}
