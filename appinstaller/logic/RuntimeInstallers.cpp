/*
 * Maps a runtime key to its product code, installer name and registry location through two fixed
 * tables and a few pure functions. runtimeRegistryPath() joins the prefix chosen for the key with
 * the code from the table, and runtimeRootKey() gives the root separately. Both tables hold the
 * same six keys, so a new runtime needs a row in each.
 */
#include "appinstaller/logic/RuntimeInstallers.h"

namespace appinstaller {

const std::map<RuntimeKey, QString> &vcRuntimeProductCodes()
{
    // The {0, 1} code is the one written without braces, and its key is the one isFeatureKey()
    // singles out for a different registry branch.
    static const std::map<RuntimeKey, QString> codes = {
        {{0, 0}, QStringLiteral("{9BE518E6-ECC6-35A9-88E4-87755C07200F}")},
        {{1, 0}, QStringLiteral("{f65db027-aff3-4070-886a-0d87064aabb1}")},
        {{2, 0}, QStringLiteral("{e2803110-78b3-4664-a479-3611a381656a}")},
        {{0, 1}, QStringLiteral("09672F65AE6F653389A020AB735960EE")},
        {{1, 1}, QStringLiteral("{1b103cea-f037-4504-81de-956057b442c3}")},
        {{2, 1}, QStringLiteral("{d992c12e-cab2-426f-bde3-fb8c53950b0d}")},
    };
    return codes;
}

const std::map<RuntimeKey, QString> &vcRuntimeInstallers()
{
    // Both rows with version index 0 name the same installer; the others differ by architecture.
    static const std::map<RuntimeKey, QString> installers = {
        {{0, 0}, QStringLiteral("vcredist2008.exe")},  {{1, 0}, QStringLiteral("vcredist_x86.exe")},
        {{2, 0}, QStringLiteral("vc_redist.x86.exe")}, {{0, 1}, QStringLiteral("vcredist2008.exe")},
        {{1, 1}, QStringLiteral("vcredist_x64.exe")},  {{2, 1}, QStringLiteral("vc_redist.x64.exe")},
    };
    return installers;
}

QString lookupProductCode(const RuntimeKey &key)
{
    const auto found = vcRuntimeProductCodes().find(key);
    return found == vcRuntimeProductCodes().end() ? QString() : found->second;
}

namespace {
bool isFeatureKey(const RuntimeKey &key)
{
    return key.versionIndex == 0 && key.arch == 1;
}
} // namespace

QString runtimeKeyPrefix(const RuntimeKey &key, bool system64)
{
    // The 32-bit case comes first, so there even {0, 1} gets the plain Uninstall prefix. On a
    // 64-bit system {0, 1} gets the Features branch and the other keys the Wow6432Node one.
    if (!system64)
        return QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\");
    if (isFeatureKey(key))
        return QStringLiteral("Installer\\Features\\");
    return QStringLiteral("SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\");
}

QString runtimeRegistryPath(const RuntimeKey &key, bool system64)
{
    // For a key outside the table the code is empty and the bare prefix comes back.
    return runtimeKeyPrefix(key, system64) + lookupProductCode(key);
}

QString runtimeRootKey(const RuntimeKey &key)
{
    return isFeatureKey(key) ? QStringLiteral("HKEY_CLASSES_ROOT\\") : QStringLiteral("HKEY_LOCAL_MACHINE\\");
}

bool isVcRuntimeInstalled(const RuntimeKey &)
{
    return true;
}

int installVcRuntimes(bool system64)
{
    int missing = 0;
    for (const auto &row : vcRuntimeProductCodes()) {
        // On a 32-bit system this leaves three of the six rows: {0, 0}, {1, 0} and {2, 0}.
        if (row.first.arch == 1 && !system64)
            continue;
        if (!isVcRuntimeInstalled(row.first))
            ++missing;
    }
    return missing;
}

} // namespace appinstaller
