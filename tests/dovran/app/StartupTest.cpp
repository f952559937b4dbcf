#include "AppTestSupport.h"

#include "dovran/app/Startup.h"
#include "dovran/app/settings/LocationsSetting.h"
#include "dovran/app/settings/SettingKeys.h"
#include "dovran/app/text/LeakLevelTable.h"

#include <gtest/gtest.h>

namespace {

TEST(Startup, HighDpiScalingNeedsBothTheWidthAndTheHeight)
{
    struct Case
    {
        int width;
        int height;
        bool highDpi;
    };
    const Case cases[] = {
        {1280, 768, true}, {1920, 1080, true}, {1279, 1024, false}, {1920, 767, false}, {0, 0, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Orlune::displaySupportsHighDpi(c.width, c.height), c.highDpi) << c.width << " x " << c.height;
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
        locations.setValue(Orlune::SettingKeys::kLeakLevelData, QStringLiteral("1,0,5;2,5,30000000"));
    }
    Orlune::writeDefaultLeakLevelTableWhenNeeded();
    EXPECT_EQ(Orlune::LocationsSetting().leakLevelData(), QStringLiteral("1,0,5;2,5,30000000"));
}

} // namespace
