#include "dovran/picture/PictureFileWriter.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace Orlune {

namespace {

constexpr int kTagHexDigits = 16;
constexpr int kNameAttempts = 16;

bool fail(QString *reason, const QString &text)
{
    if (reason)
        *reason = text;
    return false;
}

void removeStaleTemporaries(const QString &targetPath)
{
    const QFileInfo prefix(PictureFileWriter::temporaryPrefix(targetPath));
    QDir folder = prefix.absoluteDir();
    const QStringList stale =
        folder.entryList({prefix.fileName() + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : stale)
        folder.remove(name);
}

bool openTemporary(const QString &targetPath, QFile &file)
{
    const QString prefix = PictureFileWriter::temporaryPrefix(targetPath);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        file.setFileName(prefix + QString::number(QRandomGenerator::global()->generate(), 36));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return true;
        if (file.error() != QFileDevice::OpenError || !QFileInfo::exists(file.fileName()))
            return false;
    }
    return false;
}

// The system's words for errno: QFile says "Unknown error" for a write that stopped part way.
QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Zero, or the errno of the write that failed.
int writeAll(int descriptor, const char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(descriptor, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : ENOSPC;
        data += written;
        size -= std::size_t(written);
    }
    return 0;
}

// A file whose mode lets nobody write is kept, even by a user whom the system would let replace
// it (the folder's owner, or root). Zero when the file may be replaced, else the errno that says
// why not: the system's own (a read-only file system) where it refuses the write.
int writeRefusal(const QString &path)
{
    struct stat status;
    const QByteArray name = QFile::encodeName(path);
    if (::stat(name.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return 0;
    if (::access(name.constData(), W_OK) != 0)
        return errno;
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ? EACCES : 0;
}

} // namespace

QString PictureFileWriter::temporaryPrefix(const QString &targetPath)
{
    const QFileInfo target(targetPath);
    const QByteArray tag = QCryptographicHash::hash(target.fileName().toUtf8(), QCryptographicHash::Sha1).toHex();
    return target.absoluteDir().filePath(QStringLiteral(".keldra-save-%1-").arg(QString::fromLatin1(tag.left(kTagHexDigits))));
}

bool PictureFileWriter::replace(const QString &targetPath, const char *data, std::size_t size, QString *reason)
{
    const QString cannotWrite = tr("%1 cannot be written: %2");
    const QFileInfo target(targetPath);
    if (target.isDir())
        return fail(reason, cannotWrite.arg(targetPath, tr("it is a folder")));
    if (const int refusal = writeRefusal(targetPath))
        return fail(reason, cannotWrite.arg(targetPath, systemReason(refusal)));
    removeStaleTemporaries(targetPath);

    QFile file;
    if (!openTemporary(targetPath, file))
        return fail(reason, cannotWrite.arg(targetPath, file.errorString()));
    const auto abandon = [&](const QString &why) {
        file.close();
        QFile::remove(file.fileName());
        return fail(reason, cannotWrite.arg(targetPath, why));
    };
    if (const int error = writeAll(file.handle(), data, size))
        return abandon(systemReason(error));
    if (::fsync(file.handle()) != 0)
        return abandon(systemReason(errno));
    file.close();
    if (target.exists() && !file.setPermissions(QFile::permissions(targetPath)))
        return abandon(file.errorString());
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(targetPath).constData()) != 0)
        return abandon(systemReason(errno));
    return true;
}

} // namespace Orlune
