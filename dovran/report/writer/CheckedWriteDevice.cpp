/*
 * Passes writes through to a target device and records in m_failed any open, seek, write or flush
 * that fails. None of these methods clears the flag, so an early failure still shows after later
 * successes.
 */
#include "dovran/report/writer/CheckedWriteDevice.h"

#include <QFileDevice>

namespace Orlune {

CheckedWriteDevice::CheckedWriteDevice(QIODevice *target)
    : m_target(target)
{
}

bool CheckedWriteDevice::open(OpenMode mode)
{
    if (!m_target->isWritable() && !m_target->open(QIODevice::WriteOnly)) {
        m_failed = true;
        return false;
    }
    // The base class is opened without the read flag, so ReadWrite becomes WriteOnly.
    return QIODevice::open(mode & ~QIODevice::ReadOnly);
}

void CheckedWriteDevice::close()
{
    if (!isOpen())
        return;
    // File writes may be buffered, so a full disk can show up only at the flush. The target itself
    // stays open.
    if (auto *file = qobject_cast<QFileDevice *>(m_target)) {
        if (!file->flush() || file->error() != QFileDevice::NoError)
            m_failed = true;
    }
    QIODevice::close();
}

bool CheckedWriteDevice::seek(qint64 pos)
{
    if (!m_target->seek(pos)) {
        m_failed = true;
        return false;
    }
    return QIODevice::seek(pos);
}

qint64 CheckedWriteDevice::size() const { return m_target->size(); }

qint64 CheckedWriteDevice::readData(char *, qint64) { return -1; }

qint64 CheckedWriteDevice::writeData(const char *data, qint64 size)
{
    const qint64 written = m_target->write(data, size);
    // A short write counts as a failure, although part of the data has reached the target.
    if (written != size) {
        m_failed = true;
        return -1;
    }
    return written;
}

} // namespace Orlune
