#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <vector>

namespace appinstaller {

struct ProcessEntry
{
    qint64 pid = 0;
    qint64 parentPid = 0;
    QString exeName; // file name of the executable, without folder
    QString exePath; // the executable's whole path; empty when it cannot be read
};

// What the installer asks of the operating system. One Linux implementation
// (LinuxSystemServices) and one fake for the tests. Every call may come from the GUI thread or
// from the sequence's worker thread, never from both at once.
class SystemServices
{
public:
    virtual ~SystemServices() = default;

    // The folder of the uninstall store: one INI file per product GUID.
    virtual QString uninstallStoreDir() const = 0;
    // The applications menu folder (.desktop files) and the desktop folder.
    virtual QString applicationsDir() const = 0;
    virtual QString desktopDir() const = 0;
    // The folder that holds the users' public folder "Public/" (with a trailing "/").
    virtual QString usersRoot() const = 0;
    // The folder of the user's settings stores (~/.config).
    virtual QString settingsFolder() const = 0;
    // The parents under which an install folder is usual for this scope; any other folder is
    // installed into only when the person confirms it.
    virtual QStringList usualInstallParents() const = 0;
    // The installer's own folder: the package folder, and where its translations lie.
    virtual QString targetPath() const = 0;
    // True when installing system-wide is allowed (effective user id 0).
    virtual bool isAdministrator() const = 0;

    // Every running process; an empty list when the process table cannot be read.
    virtual std::vector<ProcessEntry> processes() const = 0;
    // Total and available bytes of the file system that holds the path, or would hold it once
    // created. False when that cannot be told.
    virtual bool diskSpace(const QString &path, quint64 &total, quint64 &available) const = 0;

    // Removes anchor/relative with everything in it, never passing through a symbolic link below
    // the anchor (see nofollow::removeTree); true when it is gone (also when it never existed).
    virtual bool removeTreeBeneath(const QString &anchor, const QString &relative) = 0;
    // Removes the file or symbolic link anchor/relative, the same way; true when it is gone.
    virtual bool removeFileBeneath(const QString &anchor, const QString &relative) = 0;
    // The same for a whole path: only its last component is not followed.
    bool removeTree(const QString &path);
    bool removeFile(const QString &path);
    // Makes a file that the installer wrote for the person (a desktop link) theirs, when the
    // installer runs for them through sudo; true otherwise.
    virtual bool handOver(const QString &path) = 0;
    // Starts a program directly, without a shell, in the given folder.
    virtual bool startDetached(const QString &program, const QStringList &arguments, const QString &folder) = 0;
    // Waits between extraction attempts.
    virtual void sleepMs(int milliseconds) = 0;
};

} // namespace appinstaller
