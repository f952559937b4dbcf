#include "dovran/app/Startup.h"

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

} // namespace
