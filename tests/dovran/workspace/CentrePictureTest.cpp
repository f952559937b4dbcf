/*
 * Checks how the centre widget turns the current picture into an image and paints it. The fixture
 * imports one sample and makes it current; edits then go through the tool bar or the manager, and
 * the widget's image is read back directly after each. Expected images are composed separately
 * with AudioImageCreator from a snapshot of the same picture. The painting test compares single
 * pixels of a grabbed widget with the image scaled by Qt.
 */
#include "WorkspaceSamples.h"

#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioImageCreator.h"
#include "dovran/picture/PictureSnapshot.h"
#include "dovran/workspace/AudioCenterPictureWidget.h"
#include "dovran/workspace/TopToolWidget.h"
#include "platform/zorvik/WorkspaceControls.h"
#include "support/SamplePictures.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Orlune;

namespace {

// Each test starts with exactly one picture, already current in the manager. Its id is taken from
// the start of the map, which is valid only after the size has been asserted.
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
    // An id the manager does not know must leave the widget with a null image.
    centre.onCurrentPicChanged("unknown");
    EXPECT_TRUE(centre.image().isNull());
    centre.onCurrentPicChanged(id);
    ASSERT_FALSE(centre.image().isNull());

    // A palette choice in the tool bar reaches the picture through the manager alone: the widget
    // shows the composition with that palette and the picture's opacity.
    tools.PseudoColorCombo->setCurrentIndex(tools.PseudoColorCombo->findData(13));
    // Builds the expected image from a copy of the picture's state, so the picture itself stays
    // unedited. Both changed flags are set along with the values to mark them as the user's
    // choice.
    const auto composed = [this](int palette, int opacity) {
        PictureSnapshot snapshot = PictureSnapshot::of(*samples.manager().picture(id));
        snapshot.paletteChanged = snapshot.opacityChanged = true;
        snapshot.palette = palette;
        snapshot.opacity = opacity;
        return AudioImageCreator().createImage(snapshot);
    };
    EXPECT_EQ(centre.image(), composed(13, keldratest::SampleFacts::opacity));

    // Opacity changes only how much of the cloud covers the visible image: with alpha
    // trunc(opacity x 2.55), every pixel lies that share of the way from the picture at opacity 0
    // to the one at 100 (within the rounding of 8-bit blending).
    samples.manager().setPellucidity(id, 0);
    // Opacity 0 and 100 give the two ends between which the other opacities are measured; the
    // palette chosen above stays in force for both.
    const QImage none = centre.image();
    samples.manager().setPellucidity(id, 100);
    const QImage full = centre.image();
    ASSERT_EQ(full, composed(13, 100));
    // Looks at every second pixel in both directions, about a quarter of them: 5000 covered pixels
    // give some 1250 hits, above the limit of 1000. Without enough cloud the comparison below
    // would prove little.
    int covered = 0;
    for (int y = 0; y < full.height(); y += 2)
        for (int x = 0; x < full.width(); x += 2)
            covered += full.pixel(x, y) != none.pixel(x, y);
    ASSERT_GT(covered, 1000) << "the sample's cloud covers some 5000 pixels";
    // The alphas are worked out by hand: 70 x 2.55 = 178.5 gives 178, and 25 x 2.55 = 63.75 gives
    // 63.
    for (const auto &[opacity, alpha] : {std::pair<int, int>{70, 178}, {25, 63}}) {
        samples.manager().setPellucidity(id, opacity);
        const QImage shown = centre.image();
        ASSERT_EQ(shown.size(), full.size());
        int worst = 0;
        QPoint worstAt;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb a = none.pixel(x, y), b = full.pixel(x, y), got = shown.pixel(x, y);
                // For a channel of 100 at opacity 0 and 200 at 100, alpha 178 expects 100 + 100 x
                // 178 / 255, about 169.8. The alpha is copied into the capture because C++17 does
                // not let a lambda capture a structured binding by name; inside, a is that alpha
                // and not the pixel.
                const auto between = [a = alpha](int zero, int hundred) { return zero + (hundred - zero) * a / 255.0; };
                const double off = std::max({std::abs(qRed(got) - between(qRed(a), qRed(b))),
                                             std::abs(qGreen(got) - between(qGreen(a), qGreen(b))),
                                             std::abs(qBlue(got) - between(qBlue(a), qBlue(b)))});
                if (off > worst) {
                    // Rounded up, so a deviation of 2.2 counts as 3 and the limit below holds for
                    // the exact value too.
                    worst = int(std::ceil(off));
                    worstAt = QPoint(x, y);
                }
            }
        EXPECT_LE(worst, 3) << "opacity " << opacity << ", worst at " << worstAt.x() << "," << worstAt.y();
    }
}

TEST_F(CentreFixture, PaintsScaledToFitAndCentred)
{
    AudioCenterPictureWidget centre;
    centre.onCurrentPicChanged(id);
    const QImage image = centre.image();
    ASSERT_FALSE(image.isNull());

    // Tall widget: full width, centred vertically.
    centre.resize(400, 700);
    // grab renders the widget without showing it, so the test needs no window on screen.
    const QImage tall = centre.grab().toImage();
    // The width decides the scale here. An image of 320 by 240 would become 400 by 300, with bands
    // of 200 above and below; the checks then look at the middle of each band, at heights 100 and
    // 600.
    const int height = image.height() * 400 / image.width();
    const int top = (700 - height) / 2;
    const QColor background = tall.pixelColor(200, 2);
    EXPECT_EQ(tall.pixelColor(200, top / 2), background);
    EXPECT_EQ(tall.pixelColor(200, 700 - top / 2), background);
    const QImage expected = image.scaled(400, 700, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    EXPECT_EQ(tall.pixelColor(200, top + height / 2), expected.pixelColor(200, height / 2));

    // A widget smaller than the image in both directions never gets a negative offset.
    centre.resize(30, 20);
    // The scaled image fits inside the widget, so both offsets are zero or more. An image of 320
    // by 240 would become 26 by 20 and start at (2, 0); its first pixel has to appear there.
    const QImage small = centre.grab().toImage();
    const QImage smallExpected = image.scaled(30, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    EXPECT_EQ(small.pixelColor((30 - smallExpected.width()) / 2, (20 - smallExpected.height()) / 2),
              smallExpected.pixelColor(0, 0));
}
