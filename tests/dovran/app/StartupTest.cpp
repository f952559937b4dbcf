/*
 * Tests two startup decisions: whether the display is large enough for high DPI scaling, and
 * whether the stored leak level table gives way to the default. Each rule is first checked as a
 * plain function over a table of cases, then through its real source: an X server with declared
 * monitors, reached through DISPLAY, or the settings store.
 */
#include "AppTestSupport.h"
#include "XDisplayWatch.h"

#include "dovran/app/Startup.h"
#include "dovran/base/settings/LocationsSetting.h"
#include "dovran/base/settings/SettingKeys.h"
#include "dovran/base/text/LeakLevelTable.h"

#include "platform/os/ScreenProbe.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(Startup, HighDpiScalingNeedsBothTheWidthAndTheHeight)
{
    struct Case
    {
        int width;
        int height;
        bool highDpi;
    };
    // The limits are 1280 and 768, both included; 1279 or 767 alone is enough to refuse.
    const Case cases[] = {
        {1280, 768, true}, {1920, 1080, true}, {1279, 1024, false}, {1920, 767, false}, {0, 0, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Orlune::displaySupportsHighDpi(c.width, c.height), c.highDpi) << c.width << " x " << c.height;
}

// Monitors sit in one row, so there is an x offset but no y.
struct Monitor
{
    const char *name;
    int x;
    int width;
    int height;
    bool primary;
};

// Declares the monitors of an X screen the way xrandr --setmonitor does, side by side.
void declareMonitors(Display *display, const std::vector<Monitor> &monitors)
{
    for (const Monitor &each : monitors) {
        // Fields not set below stay zero, including y and the output count.
        XRRMonitorInfo info = {};
        info.name = XInternAtom(display, each.name, False);
        info.primary = each.primary;
        info.x = each.x;
        info.width = each.width;
        info.height = each.height;
        // Millimetres, at four pixels each: 1024 pixels become 256.
        info.mwidth = each.width / 4;
        info.mheight = each.height / 4;
        XRRSetMonitor(display, DefaultRootWindow(display), &info);
    }
    // Waits until the server has handled the requests, so the monitors are in place before the
    // probe looks.
    XSync(display, False);
}

// The probe reads the DISPLAY of the process: pointed at a server for a scope.
class DisplayVariable
{
public:
    explicit DisplayVariable(const QString &name)
        : m_old(qgetenv("DISPLAY"))
        , m_had(qEnvironmentVariableIsSet("DISPLAY"))
    {
        qputenv("DISPLAY", name.toLatin1());
    }
    ~DisplayVariable()
    {
        // A variable that was set but empty is put back as empty, not removed.
        if (m_had)
            qputenv("DISPLAY", m_old);
        else
            qunsetenv("DISPLAY");
    }

private:
    QByteArray m_old;
    bool m_had;
};

// Two 1024 x 768 monitors make one 2048 x 768 X screen: the primary monitor decides, not the screen
// that spans both.
TEST(Startup, HighDpiDecisionMeasuresThePrimaryMonitorNotTheWholeScreen)
{
    struct Case
    {
        const char *what;
        const char *screen;
        std::vector<Monitor> monitors;
        int width;
        int height;
        bool highDpi;
    };
    // A screen is as wide as its monitors together: 1024 + 1280 = 2304. In the third case that
    // whole screen would pass both limits, while its primary 1024 x 768 monitor does not. Without
    // declared monitors the screen itself is measured.
    const Case cases[] = {
        {"two 1024 x 768 monitors, none marked primary", "2048x768x24",
         {{"LEFT", 0, 1024, 768, false}, {"RIGHT", 1024, 1024, 768, false}}, 1024, 768, false},
        {"a 1024 x 768 monitor beside a primary 1280 x 768 one", "2304x768x24",
         {{"LEFT", 0, 1024, 768, false}, {"RIGHT", 1024, 1280, 768, true}}, 1280, 768, true},
        {"a primary 1024 x 768 monitor beside a 1280 x 800 one", "2304x800x24",
         {{"LEFT", 0, 1024, 768, true}, {"RIGHT", 1024, 1280, 800, false}}, 1024, 768, false},
        {"one screen, no monitors declared", "1280x800x24", {}, 1280, 800, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        apptest::XDisplayWatch server(QString::fromLatin1(c.screen));
        ASSERT_TRUE(server.isRunning());
        declareMonitors(server.display(), c.monitors);
        // Declared after the server, so DISPLAY is restored before the server object goes.
        const DisplayVariable display(server.name());
        int width = 0;
        int height = 0;
        ASSERT_TRUE(platform::primaryDisplaySize(&width, &height));
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(Orlune::screenSupportsHighDpi(), c.highDpi);
    }
}

TEST(Startup, LeakLevelTableIsReplacedWhenUnsetOrItsLastMinimumIsOutOfRange)
{
    struct Case
    {
        const char *name;
        bool tableSet;
        const char *table;
        bool replaced;
    };
    // Entries are split by semicolons and fields by commas; the second field of the last entry is
    // its minimum. 9999000 is still accepted and 10000000 is not. A last entry without exactly
    // three fields, or with a minimum that is no number, leaves a set table alone; a trailing
    // semicolon makes that last entry empty. An unset flag replaces the table whatever it holds.
    const Case cases[] = {
        {"never set", false, "1,0,1000;2,1000,2000", true},
        {"never set and empty", false, "", true},
        {"last maximum above the limit, minimum not", true, "1,0,1000;2,500,30000000", false},
        {"last minimum above the limit", true, "1,0,1000;2,10000000,20000000", true},
        {"last minimum at the limit", true, "1,0,1000;2,9999000,20000000", false},
        {"last entry with two fields", true, "1,0,1000;2,10000000", false},
        {"last entry with four fields", true, "1,0,1000;2,10000000,20000000,4", false},
        {"last minimum not a number", true, "1,0,1000;2,many,20000000", false},
        {"trailing separator", true, "1,0,1000;2,10000000,20000000;", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Orlune::leakLevelTableNeedsDefault(c.tableSet, QString::fromUtf8(c.table)), c.replaced) << c.name;
}

class StartupStore : public apptest::FreshStoreTest
{
};

TEST_F(StartupStore, DefaultLeakLevelTableIsWrittenWithItsFlag)
{
    Orlune::writeDefaultLeakLevelTableWhenNeeded();
    {
        Orlune::LocationsSetting locations;
        EXPECT_TRUE(locations.isLeakLevelSet());
        EXPECT_EQ(locations.leakLevelData(), Orlune::defaultLeakLevelText());
        // The last minimum is 5, and the large maximum does not matter, so the second call must
        // keep this table.
        locations.setValue(Orlune::SettingKeys::kLeakLevelData, QStringLiteral("1,0,5;2,5,30000000"));
    }
    Orlune::writeDefaultLeakLevelTableWhenNeeded();
    EXPECT_EQ(Orlune::LocationsSetting().leakLevelData(), QStringLiteral("1,0,5;2,5,30000000"));
}

} // namespace
