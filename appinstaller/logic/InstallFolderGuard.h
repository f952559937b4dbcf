#pragma once

#include <QString>

namespace appinstaller {

class SystemServices;

// Decides whether a folder may be treated as an install of ours, to be upgraded over or removed:
// an absolute, clean folder (not a link) that is not "/", not in or below a system folder (/etc,
// /usr, /var, /boot, /root, ...), not the home folder, the users' or the public folder, the menu or
// desktop folder, nor any parent of those; and that holds the workstation program, the
// uninstaller and the install manifest.
bool isVerifiedInstallFolder(const QString &folder, const QString &programName, const SystemServices &services);

// Why a folder may not be written into or removed at all; None for a folder that may.
enum class InstallLocationProblem {
    None,
    NotAbsolute,      // empty, relative, or with "." or ".." components
    TopLevel,         // "/" or a folder directly below it
    SystemFolder,     // in or below a folder of the system's own tree
    HoldsUserFolders, // the home, users', public, menu or desktop folder, or a parent of one
    Link,
};
InstallLocationProblem installLocationProblem(const QString &folder, const SystemServices &services);

// The first half of that test: a folder that may be written into or removed at all.
bool isSafeInstallLocation(const QString &folder, const SystemServices &services);

// True for a folder below one of the scope's usual install parents (/opt for root, the home
// folder for a user); any other safe folder needs the person's confirmation.
bool isUsualInstallLocation(const QString &folder, const SystemServices &services);

} // namespace appinstaller
