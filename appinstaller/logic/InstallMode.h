#pragma once

#include <QString>

namespace appinstaller {

class RegistryHelper;

// What the installer is there to do, decided once at start-up.
enum InstallMode : int {
    Fresh = 1,          // no uninstall entry
    Maintain = 2,       // the package's version is installed: repair or remove
    Upgrade = 3,        // an older version is installed
    NewerInstalled = 5, // a newer version is installed: refuse
};

// The mode for a package version against the product's uninstall entry.
InstallMode installMode(const RegistryHelper &registry, const QString &packageVersion);

} // namespace appinstaller
