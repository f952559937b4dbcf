#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace Orlune {

// Reads a model file delivered beside the program, whole, refusing what is no model file before
// it waits or holds much memory: the file is opened without blocking (a named pipe put in its
// place never hangs the start), only a regular file is read (a link to a device is refused by
// what it points at), and never more than the limit. Any thread; touches nothing but the file.
class ModelFile
{
public:
    enum Outcome {
        Read,
        CannotOpen,     // missing, or no permission
        NotRegularFile, // a folder, named pipe, device or socket
        Empty,
        TooLarge,       // at least the limit
        CannotRead,     // a read error, or a file that changed its size while it was read
    };

    // The file at path into bytes, when it is a regular file of 1 to limit - 1 bytes; bytes is
    // empty for any other outcome.
    static Outcome read(const QString &path, std::int64_t limit, QByteArray &bytes);
    // Why a file was not read, for the log: "not a regular file", "empty", ...; empty for Read.
    static const char *cause(Outcome outcome);
};

} // namespace Orlune
