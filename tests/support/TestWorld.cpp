/*
 * Moves the test process into a fresh temporary folder by pointing the home, XDG, locale and time
 * zone variables at private values. The root path doubles as the flag that the world exists, and
 * an exit handler deletes the folder. A Qt test calls beginQtTestRun() before it creates its
 * application object, because Qt reads the platform and the folders from the environment.
 */
#include "support/TestWorld.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace keldratest {
namespace {

std::string g_root;

void removeWorld()
{
    // The variable keeps the folder for inspection whatever its value, even an empty one.
    if (g_root.empty() || std::getenv("KELDRA_KEEP_TEST_WORLD"))
        return;
    // The error-code overload does not throw for file errors; an exception leaving an exit handler
    // would terminate the process.
    std::error_code ignored;
    std::filesystem::remove_all(g_root, ignored);
}

// Creation is subject to the umask, so chmod sets the exact mode afterwards.
void makeFolder(const std::string &path, mode_t mode)
{
    std::filesystem::create_directories(path);
    ::chmod(path.c_str(), mode);
}

} // namespace

void enterPrivateWorld()
{
    // A second call keeps the first world and does not register the exit handler again.
    if (!g_root.empty())
        return;
    // A test that starts its binary again for one disabled case of its own (a child it kills, a
    // shutdown it watches) passes the shard its ctest entry runs to that child; the named case
    // must run there whatever shard it would fall in.
    if (::testing::GTEST_FLAG(also_run_disabled_tests)) {
        ::unsetenv("GTEST_TOTAL_SHARDS");
        ::unsetenv("GTEST_SHARD_INDEX");
    }
    const char *tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/keldra-test-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create the private test folder " + pattern);
    // mkdtemp has replaced the X characters in place, so pattern now holds the real path.
    g_root = pattern;

    const std::string home = g_root + "/home";
    makeFolder(home, 0700);
    makeFolder(g_root + "/config", 0700);
    makeFolder(g_root + "/data", 0700);
    makeFolder(g_root + "/cache", 0700);
    makeFolder(g_root + "/runtime", 0700);
    makeFolder(g_root + "/users", 0755);

    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (g_root + "/config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (g_root + "/data").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (g_root + "/cache").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (g_root + "/runtime").c_str(), 1);
    ::setenv("KELDRA_USERS_ROOT", (g_root + "/users").c_str(), 1);
    ::setenv("LANG", "C.UTF-8", 1);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::setenv("LANGUAGE", "", 1);
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    std::atexit(removeWorld);
}

// gtest must parse its arguments first, because both the list check and enterPrivateWorld() read
// its flags.
bool beginQtTestRun(int *argc, char **argv)
{
    ::testing::InitGoogleTest(argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return false;
    enterPrivateWorld();
    // An empty value counts as unset; a platform chosen by the caller, such as xcb, stays.
    const char *platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || !*platform)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return true;
}

const std::string &worldRoot()
{
    return g_root;
}

std::string sourceDir()
{
    const char *dir = std::getenv("KELDRA_SOURCE_DIR");
    return dir ? dir : KELDRA_SOURCE_DIR_FALLBACK;
}

std::string binaryDir()
{
    const char *dir = std::getenv("KELDRA_BINARY_DIR");
    return dir ? dir : KELDRA_BINARY_DIR_FALLBACK;
}

} // namespace keldratest
