#pragma once

#include "appinstaller/logic/SystemServices.h"

namespace appinstaller {

// The installer's services on Linux. The effective user decides the scope: root installs
// system-wide (store under <prefix>/var/lib, menu entries under <prefix>/share/applications, the
// prefix /usr/local or $KELDRA_SETUP_PREFIX), anyone else for themselves (store and menu entries in
// the XDG data folder). The person's own folders (desktop, public folder, settings) are those of
// the user who ran sudo or pkexec, not root's, when the installer runs through one of them.
// Processes come from /proc: all of them for root, else only the user's own (a per-user install
// does not care whether someone else runs the workstation); free space from the nearest existing
// folder.
class LinuxSystemServices : public SystemServices
{
public:
    LinuxSystemServices();

    QString uninstallStoreDir() const override;
    QString applicationsDir() const override;
    QString desktopDir() const override;
    QString usersRoot() const override;
    QString settingsFolder() const override;
    QStringList usualInstallParents() const override;
    QString targetPath() const override;
    bool isAdministrator() const override;
    std::vector<ProcessEntry> processes() const override;
    bool diskSpace(const QString &path, quint64 &total, quint64 &available) const override;
    bool removeTreeBeneath(const QString &anchor, const QString &relative) override;
    bool removeFileBeneath(const QString &anchor, const QString &relative) override;
    bool handOver(const QString &path) override;
    bool startDetached(const QString &program, const QStringList &arguments, const QString &folder) override;
    void sleepMs(int milliseconds) override;

    // The process table of /proc (exposed for the tests of the Linux side); with an owner, only the
    // processes of that user.
    static std::vector<ProcessEntry> readProcessTable(const QString &procRoot, const uint *owner = nullptr);

private:
    QString systemPrefix() const;

    bool m_systemWide;
    // The user who ran sudo or pkexec, and their home folder; empty when not run through one.
    uint m_invokingUid = 0;
    uint m_invokingGid = 0;
    QString m_invokingHome;
};

} // namespace appinstaller
