#include "engines/sed/openblas/sed_openblas.h"

#include <dlfcn.h>

namespace {

// The library's run-time name on Debian, whichever of its builds (pthread, OpenMP, serial) the
// system's alternatives chose.
constexpr char kLibrary[] = "libopenblas.so.0";

template <typename Function>
Function symbol(void *library, const char *name)
{
    return reinterpret_cast<Function>(::dlsym(library, name));
}

SED_OPENBLAS load()
{
    SED_OPENBLAS blas{};
    void *library = ::dlopen(kLibrary, RTLD_LAZY | RTLD_LOCAL);
    if (!library)
        return blas;
    if (auto setThreads = symbol<void (*)(int)>(library, "openblas_set_num_threads"))
        setThreads(1);
    // Not in the public header but exported by the pthread build, which itself calls it before a
    // fork and at exit; the OpenMP and serial builds lack it and start no pool.
    if (auto endPool = symbol<int (*)()>(library, "blas_thread_shutdown_"))
        endPool();
    blas.sgemm = symbol<decltype(blas.sgemm)>(library, "cblas_sgemm");
    blas.sgemv = symbol<decltype(blas.sgemv)>(library, "cblas_sgemv");
    blas.sscal = symbol<decltype(blas.sscal)>(library, "cblas_sscal");
    if (!blas.sgemm || !blas.sgemv || !blas.sscal)
        blas = SED_OPENBLAS{};
    return blas; // the library stays loaded for the process's life
}

} // namespace

const SED_OPENBLAS *sed_openblas()
{
    static const SED_OPENBLAS blas = load();
    return blas.sgemm ? &blas : nullptr;
}
