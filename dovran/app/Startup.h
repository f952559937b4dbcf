#pragma once

#include <QString>

namespace Orlune {

// Steps of start-up outside the application object.

// High-DPI scaling pays off only from 1280 x 768 up (both at once).
bool displaySupportsHighDpi(int width, int height);
// The primary display's size against that rule; false when no display can be asked.
bool screenSupportsHighDpi();

// Body of the crash-reporter start task: start the reporter and, when it started, give it the
// dump folder (the public Keldra folder) and its two numbers.
void startCrashReporter();

// The stored leak-level table is replaced at start-up when it was never set, or when its last
// entry has three fields and the second (the minimum) is above 9999000.
bool leakLevelTableNeedsDefault(bool tableSet, const QString &table);
// Applies that rule to the store: marks the table set, then stores the default table.
void writeDefaultLeakLevelTableWhenNeeded();

} // namespace Orlune
