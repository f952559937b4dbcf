#include "platform/os/ScreenProbe.h"

#include <X11/Xlib.h>

namespace platform {

bool primaryDisplaySize(int *width, int *height)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const int screen = DefaultScreen(display);
    *width = DisplayWidth(display, screen);
    *height = DisplayHeight(display, screen);
    XCloseDisplay(display);
    return true;
}

} // namespace platform
