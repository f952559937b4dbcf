// The main of benchmarks that need the widgets application object and nothing else of the
// application: the application's heap settings, offscreen unless the caller chose a platform;
// prints the gathered ratio lines last.
#include "platform/os/HeapSettings.h"
#include "support/RatioLines.h"

#include <QApplication>

#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
    platform::keepHeapForPictures();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    keldrabench::printRatioLines();
    return 0;
}
