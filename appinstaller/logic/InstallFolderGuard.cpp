/*
 * Judges folders by their path first and by their content second. installLocationProblem() runs
 * its tests from the form of the path to its place in the tree and returns the first problem
 * found; isVerifiedInstallFolder() builds on it and then asks for the files that an install leaves
 * behind. isUsualInstallLocation() is a separate question and does not replace the safety test.
 */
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
    // The added slash keeps the match on whole components: /usr is a parent of /usr/local but not
    // of /usrdata. An empty protected path matches nothing.
    return !protectedPath.isEmpty() && (cleaned == folder || cleaned.startsWith(folder + QLatin1Char('/')));
}

// The folders of the system's own tree and of root; nothing is installed into them or below them.
const char *const kSystemFolders[] = {
    "/bin", "/boot", "/dev", "/etc", "/lib", "/lib32", "/lib64", "/libx32", "/lost+found",
    "/proc", "/root", "/run", "/sbin", "/snap", "/srv", "/sys", "/usr", "/var",
};

} // namespace

InstallLocationProblem installLocationProblem(const QString &folder, const SystemServices &services)
{
    if (folder.isEmpty() || QDir::isRelativePath(folder))
        return InstallLocationProblem::NotAbsolute;
    // cleanPath() would drop a trailing slash, so it is removed first to let "/opt/app/" through;
    // "/opt//app" and "/opt/x/../app" still differ from their clean form and are refused.
    QString path = folder;
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (QDir::cleanPath(path) != path)
        return InstallLocationProblem::NotAbsolute;
    if (path.count(QLatin1Char('/')) < 2)
        return InstallLocationProblem::TopLevel; // "/", "/opt", "/home"
    for (const char *system : kSystemFolders) {
        // Here the system folder is the possible parent, so everything below it is refused; in the
        // loop further down the roles are swapped. With the home folder /home/user, /home and
        // /home/user are refused, but /home/user/app is allowed.
        if (isSameOrParent(QLatin1String(system), path))
            return InstallLocationProblem::SystemFolder;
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
            return InstallLocationProblem::HoldsUserFolders;
    }
    return QFileInfo(path).isSymLink() ? InstallLocationProblem::Link : InstallLocationProblem::None;
}

bool isSafeInstallLocation(const QString &folder, const SystemServices &services)
{
    return installLocationProblem(folder, services) == InstallLocationProblem::None;
}

bool isUsualInstallLocation(const QString &folder, const SystemServices &services)
{
    const QString path = QDir::cleanPath(folder);
    for (const QString &parent : services.usualInstallParents()) {
        // The parent itself does not count, only what lies below it: with /opt as parent, /opt/app
        // passes and /opt does not.
        if (path.startsWith(QDir::cleanPath(parent) + QLatin1Char('/')))
            return true;
    }
    return false;
}

bool isVerifiedInstallFolder(const QString &folder, const QString &programName, const SystemServices &services)
{
    // The program name is tested before it is joined to the folder, so the file looked for below
    // lies directly in it.
    if (!isSafeInstallLocation(folder, services) || !isPlainFileName(programName))
        return false;
    const QString uninstaller =
        folder + QLatin1Char('/') + QString::fromLatin1(kUninstallFolder) + QLatin1Char('/') + kUninstallerProgram;
    return QFileInfo(folder).isDir() && QFileInfo(folder + QLatin1Char('/') + programName).isFile()
        && QFileInfo(uninstaller).isFile() && QFileInfo(folder + QLatin1Char('/') + InstallManifest::relativePath()).isFile();
}

} // namespace appinstaller
