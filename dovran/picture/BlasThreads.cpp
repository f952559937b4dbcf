#include "dovran/picture/BlasThreads.h"

#include <cblas.h>
#include <dlfcn.h>

namespace Orlune {

void keepBlasOnOneThread()
{
    openblas_set_num_threads(1);
    // Not in OpenBLAS's public header but exported by its pthread build, which itself calls it
    // before a fork and at exit; looked up at run time because the OpenMP and serial builds,
    // which Debian may have chosen instead, lack it (and start no pool).
    using PoolShutdown = int (*)();
    if (auto shutdown = reinterpret_cast<PoolShutdown>(::dlsym(RTLD_DEFAULT, "blas_thread_shutdown_")))
        shutdown();
}

} // namespace Orlune
