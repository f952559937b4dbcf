#pragma once

namespace Orlune {

// Registers the annotation editor's images (":/Editor/..."), which live in a static library that
// the linker would otherwise drop; calling it more than once is harmless.
void initAnnotationResources();

} // namespace Orlune
