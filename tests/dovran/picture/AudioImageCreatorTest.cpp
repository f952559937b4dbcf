/*
 * Checks how a picture snapshot becomes an image, first as a computed layout of rectangles and
 * texts, then as drawn pixels. Tests take a fixture snapshot, change a few fields and pass it to
 * CompositionLayout or to AudioImageCreator. The creator lays cloud and marker over the visible
 * image, and the composed and report images add their bar and boxes to that. Layout expectations
 * are worked out from measured text widths, so they hold for different fonts, while the golden
 * comparisons need one fixed font.
 */
#include "CompositionFixture.h"
#include "GoldenImage.h"
#include "support/EnglishCatalogue.h"
#include "support/PinnedFont.h"

#include "dovran/picture/AudioImageCreator.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/picture/CompositionLayout.h"
#include "support/QtPrinters.h"

#include <QBuffer>
#include <QLocale>
#include <QPainter>
#include <QVector>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

using Orlune::AudioImageCreator;
using Orlune::CompositionLayout;
using Orlune::PictureSnapshot;

namespace {

// The metrics of the composer's font: the painter's default font at 11 points on an image.
QFontMetrics composeMetrics()
{
    // The image's resolution turns 11 points into pixels, so the widths match text drawn on an
    // image. One static image serves each call and takes one active painter at a time, so this
    // must not run on two threads at once.
    static QImage device(8, 8, QImage::Format_ARGB32);
    QPainter painter(&device);
    QFont font = painter.font();
    font.setPointSize(11);
    painter.setFont(font);
    return painter.fontMetrics();
}

// How a box's left and right edges follow from its text width tw.
enum class Anchor {
    LeftAt,    // left = value, right = left + tw - 1
    CentredIn, // left = value + (span - tw) / 2, right = left + tw - 1
    RightAt,   // right = value, left = right - tw + 1
    Fixed,     // left = value, right = value + span - 1
};

struct ExpectedBox
{
    CompositionLayout::Role role;
    QString text;
    Anchor anchor;
    int value;
    // Read for CentredIn and Fixed only; the other anchors take their width from the text and pass
    // 0 here.
    int span;
    // Top and bottom are both inside the box: 4 and 23 make it 20 pixels high.
    int top;
    int bottom;
};

QRect expectedRect(const ExpectedBox &e)
{
    // The discharge background has an empty text and so a width of 0, which is why Fixed uses the
    // span instead.
    const int tw = composeMetrics().horizontalAdvance(e.text);
    int left = e.value;
    int right = e.value + tw - 1;
    if (e.anchor == Anchor::CentredIn) {
        // For a text 50 wide over the bar at 614, left is 614 + (20 - 50) / 2 = 599 and right is
        // 648. Integer division drops the half towards zero, so a width of 51 also starts at 599
        // and ends at 649.
        left = e.value + (e.span - tw) / 2;
        right = left + tw - 1;
    } else if (e.anchor == Anchor::RightAt) {
        right = e.value;
        left = right - tw + 1;
    } else if (e.anchor == Anchor::Fixed) {
        right = e.value + e.span - 1;
    }
    // QRect counts both corners as inside, hence the - 1 and + 1 above: from 599 to 648 the width
    // is 50.
    return QRect(QPoint(left, e.top), QPoint(right, e.bottom));
}

void expectBoxes(const CompositionLayout &layout, const std::vector<ExpectedBox> &expected)
{
    // Equal sizes are required before indexing. A failed assertion leaves this helper only, so the
    // checks after the call in the test still run.
    ASSERT_EQ(layout.boxes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("box " + std::to_string(i) + " " + expected[i].text.toStdString());
        EXPECT_EQ(layout.boxes[i].role, expected[i].role);
        EXPECT_EQ(layout.boxes[i].text, expected[i].text);
        EXPECT_EQ(layout.boxes[i].rect, expectedRect(expected[i]));
    }
}

using Role = CompositionLayout::Role;
// The trailing space belongs to the label and counts in its measured width.
const QString kMax = QStringLiteral("Max ");

// On the 664 x 480 reference: the bar at (614, 90); boxes above it from 64 to 83 and below it
// from 396 to 415; bottom texts end at x 653.
ExpectedBox maxLabel(const QString &value) { return {Role::MaxLabel, kMax + value, Anchor::LeftAt, 4, 0, 4, 23}; }
// 614 and 20 are the bar's left edge and width, so the value is centred on the bar. Six rows stay
// free on either side of it: 84 to 89 above, and 390 to 395 between its last row, 389, and the
// lower box.
ExpectedBox maxBox(const QString &value) { return {Role::MaxBox, value, Anchor::CentredIn, 614, 20, 64, 83}; }
ExpectedBox minBox(const QString &value) { return {Role::MinBox, value, Anchor::CentredIn, 614, 20, 396, 415}; }
// Bottom texts are 20 high and stacked upwards in steps of 26: the lowest starts at 454, the next
// at 428. Distance moves down to 454 when nothing is shown below it.
ExpectedBox bottom(Role role, const QString &text, int top)
{
    return {role, text, Anchor::RightAt, 653, 0, top, top + 19};
}

QRgb at(const QImage &image, int x, int y) { return image.pixel(x, y); }

// The limits leave room for smoothing and blending at the marker instead of asking for pure red.
bool reddish(QRgb pixel) { return qRed(pixel) > 180 && qGreen(pixel) < 110 && qBlue(pixel) < 110; }

} // namespace

TEST(CompositionLayout, RectanglesAndTextsFollowTheModeTheUnitsAndTheEdits)
{
    const keldratest::EnglishCatalogue english;
    ASSERT_TRUE(english.loaded());
    struct Case
    {
        const char *name;
        // A function, so each case starts from a fresh fixture and changes only its own copy.
        std::function<PictureSnapshot()> picture;
        std::vector<ExpectedBox> boxes;
        bool inset;
    };
    const Case cases[] = {
        {"gas leak with the leak-model recording, metres and bar", compositionfixture::gasLeak,
         {maxLabel("42.3dB"), maxBox("42.3dB"), minBox("27.5dB"),
          bottom(Role::Pressure, "Pressure 6.0bar", 454), bottom(Role::Distance, "Distance 3.0m", 428)},
         false},
        {"gas leak without a valid result and without the recording",
         [] {
             PictureSnapshot p = compositionfixture::gasLeak();
             // An invalid result replaces the three level texts by "~ dB", with a space that
             // measured values do not have.
             p.resultValid = false;
             p.hasLeakModelPcm = false;
             return p;
         },
         {maxLabel("~ dB"), maxBox("~ dB"), minBox("~ dB"), bottom(Role::Distance, "Distance 3.0m", 454)}, false},
        {"partial discharge with phase-resolved data", compositionfixture::partialDischarge,
         {maxLabel("42.3dB"), maxBox("42.3dB"), minBox("27.5dB"),
          {Role::DischargeBackground, "", Anchor::Fixed, 240, 180, 4, 23},
          {Role::DischargeType, "Corona discharge", Anchor::CentredIn, 240, 180, 4, 23},
          bottom(Role::PowerFrequency, "Power frequency 60Hz", 454), bottom(Role::Distance, "Distance 3.0m", 428)},
         true},
        {"partial discharge without phase-resolved data",
         [] {
             PictureSnapshot p = compositionfixture::partialDischarge();
             // Without the phase-resolved data the type box, its background, the power frequency
             // and the inset go together, although the mode is still partial discharge.
             p.prpd.reset();
             return p;
         },
         {maxLabel("42.3dB"), maxBox("42.3dB"), minBox("27.5dB"), bottom(Role::Distance, "Distance 3.0m", 454)},
         false},
        {"a mode that is neither, the user's lower limit, feet",
         [] {
             PictureSnapshot p = compositionfixture::gasLeak();
             // This mode drops the pressure text even though the snapshot still has its leak-model
             // recording.
             p.detectMode = 2;
             p.lowerLimitChanged = true;
             // Levels are shown with one decimal, so 31.26 reads 31.3. The 3.0 m of the fixture
             // become 9.8 feet in the same way, from about 9.84.
             p.lowerLimit = 31.26f;
             p.lengthUnit = 1;
             return p;
         },
         {maxLabel("42.3dB"), maxBox("42.3dB"), minBox("31.3dB"), bottom(Role::Distance, "Distance 9.8ft", 454)},
         false},
        {"distance not measured, in millimetres",
         [] {
             PictureSnapshot p = compositionfixture::gasLeak();
             p.hasLeakModelPcm = false;
             // A distance of -1 stands for no measurement: the number becomes "~" and the unit
             // stays.
             p.distance = -1;
             p.lengthUnit = 2;
             return p;
         },
         {maxLabel("42.3dB"), maxBox("42.3dB"), minBox("27.5dB"), bottom(Role::Distance, "Distance ~mm", 454)},
         false},
        {"a lower limit flag that is clear leaves the file's limit",
         [] {
             PictureSnapshot p = compositionfixture::gasLeak();
             p.hasLeakModelPcm = false;
             // Only the value is set here, not lowerLimitChanged, so 35 must not appear and the
             // lower box stays at 27.5.
             p.lowerLimit = 35;
             p.distance = -1;
             return p;
         },
         {maxLabel("42.3dB"), maxBox("42.3dB"), minBox("27.5dB"), bottom(Role::Distance, "Distance ~m", 454)},
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CompositionLayout layout =
            CompositionLayout::forCompose(c.picture(), QSize(664, 480), 480, composeMetrics());
        expectBoxes(layout, c.boxes);
        EXPECT_EQ(layout.colorBar, QRect(614, 90, 20, 300));
        EXPECT_EQ(layout.logo, QRect(10, 440, 220, 40));
        // The chart starts at row 24, directly under the type box that ends at 23, with the same
        // left edge and width. Without an inset the rectangle is null.
        EXPECT_EQ(layout.prpdChart, c.inset ? QRect(240, 24, 180, 60) : QRect());
    }
}

TEST(CompositionLayout, PressureIsShownInTheUnitOfTheSettings)
{
    const keldratest::EnglishCatalogue english;
    ASSERT_TRUE(english.loaded());
    // One pressure of 600 kPa is written in each unit, with one decimal: 6.0 bar, 0.6 MPa, and
    // 87.0 psi at about 0.145 psi per kPa. The unlisted unit 9 falls back to the kPa number
    // without a unit name.
    const std::pair<int, QString> units[] = {
        {1, "6.0bar"}, {2, "600.0kPa"}, {3, "0.6MPa"}, {4, "2412.0inH2O"}, {5, "87.0psi"}, {9, "600.0"},
    };
    for (const auto &[unit, text] : units) {
        PictureSnapshot picture = compositionfixture::gasLeak();
        picture.pressureUnit = unit;
        const CompositionLayout layout = CompositionLayout::forCompose(picture, QSize(664, 480), 480, composeMetrics());
        ASSERT_NE(layout.box(Role::Pressure), nullptr);
        EXPECT_EQ(layout.box(Role::Pressure)->text, "Pressure " + text) << "unit " << unit;
    }
}

TEST(CompositionLayout, ReferenceSizeAndCanvasPlaceBarBoxesAndLogo)
{
    const keldratest::EnglishCatalogue english;
    ASSERT_TRUE(english.loaded());
    const PictureSnapshot picture = compositionfixture::gasLeak();
    // A reference lower than the bar centres it above the top, not somewhere far away.
    const CompositionLayout low = CompositionLayout::forCompose(picture, QSize(400, 240), 600, composeMetrics());
    // The bar is 50 left of the right edge and centred in height: 400 - 50 = 350 and (240 - 300) /
    // 2 = -30. The upper box keeps its distance of 26 above it, which gives -56.
    EXPECT_EQ(low.colorBar, QRect(350, -30, 20, 300));
    EXPECT_EQ(low.box(Role::MaxBox)->rect.top(), -56);
    EXPECT_EQ(low.box(Role::Distance)->rect,
              expectedRect({Role::Distance, "Distance 3.0m", Anchor::RightAt, 389, 0, 188, 207}));
    // The logo follows the canvas height, not the reference: 600 - 40 = 560. Bar and texts follow
    // the reference of 240.
    EXPECT_EQ(low.logo, QRect(10, 560, 220, 40));
}

TEST(CompositionLayout, ReportBoxesUseTheLocaleAndNothingElse)
{
    // A default-constructed QLocale takes the current default, so this keeps it for restoring. The
    // default is process-wide and is put back before the checks, so later tests do not run with
    // German numbers.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const CompositionLayout layout =
        CompositionLayout::forReport(compositionfixture::gasLeak(), QSize(664, 480), composeMetrics());
    QLocale::setDefault(saved);
    // German formatting gives the decimal comma. No catalogue is needed, because these two boxes
    // contain no translated words.
    expectBoxes(layout, {maxBox("42,3dB"), minBox("27,5dB")});
    EXPECT_EQ(layout.colorBar, QRect(614, 90, 20, 300));
    EXPECT_TRUE(layout.logo.isNull());
    EXPECT_TRUE(layout.prpdChart.isNull());
}

TEST(AudioImageCreator, TheUsersChangedSettingsWinOverTheFiles)
{
    struct Case
    {
        bool paletteChanged, opacityChanged, grayChanged;
        // Expected results: the file's own values are 15, 70 and not grey; the user's are 3, 25
        // and grey.
        int palette, opacity, grey;
    };
    const Case cases[] = {
        {false, false, false, 15, 70, 0},
        {true, false, false, 3, 70, 0},
        {false, true, false, 15, 25, 0},
        {false, false, true, 15, 70, 1},
        {true, true, true, 3, 25, 1},
    };
    for (const Case &c : cases) {
        PictureSnapshot picture = compositionfixture::gasLeak();
        // The user's values are filled in for each case and only the flags vary, so a value used
        // without its flag would show up.
        picture.paletteChanged = c.paletteChanged;
        picture.palette = 3;
        picture.opacityChanged = c.opacityChanged;
        picture.opacity = 25;
        picture.grayChanged = c.grayChanged;
        picture.gray = true;
        // A new creator per case keeps settings of the previous case out. The getters are read
        // after createImage, which takes the settings from the snapshot.
        AudioImageCreator creator;
        creator.createImage(picture);
        EXPECT_EQ(creator.palette(), c.palette);
        EXPECT_EQ(creator.pellucidity(), c.opacity);
        EXPECT_EQ(creator.grey(), bool(c.grey));
    }
}

TEST(AudioImageCreator, AGasLeakWithoutValidResultShowsTheVisibleImageAlone)
{
    PictureSnapshot picture = compositionfixture::gasLeak();
    picture.resultValid = false;
    AudioImageCreator creator;
    const QImage overlay = creator.createImage(picture);
    // Full equality also rules out the marker, not just the cloud.
    EXPECT_EQ(overlay, picture.visibleImage);
    picture.regionMode = 1;
    // Region fields are thousandths of the image: 250 gives left 664 x 0.25 = 166 and top 120, and
    // 500 gives a size of 332 x 240. So (166, 200) lies on the left outline and (300, 200) inside.
    picture.regionLeft = picture.regionTop = 250;
    picture.regionWidth = picture.regionHeight = 500;
    const QImage region = creator.createImage(picture);
    EXPECT_NE(region.pixel(166, 200), picture.visibleImage.pixel(166, 200)) << "the outline stays";
    EXPECT_EQ(region.pixel(300, 200), picture.visibleImage.pixel(300, 200)) << "but no cloud inside";
}

TEST(AudioImageCreator, TheCloudIsTheRampColourOfItsLevelOverTheVisibleImage)
{
    // A flat map gives one cloud level everywhere: map level d above the threshold 20 stretches to
    // trunc(254 / 235 x d - 19 x 255 / 235); below level 30 the alpha fades in proportion, below the
    // threshold there is no cloud. The alpha is trunc(opacity x 2.55) in double precision: 254 at 100.
    struct Case
    {
        int palette, opacity;
        std::uint8_t mapLevel;
        int cloudLevel, alpha;
    };
    // Traced for map level 25: 27.02 - 20.62 = 6.40 gives cloud level 6, and as that is below 30
    // the alpha is 178 x 6 / 30 = 35.6, cut to 35. Level 150 gives 141 and keeps the full alpha;
    // level 10 is under the threshold and leaves the visible image as it is.
    const Case cases[] = {
        {13, 100, 150, 141, 254}, {13, 70, 150, 141, 178}, {15, 25, 200, 195, 63},
        {2, 70, 255, 255, 178},   {15, 70, 25, 6, 35},     {13, 100, 10, 0, 0},
    };
    // Spreads 5 bits over 8 by repeating the top bits at the bottom, so 0 stays 0, 16 becomes 132
    // and 31 becomes 255 rather than 248.
    const auto widen = [](int channel) { return (channel << 3) | (channel >> 2); };
    for (const Case &c : cases) {
        SCOPED_TRACE("palette " + std::to_string(c.palette) + ", opacity " + std::to_string(c.opacity)
                     + ", map level " + std::to_string(c.mapLevel));
        PictureSnapshot picture = compositionfixture::gasLeak();
        picture.energyMap = compositionfixture::uniformMap(c.mapLevel);
        picture.paletteChanged = picture.opacityChanged = true;
        picture.palette = c.palette;
        picture.opacity = c.opacity;
        AudioImageCreator creator;
        const QImage overlay = creator.createImage(picture);
        const int entry = Orlune::AudioPubicFunc::paletteRamp(unsigned(c.palette)).at(std::size_t(c.cloudLevel));
        // A ramp entry packs 5 bits per channel: red from bit 10, green from bit 5, blue lowest.
        // The order here must match the arrays of the visible and the shown pixel below.
        const int cloud[3] = {widen(entry >> 10 & 31), widen(entry >> 5 & 31), widen(entry & 31)};
        // Away from the marker, which covers (461, 145) to (480, 164).
        for (const QPoint p : {QPoint(100, 100), QPoint(300, 400), QPoint(600, 50)}) {
            const QRgb under = picture.visibleImage.pixel(p);
            const QRgb got = overlay.pixel(p);
            const int below[3] = {qRed(under), qGreen(under), qBlue(under)};
            const int shown[3] = {qRed(got), qGreen(got), qBlue(got)};
            // Ordinary alpha blending per channel: cloud 255 with alpha 178 over 100 gives (255 x
            // 178 + 100 x 77) / 255, about 208. The tolerance of 1 allows for rounding while
            // drawing.
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(shown[k], (cloud[k] * c.alpha + below[k] * (255 - c.alpha)) / 255.0, 1)
                    << "channel " << k << " at " << p.x() << "," << p.y();
        }
    }
}

TEST(AudioImageCreator, GreyModeTurnsTheVisibleImageGrey)
{
    PictureSnapshot picture = compositionfixture::gasLeak();
    // A map of zeros lies below the threshold and gives no cloud, so the sampled pixels show the
    // visible image alone.
    picture.energyMap = compositionfixture::uniformMap(0);
    picture.grayChanged = true;
    picture.gray = true;
    AudioImageCreator creator;
    const QImage overlay = creator.createImage(picture);
    for (const QPoint p : {QPoint(5, 470), QPoint(100, 50), QPoint(450, 300)}) {
        const QRgb pixel = overlay.pixel(p);
        EXPECT_TRUE(qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel)) << p.x() << "," << p.y();
    }
}

TEST(AudioImageCreator, TheMarkerSitsAtTheMaximumOrAtTheCorner)
{
    PictureSnapshot picture = compositionfixture::gasLeak();
    // Without a cloud, a red pixel at the tested places comes from the marker.
    picture.energyMap = compositionfixture::uniformMap(0);
    AudioImageCreator creator;
    picture.maxColumnFraction = 0.5;
    picture.maxRowFraction = 0.5;
    QImage overlay = creator.createImage(picture);
    // Top-left corner at (trunc(664 x 0.5 - 10 - 10), trunc(480 x 0.5 - 10 - 10)); its red centre 10 further.
    EXPECT_TRUE(reddish(at(overlay, 322, 230)));
    EXPECT_EQ(at(overlay, 0, 0), at(picture.visibleImage, 0, 0));

    // Zero fractions are a case of their own. The formula above would give (-20, -20) and put the
    // 20 x 20 marker wholly outside; at (-10, -10) its centre falls on pixel (0, 0).
    picture.maxColumnFraction = 0;
    picture.maxRowFraction = 0;
    overlay = creator.createImage(picture);
    EXPECT_TRUE(reddish(at(overlay, 0, 0))) << "top-left corner at (-10, -10)";
    EXPECT_EQ(at(overlay, 322, 230), at(picture.visibleImage, 322, 230));

    picture.regionMode = 1;
    picture.regionLeft = picture.regionTop = 250;
    picture.regionWidth = picture.regionHeight = 500;
    overlay = creator.createImage(picture);
    // The region starts at (166, 120), so the corner is (161, 115) and the red centre, 10 further,
    // is (171, 125).
    EXPECT_TRUE(reddish(at(overlay, 171, 125))) << "in region mode the corner is at (x0 - 5, y0 - 5)";
}

TEST(AudioImageCreator, RegionModeOutlinesTheRegionAndFillsOnlyIt)
{
    PictureSnapshot picture = compositionfixture::gasLeak();
    // The strongest level everywhere makes a cloud that spills over the region's edge show up in
    // the checks outside it.
    picture.energyMap = compositionfixture::uniformMap(255);
    picture.regionMode = 1;
    picture.regionLeft = picture.regionTop = 250;
    picture.regionWidth = picture.regionHeight = 500;
    picture.maxColumnFraction = 0.9;
    picture.maxRowFraction = 0.9;
    AudioImageCreator creator;
    const QImage overlay = creator.createImage(picture);
    const QImage &base = picture.visibleImage;
    // Region (166, 120) with size 332 x 240: outline on x 166 and 498, y 120 and 360; the cloud,
    // drawn after it, covers its left and top edges.
    for (const QPoint p : {QPoint(498, 200), QPoint(300, 360)})
        EXPECT_GT(qGray(overlay.pixel(p)), 200) << "outline at " << p.x() << "," << p.y();
    for (const QPoint p : {QPoint(200, 200), QPoint(400, 300)})
        EXPECT_NE(overlay.pixel(p), base.pixel(p)) << "cloud at " << p.x() << "," << p.y();
    // Four of these points lie one pixel beyond the outline, so both a thicker line and a wider
    // cloud would fail here.
    for (const QPoint p : {QPoint(165, 200), QPoint(499, 200), QPoint(300, 119), QPoint(300, 361), QPoint(50, 50)})
        EXPECT_EQ(overlay.pixel(p), base.pixel(p)) << "untouched at " << p.x() << "," << p.y();

    picture.regionMode = 2;
    EXPECT_EQ(creator.createImage(picture), base) << "other region modes draw neither cloud nor marker";
}

TEST(AudioImageCreator, WithoutImagingResultOrSpectrumThereIsNoOverlay)
{
    PictureSnapshot picture = compositionfixture::gasLeak();
    picture.hasSpectrum = false;
    AudioImageCreator creator;
    EXPECT_TRUE(creator.createImage(picture).isNull());
    // createImage stores the cloud in the snapshot it is given, which is why the snapshot cannot
    // be const. The cloud is made before the missing spectrum ends the work.
    EXPECT_EQ(picture.cloud.size(), QSize(664, 480)) << "the cloud is still made, at the size it is drawn";

    // A fresh snapshot drops the cloud that the first half left behind, so the null check below
    // concerns this call.
    picture = compositionfixture::gasLeak();
    picture.hasImagingResult = false;
    EXPECT_FALSE(creator.generatorCloudImg(picture));
    EXPECT_TRUE(picture.cloud.isNull());
    EXPECT_TRUE(creator.createImage(picture).isNull());
    EXPECT_TRUE(creator.createReportImage(picture).isNull());
    // With no overlay to draw on, composing still gives a result, based on the file's acoustic
    // image.
    const QImage composed = creator.composeImage(picture);
    EXPECT_EQ(composed.size(), picture.acousticImage.size()) << "the file's image with the texts";
}

TEST(AudioImageCreator, TheCloudFollowsTheAlgorithmVersionsThreshold)
{
    PictureSnapshot picture = compositionfixture::gasLeak();
    // With threshold 20, level 35 stretches to 17, which fades but stays visible; with threshold
    // 50 it is below the limit. A level above 50 could not tell the two versions apart.
    picture.energyMap = compositionfixture::uniformMap(35);
    AudioImageCreator creator;
    picture.algorithmVersion = QStringLiteral("V2.1.11build230812");
    creator.createImage(picture);
    EXPECT_GT(qAlpha(picture.cloud.pixel(332, 240)), 0) << "threshold 20 keeps level 35";
    // This version differs from the one above in its last digit alone, so the two calls enclose
    // the point where the threshold changes.
    picture.algorithmVersion = QStringLiteral("V2.1.11build230811");
    creator.createImage(picture);
    EXPECT_EQ(qAlpha(picture.cloud.pixel(332, 240)), 0) << "threshold 50 clears it";
}

namespace {

// What a person reads on a composition, compared pixel for pixel: every text box, the colour bar,
// the inset, the logo and the maximum's marker (20 x 20, its top-left 20 pixels up and left of the
// maximum).
// What a composer of its own makes of the picture on a thread of its own.
QImage madeOnWorkerThread(PictureSnapshot picture,
                          const std::function<QImage(AudioImageCreator &, PictureSnapshot &)> &make)
{
    QImage made;
    std::thread worker([&] {
        // The creator is made on the worker as well, and the snapshot was passed by value, so
        // neither is shared with the GUI thread's composition.
        AudioImageCreator creator;
        made = make(creator, picture);
    });
    // Joining comes before the return because the worker writes to local variables by reference,
    // and it makes the finished image visible to this thread.
    worker.join();
    return made;
}

QVector<QRect> readRegions(const PictureSnapshot &picture)
{
    // The display size serves as reference and as canvas, so the logo's region is right only when
    // the file's image is as high as the display.
    const QSize size(picture.displayWidth, picture.displayHeight);
    const CompositionLayout layout = CompositionLayout::forCompose(picture, size, size.height(), composeMetrics());
    QVector<QRect> regions = {layout.colorBar, layout.logo, layout.prpdChart,
                              QRect(int(std::trunc(size.width() * picture.maxColumnFraction - 20)),
                                    int(std::trunc(size.height() * picture.maxRowFraction - 20)), 20, 20)};
    for (const CompositionLayout::Box &box : layout.boxes)
        regions << box.rect;
    return regions;
}

} // namespace

TEST(AudioImageCreator, ComposedImagesMatchTheirGoldenImagePerDetectionMode)
{
    const keldratest::EnglishCatalogue english;
    ASSERT_TRUE(english.loaded());
    // Glyph pixels depend on the font, so it is loaded before composing and stays in place until
    // both comparisons are done. readRegions also measures its text boxes with it.
    const keldratest::PinnedFont font;
    ASSERT_TRUE(font.loaded()) << keldratest::PinnedFont::kFile;
    AudioImageCreator creator;
    PictureSnapshot gas = compositionfixture::gasLeak();
    expectMatchesGolden(creator.composeImage(gas), QStringLiteral("compose_gas_leak"), readRegions(gas));
    PictureSnapshot discharge = compositionfixture::partialDischarge();
    expectMatchesGolden(creator.composeImage(discharge), QStringLiteral("compose_partial_discharge"),
                        readRegions(discharge));
}

TEST(AudioImageCreator, ComposedImageCarriesBarLogoAndTheFilesCanvas)
{
    PictureSnapshot picture = compositionfixture::gasLeak();
    // The file's image becomes larger than the 664 x 480 overlay, leaving a margin where its own
    // pixels must remain.
    picture.acousticImage = picture.acousticImage.scaled(800, 600);
    AudioImageCreator creator;
    const QImage composed = creator.composeImage(picture);
    ASSERT_EQ(composed.size(), QSize(800, 600));
    EXPECT_EQ(composed.pixel(700, 590), picture.acousticImage.pixel(700, 590)) << "outside the overlay";

    const QImage bar = Orlune::AudioPubicFunc::colorCodeImage(15).scaled(20, 300, Qt::IgnoreAspectRatio,
                                                                          Qt::SmoothTransformation);
    // Bar coordinates are taken from its corner (614, 90): 624 - 614 = 10 across, 92 - 90 = 2 and
    // 388 - 90 = 298 down, near both ends of the ramp.
    EXPECT_EQ(composed.pixel(624, 92), bar.pixel(10, 2));
    EXPECT_EQ(composed.pixel(624, 388), bar.pixel(10, 298));

    // Counts bright pixels in the logo's area, rows 560 to 599. Placed by the reference height,
    // the logo would start at row 440 and miss it.
    int white = 0;
    for (int y = 560; y < 600; ++y)
        for (int x = 10; x < 230; ++x)
            white += qGray(composed.pixel(x, y)) > 230;
    EXPECT_GT(white, 300) << "the logo sits at (10, canvas height - 40)";
}

TEST(AudioImageCreator, ReportImagesAreTheSameOnAWorkerThread)
{
    PictureSnapshot onGui = compositionfixture::partialDischarge();
    AudioImageCreator guiCreator;
    const QImage expected = guiCreator.createReportImage(onGui);
    const QImage fromWorker = madeOnWorkerThread(
        compositionfixture::partialDischarge(),
        [](AudioImageCreator &creator, PictureSnapshot &picture) { return creator.createReportImage(picture); });
    EXPECT_EQ(fromWorker, expected);
    ASSERT_EQ(expected.size(), QSize(664, 480));
    // The report is drawn over this overlay, so equal pixels mean that nothing was added there.
    // The points lie where a composition has its maximum label, inset and logo.
    const QImage overlay = guiCreator.createImage(onGui);
    EXPECT_EQ(expected.pixel(20, 10), overlay.pixel(20, 10)) << "no maximum label";
    EXPECT_EQ(expected.pixel(250, 50), overlay.pixel(250, 50)) << "no inset";
    EXPECT_EQ(expected.pixel(60, 460), overlay.pixel(60, 460)) << "no logo";
    EXPECT_NE(expected.pixel(624, 200), overlay.pixel(624, 200)) << "the colour bar";
}

// The composition, the partial-discharge inset included, draws no widget: composed on a worker
// thread it has the GUI thread's pixels and matches the same golden image.
TEST(AudioImageCreator, ComposedImagesAreTheSameOnAWorkerThread)
{
    const keldratest::EnglishCatalogue english;
    ASSERT_TRUE(english.loaded());
    const keldratest::PinnedFont font;
    ASSERT_TRUE(font.loaded()) << keldratest::PinnedFont::kFile;
    PictureSnapshot onGui = compositionfixture::partialDischarge();
    AudioImageCreator guiCreator;
    const QImage expected = guiCreator.composeImage(onGui);
    const QImage fromWorker = madeOnWorkerThread(
        compositionfixture::partialDischarge(),
        [](AudioImageCreator &creator, PictureSnapshot &picture) { return creator.composeImage(picture); });
    EXPECT_EQ(fromWorker, expected);
    // The worker's image is compared with the golden image too, since equality with the GUI image
    // alone would not notice a change that affects both.
    expectMatchesGolden(fromWorker, QStringLiteral("compose_partial_discharge"), readRegions(onGui));
}

// The overlay hides every pixel of a file's image of the display size, so the composition is drawn
// on the overlay instead; it is the composition on the file's image all the same, its pixels and
// what the file's image carries besides them (which the saved JPEG writes again), whether that
// image is at hand decoded or as its JPEG only, and whether the visible image carries texts.
TEST(AudioImageCreator, ACompositionThatHidesTheFilesImageKeepsWhatThatImageCarries)
{
    PictureSnapshot decoded = compositionfixture::gasLeak();
    // Resolution and text are not pixels, so drawing on another image would lose them unless they
    // are carried over.
    decoded.acousticImage.setDotsPerMeterX(2835);
    decoded.acousticImage.setDotsPerMeterY(2835);
    decoded.acousticImage.setText(QStringLiteral("Comment"), QStringLiteral("camera"));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && decoded.acousticImage.save(&buffer, "JPEG", 100));
    const QImage fromJpeg = QImage::fromData(jpeg);
    // Confirms that the text survived saving and loading; without it, the later comparison of
    // texts could pass on two empty ones.
    ASSERT_EQ(fromJpeg.text(QStringLiteral("Comment")), QStringLiteral("camera"));
    PictureSnapshot compressed = decoded;
    // With the decoded image removed, the JPEG bytes are the only source for what the file
    // carries.
    compressed.acousticImage = QImage();
    compressed.acousticJpeg = jpeg;
    PictureSnapshot visibleText = compressed;
    // The overlay starts from the visible image, so this text could slip into the result; the
    // expected texts are those of the file alone.
    visibleText.visibleImage.setText(QStringLiteral("Visible"), QStringLiteral("scene"));

    const QImage reference = AudioImageCreator().composeImage(decoded);
    struct Case
    {
        const char *name;
        // The snapshot is not const because composing may write to it, as createImage does with
        // the cloud.
        PictureSnapshot &picture;
        const QImage &file;
    };
    const Case cases[] = {{"decoded", decoded, decoded.acousticImage},
                          {"JPEG only", compressed, fromJpeg},
                          {"a text on the visible image", visibleText, fromJpeg}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage composed = AudioImageCreator().composeImage(c.picture);
        // JPEG is lossy, yet the pixels must be equal, because the overlay covers the file's image
        // completely. QImage's comparison does not look at resolution or texts, so these are
        // checked one by one below.
        EXPECT_EQ(composed, reference);
        EXPECT_EQ(composed.dotsPerMeterX(), c.file.dotsPerMeterX());
        EXPECT_EQ(composed.dotsPerMeterY(), c.file.dotsPerMeterY());
        EXPECT_EQ(composed.text(), c.file.text());
    }
}
