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
    removeStaleTemporaries(targetPath);

    QFile file;
    if (!openTemporary(targetPath, file))
        return fail(reason, cannotWrite.arg(targetPath, file.errorString()));
    const auto abandon = [&](const QString &why) {
        file.close();
        QFile::remove(file.fileName());
        return fail(reason, cannotWrite.arg(targetPath, why));
    };
    if (file.write(data, qint64(size)) != qint64(size) || !file.flush())
        return abandon(file.errorString());
    if (::fsync(file.handle()) != 0)
        return abandon(QString::fromLocal8Bit(std::strerror(errno)));
    file.close();
    if (target.exists() && !file.setPermissions(QFile::permissions(targetPath)))
        return abandon(file.errorString());
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(targetPath).constData()) != 0)
        return abandon(QString::fromLocal8Bit(std::strerror(errno)));
    return true;
}

} // namespace Orlune
