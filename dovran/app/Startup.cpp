#include "dovran/app/Startup.h"

#include "platform/os/PublicFolder.h"
#include "platform/os/ScreenProbe.h"
#include "platform/vantrace/Vantrace.h"

#include <QFile>

namespace Orlune {

namespace {

constexpr int kHighDpiMinWidth = 1280;
constexpr int kHighDpiMinHeight = 768;
constexpr int kCrashReportProduct = 39783;
constexpr int kCrashReportMode = 1;

} // namespace

bool displaySupportsHighDpi(int width, int height)
{
    return width >= kHighDpiMinWidth && height >= kHighDpiMinHeight;
}

bool screenSupportsHighDpi()
{
    int width = 0;
    int height = 0;
    return platform::primaryDisplaySize(&width, &height) && displaySupportsHighDpi(width, height);
}

void startCrashReporter()
{
    if (Vantrace::ordinal1() == 0)
        return;
    const QByteArray dumpFolder = QFile::encodeName(platform::usersRoot() + QStringLiteral("Public/Keldra"));
    Vantrace::ordinal3(dumpFolder.constData());
    Vantrace::ordinal6(kCrashReportProduct);
    Vantrace::ordinal7(kCrashReportMode);
}

} // namespace Orlune
