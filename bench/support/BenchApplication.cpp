#include "support/BenchApplication.h"

#include "dovran/app/EasyLog.h"
#include "dovran/app/StartupOptions.h"
#include "dovran/app/TServer.h"
#include "platform/os/HeapSettings.h"
#include "support/BenchWorld.h"

#include <cstdlib>
#include <filesystem>

namespace keldrabench {

int runInApplication(int argc, char **argv, const BenchApplicationOptions &options,
                     const std::function<int(const std::string &world)> &run)
{
    // The heap as the application sets it: without, every picture-sized buffer of a paint or a
    // report is mapped anew and its pages faulted in, which the program does not pay.
    platform::keepHeapForPictures();
    const std::string world = makePrivateWorld();
    if (options.quietDebug)
        ::setenv("QT_LOGGING_RULES", "default.debug=false", 1);
    if (options.easyLog)
        qInstallMessageHandler(Orlune::EasyLog::qtMessageHandler);
    int result = 1;
    {
        Orlune::TServer app(argc, argv);
        if (app.init(Orlune::StartupOptions()))
            result = run(world);
        app.release();
    }
    std::filesystem::remove_all(world);
    return result;
}

QString outputFolder(const std::string &world)
{
    if (const char *keep = std::getenv("KELDRA_BENCH_KEEP"))
        return QString::fromLocal8Bit(keep) + QStringLiteral("/");
    return QString::fromStdString(world) + QStringLiteral("/");
}

} // namespace keldrabench
