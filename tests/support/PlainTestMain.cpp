/*
 * Runs the tests in a private world, which mere listing skips.
 */
#include "support/TestWorld.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (!::testing::GTEST_FLAG(list_tests))
        keldratest::enterPrivateWorld();
    return RUN_ALL_TESTS();
}
