#pragma once

namespace platform {

// Size in pixels of the primary display (the monitor marked primary, else the first; not the
// X screen that spans them all), usable before any Qt application object exists.
// False when no display can be opened.
bool primaryDisplaySize(int *width, int *height);

} // namespace platform
