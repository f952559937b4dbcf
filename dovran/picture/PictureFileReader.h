#pragma once

#include "dovran/picture/PictureLoadFailure.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace Orlune {

// Reads a picture file for loading, refusing what is no picture before it holds much memory:
// - only a regular file is read; the file is opened without blocking and checked before any read,
//   so a named pipe or a device among the chosen files never hangs an import;
// - the "ACOUSTICDEVIMAGE" trailer and the block directory are looked for from the file's tail,
//   in pieces of 64 KiB, before the file is read whole: a large file of garbage with the right
//   trailer costs reads, never its size in memory;
// - the file goes into a buffer of exactly its size, not zeroed first.
// One thread at a time; touches nothing but the file.
class PictureFileReader
{
public:
    static constexpr std::int64_t maxFileSize = std::int64_t(1) << 30;

    struct Bytes
    {
        std::unique_ptr<char[]> data;
        std::int64_t length = 0;
    };

    explicit PictureFileReader(const QString &path);
    ~PictureFileReader();
    PictureFileReader(const PictureFileReader &) = delete;
    PictureFileReader &operator=(const PictureFileReader &) = delete;

    // A regular file that ends in the trailer; reads 16 bytes.
    bool isAcousticPicture();
    // Every check before the whole read: a regular file, the trailer, at most maxFileSize, a
    // block directory. None when the file may be read; then length() is its length.
    PictureLoadFailure check();
    std::int64_t length() const { return m_length; }
    // Why the file did not open, in the system's words; empty when it did.
    QString openError() const;
    // After check(): the whole file.
    PictureLoadFailure readAll(Bytes &bytes);
    // After check(): the whole file into buffer, which holds at least length() bytes.
    PictureLoadFailure readInto(char *buffer);

    // check() and readAll() of the file at path.
    static PictureLoadFailure read(const QString &path, Bytes &bytes);

private:
    PictureLoadFailure regularFile();
    bool readAt(char *into, std::int64_t length, std::int64_t offset) const;
    bool hasTrailer() const;
    bool hasDirectory() const;

    int m_fd = -1;
    int m_openError = 0;
    std::int64_t m_length = 0;
};

} // namespace Orlune
