#pragma once

#include <QIODevice>

namespace Orlune {

// A write-only view of another device that remembers every failed write. Writers that do not
// check their own writes (the ZIP writer of the OpenDocument package) write through it, so a full
// disk or a broken device is seen as a failure instead of a short file. Seeks go through to the
// target. Closing flushes a file target and counts its error; the target itself stays open.
// One thread at a time.
class CheckedWriteDevice : public QIODevice
{
    Q_OBJECT
public:
    // target: not owned, open for writing or openable write-only; must outlive this device.
    explicit CheckedWriteDevice(QIODevice *target);

    bool open(OpenMode mode) override;
    void close() override;
    bool seek(qint64 pos) override;
    qint64 size() const override;
    bool isSequential() const override { return false; }

    // True once a write, a seek or the closing flush of the target failed.
    bool failed() const { return m_failed; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    QIODevice *m_target;
    bool m_failed = false;
};

} // namespace Orlune
