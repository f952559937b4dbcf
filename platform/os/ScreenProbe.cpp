#include "platform/os/ScreenProbe.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace platform {

namespace {

// The monitor marked primary, else the first one RandR lists (as Qt takes it); false when the
// server reports no monitors.
bool primaryMonitorSize(Display *display, int *width, int *height)
{
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (!XRRQueryExtension(display, &eventBase, &errorBase) || !XRRQueryVersion(display, &major, &minor)
        || major * 100 + minor < 105)
        return false;
    int count = 0;
    XRRMonitorInfo *monitors = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
    if (!monitors)
        return false;
    const XRRMonitorInfo *chosen = count > 0 ? &monitors[0] : nullptr;
    for (int i = 0; i < count; ++i) {
        if (monitors[i].primary)
            chosen = &monitors[i];
    }
    if (chosen) {
        *width = chosen->width;
        *height = chosen->height;
    }
    XRRFreeMonitors(monitors);
    return chosen != nullptr;
}

} // namespace

bool primaryDisplaySize(int *width, int *height)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    // The root window spans every monitor: two 1024 x 768 screens side by side read 2048 x 768.
    // It stands in only where the server knows no monitors.
    if (!primaryMonitorSize(display, width, height)) {
        const int screen = DefaultScreen(display);
        *width = DisplayWidth(display, screen);
        *height = DisplayHeight(display, screen);
    }
    XCloseDisplay(display);
    return true;
}

} // namespace platform
