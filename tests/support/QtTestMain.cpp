#include "support/TestWorld.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Test discovery only lists names: no world, no application, no display.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();

    keldratest::enterPrivateWorld();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
