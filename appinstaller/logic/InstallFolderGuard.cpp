#include "appinstaller/logic/InstallFolderGuard.h"

#include "appinstaller/logic/InstallManifest.h"
#include "appinstaller/logic/PackageConfig.h"
#include "appinstaller/logic/SystemServices.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace appinstaller {
namespace {

bool isSameOrParent(const QString &folder, const QString &protectedPath)
{
    const QString cleaned = QDir::cleanPath(protectedPath);
    return !protectedPath.isEmpty() && (cleaned == folder || cleaned.startsWith(folder + QLatin1Char('/')));
}

const char *const kSystemFolders[] = {
    "/usr/bin",   "/usr/sbin",  "/usr/lib",       "/usr/lib64",      "/usr/libexec", "/usr/include",
    "/usr/share", "/usr/src",   "/usr/local",     "/usr/local/bin",  "/usr/local/lib", "/usr/local/share",
    "/usr/local/sbin", "/var/lib", "/var/log", "/var/cache", "/var/tmp", "/opt/local",
};

} // namespace

bool isSafeInstallLocation(const QString &folder, const SystemServices &services)
{
    if (folder.isEmpty() || QDir::isRelativePath(folder))
        return false;
    QString path = folder;
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (QDir::cleanPath(path) != path || path.count(QLatin1Char('/')) < 2)
        return false; // "/", "/opt", "/home" and paths with "." or ".." components
    for (const char *system : kSystemFolders) {
        if (path == QLatin1String(system))
            return false;
    }
    const QString protectedPaths[] = {
        QDir::homePath(),
        services.usersRoot(),
        services.usersRoot() + QStringLiteral("Public"),
        services.applicationsDir(),
        services.desktopDir(),
        services.uninstallStoreDir(),
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
    };
    for (const QString &protectedPath : protectedPaths) {
        if (isSameOrParent(path, protectedPath))
            return false;
    }
    return !QFileInfo(path).isSymLink();
}

bool isVerifiedInstallFolder(const QString &folder, const QString &programName, const SystemServices &services)
{
    if (!isSafeInstallLocation(folder, services) || !isPlainFileName(programName))
        return false;
    const QString uninstaller =
        folder + QLatin1Char('/') + QString::fromLatin1(kUninstallFolder) + QLatin1Char('/') + kUninstallerProgram;
    return QFileInfo(folder).isDir() && QFileInfo(folder + QLatin1Char('/') + programName).isFile()
        && QFileInfo(uninstaller).isFile() && QFileInfo(folder + QLatin1Char('/') + InstallManifest::relativePath()).isFile();
}

} // namespace appinstaller
