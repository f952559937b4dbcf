/*
 * Removes entries beneath an anchor folder by stepping down through open folder descriptors, one
 * component at a time, instead of handing whole paths to the system. openParent reaches the folder
 * that holds the last component, lookUp examines that component, and removeEntry unlinks it or has
 * removeContents empty it first. Along the way "not there" is kept apart from "could not be looked
 * at", because removeTree and removeFile count only the former as success. The helpers at the end
 * work on whole paths.
 */
#include "appinstaller/logic/NoFollowFiles.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace appinstaller {
namespace nofollow {
namespace {

// Sole owner of a file descriptor, closed on destruction; -1 stands for none. Copying is deleted
// because two owners would close the same number twice.
class Descriptor
{
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    Descriptor(Descriptor &&other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    // Swapping hands the old descriptor to the source object, which closes it when it is
    // destroyed.
    Descriptor &operator=(Descriptor &&other) noexcept
    {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    int get() const { return m_fd; }

private:
    int m_fd;
};

// O_NOFOLLOW covers only the last component of a path, so each openat with these flags must be
// given a single name.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

enum class Walk { Opened, Gone, Refused };

// Opens the folder that holds the last component of relative, and names that component.
Walk openParent(const QString &anchor, const QString &relative, Descriptor &parent, QByteArray &name)
{
    QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // An empty path would name the anchor itself and ".." would climb out of it, so both are
    // refused before anything is opened.
    if (parts.isEmpty() || parts.contains(QStringLiteral("..")) || parts.contains(QStringLiteral(".")))
        return Walk::Refused;
    Descriptor folder(::open(QFile::encodeName(anchor).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0)
        return errno == ENOENT ? Walk::Gone : Walk::Refused;
    name = QFile::encodeName(parts.takeLast());
    // For "a/b/c" the name is "c", and the loop opens "a", then "b" inside it.
    for (const QString &part : parts) {
        Descriptor next(::openat(folder.get(), QFile::encodeName(part).constData(), kFolderFlags));
        // A link or a file on the way (ELOOP, ENOTDIR): nothing below the anchor goes by that path.
        if (next.get() < 0)
            return errno == ENOENT || errno == ELOOP || errno == ENOTDIR ? Walk::Gone : Walk::Refused;
        folder = std::move(next);
    }
    parent = std::move(folder);
    return Walk::Opened;
}

// Opens the folder of the last component and looks at that component without following it.
enum class Found { Nothing, Refused, Entry };
Found lookUp(const QString &anchor, const QString &relative, Descriptor &parent, QByteArray &name, struct stat &info)
{
    const Walk walk = openParent(anchor, relative, parent, name);
    if (walk != Walk::Opened)
        return walk == Walk::Gone ? Found::Nothing : Found::Refused;
    if (::fstatat(parent.get(), name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? Found::Nothing : Found::Refused;
    return Found::Entry;
}

bool removeContents(int folderFd)
{
    // closedir also closes the descriptor it lists from, while folderFd still belongs to the
    // caller and is needed for the calls below; hence the duplicate.
    const int listFd = ::dup(folderFd);
    if (listFd < 0)
        return false;
    DIR *listing = ::fdopendir(listFd);
    // fdopendir takes over the descriptor only on success, so it is closed by hand here.
    if (!listing) {
        ::close(listFd);
        return false;
    }
    bool removed = true;
    while (dirent *entry = ::readdir(listing)) {
        const char *name = entry->d_name;
        if (qstrcmp(name, ".") == 0 || qstrcmp(name, "..") == 0)
            continue;
        struct stat info;
        if (::fstatat(folderFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
            // An entry that vanished since the listing counts as removed; other errors make the
            // result false, but the loop goes on.
            removed = removed && errno == ENOENT;
            continue;
        }
        if (S_ISDIR(info.st_mode)) {
            Descriptor child(::openat(folderFd, name, kFolderFlags));
            // The earlier result stands last in the condition, so a previous failure does not
            // short-circuit the work on this entry. If the folder was exchanged for a link after
            // fstatat, the open fails and the link is not entered.
            removed = child.get() >= 0 && removeContents(child.get()) && removed;
            removed = (::unlinkat(folderFd, name, AT_REMOVEDIR) == 0 || errno == ENOENT) && removed;
        } else {
            removed = (::unlinkat(folderFd, name, 0) == 0 || errno == ENOENT) && removed;
        }
    }
    ::closedir(listing);
    return removed;
}

bool removeEntry(const QString &anchor, const QString &relative, bool withFolders)
{
    Descriptor parent;
    QByteArray name;
    struct stat info;
    const Found found = lookUp(anchor, relative, parent, name, info);
    if (found != Found::Entry)
        return found == Found::Nothing;
    // A link to a folder also lands here, since lookUp does not follow it.
    if (!S_ISDIR(info.st_mode))
        return ::unlinkat(parent.get(), name.constData(), 0) == 0 || errno == ENOENT;
    if (!withFolders)
        return false;
    Descriptor folder(::openat(parent.get(), name.constData(), kFolderFlags));
    if (folder.get() < 0 || !removeContents(folder.get()))
        return false;
    return ::unlinkat(parent.get(), name.constData(), AT_REMOVEDIR) == 0 || errno == ENOENT;
}

} // namespace

bool removeTree(const QString &anchor, const QString &relative)
{
    return removeEntry(anchor, relative, true);
}

bool removeFile(const QString &anchor, const QString &relative)
{
    return removeEntry(anchor, relative, false);
}

// The system itself refuses to remove a folder that has contents, so no check is needed
// beforehand. Unlike removeTree, a missing folder gives false.
bool removeEmptyFolder(const QString &anchor, const QString &relative)
{
    Descriptor parent;
    QByteArray name;
    if (openParent(anchor, relative, parent, name) != Walk::Opened)
        return false;
    return ::unlinkat(parent.get(), name.constData(), AT_REMOVEDIR) == 0;
}

// "/opt/k/" gives "/opt". Both "/k" and a name without a slash give "/".
QString parentOf(const QString &path)
{
    const QString cleaned = QDir::cleanPath(path);
    const int slash = cleaned.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : cleaned.left(slash);
}

// "/opt/k/" gives "k"; the root gives an empty string, which openParent refuses as a relative
// path.
QString lastComponentOf(const QString &path)
{
    const QString cleaned = QDir::cleanPath(path);
    return cleaned.mid(cleaned.lastIndexOf(QLatin1Char('/')) + 1);
}

// A path that cannot be examined counts as Foreign, so only a definite "not there" is reported as
// Absent.
Claim claimOf(const QString &path)
{
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return errno == ENOENT ? Claim::Absent : Claim::Foreign;
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() ? Claim::Own : Claim::Foreign;
}

// mkdir checks and creates in one step and fails even on a dangling link. The umask may narrow the
// mode 0755.
bool makeFolder(const QString &path)
{
    return ::mkdir(QFile::encodeName(path).constData(), 0755) == 0;
}

} // namespace nofollow
} // namespace appinstaller
