#pragma once

#include "support/AcousticPicture.h"

#include <cstddef>

namespace keldratest {

// Checks, as gtest expectations, that an acoustic picture file holds the block directory and the
// extend directory the way the camera's writer lays them out: the directory head, its total
// length reaching the identify trailer, the extend block's entry, the sub-blocks one behind the
// other in entry order and the unused sub-entries zero, and the "ACOUSTICDEVIMAGE" end.
// directory is the position of the block directory (the byte behind the data block).
void expectWriterLayout(const Bytes &file, std::size_t directory);

} // namespace keldratest
