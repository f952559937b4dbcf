#include "dovran/app/TServer.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

// The application services need the application object itself (its names and its public path),
// so this binary builds a TServer where the shared Qt main builds a plain QApplication.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();

    keldratest::enterPrivateWorld();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Orlune::TServer app(argc, argv);
    Orlune::TServer::instance = &app;
    return RUN_ALL_TESTS();
}
