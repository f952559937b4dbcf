/*
 * Tells whether a file is an acoustic picture worth loading, then reads it whole. The file is
 * opened once, in the constructor, and all later steps use that descriptor. The regular-file test
 * also records the length, on which the trailer test, the directory search and the reads depend,
 * so it has to run first. The checks go from cheap to costly and the first failure is reported.
 */
#include "dovran/picture/PictureFileReader.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Orlune {

namespace {

// The array also holds a closing NUL, so comparisons use the separate length of 16 instead of
// sizeof; the directory magic is handled the same way.
constexpr char kTrailer[] = "ACOUSTICDEVIMAGE";
constexpr std::int64_t kTrailerLength = 16;
// The identify block that ends a picture file, and the block directory: its magic, its size.
constexpr std::int64_t kIdentifyBlockLength = 44;
constexpr char kDirectoryMagic[] = "HIDR";
constexpr std::int64_t kDirectoryMagicLength = 4;
constexpr std::int64_t kDirectoryLength = 132;
constexpr std::int64_t kScanPiece = std::int64_t(1) << 16;

} // namespace

// The error number is saved at once, before another call can overwrite errno. Members are
// initialised in the order of their declaration, so m_fd must be declared before m_openError.
PictureFileReader::PictureFileReader(const QString &path)
    : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY))
    , m_openError(m_fd < 0 ? errno : 0)
{
}

PictureFileReader::~PictureFileReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QString PictureFileReader::openError() const
{
    return m_fd < 0 ? QString::fromLocal8Bit(std::strerror(m_openError)) : QString();
}

// Reads at an explicit offset and leaves the descriptor's position alone, so calls can come in any
// order. Short reads are continued and interrupted ones retried; reaching the end of the file
// early is a failure.
bool PictureFileReader::readAt(char *into, std::int64_t length, std::int64_t offset) const
{
    while (length > 0) {
        const ssize_t got = ::pread(m_fd, into, std::size_t(length), off_t(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        into += got;
        offset += got;
        length -= got;
    }
    return true;
}

PictureLoadFailure PictureFileReader::regularFile()
{
    if (m_fd < 0)
        return m_openError == EISDIR ? PictureLoadFailure::NotRegularFile : PictureLoadFailure::CannotOpen;
    struct stat status;
    if (::fstat(m_fd, &status) != 0)
        return PictureLoadFailure::CannotOpen;
    if (!S_ISREG(status.st_mode))
        return PictureLoadFailure::NotRegularFile;
    m_length = status.st_size;
    return PictureLoadFailure::None;
}

bool PictureFileReader::hasTrailer() const
{
    char trailer[kTrailerLength];
    // The length test comes first, as a shorter file would give a negative offset.
    return m_length >= kTrailerLength && readAt(trailer, kTrailerLength, m_length - kTrailerLength)
           && std::memcmp(trailer, kTrailer, kTrailerLength) == 0;
}

// The directory sits behind the recording, near the end: it is looked for backwards, one piece at
// a time, the pieces overlapping so that no magic is split between two.
bool PictureFileReader::hasDirectory() const
{
    // The last place a directory can start and still fit before the identify block: in a file of
    // 1000 bytes, 1000 - 44 - 132 = 824. The search therefore ends at 828, just behind a magic
    // that starts there.
    const std::int64_t lastStart = m_length - kIdentifyBlockLength - kDirectoryLength;
    std::vector<char> piece;
    for (std::int64_t end = lastStart + kDirectoryMagicLength; end > 0;) {
        const std::int64_t begin = std::max<std::int64_t>(0, end - kScanPiece);
        piece.resize(std::size_t(end - begin));
        if (!readAt(piece.data(), end - begin, begin))
            return false;
        // Only the magic is looked for; the directory's contents are not checked here.
        if (std::search(piece.begin(), piece.end(), kDirectoryMagic, kDirectoryMagic + kDirectoryMagicLength)
            != piece.end())
            return true;
        if (begin == 0)
            return false;
        // Three bytes of overlap are enough for a magic of four. If begin is 65536, the next piece
        // ends at 65539 and so holds a magic starting at 65535, while one starting at 65536 was
        // already whole in this piece.
        end = begin + kDirectoryMagicLength - 1;
    }
    return false;
}

// Size and directory are not tested, so a picture that check refuses as too large or damaged still
// counts as one here.
bool PictureFileReader::isAcousticPicture() { return regularFile() == PictureLoadFailure::None && hasTrailer(); }

PictureLoadFailure PictureFileReader::check()
{
    if (const PictureLoadFailure failure = regularFile(); failure != PictureLoadFailure::None)
        return failure;
    // Tested before the size, so a huge file of another kind is reported as no picture rather than
    // as too large.
    if (!hasTrailer())
        return PictureLoadFailure::NotAcousticPicture;
    if (m_length > maxFileSize)
        return PictureLoadFailure::TooLarge;
    // Below 44 + 132 = 176 bytes the two blocks cannot both fit, and the start of the directory
    // search would be negative.
    if (m_length < kIdentifyBlockLength + kDirectoryLength || !hasDirectory())
        return PictureLoadFailure::Damaged;
    return PictureLoadFailure::None;
}

PictureLoadFailure PictureFileReader::readAll(Bytes &bytes)
{
    bytes = Bytes();
    // A failed allocation becomes CannotRead instead of an exception, and at least one byte is
    // requested even for an empty file.
    std::unique_ptr<char[]> data(new (std::nothrow) char[std::size_t(std::max<std::int64_t>(m_length, 1))]);
    if (!data || readInto(data.get()) != PictureLoadFailure::None)
        return PictureLoadFailure::CannotRead;
    bytes.data = std::move(data);
    bytes.length = m_length;
    return PictureLoadFailure::None;
}

// The buffer must have room for the length found by the regular-file test.
PictureLoadFailure PictureFileReader::readInto(char *buffer)
{
    return buffer && readAt(buffer, m_length, 0) ? PictureLoadFailure::None : PictureLoadFailure::CannotRead;
}

PictureLoadFailure PictureFileReader::read(const QString &path, Bytes &bytes)
{
    PictureFileReader reader(path);
    const PictureLoadFailure failure = reader.check();
    // The same reader checks and reads, so a path replaced in between cannot bring in an unchecked
    // file.
    return failure != PictureLoadFailure::None ? failure : reader.readAll(bytes);
}

const char *pictureLoadFailureText(PictureLoadFailure failure)
{
    // CannotImage and UnreadableName are not returned by the reader's own methods; they have texts
    // here so that one function serves all failures.
    switch (failure) {
    case PictureLoadFailure::None:
        return "loaded";
    case PictureLoadFailure::NotRegularFile:
        return "not a regular file (a folder, pipe or device)";
    case PictureLoadFailure::CannotOpen:
        return "cannot be opened";
    case PictureLoadFailure::NotAcousticPicture:
        return "not an acoustic picture (no ACOUSTICDEVIMAGE trailer)";
    case PictureLoadFailure::TooLarge:
        return "larger than 1 GiB";
    case PictureLoadFailure::Damaged:
        return "damaged (no block directory, or the blocks do not split)";
    case PictureLoadFailure::CannotRead:
        return "cannot be read whole";
    case PictureLoadFailure::CannotImage:
        return "its recording or its imaging fails";
    case PictureLoadFailure::UnreadableName:
        return "its name is not valid UTF-8, so it cannot be opened by name";
    }
    return "unknown";
}

} // namespace Orlune
