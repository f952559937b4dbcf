#include "engines/sed/sed_blas.h"
#include "engines/sed/openblas/sed_openblas.h"
#include "engines/sed/sed_tensor_ops.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

int threadsOfThisProcess()
{
    int count = 0;
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

// The library when this process has loaded it, else null; loads nothing itself.
void *loadedOpenBlas()
{
    return ::dlopen("libopenblas.so.0", RTLD_LAZY | RTLD_NOLOAD);
}

SED_TENSOR matrix(std::vector<float> &values, int32_t rows, int32_t columns)
{
    SED_TENSOR t{};
    t.dims[0] = rows;
    t.dims[1] = columns;
    t.strides[0] = columns;
    t.strides[1] = 1;
    t.rank = 2;
    t.capacity = rows * columns;
    t.elemSize = 4;
    t.data = values.data();
    return t;
}

// What goes wrong with the first product of a process that has not loaded OpenBLAS: empty when
// nothing does. That product loads it with one thread and no pool left running, and comes out right.
std::string firstProductFault()
{
    if (loadedOpenBlas())
        return "OpenBLAS was loaded before any product";
    const int threadsBefore = threadsOfThisProcess();

    // Large enough that a pooled OpenBLAS would split it across threads.
    constexpr int32_t n = 256;
    std::vector<float> a(n * n, 1.0f), b(n * n, 2.0f), c(n * n, -1.0f);
    SED_TENSOR ta = matrix(a, n, n), tb = matrix(b, n, n), tc = matrix(c, n, n);
    if (sed_tensor_gemm(&ta, false, &tb, false, 0.0f, &tc) != 1)
        return "the first product failed";
    for (float value : c)
        if (value != 2.0f * n)
            return "the first product gave " + std::to_string(value) + " for " + std::to_string(2 * n);

    void *library = loadedOpenBlas();
    if (!library)
        return "the first product did not load OpenBLAS";
    auto threads = reinterpret_cast<int (*)()>(::dlsym(library, "openblas_get_num_threads"));
    const int count = threads ? threads() : -1;
    ::dlclose(library); // the reference RTLD_NOLOAD took
    if (count != 1)
        return "OpenBLAS runs " + std::to_string(count) + " threads";
    if (threadsOfThisProcess() != threadsBefore)
        return "the pool OpenBLAS started on loading is still running";
    return {};
}

} // namespace

// A process loads OpenBLAS once, so the first product runs in a process of its own (the test
// program started again for it): every run of the test sees a first load. The later products of
// this process come out right too.
TEST(SedOpenBlas, LoadedByTheFirstProductOnOneThread)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::string fault = firstProductFault();
            std::fputs(fault.c_str(), stderr);
            std::exit(fault.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");

    const SED_OPENBLAS *blas = sed_openblas();
    ASSERT_NE(blas, nullptr);
    EXPECT_EQ(sed_openblas(), blas);
    std::vector<float> a2{1, 2, 3, 4}, b2{5, 6, 7, 8}, c2(4), x{1, -1}, y{10, 20};
    SED_TENSOR ta2 = matrix(a2, 2, 2), tb2 = matrix(b2, 2, 2), tc2 = matrix(c2, 2, 2);
    ASSERT_EQ(sed_tensor_gemm(&ta2, false, &tb2, true, 0.0f, &tc2), 1);
    EXPECT_EQ(c2, (std::vector<float>{17, 23, 39, 53}));
    SED_TENSOR tx{}, ty{};
    tx = matrix(x, 2, 1);
    tx.rank = 1;
    tx.strides[0] = 1;
    ty = matrix(y, 2, 1);
    ty.rank = 1;
    ty.strides[0] = 1;
    ASSERT_EQ(sed_tensor_gemv(&ty, 2.0f, &ta2, &tx, 1.0f), 1);
    EXPECT_EQ(y, (std::vector<float>{8, 18}));
    ASSERT_EQ(sed_tensor_scale(&tc2, 0.5f), 1);
    EXPECT_EQ(c2, (std::vector<float>{8.5f, 11.5f, 19.5f, 26.5f}));
}
