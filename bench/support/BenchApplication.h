#pragma once

#include <QString>

#include <functional>
#include <string>

namespace keldrabench {

// How a benchmark starts the application object.
struct BenchApplicationOptions
{
    bool quietDebug = true; // Qt's debug category off, so that no debug line is timed
    bool easyLog = true;    // Qt's messages go to the application's log
};

// Runs `run` inside the started application object in a private world (makePrivateWorld), then
// releases the application and removes the world; the C heap is set first, as the application sets
// it (call before any thread runs). `run` gets the world's folder and answers the
// exit status; 1 when the application does not start. Call after benchmark::Initialize.
int runInApplication(int argc, char **argv, const BenchApplicationOptions &options,
                     const std::function<int(const std::string &world)> &run);

// The folder, ending in '/', that a benchmark writes its outputs to: the world, or the folder of
// KELDRA_BENCH_KEEP so that they can be looked at afterwards.
QString outputFolder(const std::string &world);

} // namespace keldrabench
