// The newcomer's sample pictures: each as a camera would write it, its cloud over the drawn
// object once loaded, and saved without anything cut off.
#include "PictureSampleFiles.h"

#include "dovran/picture/AudioImageCreator.h"
#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/CompositionLayout.h"
#include "dovran/picture/PictureSnapshot.h"
#include "support/EnglishCatalogue.h"
#include "support/QtPrinters.h"

#include <QFontMetrics>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

using namespace Orlune;
using keldratest::SampleFacts;

namespace {

// The centre of the flange that the generator draws at the source, in display pixels: found by
// its colour in the visible image as the display shows it.
QPointF flangeOnDisplay(const AudioPicture &picture)
{
    const QImage shown = picture.visibleImage();
    const QColor flange = SampleFacts::flangeColour();
    double sx = 0, sy = 0;
    int count = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QColor c = shown.pixelColor(x, y);
            // Each channel may be up to 19 levels off, because JPEG compression shifts the drawn
            // colour a little.
            if (std::abs(c.red() - flange.red()) < 20 && std::abs(c.green() - flange.green()) < 20
                && std::abs(c.blue() - flange.blue()) < 20) {
                // A pixel's centre lies half a pixel in from its index: a flange on columns 10 to
                // 12 averages to 11.5, the middle of its span from 10 to 13.
                sx += x + 0.5;
                sy += y + 0.5;
                ++count;
            }
        }
    // No match would mean a division by zero; a point this far outside the picture makes the
    // caller's distance check fail instead.
    if (count == 0)
        return QPointF(-1000, -1000);
    const auto display = picture.fileDisplayConfig();
    // Scaled from the visible image's pixels to display pixels, the unit of cloudMaximumOnDisplay,
    // so that the two points can be compared.
    return QPointF(sx / count * display.displayWidth / shown.width(), sy / count * display.displayHeight / shown.height());
}

// Where the composition draws the cloud's maximum, in display pixels (the imaging region's).
QPointF cloudMaximumOnDisplay(const AudioPicture &picture)
{
    const PictureSnapshot s = PictureSnapshot::of(picture);
    // The region is kept in thousandths of the display: a regionLeft of 250 on a display 800
    // pixels wide starts at pixel 200.
    const double left = s.regionLeft * s.displayWidth / 1000.0, top = s.regionTop * s.displayHeight / 1000.0;
    const double width = s.regionWidth * s.displayWidth / 1000.0, height = s.regionHeight * s.displayHeight / 1000.0;
    // The maximum is a fraction of the region, not of the display, so it counts from the region's
    // corner.
    return QPointF(left + width * s.maxColumnFraction, top + height * s.maxRowFraction);
}

// Goes through a written file, so the tests see what the loader makes of the bytes rather than the
// options they came from.
std::unique_ptr<AudioPicture> load(PictureSampleFiles &files, const keldratest::NamedSample &sample)
{
    return PictureSampleFiles::load(
        files.write(QString::fromLatin1(sample.name) + ".jpeg", keldratest::samplePictureFile(sample.options)));
}

} // namespace

TEST(SamplePictures, TheCloudOfEachLoadedSampleLiesOverTheDrawnObject)
{
    PictureSampleFiles files;
    for (const keldratest::NamedSample &sample : keldratest::newcomerSamples()) {
        SCOPED_TRACE(sample.name);
        const auto picture = load(files, sample);
        ASSERT_NE(picture, nullptr);
        const QPointF flange = flangeOnDisplay(*picture);
        const QPointF cloud = cloudMaximumOnDisplay(*picture);
        // A map cell is 13 x 11 display pixels, and the maximum is reported at its corner.
        EXPECT_LT(std::hypot(flange.x() - cloud.x(), flange.y() - cloud.y()), 20.0)
            << "flange at " << flange.x() << "," << flange.y() << ", cloud at " << cloud.x() << "," << cloud.y();
    }
}

TEST(SamplePictures, EachIsConsistentAndItsSaveCutsNothingOff)
{
    // The width of a text depends on its language, so the catalogue has to be in place before the
    // layout is made.
    const keldratest::EnglishCatalogue english;
    ASSERT_TRUE(english.loaded());
    PictureSampleFiles files;
    for (const keldratest::NamedSample &sample : keldratest::newcomerSamples()) {
        SCOPED_TRACE(sample.name);
        const auto picture = load(files, sample);
        ASSERT_NE(picture, nullptr);
        const QSize display(picture->fileDisplayConfig().displayWidth, picture->fileDisplayConfig().displayHeight);
        EXPECT_EQ(picture->acousticImage().size(), display) << "the acoustic image is what the display showed";

        AudioImageCreator creator;
        const QImage saved = creator.composeImage(*picture);
        ASSERT_EQ(saved.size(), display);
        QImage canvas(display, QImage::Format_ARGB32);
        // Nothing is painted here: the painter only supplies the metrics of an 11 point font,
        // which the layout is built from and the box widths are checked against.
        QPainter painter(&canvas);
        QFont font = painter.font();
        font.setPointSize(11);
        painter.setFont(font);
        const CompositionLayout layout = CompositionLayout::forCompose(PictureSnapshot::of(*picture), display,
                                                                       display.height(), painter.fontMetrics());
        const QRect whole(QPoint(0, 0), display);
        EXPECT_TRUE(whole.contains(layout.colorBar));
        EXPECT_TRUE(whole.contains(layout.logo));
        // The chart is optional, and a null rectangle says that none was laid out.
        EXPECT_TRUE(layout.prpdChart.isNull() || whole.contains(layout.prpdChart));
        for (const CompositionLayout::Box &box : layout.boxes) {
            SCOPED_TRACE(box.text.toStdString());
            EXPECT_TRUE(whole.contains(box.rect));
            // A box can lie wholly inside the image and still be too narrow for its text, so the
            // width is checked on its own.
            EXPECT_LE(painter.fontMetrics().horizontalAdvance(box.text), box.rect.width());
        }
    }
}
