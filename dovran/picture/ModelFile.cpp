/*
 * Reads a whole file into memory in one pass and reports a refusal as an outcome instead of
 * throwing. Type and size are taken from the open descriptor, not from the path, so the checks and
 * the read concern the same file even if the path is replaced meanwhile.
 */
#include "dovran/picture/ModelFile.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Orlune {

namespace {

// Owns the descriptor, so every early return closes it; copying is deleted because two owners
// would close the same number twice.
struct Descriptor
{
    explicit Descriptor(const QString &path)
        : fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY))
    {
    }
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    const int fd;
};

// False when the file ends before length bytes or a read fails; one more byte than asked for
// shows a file that grew since its size was taken.
bool readExactly(int fd, char *into, std::int64_t length)
{
    std::int64_t done = 0;
    // A read may deliver fewer bytes than asked, so the loop goes on from done; an interrupted
    // read is retried, and 0 means the file ended early.
    while (done < length) {
        const ssize_t got = ::read(fd, into + done, std::size_t(length - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += got;
    }
    char beyond;
    return ::read(fd, &beyond, 1) == 0;
}

} // namespace

ModelFile::Outcome ModelFile::read(const QString &path, std::int64_t limit, QByteArray &bytes)
{
    bytes.clear();
    const Descriptor file(path);
    // On Linux a folder opens for reading without error, so it is normally the S_ISREG test that
    // refuses it.
    if (file.fd < 0)
        return errno == EISDIR ? NotRegularFile : CannotOpen;
    struct stat status;
    if (::fstat(file.fd, &status) != 0)
        return CannotOpen;
    if (!S_ISREG(status.st_mode))
        return NotRegularFile;
    const std::int64_t size = status.st_size;
    if (size <= 0)
        return Empty;
    if (size >= limit)
        return TooLarge;
    // Filled apart from bytes, which stays empty if the read fails.
    QByteArray content(int(size), Qt::Uninitialized);
    if (!readExactly(file.fd, content.data(), size))
        return CannotRead;
    bytes = content;
    return Read;
}

const char *ModelFile::cause(Outcome outcome)
{
    switch (outcome) {
    case Read:
        return "";
    case CannotOpen:
        return "missing or not readable";
    case NotRegularFile:
        return "not a regular file";
    case Empty:
        return "empty";
    case TooLarge:
        return "too large for a model";
    case CannotRead:
        return "cannot be read whole";
    }
    return "";
}

} // namespace Orlune
