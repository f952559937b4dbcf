#pragma once

namespace Orlune {

// Steps of main that run before the application object exists.

// High-DPI scaling pays off only from 1280 x 768 up (both at once).
bool displaySupportsHighDpi(int width, int height);
// The primary display's size against that rule; false when no display can be asked.
bool screenSupportsHighDpi();

// Body of the crash-reporter start task: start the reporter and, when it started, give it the
// dump folder (the public Keldra folder) and its two numbers.
void startCrashReporter();

} // namespace Orlune
