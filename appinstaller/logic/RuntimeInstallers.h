#pragma once

#include <QString>
#include <map>

namespace appinstaller {

// The runtimes the workstation once needed on another system. On Debian they are dependencies of
// the package, so every probe answers "present" and nothing is ever started; the table and the
// key paths stay as pure functions for the packages that describe them.
struct RuntimeKey
{
    int versionIndex; // 0 to 2
    int arch;         // 0 x86, 1 x64
    bool operator<(const RuntimeKey &other) const
    {
        return versionIndex != other.versionIndex ? versionIndex < other.versionIndex : arch < other.arch;
    }
};

const std::map<RuntimeKey, QString> &vcRuntimeProductCodes();
const std::map<RuntimeKey, QString> &vcRuntimeInstallers();

// The product code, empty for a key that is not in the table.
QString lookupProductCode(const RuntimeKey &key);
// The registry path below its root key without the code, and with it.
QString runtimeKeyPrefix(const RuntimeKey &key, bool system64);
QString runtimeRegistryPath(const RuntimeKey &key, bool system64);
// The root key that holds the runtime's entry.
QString runtimeRootKey(const RuntimeKey &key);

// Always true here (see above).
bool isVcRuntimeInstalled(const RuntimeKey &key);
// Walks the table in key order, skipping x64 rows on a 32-bit system; installs nothing, since
// every runtime is present. Answers how many runtimes it found missing (always 0 here).
int installVcRuntimes(bool system64);

} // namespace appinstaller
