// The uninstall half of InstallProcessMgr: install folder, user data, shortcuts, entry.
#include "appinstaller/logic/DesktopEntry.h"
#include "appinstaller/logic/InstallFolderGuard.h"
#include "appinstaller/logic/InstallManifest.h"
#include "appinstaller/logic/InstallProcessMgr.h"
#include "appinstaller/logic/PackageConfig.h"
#include "appinstaller/logic/RegistryHelper.h"
#include "appinstaller/logic/SystemServices.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace appinstaller {
namespace {

bool isInside(const QString &path, const QString &folder)
{
    return QDir::cleanPath(path).startsWith(QDir::cleanPath(folder) + QLatin1Char('/'));
}

} // namespace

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
    if (!removeShortcuts())
        return;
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

bool InstallProcessMgr::removeUserData(const QString &applicationName)
{
    if (!isPlainFileName(applicationName))
        return false;
    const QString publicFolder = m_services.usersRoot() + QStringLiteral("Public/") + applicationName;
    bool removed = true;
    if (m_removeUserOutput) {
        removed = m_services.removeTree(publicFolder);
    } else {
        const QStringList kept = userOutputFolders();
        const QStringList entries =
            QDir(publicFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &entry : entries) {
            if (kept.contains(entry))
                continue;
            const QString path = publicFolder + QLatin1Char('/') + entry;
            const QFileInfo info(path);
            removed = (info.isDir() && !info.isSymLink() ? m_services.removeTree(path) : m_services.removeFile(path))
                && removed;
        }
        QDir().rmdir(publicFolder);
    }
    if (!removed) {
        emit signalError(tr("KiIaaZXWuBiJzUbsxS"));
        return false;
    }

    const QString organisation =
        m_config.getVersionType() == 0 ? QStringLiteral("Brenholt") : QStringLiteral("companyxxx");
    QString managePath;
    QString settingsFile;
    {
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, organisation, applicationName);
        managePath = settings.value(QStringLiteral("locations/managePath")).toString();
        settings.clear();
        settings.sync();
        settingsFile = settings.fileName();
    }
    m_services.removeFile(settingsFile);

    // The managed-files folder goes only with the public folder that holds it, never elsewhere.
    if (!managePath.isEmpty() && isInside(managePath, publicFolder) && QFileInfo(managePath).isDir()) {
        bool kept = !m_removeUserOutput;
        if (kept) {
            kept = false;
            for (const QString &output : userOutputFolders())
                kept = kept || QDir::cleanPath(managePath) == publicFolder + QLatin1Char('/') + output
                    || isInside(managePath, publicFolder + QLatin1Char('/') + output);
        }
        if (!kept && !m_services.removeTree(managePath)) {
            emit signalError(tr("KiIaaZXWuBiJzUbsxS"));
            return false;
        }
    }
    return true;
}

bool InstallProcessMgr::removeShortcuts()
{
    const QString link = m_services.desktopDir() + QLatin1Char('/') + m_config.displayName() + QStringLiteral(".desktop");
    if (DesktopEntry::belongsTo(link, m_config.getGuid()))
        m_services.removeFile(link);
    return m_services.removeTree(m_services.applicationsDir() + QLatin1Char('/') + m_config.getSoftwareName());
}

} // namespace appinstaller
