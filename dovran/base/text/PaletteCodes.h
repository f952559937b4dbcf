#pragma once

namespace Orlune {

// Palette codes stored in a picture file's image settings. Palette ids 0..15 are the sixteen
// palettes; ids 19..34 name the same palettes again. Every other id gives code 29, and every code
// that is not a palette's code gives id 0.
int paletteToFileCode(int paletteId);
int paletteFromFileCode(int fileCode);

} // namespace Orlune
