/*
 * Writes a report under a random hidden name beside its target and moves it into place only after
 * it closed without error and holds data. The expected order is open(), writes through file(),
 * then commit(), which does its own close. A failed flush is remembered, so a later commit() still
 * refuses. Unless the rename succeeded, the destructor deletes the part file.
 */
#include "dovran/report/writer/ReportOutputFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace Orlune {

namespace {

// The hidden file beside the target that one export writes into: ".<target name>.<random>.part".
QString partFileName(const QString &targetName, quint32 random)
{
    return QStringLiteral(".") + targetName + QLatin1Char('.') + QString::number(random, 36) + QStringLiteral(".part");
}

// Part files of the target that an export killed before its end left behind.
void removeStaleParts(const QFileInfo &target)
{
    // A 32-bit number has at most seven base-36 digits (4294967295 is 1z141z3), hence {1,7};
    // escaping keeps dots in the target's name literal.
    const QRegularExpression ours(QStringLiteral("^\\.") + QRegularExpression::escape(target.fileName())
                                  + QStringLiteral("\\.[0-9a-z]{1,7}\\.part$"));
    QDir folder = target.absoluteDir();
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names)
        if (ours.match(name).hasMatch())
            folder.remove(name);
}

} // namespace

ReportOutputFile::ReportOutputFile(const QString &targetPath, FileFactory factory)
    : m_targetPath(QFileInfo(targetPath).absoluteFilePath())
    , m_factory(std::move(factory))
    , m_file(std::make_unique<QFile>())
{
}

ReportOutputFile::~ReportOutputFile()
{
    if (!m_committed)
        discard();
}

bool ReportOutputFile::open()
{
    const QFileInfo target(m_targetPath);
    removeStaleParts(target);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString path = target.absolutePath() + QLatin1Char('/')
            + partFileName(target.fileName(), QRandomGenerator::global()->generate());
        if (QFileInfo::exists(path))
            continue;
        // An injected file may stand for a device that exists already.
        m_file = m_factory ? m_factory(path) : std::make_unique<QFile>(path);
        m_temporaryPath = path;
        // NewOnly makes the creation itself fail if the name was taken since the check above. The
        // path existing after a failure therefore means another try; otherwise the folder refuses
        // and new names would not help.
        if (m_file->open(m_factory ? QIODevice::WriteOnly : QIODevice::WriteOnly | QIODevice::NewOnly))
            return true;
        if (!QFileInfo::exists(path))
            break;
    }
    m_failureReason = m_file->errorString();
    // Forgotten, so that discard() cannot remove a file this object did not create.
    m_temporaryPath.clear();
    return false;
}

bool ReportOutputFile::close()
{
    if (m_file->isOpen()) {
        // Flushed separately because QFile::close() ignores a failed flush; the reason is also
        // read before closing can reset it.
        if (!m_file->flush())
            m_writeFailed = true;
        if (m_writeFailed && m_failureReason.isEmpty())
            m_failureReason = m_file->errorString();
        m_file->close();
    }
    if (m_file->error() != QFileDevice::NoError) {
        m_writeFailed = true;
        if (m_failureReason.isEmpty())
            m_failureReason = m_file->errorString();
    }
    return !m_writeFailed;
}

bool ReportOutputFile::commit()
{
    // Closing comes first so that the size on disk includes buffered bytes. A missing file has
    // size 0 and is refused too.
    if (!close() || m_temporaryPath.isEmpty() || QFileInfo(m_temporaryPath).size() <= 0) {
        discard();
        return false;
    }
    // POSIX rename replaces an existing target, which QFile::rename would refuse.
    if (std::rename(QFile::encodeName(m_temporaryPath).constData(), QFile::encodeName(m_targetPath).constData()) != 0) {
        // Read before discard(), whose own system calls may change errno.
        m_failureReason = QString::fromLocal8Bit(std::strerror(errno));
        discard();
        return false;
    }
    m_committed = true;
    return true;
}

QString ReportOutputFile::failureReason()
{
    if (!m_failureReason.isEmpty() || m_temporaryPath.isEmpty() || !QFileInfo::exists(m_temporaryPath))
        return m_failureReason;
    // The probe's zero bytes stay in the part file, so ask for a reason only once the export has
    // failed, never before a commit().
    const int fd = ::open(QFile::encodeName(m_temporaryPath).constData(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return m_failureReason = QString::fromLocal8Bit(std::strerror(errno));
    // More than a file system hands out at once: a full disk refuses it, after what room is left.
    const QByteArray probe(1 << 16, '\0');
    std::size_t left = std::size_t(probe.size());
    ssize_t written = 0;
    // Short writes are continued: if 4096 of 65536 bytes fit, the next call asks for 61440 and
    // gets the error that names the cause.
    while (left > 0 && (written = ::write(fd, probe.constData(), left)) > 0)
        left -= std::size_t(written);
    if (left > 0)
        m_failureReason = QString::fromLocal8Bit(std::strerror(written < 0 ? errno : ENOSPC));
    else if (::fsync(fd) != 0)
        m_failureReason = QString::fromLocal8Bit(std::strerror(errno));
    ::close(fd);
    return m_failureReason;
}

void ReportOutputFile::discard()
{
    if (m_file->isOpen())
        m_file->close();
    if (!m_temporaryPath.isEmpty())
        QFile::remove(m_temporaryPath);
}

} // namespace Orlune
