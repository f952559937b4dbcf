#pragma once

#include <QString>

namespace platform {

// A process-wide named lock of one user that dies with its process: a start after the holder
// crashed or was killed takes it again. Backed by flock() on "<folder>/<name>.lock"; the folder is
// $XDG_RUNTIME_DIR, else "<name>-runtime" in the user's cache folder (made 0700), and it must be
// the user's own, writable by no other user: no other user can create the lock first.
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
    // The reason for the last CannotOpen (the system's, or a folder not the user's own); empty
    // otherwise.
    QString errorText() const { return m_errorText; }

private:
    QString m_folder;
    QString m_path;
    QString m_errorText;
    int m_fd = -1;
};

} // namespace platform
