#pragma once

namespace Orlune {

// Registers the report's Qt resources (the OpenDocument style sheet, the watermark logo, the
// default report logo). A resource file linked from a static library is dropped unless something
// names it, so every reader of these resources calls this first. Cheap after the first call; any
// thread.
void ensureReportResources();

// The default report logo offered by the export dialog.
extern const char *const kDefaultReportLogo;

} // namespace Orlune
