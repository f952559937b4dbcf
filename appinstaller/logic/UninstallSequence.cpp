// The uninstall half of InstallProcessMgr: install folder, user data, shortcuts, entry.
#include "appinstaller/logic/DesktopEntry.h"
#include "appinstaller/logic/InstallFolderGuard.h"
#include "appinstaller/logic/InstallManifest.h"
#include "appinstaller/logic/InstallProcessMgr.h"
#include "appinstaller/logic/NoFollowFiles.h"
#include "appinstaller/logic/PackageConfig.h"
#include "appinstaller/logic/RegistryHelper.h"
#include "appinstaller/logic/SystemServices.h"

namespace appinstaller {

void InstallProcessMgr::uninstall()
{
    m_uninstallSucceeded = false;
    RegistryHelper registry(m_services, m_config.getGuid());
    const QString folder = registry.readInstallLocation();
    if (!m_config.isUsable() || !isVerifiedInstallFolder(folder, m_config.getProgramName(), m_services)) {
        emit signalError(tr("TheInstalledFolderCannotBeVerified").arg(folder));
        return;
    }
    if (!removeInstallDir(folder)) {
        emit signalError(tr("CannotRemoveTheInstallFolder").arg(folder));
        return;
    }
    emit signalProcess(0, tr("BeganToUnloadWkJrSaJaAq"));
    if (!removeUserData(m_config.getSoftwareName()))
        return;
    emit signalProcess(30, tr("DeleteShortcutULXVgdVTs"));
    if (!removeShortcuts()) {
        emit signalError(tr("TheMenuEntryCannotBeRemoved"));
        return;
    }
    emit signalProcess(60, tr("ClearTheRegistryeuyqTkYHjj"));
    if (!registry.clear()) {
        emit signalError(tr("CannotWriteTheUninstallEntry"));
        return;
    }
    emit signalProcess(100, tr("Uninstalled"));
    m_uninstallSucceeded = true;
}

// Only what the install wrote goes; files the user added stay, and so does the folder then.
bool InstallProcessMgr::removeInstallDir(const QString &folder)
{
    return InstallManifest::removeListed(folder, m_services);
}

// Without the box only what the workstation keeps for itself goes; everything else in its public
// folder is the person's. With it the whole public folder of the product goes, and never more.
// The settings store is the file Keldra writes, in the person's own settings folder.
bool InstallProcessMgr::removeUserData(const QString &applicationName)
{
    if (!isPlainFileName(applicationName))
        return false;
    const QString publicRoot = m_services.usersRoot() + QStringLiteral("Public");
    bool removed = true;
    if (m_removeUserOutput) {
        removed = m_services.removeTreeBeneath(publicRoot, applicationName);
    } else {
        for (const QString &entry : programOwnEntries())
            removed = m_services.removeTreeBeneath(publicRoot, applicationName + QLatin1Char('/') + entry) && removed;
        nofollow::removeEmptyFolder(publicRoot, applicationName);
    }
    if (!removed) {
        emit signalError(tr("KiIaaZXWuBiJzUbsxS"));
        return false;
    }

    const QString organisation =
        m_config.getVersionType() == 0 ? QStringLiteral("Brenholt") : QStringLiteral("companyxxx");
    const QString store = organisation + QLatin1Char('/') + applicationName + QStringLiteral(".conf");
    for (const QString &file : {store, store + QStringLiteral(".lock")})
        m_services.removeFileBeneath(m_services.settingsFolder(), file);
    nofollow::removeEmptyFolder(m_services.settingsFolder(), organisation);
    return true;
}

bool InstallProcessMgr::removeShortcuts()
{
    const QString link = m_services.desktopDir() + QLatin1Char('/') + m_config.displayName() + QStringLiteral(".desktop");
    if (DesktopEntry::belongsTo(link, m_config.getGuid()))
        m_services.removeFile(link);
    return m_services.removeTreeBeneath(m_services.applicationsDir(), m_config.getSoftwareName());
}

} // namespace appinstaller
