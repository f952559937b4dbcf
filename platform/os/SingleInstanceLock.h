#pragma once

#include <QString>

namespace platform {

// A process-wide named lock that dies with its process: a start after the holder crashed or was
// killed takes it again. Backed by flock() on "<runtime folder>/<name>.lock".
class SingleInstanceLock
{
public:
    explicit SingleInstanceLock(const QString &name);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock &) = delete;
    SingleInstanceLock &operator=(const SingleInstanceLock &) = delete;

    // True when this object now holds the lock (or already held it); false when another process does.
    bool tryLock();
    bool isLocked() const { return m_fd >= 0; }
    void unlock();

private:
    QString m_path;
    int m_fd = -1;
};

} // namespace platform
