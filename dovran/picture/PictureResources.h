#pragma once

namespace Orlune {

// Registers the picture library's Qt resources (colour-code images, chart symbols). A resource
// file linked from a static library is dropped unless something names it, so every reader of
// these resources calls this first. Cheap after the first call; any thread.
void ensurePictureResources();

} // namespace Orlune
