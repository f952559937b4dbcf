/*
 * Runs the tests under a QApplication, or without one when beginQtTestRun answers false.
 */
#include "platform/os/KeptScreen.h"
#include "support/TestWorld.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (!keldratest::beginQtTestRun(&argc, argv))
        return RUN_ALL_TESTS();
    QApplication app(argc, argv);
    platform::keepScreenReachable();
    return RUN_ALL_TESTS();
}
