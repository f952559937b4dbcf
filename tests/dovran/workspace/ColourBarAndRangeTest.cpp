#include "WorkspaceSamples.h"

#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/workspace/AudioEnergySlider.h"
#include "dovran/workspace/AudioEnergySliderToolTip.h"
#include "dovran/workspace/AudioPseudoColorBarWidget.h"
#include "dovran/workspace/AudioRangeSlider.h"
#include "dovran/workspace/TopToolWidget.h"
#include "platform/zorvik/Controls.h"
#include "support/SamplePictures.h"

#include <QLocale>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Orlune;

TEST(AudioPseudoColorBarWidget, ShowsTheStripAndTheRangeInTheDefaultLocale)
{
    AudioPseudoColorBarWidget bar;
    EXPECT_EQ(bar.maxValueLabel->text(), "TextLabel");
    for (int palette : {13, 1, 99}) {
        bar.setPseudoColor(palette);
        ASSERT_FALSE(bar.pseudoColorLabel->pixmap(Qt::ReturnByValue).isNull());
        EXPECT_EQ(bar.pseudoColorLabel->pixmap(Qt::ReturnByValue).size(), QSize(18, 418)) << palette;
        EXPECT_TRUE(bar.pseudoColorLabel->hasScaledContents());
    }
    // The strip is the palette's own colour-code picture, hottest colour on top: each of its rows
    // shows the code picture's row at the same height (one row either way for the resampling).
    for (int palette : {13, 15, 1}) {
        bar.setPseudoColor(palette);
        const QImage strip = bar.pseudoColorLabel->pixmap(Qt::ReturnByValue).toImage();
        const QImage code = AudioPubicFunc::colorCodeImage(palette);
        int mismatches = 0;
        for (int row = 0; row < strip.height(); ++row) {
            const int at = row * (code.height() - 1) / (strip.height() - 1);
            bool found = false;
            for (int near = std::max(0, at - 1); near <= std::min(code.height() - 1, at + 1); ++near)
                found = found || strip.pixel(9, row) == code.pixel(code.width() / 2, near);
            mismatches += !found;
        }
        EXPECT_EQ(mismatches, 0) << "palette " << palette;
    }

    bar.setEnergyRange(62.5f, 42.46f);
    EXPECT_EQ(bar.maxValueLabel->text(), "62.5dB");
    EXPECT_EQ(bar.minValueLabel->text(), "42.5dB");
    // Both values show whole, however long: the bar widens to the wider one and not below its width.
    for (const auto &[maxDb, minDb] : {std::pair<float, float>{48.5f, 28.5f}, {120.5f, -10.25f}, {1.0f, 0.0f}}) {
        bar.setEnergyRange(maxDb, minDb);
        for (const QLabel *label : {static_cast<QLabel *>(bar.maxValueLabel),
                                    static_cast<QLabel *>(bar.minValueLabel)})
            EXPECT_GE(bar.width(), label->fontMetrics().horizontalAdvance(label->text()))
                << label->text().toStdString();
        EXPECT_GE(bar.width(), AudioPseudoColorBarWidget::kMinimumWidth);
    }
    bar.setEnergyRange(62.5f, 42.46f);
    bar.setInvalidRange();
    EXPECT_EQ(bar.maxValueLabel->text(), "~");
    EXPECT_EQ(bar.minValueLabel->text(), "~");

    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    bar.setEnergyRange(62.5f, 40.0f);
    QLocale::setDefault(saved);
    EXPECT_EQ(bar.maxValueLabel->text(), "62,5dB");
    EXPECT_EQ(bar.minValueLabel->text(), "40,0dB");
}

// The slider range, in hundredths of a dB, for a maximum: rounded to 0.1 dB first.
static int hundredthsOf(double db)
{
    return int(std::trunc(std::round(db * 10.0) * 10.0));
}

TEST(AudioRangeSlider, TakesThe20dBBelowTheRoundedMaximumAndStoresMovesInTheCurrentPicture)
{
    WorkspaceSamples samples;
    auto *picture = new AudioPicture();
    ASSERT_TRUE(AudioPubicFunc::loadPictureFile(samples.picture("a.jpeg", "2024:05:17 09:30:00"), picture));
    ASSERT_TRUE(picture->resultValid());
    const QString id = picture->id();
    samples.manager().resetPictures({picture});
    samples.manager().setCurrentPictureId(id);

    AudioRangeSlider range;
    AudioPseudoColorBarWidget bar;
    QObject::connect(&range, &AudioRangeSlider::signalEnergyChanged, &bar, &AudioPseudoColorBarWidget::setEnergyRange);
    QSignalSpy configs(&samples.manager(), &AudioPictureManager::signalCurImgCfgChanged);
    range.onCurrentPicChanged(id);

    // The maximum and the lower limit that the sample generator wrote into the file.
    const int top = hundredthsOf(keldratest::SampleFacts::maxLevel);
    EXPECT_EQ(range.horizontalSlider->maximum(), top);
    EXPECT_EQ(range.horizontalSlider->minimum(), top - 2000);
    EXPECT_EQ(range.horizontalSlider->value(), hundredthsOf(keldratest::SampleFacts::lowerLimit));
    // The strip's ends carry the unit, as the colour bar's do.
    EXPECT_EQ(range.maxValueLabel->text(), QString::number(top / 100.0, 'f', 1) + "dB");
    EXPECT_EQ(range.minValueLabel->text(), QString::number((top - 2000) / 100.0, 'f', 1) + "dB");
    EXPECT_EQ(bar.maxValueLabel->text(), QString::number(top / 100.0, 'f', 1) + "dB");
    EXPECT_TRUE(range.horizontalSlider->isEnabled());
    EXPECT_TRUE(range.horizontalSlider->tipEnabled);

    // Showing the same picture again does not touch its limit.
    const int before = configs.count();
    range.onCurrentPicChanged(id);
    EXPECT_EQ(configs.count(), before);

    // Dragging to the left end sets the limit 20 dB below the maximum.
    range.horizontalSlider->setValue(range.horizontalSlider->minimum());
    const AudioImgCfg cfg = picture->curImgCfg();
    EXPECT_TRUE(cfg.lowerLimitChanged);
    EXPECT_NEAR(cfg.lowerLimit, (top - 2000) / 100.0, 1e-4);
    EXPECT_EQ(configs.count(), before + 1);
    EXPECT_EQ(bar.minValueLabel->text(), QString::number((top - 2000) / 100.0, 'f', 1) + "dB");
}

// The limit answers the keyboard in steps a person can see (0.1 dB, 1 dB a page) and a click in
// the groove moves it a page, not a hundredth.
TEST(AudioRangeSlider, ArrowAndPageKeysAndGrooveClicksMoveTheLimitInTenthsAndWholeDecibels)
{
    WorkspaceSamples samples;
    auto *picture = new AudioPicture();
    ASSERT_TRUE(AudioPubicFunc::loadPictureFile(samples.picture("a.jpeg", "2024:05:17 09:30:00"), picture));
    const QString id = picture->id();
    samples.manager().resetPictures({picture});
    samples.manager().setCurrentPictureId(id);
    AudioRangeSlider range;
    range.resize(400, 67);
    range.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&range));
    range.onCurrentPicChanged(id);
    QSlider *slider = range.horizontalSlider;
    slider->setValue(slider->minimum() + 1000);
    slider->setFocus();
    EXPECT_TRUE(slider->hasFocus()) << "the slider takes the keyboard focus";
    const auto limit = [picture] { return picture->curImgCfg().lowerLimit; };

    const float start = limit();
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_NEAR(limit() - start, 0.1, 1e-4);
    QTest::keyClick(slider, Qt::Key_PageUp);
    EXPECT_NEAR(limit() - start, 1.1, 1e-4);
    QTest::keyClick(slider, Qt::Key_Left);
    QTest::keyClick(slider, Qt::Key_PageDown);
    EXPECT_NEAR(limit() - start, 0.0, 1e-4);

    // A click in the groove right of the handle: one page towards the click.
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() - 3, slider->height() / 2));
    EXPECT_NEAR(limit() - start, 1.0, 1e-4);
}

TEST(AudioRangeSlider, UnknownPictureChangesNothing)
{
    WorkspaceSamples samples;
    AudioRangeSlider range;
    QSignalSpy invalid(&range, &AudioRangeSlider::signalSetUnvalidEnergyRange);
    range.onCurrentPicChanged("nothing");
    EXPECT_EQ(range.maxValueLabel->text(), "TextLabel");
    EXPECT_EQ(invalid.count(), 0);
}

TEST(AudioEnergySlider, BubbleLeansInwardByTwelvePixelsAtTheEnds)
{
    QWidget window;
    window.resize(400, 100);
    AudioEnergySlider slider(&window);
    slider.setGeometry(50, 40, 300, 20);
    slider.setRange(4000, 6000);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QPoint g = slider.mapToGlobal(QPoint(0, 0));
    AudioEnergySliderToolTip *tip = slider.toolTipWidget();

    slider.setValue(5000);
    slider.setValue(4000);
    EXPECT_EQ(tip->text, "40.0dB");
    EXPECT_EQ(tip->x(), g.x() - tip->width() / 2 + 12);
    EXPECT_EQ(tip->y(), g.y() - tip->height() - slider.height() / 2);
    slider.setValue(6000);
    EXPECT_EQ(tip->text, "60.0dB");
    EXPECT_EQ(tip->x(), 300 + g.x() - tip->width() / 2 - 12);

    // Without tips a mouse move shows no bubble.
    slider.tipEnabled = false;
    QTest::mouseMove(&slider, QPoint(10, 10));
    EXPECT_FALSE(tip->isVisible());
}

TEST(AudioEnergySliderToolTip, PaintsTheBoxThePointerAndTheText)
{
    AudioEnergySliderToolTip tip;
    tip.text = "55.5dB";
    QImage image(tip.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // render() draws what the window's shape leaves, from that shape's corner on.
    tip.render(&image, tip.mask().boundingRect().topLeft(), QRegion(), QWidget::DrawChildren);
    const int middle = tip.width() / 2;
    EXPECT_EQ(tip.height(), 46);
    EXPECT_EQ(image.pixelColor(2, 20), QColor("#313742"));
    EXPECT_EQ(image.pixelColor(middle, 40), QColor("#313742")); // inside the pointer
    EXPECT_EQ(image.pixelColor(2, 4).alpha(), 0);                // above the box
    EXPECT_EQ(image.pixelColor(2, 42).alpha(), 0);               // beside the pointer
    // The text with its unit fits the box.
    EXPECT_LE(tip.fontMetrics().horizontalAdvance("100.0dB"), tip.width() - 8);

    // Without a compositor a translucent window is black where nothing is painted: the window's
    // own shape leaves those pixels out, so no dark square shows behind the bubble.
    const QRegion shape = tip.mask();
    ASSERT_FALSE(shape.isEmpty());
    const struct {
        QPoint pixel;
        bool inside;
    } pixels[] = {{{2, 20}, true}, {{middle, 40}, true}, {{2, 4}, false}, {{2, 42}, false}, {{0, 8}, false},
                  {{tip.width() - 1, tip.height() - 9}, false}};
    for (const auto &entry : pixels)
        EXPECT_EQ(shape.contains(entry.pixel), entry.inside) << entry.pixel.x() << "," << entry.pixel.y();
}
