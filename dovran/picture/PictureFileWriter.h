#pragma once

#include <QCoreApplication>
#include <QString>

#include <cstddef>

namespace Orlune {

// Replaces a file with new bytes so that a reader, a crash or a full disk never sees a half
// written file: the bytes go into a temporary file in the target's folder, are flushed to disk and
// then renamed over the target. The temporary name is short whatever the target's (a target near
// the 255-byte name limit can still be replaced), hidden, and marked as ours with a tag of the
// target's name: ".keldra-save-<tag>-<random>". A kill between writing and renaming leaves such a
// file; the next replacement of the same target removes it. Any thread; one writer per target.
class PictureFileWriter
{
    Q_DECLARE_TR_FUNCTIONS(Orlune::PictureFileWriter)

public:
    // False, with the reason in words for the user and the log (the system's words for a system
    // error), when any step fails; the target is then as it was and no temporary file stays. A
    // read-only target is refused, never replaced. A new target gets the default permissions, an
    // existing one keeps its own.
    static bool replace(const QString &targetPath, const char *data, std::size_t size, QString *reason);

    // The start of every temporary name used for this target, within the target's folder.
    static QString temporaryPrefix(const QString &targetPath);
};

} // namespace Orlune
