#pragma once

#include <string>

namespace keldratest {

// Every test process runs in a private world: its own settings store, public folder, runtime
// folder, locale and time zone, under a fresh temporary folder that is removed at exit.
// Tests must never see the real user's settings or folders.
void enterPrivateWorld();

// The start of a test process's main that uses Qt: reads gtest's arguments and, unless the run
// only lists the tests (no world, no application, no display then), enters the private world and
// chooses the offscreen platform when none is set. Answers whether tests are to run.
bool beginQtTestRun(int *argc, char **argv);

// The root of the private world (empty before enterPrivateWorld).
const std::string &worldRoot();

// Source and build folders of the project, for tests that need committed reference files.
std::string sourceDir();
std::string binaryDir();

} // namespace keldratest
