#pragma once

namespace Orlune {

// Registers the report model's Qt resources (end-of-line symbol, default pictures, page
// thumbnails). A resource file linked from a static library is dropped unless something names it,
// so every reader of these resources calls this first. Cheap after the first call; any thread.
void ensureReportModelResources();

} // namespace Orlune
