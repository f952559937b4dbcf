#pragma once

namespace Orlune {

// Registers the pictures of the shell dialogs under ":/Editor/". A resource file inside a static
// library is dropped by the linker unless something refers to it, so the dialogs call this
// before they load a picture; repeated calls are harmless.
void initShellResources();

} // namespace Orlune
