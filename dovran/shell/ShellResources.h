#pragma once

namespace Orlune {

// Registers the shell's images (":/Editor/..."). The resources live in a static library, which
// the linker would otherwise drop; calling it more than once is harmless.
void initShellResources();

} // namespace Orlune
