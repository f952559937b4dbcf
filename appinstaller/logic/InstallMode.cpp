/*
 * Turns two facts into a mode: whether the product has an uninstall entry, and how the package's
 * version compares with the one registered there.
 */
#include "appinstaller/logic/InstallMode.h"

#include "appinstaller/logic/RegistryHelper.h"
#include "appinstaller/logic/VersionCompare.h"

namespace appinstaller {

InstallMode installMode(const RegistryHelper &registry, const QString &packageVersion)
{
    if (!registry.exists())
        return Fresh;
    switch (compareVersion(packageVersion, registry.readDisplayVersion())) {
    case 0:
        return Maintain;
    case 1:
        return Upgrade;
    default:
        return NewerInstalled;
    }
}

} // namespace appinstaller
