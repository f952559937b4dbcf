#include "WorkspaceSamples.h"

#include "dovran/picture/AudioPicture.h"
#include "dovran/workspace/AudioCenterPictureWidget.h"
#include "dovran/workspace/TopToolWidget.h"
#include "platform/zorvik/WorkspaceControls.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace Orlune;

namespace {

struct CentreFixture : ::testing::Test
{
    WorkspaceSamples samples;
    TopToolWidget tools;
    QString id;

    void SetUp() override
    {
        tools.importPaths({samples.picture("one.jpeg", "2024:05:17 09:30:00")});
        ASSERT_EQ(samples.manager().pictures().size(), 1u);
        id = samples.manager().pictures().begin()->first;
        samples.manager().setCurrentPictureId(id);
    }
};

} // namespace

TEST_F(CentreFixture, ComposesTheCurrentPictureAndRecomposesOnDisplayEdits)
{
    AudioCenterPictureWidget centre;
    centre.onCurrentPicChanged("unknown");
    EXPECT_TRUE(centre.image().isNull());
    centre.onCurrentPicChanged(id);
    const QImage first = centre.image();
    ASSERT_FALSE(first.isNull());

    // A palette choice in the tool bar reaches the picture through the manager alone.
    tools.PseudoColorCombo->setCurrentIndex(tools.PseudoColorCombo->findData(13));
    const QImage iron = centre.image();
    EXPECT_EQ(iron.size(), first.size());
    EXPECT_NE(iron, first);
    samples.manager().setPellucidity(id, 100);
    EXPECT_NE(centre.image(), iron);
}

TEST_F(CentreFixture, PaintsScaledToFitAndCentred)
{
    AudioCenterPictureWidget centre;
    centre.onCurrentPicChanged(id);
    const QImage image = centre.image();
    ASSERT_FALSE(image.isNull());

    // Tall widget: full width, centred vertically.
    centre.resize(400, 700);
    const QImage tall = centre.grab().toImage();
    const int height = image.height() * 400 / image.width();
    const int top = (700 - height) / 2;
    const QColor background = tall.pixelColor(200, 2);
    EXPECT_EQ(tall.pixelColor(200, top / 2), background);
    EXPECT_EQ(tall.pixelColor(200, 700 - top / 2), background);
    const QImage expected = image.scaled(400, 700, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    EXPECT_EQ(tall.pixelColor(200, top + height / 2), expected.pixelColor(200, height / 2));

    // A widget smaller than the image in both directions never gets a negative offset.
    centre.resize(30, 20);
    const QImage small = centre.grab().toImage();
    const QImage smallExpected = image.scaled(30, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    EXPECT_EQ(small.pixelColor((30 - smallExpected.width()) / 2, (20 - smallExpected.height()) / 2),
              smallExpected.pixelColor(0, 0));
}
