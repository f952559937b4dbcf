#pragma once

#include <string>

namespace keldratest {

// Every test process runs in a private world: its own settings store, public folder, runtime
// folder, locale and time zone, under a fresh temporary folder that is removed at exit.
// Tests must never see the real user's settings or folders.
void enterPrivateWorld();

// The root of the private world (empty before enterPrivateWorld).
const std::string &worldRoot();

// Source and build folders of the project, for tests that need committed reference files.
std::string sourceDir();
std::string binaryDir();

} // namespace keldratest
