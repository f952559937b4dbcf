#include "dovran/picture/BlasThreads.h"

#include <cblas.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

int threadsOfThisProcess()
{
    int count = 0;
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

} // namespace

// The pool OpenBLAS started on loading is gone afterwards, and products still come out right on
// the calling thread.
TEST(BlasThreads, PoolEndsAndProductsStillWork)
{
    const int poolThreads = openblas_get_num_threads() - 1;
    const int before = threadsOfThisProcess();
    Orlune::keepBlasOnOneThread();
    EXPECT_EQ(openblas_get_num_threads(), 1);
    EXPECT_EQ(threadsOfThisProcess(), before - poolThreads);

    // Large enough that a pooled OpenBLAS would split it across threads.
    constexpr int n = 256;
    std::vector<float> a(n * n, 1.0f), b(n * n, 2.0f), c(n * n, -1.0f);
    cblas_sgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, n, n, n, 1.0f, a.data(), n, b.data(), n, 0.0f, c.data(), n);
    for (float value : c)
        ASSERT_EQ(value, 2.0f * n);
    const float a2[] = {1, 2, 3, 4}, b2[] = {5, 6, 7, 8};
    float c2[4] = {};
    cblas_sgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, 2, 2, 2, 1.0f, a2, 2, b2, 2, 0.0f, c2, 2);
    EXPECT_EQ(c2[0], 19.0f);
    EXPECT_EQ(c2[1], 22.0f);
    EXPECT_EQ(c2[2], 43.0f);
    EXPECT_EQ(c2[3], 50.0f);
}
