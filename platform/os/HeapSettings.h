#pragma once

namespace platform {

// Sets the C heap for a process that loads pictures of a few MiB each on several threads: blocks
// below 32 MiB come from the heap and not from a mapping of their own, and a heap gives memory
// back to the system only when 64 MiB lie free at its top. glibc's own thresholds follow the
// largest block freed (a few MiB here), so each picture's blocks were mapped and given back anew,
// and every 4 KiB page of them was faulted in again: most of an import's processor time on a
// virtual machine. Call once at the start of main(), before any thread runs.
void keepHeapForPictures();

} // namespace platform
