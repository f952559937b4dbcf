/*
 * Holds start-up checks and steps that need no application object: the display size rule, the
 * crash reporter's set-up and the repair of the stored leak-level table. The two decisions,
 * displaySupportsHighDpi and leakLevelTableNeedsDefault, work on plain values, and their callers
 * fetch these from the display or the settings.
 */
#include "dovran/app/Startup.h"

#include "dovran/base/settings/LocationsSetting.h"
#include "dovran/base/settings/SettingKeys.h"
#include "dovran/base/text/LeakLevelTable.h"
#include "dovran/base/text/SharedConstants.h"
#include "platform/os/ScreenProbe.h"
#include "platform/vantrace/Vantrace.h"

#include <QFile>
#include <QStringList>

namespace Orlune {

namespace {

constexpr int kHighDpiMinWidth = 1280;
constexpr int kHighDpiMinHeight = 768;
constexpr int kCrashReportProduct = 39783;
constexpr int kCrashReportMode = 1;
constexpr qint64 kLeakLevelResetMinimum = 9999000;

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
    const QByteArray dumpFolder = QFile::encodeName(fixedPublicFolder() + QStringLiteral("Keldra"));
    Vantrace::ordinal3(dumpFolder.constData());
    Vantrace::ordinal6(kCrashReportProduct);
    Vantrace::ordinal7(kCrashReportMode);
}

bool leakLevelTableNeedsDefault(bool tableSet, const QString &table)
{
    if (!tableSet)
        return true;
    // "1,5,9;0,9999001,9" is replaced, since its last entry has three fields and 9999001 is above
    // the limit. A table ending in ";" has an empty last entry and stays; a minimum that is no
    // number reads as 0 and stays too.
    const QStringList last = table.split(QLatin1Char(';')).last().split(QLatin1Char(','));
    return last.size() == 3 && last[1].toLongLong() > kLeakLevelResetMinimum;
}

void writeDefaultLeakLevelTableWhenNeeded()
{
    LocationsSetting locations;
    if (!leakLevelTableNeedsDefault(locations.isLeakLevelSet(), locations.leakLevelData()))
        return;
    locations.setLeakLevelSet();
    locations.setValue(SettingKeys::kLeakLevelData, defaultLeakLevelText());
}

} // namespace Orlune
