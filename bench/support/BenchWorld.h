#pragma once

#include <string>

namespace keldrabench {

// A throw-away world for benchmarks that start the application object: its own home, settings,
// runtime and users folders under a fresh temporary folder, and the offscreen platform. Returns
// the folder; the caller removes it.
std::string makePrivateWorld();

} // namespace keldrabench
