#pragma once

namespace platform {

// Size in pixels of the primary display, usable before any Qt application object exists.
// False when no display can be opened.
bool primaryDisplaySize(int *width, int *height);

} // namespace platform
