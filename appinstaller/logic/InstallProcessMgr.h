#pragma once

#include "appinstaller/logic/ArchiveExtractor.h"
#include "appinstaller/logic/InstallMode.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>

namespace appinstaller {

class PackageConfig;
class RegistryHelper;
class SystemServices;

// The installer's long operations, run on a worker thread (InstallThread, UnInstallThread): a
// fresh install, a repair (the same sequence over the registered folder), an upgrade, and the
// uninstall. Progress and failures go out only through the two signals, whose texts are
// translated ids; the installing page connects them with blocking queued connections.
//
// An install extracts everything into a staging folder beside the target, checks every step, then
// swaps the staging folder into place and writes the uninstall entry last: a failed install leaves
// no entry and, in an upgrade or repair, the old product as it was. Upgrade and uninstall touch only
// a verified install folder (see InstallFolderGuard) and only what its install manifest lists.
class InstallProcessMgr : public QObject
{
    Q_OBJECT
public:
    static constexpr int kExtractAttempts = 30;
    static constexpr int kAttemptDelayMs = 1000;

    InstallProcessMgr(const PackageConfig &config, SystemServices &services, QObject *parent = nullptr);

    // The mode decided at start-up; it chooses the sequence's texts and branch.
    void setInstallMode(InstallMode mode) { m_mode = mode; }
    InstallMode installMode() const { return m_mode; }
    // Whether the uninstall also removes the person's own files: the whole public folder of the
    // product, with the folders of userOutputFolders and whatever else they put there.
    void setRemoveUserOutput(bool remove) { m_removeUserOutput = remove; }
    void setExtractionCaps(quint64 bytes, int entries);

    // Folders of the public folder that hold what the person made (exports, saved copies,
    // annotation templates, report logos).
    static QStringList userOutputFolders();
    // What the workstation keeps for itself in its public folder (log, cache, user record): all an
    // uninstall removes there unless the person asks for their files to go too.
    static QStringList programOwnEntries();
    // The Qt libraries that the Windows package copied; on Linux they are package dependencies.
    static QStringList qtLibraryNames();

    // Takes the install folder from the package description, then runs install.
    void runInstall();
    void install();
    void uninstall();

    // Written by the worker, read by the GUI thread after the thread has finished.
    bool installSucceeded() const { return m_installSucceeded; }
    bool uninstallSucceeded() const { return m_uninstallSucceeded; }

signals:
    void signalProcess(int iProcess, QString strProcessName);
    void signalError(QString strError);

private:
    void step(int percent, const char *id);
    bool isClaimable(const QString &path);
    quint64 freeBytes(const QString &folder);
    bool keepPackageDescription(const QString &staging, QStringList &written);
    void fail(const QString &text);
    ArchiveExtractor::Result extractWithRetries(const QString &archive, const QString &target);
    bool reportExtraction(const QString &archive, const ArchiveExtractor::Result &result);
    bool extractComponents(const QString &staging, QStringList &written);
    bool extractUninstaller(const QString &staging, QStringList &written);
    void removeStandardFolder(const QString &staging, QStringList &written);
    void removeOldShortcuts(const RegistryHelper &registry);
    bool createStartMenuShortcut(const QString &target, bool withIcon);
    bool writeRegistry(RegistryHelper &registry, const QString &target);
    bool swapIntoPlace(const QString &staging, const QString &target, QString &previous);
    void rollBack(const QString &staging, const QString &target, const QString &previous);
    void finishSwap(const QString &target, const QString &previous);
    void dropStaging(const QString &staging);

    bool removeInstallDir(const QString &folder);
    bool removeUserData(const QString &applicationName);
    bool removeShortcuts();

    const PackageConfig &m_config;
    SystemServices &m_services;
    InstallMode m_mode = Fresh;
    QString m_installDir;
    QStringList m_createdFolders; // parents of the install folder that the running install made
    bool m_removeUserOutput = false;
    quint64 m_byteCap = ArchiveExtractor::kDefaultByteCap;
    quint64 m_freeBytes = ArchiveExtractor::kDefaultByteCap; // of the last extraction's file system
    int m_entryCap = ArchiveExtractor::kDefaultEntryCap;
    std::atomic<bool> m_installSucceeded{false};
    std::atomic<bool> m_uninstallSucceeded{false};
};

} // namespace appinstaller
