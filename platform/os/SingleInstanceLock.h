#pragma once

#include <QString>

namespace platform {

// A process-wide named lock of one user that dies with its process: a start after the holder
// crashed or was killed takes it again. Backed by flock() on "<runtime folder>/<name>.lock"; the
// runtime folder is $XDG_RUNTIME_DIR (the user's own), else the temp folder, where the user id
// in the file name keeps the users apart.
class SingleInstanceLock
{
public:
    enum class Result {
        Locked,        // this object holds the lock (now or already)
        HeldElsewhere, // another process (a running Keldra) holds it
        CannotOpen,    // the lock file cannot be opened or created; see errorText
    };

    explicit SingleInstanceLock(const QString &name);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock &) = delete;
    SingleInstanceLock &operator=(const SingleInstanceLock &) = delete;

    Result tryLock();
    bool isLocked() const { return m_fd >= 0; }
    void unlock();

    QString path() const { return m_path; }
    // The system's reason for the last CannotOpen; empty otherwise.
    QString errorText() const { return m_errorText; }

private:
    QString m_path;
    QString m_errorText;
    int m_fd = -1;
};

} // namespace platform
