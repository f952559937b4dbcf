/*
 * Fixes two glibc malloc thresholds for the whole process.
 */
#include "platform/os/HeapSettings.h"

#include <malloc.h>

namespace platform {

void keepHeapForPictures()
{
    // 32 MiB is glibc's 64-bit maximum; mallopt refuses more.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
}

} // namespace platform
