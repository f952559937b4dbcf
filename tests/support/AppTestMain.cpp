#include "dovran/app/EasyLog.h"
#include "dovran/app/StartupOptions.h"
#include "dovran/app/TServer.h"
#include "platform/os/KeptScreen.h"
#include "support/TestWorld.h"

#include <cstdio>
#include <gtest/gtest.h>

// Tests of code that needs the workstation's services run inside a started application object,
// as the program does: message handler, single instance, worker threads, log and queues.
int main(int argc, char **argv)
{
    if (!keldratest::beginQtTestRun(&argc, argv))
        return RUN_ALL_TESTS();
    qInstallMessageHandler(Orlune::EasyLog::qtMessageHandler);
    Orlune::TServer app(argc, argv);
    platform::keepScreenReachable();
    if (!app.init(Orlune::StartupOptions())) {
        std::fprintf(stderr, "the application object did not start\n");
        return 1;
    }
    const int result = RUN_ALL_TESTS();
    app.release();
    return result;
}
