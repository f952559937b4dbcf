/*
 * Pins shared version texts, folders and values to expected results, so changing one means
 * changing its expectation here too.
 */
#include "AppTestSupport.h"

#include "dovran/base/text/SharedConstants.h"
#include "dovran/base/text/VersionTexts.h"
#include "platform/os/PublicFolder.h"

#include <QDir>

using namespace Orlune;

TEST(SharedConstants, VersionTexts)
{
    EXPECT_EQ(softwareVersion(), "v1.1.5.3");
    EXPECT_EQ(measureLibVersion(), "v1.1.10");
    // Only the start is fixed; the rest of the build text may vary.
    EXPECT_TRUE(buildVersion().startsWith("build"));
}

TEST(SharedConstants, FixedFoldersAndValues)
{
    // Both save folders hang off the public folder and differ only in the name between.
    const QString publicRoot = platform::usersRoot() + "Public/";
    EXPECT_EQ(brandedSaveAsFolder(), publicRoot + "Keldra/SaveAs/");
    EXPECT_EQ(neutralSaveAsFolder(), publicRoot + "Acoustic/SaveAs/");
    EXPECT_EQ(pictureFileSuffix(), ".jpeg");
    EXPECT_EQ(translationFilePrefix(), "Editor");
    EXPECT_EQ(chartScratchFolder(), QDir::tempPath() + "/DiagramFile/");
    EXPECT_EQ(ruleAlarmColor(), QColor(255, 0, 0, 255));
}
