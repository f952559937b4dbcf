/*
 * Creates a fresh temporary folder tree and points the process's environment at it, so call it
 * before anything reads these variables.
 */
#include "support/BenchWorld.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace keldrabench {

std::string makePrivateWorld()
{
    // mkdtemp replaces the X's in this string, so it must be writable.
    std::string root = (std::filesystem::temp_directory_path() / "keldra-bench-XXXXXX").string();
    if (!::mkdtemp(root.data()))
        std::abort();
    for (const char *name : {"home", "config", "runtime", "users"})
        std::filesystem::create_directories(root + "/" + name);
    // XDG requires a runtime folder that only its owner can access.
    std::filesystem::permissions(root + "/runtime", std::filesystem::perms::owner_all);
    ::setenv("HOME", (root + "/home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (root + "/runtime").c_str(), 1);
    ::setenv("KELDRA_USERS_ROOT", (root + "/users").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return root;
}

} // namespace keldrabench
