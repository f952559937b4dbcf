#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace appinstaller {

// Extracts a ZIP archive into a folder, entry by entry, refusing anything that could write outside
// it or over something: absolute names, ".." components, backslashes, symbolic-link entries, two
// entries of one name, a file where one exists already; and refusing a bomb: more data in all
// than the cap or a hundred times the archive's size, or an entry that yields more bytes than its
// header declares (counted from the bytes actually written, so a lying header does not help).
// Regular files keep whether they are executable. Runs on any thread; one object per extraction.
class ArchiveExtractor
{
public:
    enum class Status {
        Ok,
        Missing,     // no such file
        CannotOpen,  // the file cannot be read (yet); the caller may try again
        Empty,       // a ZIP archive without file entries
        Corrupt,     // not a ZIP archive, cut short, or an entry with bad data or checksum
        UnsafeEntry, // a name or an entry kind that is refused
        Duplicate,   // an entry whose file the archive, or one before it, has written already
        TooLarge,    // more bytes or entries than the caps allow
        WriteFailed, // the folder could not take a file
    };

    struct Result
    {
        Status status = Status::CannotOpen;
        QStringList files; // written files and folders, relative to the target folder, in archive order
        QString entry;     // the entry at fault, when there is one
        QString reason;    // why a write failed, as the system words it
        quint64 declaredBytes = 0; // what the entries' headers say they unpack to, in all
    };

    static constexpr quint64 kDefaultByteCap = quint64(16) << 30;
    static constexpr quint64 kMaxExpansion = 100;
    static constexpr int kDefaultEntryCap = 200000;

    // The target folder must exist. On failure what was written so far stays; callers extract into
    // a staging folder they can drop.
    static Result extract(const QString &archive, const QString &targetFolder, quint64 byteCap = kDefaultByteCap,
                          int entryCap = kDefaultEntryCap);

    // True for an entry name that stays inside the target folder (relative, "/" separators only,
    // no "." or ".." components, no control characters).
    static bool isSafeEntryName(const QString &name);
};

} // namespace appinstaller
