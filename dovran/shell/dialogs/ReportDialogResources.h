#pragma once

namespace Orlune {

// Registers the message pictures of the report dialogs (":/Editor/Dialog/..."), which live in a
// static library that the linker would otherwise drop; calling it more than once is harmless.
void initReportDialogResources();

} // namespace Orlune
