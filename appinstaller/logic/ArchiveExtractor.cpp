/*
 * Unpacks a ZIP archive in two passes. The first adds up the sizes that the headers declare and
 * refuses an archive over the cap before anything is written; the second checks each entry's name,
 * kind and path, then copies its data. One running byte count covers all entries of a call, so the
 * cap holds for the archive as a whole. The first problem ends the run, and its status goes back
 * with the list of what was written until then.
 */
#include "appinstaller/logic/ArchiveExtractor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <algorithm>
#include <sys/stat.h>

namespace appinstaller {
namespace {

using Status = ArchiveExtractor::Status;

// Unix mode bits live in the high half of the external attributes of archives made on Unix.
quint32 unixMode(const QuaZipFileInfo64 &info)
{
    // The upper byte of versionCreated names the host system, 3 being Unix in the ZIP format;
    // other hosts yield 0, which callers read as neither link nor executable.
    return (info.versionCreated >> 8) == 3 ? (info.externalAttr >> 16) : 0;
}

bool isLinkEntry(const QuaZipFileInfo64 &info)
{
    return (unixMode(info) & S_IFMT) == S_IFLNK;
}

// Every existing folder on the way from the target to the entry must be a real folder: nothing
// in the target may lead elsewhere.
bool pathStaysInside(const QString &target, const QString &relative)
{
    QString path = target;
    // The loop covers the parents and leaves the last component to the test below it: for
    // "a/b/c.txt" it looks at a, then a/b. A folder that does not exist yet passes.
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (int i = 0; i + 1 < parts.size(); ++i) {
        path += QLatin1Char('/') + parts.at(i);
        const QFileInfo info(path);
        // exists() and isDir() follow links, so without the link test a link to a folder would
        // pass as one and a dangling link as a missing folder.
        if (info.isSymLink() || (info.exists() && !info.isDir()))
            return false;
    }
    const QFileInfo last(target + QLatin1Char('/') + relative);
    return !last.isSymLink();
}

// The sum of what the headers declare, or nothing when a header cannot be read.
bool declaredTotal(QuaZip &zip, quint64 &total)
{
    total = 0;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info))
            return false;
        total += info.uncompressedSize;
    }
    return zip.getZipError() == UNZ_OK;
}

Status copyEntry(QuaZipFile &entry, const QString &path, const QuaZipFileInfo64 &info, quint64 &written,
                 quint64 byteCap, QString &reason)
{
    QFile out(path);
    // NewOnly fails when the name is taken, so nothing is overwritten. exists() follows links,
    // hence the extra isSymLink() test that makes a dangling link a duplicate too.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
            return Status::Duplicate;
        reason = out.errorString();
        return Status::WriteFailed;
    }
    quint64 entryBytes = 0;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 got = entry.read(buffer, sizeof buffer);
        if (got < 0)
            return Status::Corrupt;
        if (got == 0)
            break;
        // Counted before the write, so the chunk that crosses a limit is not written: if a header
        // declares 10 bytes, a chunk of 11 already gives TooLarge.
        written += static_cast<quint64>(got);
        entryBytes += static_cast<quint64>(got);
        if (written > byteCap || entryBytes > info.uncompressedSize)
            return Status::TooLarge;
        if (out.write(buffer, got) != got) {
            reason = out.errorString();
            return Status::WriteFailed;
        }
    }
    // QuaZip compares the checksum when an entry read to its end is closed, so damaged data may
    // show only in the error code after close().
    entry.close();
    if (entry.getZipError() != UNZ_OK)
        return Status::Corrupt;
    // The archive's mode only decides whether the file is executable: 0700 becomes 0755, and 0600
    // becomes 0644.
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    if (unixMode(info) & (S_IXUSR | S_IXGRP | S_IXOTH))
        permissions |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    out.setPermissions(permissions);
    if (!out.flush()) {
        reason = out.errorString();
        return Status::WriteFailed;
    }
    return Status::Ok;
}

} // namespace

bool ArchiveExtractor::isSafeEntryName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return false;
    const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return false;
    for (const QString &part : parts) {
        if (part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
        // Control characters include the line break, which would split one name into two in the
        // line-based install manifest.
        for (const QChar c : part) {
            if (c.category() == QChar::Other_Control)
                return false;
        }
    }
    return true;
}

ArchiveExtractor::Result ArchiveExtractor::extract(const QString &archive, const QString &targetFolder,
                                                   quint64 byteCap, int entryCap)
{
    Result result;
    const QString target = QDir::cleanPath(QFileInfo(targetFolder).absoluteFilePath());
    if (!QFileInfo(archive).isFile()) {
        result.status = Status::Missing;
        return result;
    }
    // This trial open separates a file that cannot be read yet, which the caller may retry, from
    // one that QuaZip rejects as damaged.
    QFile readable(archive);
    if (!QFileInfo(targetFolder).isDir() || !readable.open(QIODevice::ReadOnly)) {
        result.status = Status::CannotOpen;
        return result;
    }
    readable.close();
    QuaZip zip(archive);
    if (!zip.open(QuaZip::mdUnzip)) {
        result.status = Status::Corrupt; // readable, but no archive: cut short or not a ZIP file
        return result;
    }
    if (zip.getEntriesCount() > entryCap) {
        result.status = Status::TooLarge;
        return result;
    }
    if (!declaredTotal(zip, result.declaredBytes)) {
        result.status = Status::Corrupt;
        return result;
    }
    // The smaller limit wins: a 1 MB archive may unpack to 100 MB at most, even under a cap of 16
    // GB.
    byteCap = std::min(byteCap, static_cast<quint64>(QFileInfo(archive).size()) * kMaxExpansion);
    if (result.declaredBytes > byteCap) {
        result.status = Status::TooLarge;
        return result;
    }

    quint64 written = 0;
    int files = 0;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info)) {
            result.status = Status::Corrupt;
            return result;
        }
        result.entry = info.name;
        const bool isFolder = info.name.endsWith(QLatin1Char('/'));
        if (!isSafeEntryName(info.name) || isLinkEntry(info) || !pathStaysInside(target, info.name)) {
            result.status = Status::UnsafeEntry;
            return result;
        }
        // Cleaning drops doubled and trailing slashes, so "a//b/" becomes "a/b"; folders get their
        // slash back when listed, since the manifest tells them from files by it.
        const QString relative = QDir::cleanPath(info.name);
        const QString path = target + QLatin1Char('/') + relative;
        if (!QDir::cleanPath(path).startsWith(target + QLatin1Char('/'))) {
            result.status = Status::UnsafeEntry;
            return result;
        }
        if (isFolder) {
            if (!QDir().mkpath(path)) {
                result.status = Status::WriteFailed;
                return result;
            }
            result.files.append(relative + QLatin1Char('/'));
            continue;
        }
        if (!QDir().mkpath(QFileInfo(path).absolutePath()) || QFileInfo(path).isDir()) {
            result.status = Status::WriteFailed;
            return result;
        }
        QuaZipFile entry(&zip);
        if (!entry.open(QIODevice::ReadOnly)) {
            result.status = Status::Corrupt;
            return result;
        }
        const Status copied = copyEntry(entry, path, info, written, byteCap, result.reason);
        if (copied != Status::Ok) {
            result.status = copied;
            return result;
        }
        result.files.append(relative);
        ++files;
    }
    // A read error ends the loop just as the last entry does, so only the error code shows whether
    // the archive was walked to its end.
    if (zip.getZipError() != UNZ_OK) {
        result.status = Status::Corrupt;
        return result;
    }
    result.entry.clear();
    result.status = files > 0 ? Status::Ok : Status::Empty;
    return result;
}

} // namespace appinstaller
