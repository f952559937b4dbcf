/*
 * Loads made-up picture files and checks what AudioPicture, its display images and
 * AudioPictureManager give back. Most tests go through loadChanged, which builds the sample, lets
 * a lambda alter its blocks, writes it to the fixture's folder and loads it, with null standing
 * for a refused file. The fixture stores known prices in the settings before each test, because a
 * loaded picture combines them with values of its own file. Expected values come from the sample's
 * options, from fixed numbers, from Qt's own image operations or from a SciPy reference.
 */
#include "PictureSampleFiles.h"

#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/base/settings/SettingKeys.h"
#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPictureLoader.h"
#include "dovran/picture/AudioPictureManager.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/picture/PictureRecordLayout.h"
#include "support/QtPrinters.h"
#include "support/TestWorld.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPointer>
#include <QSettings>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <thread>

using namespace Orlune;
using keldratest::AcousticPicture;
using keldratest::Bytes;
using keldratest::SampleFacts;
using keldratest::SamplePictureOptions;

namespace {

namespace layout = Orlune::PictureRecordLayout;

// Start of a mode's section inside the acousticCfg block; the field offsets of the layout are
// added to it.
std::size_t section(int mode) { return layout::modeSection(mode); }

class PictureLoading : public ::testing::Test
{
protected:
    // The prices differ from those in the sample file (gas costs 1.75 here and 0.25 there), so a
    // test can tell which source a value came from. Clearing first keeps settings of an earlier
    // run out.
    void SetUp() override
    {
        QSettings().clear();
        InternationalSetting s;
        s.setValue(SettingKeys::kGasPrice, 1.75);
        s.setValue(SettingKeys::kElectricPrice, 0.21);
        s.setValue(SettingKeys::kSystemPowerRatio, 110.0);
    }
    void TearDown() override { QSettings().clear(); }

    // The sample with one change, loaded; null when it does not load.
    template <typename Change>
    std::unique_ptr<AudioPicture> loadChanged(const SamplePictureOptions &options, Change change)
    {
        // Each call writes over the same changed.jpeg, so the file on disk matches only the
        // picture loaded last.
        AcousticPicture picture = keldratest::samplePicture(options);
        change(picture);
        return PictureSampleFiles::load(m_files.write(QStringLiteral("changed.jpeg"), picture));
    }

    PictureSampleFiles m_files;
};

// Takes the samples in the machine's own byte order. An odd last byte is dropped, and a file that
// cannot be opened gives an empty vector.
std::vector<std::int16_t> readS16(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<std::int16_t> out;
    std::int16_t v;
    while (in.read(reinterpret_cast<char *>(&v), 2))
        out.push_back(v);
    return out;
}

// Same reading as readS16, with four bytes a value; an incomplete last value is dropped.
std::vector<float> readF32(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<float> out;
    float v;
    while (in.read(reinterpret_cast<char *>(&v), 4))
        out.push_back(v);
    return out;
}

} // namespace

// A batch makes the visible images of pictures not looked at yet on other threads: the picture
// keeps what was made from its own file, as it would have made it, and nothing made from another.
TEST_F(PictureLoading, VisibleImagesMadeOnAnotherThreadAreTheOnesThePictureMakesItself)
{
    // In order: detect mode, channels, source row, source column, raw data or PCM, capture date
    // and seed. The other brace-initialised options in these tests follow the same order.
    const SamplePictureOptions cut{1, 64, 9, 27, false, "2024:05:17 09:30:00", 1};
    const QString path = m_files.write(QStringLiteral("cut.jpeg"), keldratest::samplePictureFile(cut));
    const auto own = PictureSampleFiles::load(path);
    const auto adopting = PictureSampleFiles::load(path);
    ASSERT_TRUE(own && adopting);
    AudioPicture::VisibleImages made = adopting->visibleImagesToMake();
    ASSERT_TRUE(made.blocks);
    // The thread gets only the made structure and never the picture itself. It is joined before
    // the result is adopted, so no lock is needed.
    std::thread([&made] { AudioPicture::makeVisibleImages(made); }).join();
    adopting->adoptVisibleImages(made);
    EXPECT_FALSE(adopting->visibleImagesToMake().blocks) << "nothing left to make";
    EXPECT_EQ(adopting->originalVisibleSize(), own->originalVisibleSize());
    EXPECT_EQ(adopting->visibleImage(), own->visibleImage());

    // Byte 29 of imageCfg is the cut flag. Changing it alone makes this another file with the same
    // JPEG, whose images must not be taken from the cut one.
    auto uncut = loadChanged(cut, [](AcousticPicture &p) { (*p.imageCfg)[29] = 0; });
    ASSERT_TRUE(uncut);
    uncut->adoptVisibleImages(made);
    EXPECT_TRUE(uncut->visibleImagesToMake().blocks) << "images of another file are not kept";
    EXPECT_EQ(uncut->visibleImage().size(), QSize(600, 480));
    // A picture that has already made its images keeps a valid one when it adopts again. The size
    // here is 600 x 480 as well (409 rows grow to 480, and 512 * 480 / 409 is 600), so it is the
    // blocks check above, not the size, that tells cut from uncut.
    own->adoptVisibleImages(made);
    EXPECT_EQ(own->visibleImage().size(), QSize(512, 409).scaled(664, 480, Qt::KeepAspectRatio));
}

// The visible JPEG is decoded into memory its thread keeps for the next picture: the display
// images made one after another on one thread each keep their own pixels, also where the display
// image is the decoded one unscaled or its centre cut at factor 1.
TEST_F(PictureLoading, DisplayImagesMadeOneAfterAnotherKeepTheirOwnPixels)
{
    const SamplePictureOptions first;
    SamplePictureOptions second;
    second.sourceRow = 20;
    second.sourceColumn = 12; // the flange drawn elsewhere
    const auto a = PictureSampleFiles::load(m_files.write(QStringLiteral("a.jpeg"), keldratest::samplePictureFile(first)));
    const auto b = PictureSampleFiles::load(
        m_files.write(QStringLiteral("b.jpeg"), keldratest::samplePictureFile(second)));
    ASSERT_TRUE(a && b);
    AudioPicture::VisibleImages madeA = a->visibleImagesToMake();
    AudioPicture::VisibleImages madeB = b->visibleImagesToMake();
    AudioPicture::makeVisibleImages(madeA);
    // A deep copy is needed: a plain assignment would share the pixels with madeA.display, and the
    // comparison after the second decode would hold even if both had been overwritten.
    const QImage shownA = madeA.display.copy();
    AudioPicture::makeVisibleImages(madeB);
    EXPECT_EQ(madeA.display, shownA) << "the second decode leaves the first display image alone";
    EXPECT_NE(madeA.display, madeB.display);

    const QImage visible = madeA.display.copy();
    struct Case
    {
        const char *name;
        std::uint8_t cutFlag;
        float cutScale;
    };
    // Both cases ask for the input's own size at factor 1, where handing back the input unchanged
    // would be the easy way. The result must be equal and still have memory of its own.
    for (const Case &c : {Case{"unscaled", 0, 1.0f}, Case{"cut at factor 1", 1, 1.0f}}) {
        SCOPED_TRACE(c.name);
        AudioPicture::FileDisplayConfig config;
        config.cutFlag = c.cutFlag;
        config.cutScale = c.cutScale;
        config.displayWidth = visible.width();
        config.displayHeight = visible.height();
        const QImage display = AudioPictureLoader::displayImage(visible, config);
        EXPECT_EQ(display, visible);
        const uchar *pixels = visible.constBits();
        // Checks that the result's first pixel lies outside the input's buffer. constBits is used
        // because bits would detach a shared image and so hide the sharing.
        EXPECT_FALSE(display.constBits() >= pixels && display.constBits() < pixels + visible.sizeInBytes());
    }
}

TEST_F(PictureLoading, EverySampleVariantLoadsWithItsFieldValues)
{
    // Covers both modes, both channel counts, raw data and PCM. The sources include cells on the
    // edge of the 32 x 40 map (row 0 with column 39, row 31 with column 0), where an index off by
    // one would show.
    const SamplePictureOptions variants[] = {
        {1, 64, 9, 27, false, "2024:05:17 09:30:00", 1},
        {1, 136, 20, 8, false, "2024:05:17 09:30:00", 2},
        {1, 64, 0, 39, true, "2024:05:17 09:30:00", 3},
        {0, 64, 6, 12, true, "2024:05:17 09:30:00", 4},
        {0, 136, 31, 0, false, "2024:05:17 09:30:00", 5},
    };
    for (const SamplePictureOptions &o : variants) {
        SCOPED_TRACE(QString("mode %1, %2 channels, %3, source at row %4 column %5")
                         .arg(o.detectMode).arg(o.channels).arg(o.rawData ? "raw" : "PCM")
                         .arg(o.sourceRow).arg(o.sourceColumn).toStdString());
        const Bytes file = keldratest::samplePictureFile(o);
        const QString path = m_files.write("sample.jpeg", file);
        const auto p = PictureSampleFiles::load(path);
        ASSERT_TRUE(p);

        EXPECT_EQ(p->id().size(), 34);
        EXPECT_EQ(p->filePath(), QFileInfo(path).absoluteFilePath());
        EXPECT_EQ(p->name(), "sample");
        EXPECT_EQ(p->fileSize(), std::int32_t(file.size()));
        EXPECT_EQ(p->captureTime(), 1715938200u) << "2024-05-17 09:30:00 UTC";
        EXPECT_EQ(p->modificationTime(), std::uint64_t(QFileInfo(path).lastModified().toSecsSinceEpoch()));
        EXPECT_EQ(p->detectMode(), o.detectMode);

        EXPECT_EQ(p->acousticImage().size(), QSize(SampleFacts::displayWidth, SampleFacts::displayHeight));
        EXPECT_EQ(p->acousticImageWidth(), SampleFacts::displayWidth);
        EXPECT_EQ(p->originalVisibleSize(), QSize(SampleFacts::imageWidth, SampleFacts::imageHeight));
        // Cut by 1.25: the centre 512 x 409 pixels, scaled into 664 x 480.
        EXPECT_EQ(p->visibleImage().size(), QSize(512, 409).scaled(664, 480, Qt::KeepAspectRatio));

        const AudioPicture::FileDisplayConfig display = p->fileDisplayConfig();
        EXPECT_EQ(display.gray, 0);
        EXPECT_EQ(display.palette, 1) << "palette code 17";
        EXPECT_EQ(display.opacity, 70);
        EXPECT_EQ(display.cutFlag, 1);
        EXPECT_EQ(display.cutScale, 1.25f);
        EXPECT_EQ(display.displayWidth, 664);
        EXPECT_EQ(display.displayHeight, 480);
        EXPECT_EQ(display.regionMode, 1);
        EXPECT_EQ(display.regionLeft, 100);
        EXPECT_EQ(display.regionTop, 120);
        EXPECT_EQ(display.regionWidth, 800);
        EXPECT_EQ(display.regionHeight, 760);

        EXPECT_EQ(p->sensitivityLevel(), 3);
        const std::map<int, int> sensitivity = p->sensitivityMap();
        ASSERT_EQ(sensitivity.size(), 16u);
        EXPECT_EQ(sensitivity.at(1), 18);
        EXPECT_EQ(sensitivity.at(16), 48);
        // Each mode keeps a distance in its own section, so 3.0 or 4.5 tells which section was
        // read. Pressure belongs to mode 1 and stays 0 in mode 0.
        EXPECT_EQ(p->distance(), o.detectMode == 1 ? 3.0f : 4.5f);
        EXPECT_EQ(p->pressure(), o.detectMode == 1 ? 10.0 : 0.0);
        EXPECT_EQ(p->deviceName(), o.channels == 64 ? "Brenholt AC-64 Imager" : "Brenholt AC-136 Imager");
        EXPECT_EQ(p->serialNumber(), QString::number(240000000 + o.seed));

        const AudioPicture::AcousticModeSettings mode = p->acousticModeSettings();
        EXPECT_FALSE(mode.fullBand);
        EXPECT_EQ(mode.frequencyClass, 1);
        EXPECT_EQ(mode.upperFrequency, o.detectMode == 1 ? 40000 : 60000);
        EXPECT_EQ(mode.lowerFrequency, o.detectMode == 1 ? 8000 : 20000);
        EXPECT_EQ(p->algorithmVersion(), "V2.1.11build250211");
        EXPECT_EQ(p->versionText(), "V2.1.11build250211");
        EXPECT_EQ(p->versionValue(0), 7);
        EXPECT_EQ(p->versionValue(1), 3);

        const auto pcm = p->pcmInfo();
        ASSERT_TRUE(pcm);
        EXPECT_EQ(pcm->channels, o.channels);
        EXPECT_EQ(pcm->sampleRate, 192000);
        EXPECT_EQ(*pcm->channel0, keldratest::sampleChannel0(o));
        std::vector<std::int16_t> filtered;
        // Runs the same filter as a comparison, so this shows that the loader filters channel 0
        // and not that the filter is right; the SciPy test covers that.
        ASSERT_TRUE(AudioPubicFunc::filterSound(*pcm->channel0, filtered));
        EXPECT_EQ(*pcm->filteredChannel0, filtered);
        // The buffer is counted in bytes, two for each sample: 64 channels of 8192 frames make
        // 1048576. Raw variants must come to the same size.
        EXPECT_EQ(pcm->pcm->size(), std::size_t(o.channels) * SampleFacts::frames * 2);
        EXPECT_EQ(*pcm->calibration, keldratest::sampleCalibration());

        ASSERT_TRUE(p->textRemarkInfo());
        EXPECT_EQ(p->textRemarkInfo()->characterSet, 0);
        EXPECT_EQ(p->textRemarkInfo()->text,
                  o.detectMode == 1 ? "Hissing at the flange of line B" : "Corona at the bushing");
        EXPECT_FALSE(p->audioRemarkInfo());

        const auto prpd = p->prpdInfo();
        ASSERT_TRUE(prpd);
        // Only mode 0 yields frames. In mode 1 the record still exists, with a count of 0 and no
        // frame list, so callers must test frames before using it.
        if (o.detectMode == 0) {
            EXPECT_EQ(prpd->frameCount, 50);
            EXPECT_EQ(prpd->pointsPerFrame, 64);
            EXPECT_EQ(prpd->powerFrequency, 50);
            ASSERT_TRUE(prpd->frames);
            ASSERT_EQ(prpd->frames->size(), 50u);
            // Frame 0 carries 16 of its 64 points; no pad point (phase 0, amplitude 0) is read.
            EXPECT_EQ(prpd->frames->front().lastIndex, 15);
            EXPECT_EQ(prpd->frames->front().points->size(), 16u);
        } else {
            EXPECT_EQ(prpd->frameCount, 0);
            EXPECT_FALSE(prpd->frames);
        }

        // The imaging oracle: the map's peak lies on the cell that the source was placed in.
        const auto calc = p->algorithmCalcInfo();
        ASSERT_TRUE(calc);
        EXPECT_EQ(calc->found, 1);
        EXPECT_EQ(calc->energyMap->size(), 1280u);
        EXPECT_EQ(calc->spectrum->size(), 4096u);
        // The fractions point to the far edge of the cell, not to its centre: row 9 gives 10 / 32
        // = 0.3125 and column 27 gives 28 / 40 = 0.7. The map is stored row by row, so that cell
        // has index 9 * 40 + 27 = 387.
        EXPECT_DOUBLE_EQ(calc->maxRowFraction, (o.sourceRow + 1) * 0.03125);
        EXPECT_DOUBLE_EQ(calc->maxColumnFraction, (o.sourceColumn + 1) / 40.0);
        EXPECT_EQ((*calc->energyMap)[std::size_t(o.sourceRow * 40 + o.sourceColumn)],
                  *std::max_element(calc->energyMap->begin(), calc->energyMap->end()));
        EXPECT_GT(calc->maxDb, calc->minDb);

        EXPECT_EQ(p->resultValid(), 1);
        EXPECT_EQ(p->fileMaxLevel(), 48.5f);
        EXPECT_EQ(p->fileLowerLimit(), 36.25f);

        const auto discharge = p->partialDischargeResult();
        ASSERT_TRUE(discharge);
        if (o.detectMode == 0) {
            EXPECT_EQ(discharge->dischargeType, 2);
            // The shares add up to 100, and the type reported above is the key with the largest
            // one, 71 at key 2.
            const std::map<int, std::uint8_t> percent{{0, 5}, {1, 8}, {2, 71}, {3, 12}, {4, 4}};
            EXPECT_EQ(discharge->probabilities, percent);
            EXPECT_EQ(discharge->severity, 3);
        } else {
            EXPECT_EQ(discharge->dischargeType, 0);
            EXPECT_EQ(discharge->probabilities.at(0), 100);
            EXPECT_EQ(discharge->severity, 0);
        }

        const auto gas = p->gasLeakParam();
        ASSERT_TRUE(gas);
        EXPECT_EQ(gas->leakRate, o.detectMode == 1 ? 3500 : 0);
        EXPECT_EQ(gas->leakLevel, o.detectMode == 1 ? 3 : 0);
        // The file's own price is kept beside the one from the settings, and gasPrice takes the
        // settings value. Mode 0 gets these prices as well, with a leak rate and level of 0.
        EXPECT_EQ(gas->fileGasPrice, 0.25);
        EXPECT_EQ(gas->gasPrice, 1.75);
        EXPECT_EQ(gas->electricPrice, 0.21);
        EXPECT_EQ(gas->systemPowerRatio, 110.0);
        EXPECT_EQ(gas->cost, 0.0);
        if (o.detectMode == 1) {
            EXPECT_EQ(p->leakLevelTable(), (std::vector<double>{1000, 5000, 20000, 100000}));
            const auto calibration = p->calibrationTable();
            ASSERT_EQ(calibration.size(), 3u);
            EXPECT_EQ(calibration[0].bound, 2000);
            EXPECT_EQ(calibration[0].ratio, 1.0f);
            // The expected ratio is a number of 2^23 parts: 1.1 * 8388608 rounds to 9227469. It is
            // narrowed to float because the comparison is exact.
            EXPECT_EQ(calibration[1].ratio, float(9227469 / 8388608.0));
            EXPECT_FALSE(p->modelRateSwitch());
            const auto leak = p->gasLeakingPCM();
            ASSERT_TRUE(leak);
            EXPECT_EQ(leak->version, "V1.2.3build240601");
            EXPECT_EQ(leak->params[0], 192000);
            EXPECT_EQ(leak->params[3], 4096);
            EXPECT_EQ(leak->flags[1], 2);
            EXPECT_EQ(leak->values[6], 106u);
            EXPECT_EQ(leak->pcmLength, 8192);
            EXPECT_EQ(leak->pcm->size(), 8192u);
            EXPECT_TRUE(p->leakModelVersionNewer());
        } else {
            EXPECT_TRUE(p->leakLevelTable().empty());
            EXPECT_FALSE(p->gasLeakingPCM());
        }
        EXPECT_EQ(p->leakType(), AudioPicture::LeakThreaded);
        EXPECT_EQ(p->gasMode(), AudioPicture::GasCompressedAir);
        EXPECT_TRUE(p->annotationTemplateJson().contains("Hall B"));

        const AudioImgCfg cfg = p->curImgCfg();
        // The stored price stays readable although another one is in use, and priceTypeChanged is
        // already set after loading. The four flags summed below must all be clear at that point.
        EXPECT_EQ(cfg.storedPrice, 0.25);
        EXPECT_EQ(cfg.priceTypeChanged, 1);
        EXPECT_EQ(cfg.gasPriceControlType, 0);
        EXPECT_EQ(cfg.priceInUse, 1.75) << "the settings price";
        EXPECT_EQ(cfg.paletteChanged + cfg.opacityChanged + cfg.lowerLimitChanged + cfg.grayChanged, 0);

        const auto cap = p->offlineCap();
        ASSERT_TRUE(cap);
        // Bytes 14 and 17 are set only in mode 0, bytes 18 and 20 only in mode 1; the others are
        // the same for each variant.
        const std::uint8_t expected[AudioOfflineCap::FlagCount] = {
            0, 1, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, std::uint8_t(o.detectMode == 0),
            1, 1, std::uint8_t(o.detectMode == 0), std::uint8_t(o.detectMode == 1), 0,
            std::uint8_t(o.detectMode == 1), 1};
        for (int i = 0; i < AudioOfflineCap::FlagCount; ++i)
            EXPECT_EQ(cap->flags[i], expected[i]) << "presence byte " << i;
    }
}

TEST_F(PictureLoading, DistancePressureAndUnitRules)
{
    struct Case {
        const char *name;
        int mode;
        bool feet;
        float distance;
        std::int32_t pressureWord;
        float wantDistance;
        double wantPressure;
    };
    // Mode 1 distances are held between 0.3 and 150, yet zero and negative ones pass unchanged and
    // NaN becomes 0. The pressures fit a word in 64ths held between 5 and 2000: 640 gives 10, 64
    // would give 1 and is raised to 5, 192000 would give 3000 and is lowered to 2000. Ten feet are
    // 10 * 0.3048 = 3.048 m.
    const Case cases[] = {
        {"mode 1, 200 m", 1, false, 200.0f, 640, 150.0f, 10.0},
        {"mode 1, 0.1 m", 1, false, 0.1f, 64, 0.3f, 5.0},
        {"mode 1, 0 m", 1, false, 0.0f, 192000, 0.0f, 2000.0},
        {"mode 1, negative distance stays", 1, false, -2.0f, 640, -2.0f, 10.0},
        {"mode 1, no number", 1, false, std::nanf(""), 640, 0.0f, 10.0},
        {"mode 0, 10 ft", 0, true, 10.0f, 640, 3.048f, 0.0},
        {"mode 0, 12.5 m", 0, false, 12.5f, 640, 12.5f, 0.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SamplePictureOptions o;
        o.detectMode = c.mode;
        // Byte 5 marks a distance in feet. The distance goes into the section of the mode under
        // test, but the pressure always goes into that of mode 1, so a 0 in mode 0 shows that the
        // stored word is left alone.
        const auto p = loadChanged(o, [&](AcousticPicture &picture) {
            Bytes &cfg = *picture.acousticCfg;
            cfg[5] = c.feet;
            keldratest::putF32(cfg, section(c.mode) + (c.mode == 1 ? layout::kMode1Distance : layout::kMode0Distance), c.distance);
            keldratest::putU32(cfg, section(1) + layout::kMode1Pressure, std::uint32_t(c.pressureWord));
        });
        ASSERT_TRUE(p);
        EXPECT_EQ(p->distance(), c.wantDistance);
        EXPECT_EQ(p->pressure(), c.wantPressure);
    }

    // Modes other than the two read no section at all.
    SamplePictureOptions o;
    // Byte 1 holds the mode. An unknown one still loads and is reported as stored, while values
    // that come from a mode's section keep their zero or none defaults.
    const auto other = loadChanged(o, [](AcousticPicture &picture) { (*picture.acousticCfg)[1] = 200; });
    ASSERT_TRUE(other);
    EXPECT_EQ(other->detectMode(), 200);
    EXPECT_EQ(other->distance(), 0.0f);
    EXPECT_EQ(other->pressure(), 0.0);
    EXPECT_EQ(other->leakType(), AudioPicture::LeakNone);
    EXPECT_EQ(other->gasMode(), AudioPicture::GasNone);
    EXPECT_EQ(other->acousticModeSettings().upperFrequency, 0);
}

TEST_F(PictureLoading, BlocksThatAreMissingOrCarryOtherValues)
{
    const SamplePictureOptions gas;
    const SamplePictureOptions pd{0, 64, 6, 12, false, "2024:05:17 09:30:00", 4};

    // Without the table the picture falls back to five built-in levels in place of the file's
    // sixteen.
    auto noTable = loadChanged(gas, [](AcousticPicture &p) { p.extend->sensitivityTable.reset(); });
    ASSERT_TRUE(noTable);
    EXPECT_EQ(noTable->sensitivityMap(), (std::map<int, int>{{1, 24}, {2, 30}, {3, 32}, {4, 34}, {5, 36}}));

    // Bytes 40 and 44 of the head hold the maximum and the lower limit in 65536ths. With a maximum
    // of 40, a lower limit of 30 is kept and one of 15 is raised to 20.
    for (const auto &limits : {std::pair<double, float>{30.0, 30.0f}, std::pair<double, float>{15.0, 20.0f}}) {
        auto p = loadChanged(gas, [&](AcousticPicture &picture) {
            keldratest::putU32(picture.algorithm->head, 40, std::uint32_t(40 * 65536));
            keldratest::putU32(picture.algorithm->head, 44, std::uint32_t(std::int32_t(limits.first * 65536)));
        });
        ASSERT_TRUE(p);
        EXPECT_EQ(p->fileMaxLevel(), 40.0f);
        EXPECT_EQ(p->fileLowerLimit(), limits.second) << "stored lower limit " << limits.first;
    }

    // Character set 3 keeps the remark but leaves its text empty, while 7 is read like the
    // sample's 0. An empty text therefore does not mean that there is no remark.
    auto otherCharset = loadChanged(gas, [](AcousticPicture &p) { p.textRemark->info[0] = 3; });
    ASSERT_TRUE(otherCharset);
    EXPECT_EQ(otherCharset->textRemarkInfo()->characterSet, 3);
    EXPECT_TRUE(otherCharset->textRemarkInfo()->text.empty());
    auto charset7 = loadChanged(gas, [](AcousticPicture &p) { p.textRemark->info[0] = 7; });
    EXPECT_EQ(charset7->textRemarkInfo()->text, "Hissing at the flange of line B");

    // The discharge result is still there without this block, as type 5 with the whole 100 percent
    // on key 0. Presence bytes 15 and 16 go to 0 with the block.
    auto noExtendedCfg = loadChanged(pd, [](AcousticPicture &p) { p.extend->acousticCfgEx.reset(); });
    ASSERT_TRUE(noExtendedCfg);
    EXPECT_EQ(noExtendedCfg->partialDischargeResult()->dischargeType, 5);
    EXPECT_EQ(noExtendedCfg->partialDischargeResult()->probabilities, (std::map<int, std::uint8_t>{{0, 100}}));
    EXPECT_EQ(noExtendedCfg->offlineCap()->flags[15], 0);
    EXPECT_EQ(noExtendedCfg->offlineCap()->flags[16], 0);

    auto noDate = loadChanged({1, 64, 9, 27, false, "", 1}, [](AcousticPicture &) {});
    ASSERT_TRUE(noDate);
    // An empty date gives the largest 32-bit value, which is -1 taken as unsigned, and does not
    // fail the load.
    EXPECT_EQ(noDate->captureTime(), 4294967295u);

    // With the flag at 0 the stored 1.25 is ignored and the scale reads as 1. A flag other than 0
    // or 1 still loads the picture but leaves it without a display image.
    auto uncut = loadChanged(gas, [](AcousticPicture &p) { (*p.imageCfg)[29] = 0; });
    EXPECT_EQ(uncut->visibleImage().size(), QSize(600, 480)) << "640 x 512 into 664 x 480";
    EXPECT_EQ(uncut->fileDisplayConfig().cutScale, 1.0f);
    auto otherCut = loadChanged(gas, [](AcousticPicture &p) { (*p.imageCfg)[29] = 2; });
    EXPECT_TRUE(otherCut->visibleImage().isNull());

    // The codes do not map by a fixed offset: 17 gives palette 1, but 24 gives 15. Codes 25 and 0
    // both end at palette 0.
    for (const auto &code : {std::pair<int, int>{25, 0}, std::pair<int, int>{24, 15}, std::pair<int, int>{0, 0}}) {
        auto p = loadChanged(gas, [&](AcousticPicture &picture) { (*picture.imageCfg)[1] = std::uint8_t(code.first); });
        EXPECT_EQ(p->fileDisplayConfig().palette, code.second) << "palette code " << code.first;
    }

    // The three info bytes get different values so that fields read in the wrong order would show.
    auto voice = loadChanged(gas, [](AcousticPicture &p) {
        Bytes info(16, 0);
        info[0] = 9;
        info[1] = 4;
        info[2] = 8;
        p.voiceRemark = AcousticPicture::Remark{info, Bytes{0xFF, 0xF1, 1, 2, 3}};
    });
    ASSERT_TRUE(voice->audioRemarkInfo());
    EXPECT_EQ(voice->audioRemarkInfo()->header, 9);
    EXPECT_EQ(voice->audioRemarkInfo()->bitrateCode, 4);
    EXPECT_EQ(voice->audioRemarkInfo()->sampleRateCode, 8);
    EXPECT_EQ(voice->audioRemarkInfo()->data, (std::vector<std::uint8_t>{0xFF, 0xF1, 1, 2, 3}));

    // The version text starts at byte 16 of the parameters. V1.2.2 does not count as newer,
    // whereas the sample's V1.2.3 does.
    auto oldLeakModel = loadChanged(gas, [](AcousticPicture &p) {
        keldratest::putText(p.extend->gasLeakRecording->parameters, 16, "V1.2.2build230101");
        p.extend->gasLeak->calibrationSwitch = 1;
    });
    EXPECT_FALSE(oldLeakModel->leakModelVersionNewer());
    EXPECT_TRUE(oldLeakModel->modelRateSwitch());

    // Code 20 lies just past the known ones and has to give no leak type, not the nearest one. The
    // gas mode is set to 17 each time and must not follow the leak code.
    const std::pair<int, AudioPicture::LeakType> leakCodes[] = {
        {17, AudioPicture::LeakOrifice}, {18, AudioPicture::LeakThreaded}, {19, AudioPicture::LeakQc},
        {20, AudioPicture::LeakNone}};
    for (const auto &code : leakCodes) {
        auto p = loadChanged(gas, [&](AcousticPicture &picture) {
            (*picture.acousticCfg)[section(1) + layout::kLeakTypeCode] = std::uint8_t(code.first);
            (*picture.acousticCfg)[section(1) + layout::kGasModeCode] = 17;
        });
        EXPECT_EQ(p->leakType(), code.second) << "leak code " << code.first;
        EXPECT_EQ(p->gasMode(), AudioPicture::GasCanned);
    }
}

// The display image, made when first asked for, is Qt's own cut (a copy of the centre, black
// beyond the image) and smooth scale of the decoded visible JPEG, metadata and all: whether the cut
// lies inside the image, starts at its corner and keeps its size, or reaches beyond it; uncut; for
// a grey visible image with a comment. It outlives the picture that made it.
TEST_F(PictureLoading, TheDisplayImageIsTheVisibleJpegCutAndScaled)
{
    // Goes through QImageWriter so that the image's text is stored in the JPEG along with its
    // pixels.
    const auto jpegOf = [](const QImage &image) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, "jpeg").write(image);
        return Bytes(buffer.data().begin(), buffer.data().end());
    };
    QImage grey(300, 200, QImage::Format_Grayscale8);
    // The values change along both axes, so a cut that is off by a pixel or has its axes swapped
    // gives a different picture.
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            grey.scanLine(y)[x] = std::uint8_t((x * 7 + y * 3) % 256);
    grey.setText(QStringLiteral("Description"), QStringLiteral("valve 7"));
    struct Case
    {
        const char *name;
        int cutFlag;
        int scaleTimes64; // the file's cut scale, in 64ths
        int width, height;
        bool greyVisible;
    };
    // In 64ths, 80 is a scale of 1.25, 64 is 1 and 48 is 0.75. A scale below 1 asks for a region
    // larger than the image.
    const Case cases[] = {
        {"cut inside", 1, 80, 664, 480, false},  {"cut of the whole image, its own size", 1, 64, 640, 512, false},
        {"cut beyond the image", 1, 48, 664, 480, false}, {"uncut", 0, 0, 664, 480, false},
        {"grey with a comment", 1, 80, 664, 480, true},
    };
    for (const Case &c : cases) {
        AcousticPicture sample = keldratest::samplePicture({});
        if (c.greyVisible)
            sample.visibleJpeg = jpegOf(grey);
        (*sample.imageCfg)[29] = std::uint8_t(c.cutFlag);
        keldratest::putU32(*sample.imageCfg, 32, std::uint32_t(c.scaleTimes64));
        keldratest::putU32(*sample.imageCfg, 36, std::uint32_t(c.width));
        keldratest::putU32(*sample.imageCfg, 40, std::uint32_t(c.height));
        // The expected image starts from the decoded JPEG and not from the drawn one, because JPEG
        // compression changes the pixels.
        const QImage visible = QImage::fromData(sample.visibleJpeg.data(), int(sample.visibleJpeg.size()));
        ASSERT_FALSE(visible.isNull()) << c.name;
        // The uncut case stores a scale of 0, which must not be used as the divisor in the next
        // line.
        const float scale = c.cutFlag == 1 ? float(c.scaleTimes64) / 64 : 1.0f;
        const float w = float(visible.width()) / scale, h = float(visible.height()) / scale;
        // Sizes and offsets are truncated, not rounded. For 640 x 512 at 1.25 the cut is 512 x 409
        // from (64, 51); at 0.75 it is 853 x 682 from (-106, -85), and the part outside the image
        // is filled in by copy.
        const QImage expected =
            visible.copy(int((float(visible.width()) - w) * 0.5f), int((float(visible.height()) - h) * 0.5f), int(w), int(h))
                .scaled(c.width, c.height, Qt::KeepAspectRatio, Qt::SmoothTransformation);

        auto picture = PictureSampleFiles::load(m_files.write(QStringLiteral("display.jpeg"), sample));
        ASSERT_TRUE(picture) << c.name;
        const QImage shown = picture->visibleImage();
        EXPECT_EQ(picture->originalVisibleSize(), visible.size()) << c.name;
        // The picture goes before the comparison, so an image that only pointed into its memory
        // could not pass unnoticed.
        picture.reset();
        EXPECT_EQ(shown, expected) << c.name;
        EXPECT_EQ(shown.format(), expected.format()) << c.name;
        EXPECT_EQ(shown.dotsPerMeterX(), expected.dotsPerMeterX()) << c.name;
        EXPECT_EQ(shown.textKeys(), expected.textKeys()) << c.name;
        EXPECT_EQ(shown.text(), expected.text()) << c.name;
    }
}

TEST_F(PictureLoading, ImagingNeedsTheWholeCalibration)
{
    auto shortCalibration = loadChanged({}, [](AcousticPicture &p) { p.algorithm->data.pop_back(); });
    EXPECT_FALSE(shortCalibration) << "a calibration one byte short fails the load";
    auto noAlgorithm = loadChanged({}, [](AcousticPicture &p) { p.algorithm.reset(); });
    EXPECT_FALSE(noAlgorithm);
    // For raw data the last byte is taken from the samples instead of the algorithm block, and
    // there too one missing byte is enough to refuse the file.
    SamplePictureOptions raw;
    raw.rawData = true;
    auto shortRawCalibration = loadChanged(raw, [](AcousticPicture &p) { p.samples.pop_back(); });
    EXPECT_FALSE(shortRawCalibration);
}

TEST_F(PictureLoading, LyingCountsAreRefusedOrCutToTheirBlock)
{
    const SamplePictureOptions gas;
    const SamplePictureOptions pd{0, 64, 6, 12, false, "2024:05:17 09:30:00", 4};
    struct Refused { const char *name; std::function<void(AcousticPicture &)> change; };
    // A wrong sample header refuses the whole file. Having too much data is no excuse either: 4096
    // frames fit easily into the block of 8192 and are refused as well.
    const Refused refused[] = {
        {"no channels", [](AcousticPicture &p) { keldratest::putU16(p.dataHeader, 4, 0); }},
        {"8-bit samples", [](AcousticPicture &p) { p.dataHeader[1] = 8; }},
        {"frames beyond the block", [](AcousticPicture &p) { keldratest::putU32(p.dataHeader, 12, 8193); }},
        {"frame count overflowing 32 bits", [](AcousticPicture &p) {
             // With 64 channels of two bytes, 0xFFFFFFFF * 128 wraps to 0xFFFFFF80 in 32 bits,
             // which is -128 when signed and would slip under an upper bound. The size has to be
             // worked out in a wider type.
             keldratest::putU32(p.dataHeader, 12, 0xFFFFFFFF);
             keldratest::putU32(p.dataHeader, 16, 0xFFFFFFFF);
         }},
        {"three channels", [](AcousticPicture &p) { keldratest::putU16(p.dataHeader, 4, 3); }},
        {"half the recording", [](AcousticPicture &p) { keldratest::putU32(p.dataHeader, 12, 4096); }},
    };
    for (const Refused &c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(loadChanged(gas, c.change));
    }

    // Unlike the sample header, a wrong frame count does not fail the load. The count is reported
    // as stored, so code that walks the frames must go by the size of the list.
    auto manyFrames = loadChanged(pd, [](AcousticPicture &p) { keldratest::putU16(p.prpd->head, 0, 60000); });
    ASSERT_TRUE(manyFrames);
    EXPECT_EQ(manyFrames->prpdInfo()->frameCount, 60000);
    EXPECT_EQ(manyFrames->prpdInfo()->frames->size(), 50u) << "frames past the block are cut off";

    // The block holds 50 * 64 = 3200 points, fewer than a single frame of 65535, so not even one
    // frame can be read. A width of 0 likewise gives an empty list.
    auto widePoints = loadChanged(pd, [](AcousticPicture &p) { keldratest::putU16(p.prpd->head, 2, 0xFFFF); });
    ASSERT_TRUE(widePoints);
    EXPECT_TRUE(widePoints->prpdInfo()->frames->empty());

    auto noPoints = loadChanged(pd, [](AcousticPicture &p) { keldratest::putU16(p.prpd->head, 2, 0); });
    ASSERT_TRUE(noPoints);
    EXPECT_TRUE(noPoints->prpdInfo()->frames->empty());

    // As a signed number the count is -2147483648. Only that frame is dropped, and the other 49
    // follow as usual.
    auto negativeNum = loadChanged(pd, [](AcousticPicture &p) { keldratest::putU32(p.prpd->frames, 0, 0x80000000); });
    ASSERT_TRUE(negativeNum);
    EXPECT_EQ(negativeNum->prpdInfo()->frames->size(), 49u) << "a frame of no points is skipped";

    // A frame's first word counts its points. The slot after the last point carries a marker phase
    // that must never be read; a count at or past the frame's capacity reads the whole frame.
    struct FramePoints { std::uint32_t num; std::size_t read; };
    const FramePoints framePoints[] = {{1, 1}, {16, 16}, {63, 63}, {64, 64}, {65, 64}, {0x7FFFFFFF, 64}};
    for (const FramePoints &c : framePoints) {
        SCOPED_TRACE(c.num);
        const float marker = 777.0f;
        auto loaded = loadChanged(pd, [&](AcousticPicture &p) {
            // The phases start at byte 8 of the frame and take four bytes each, so a count of 16
            // puts the marker at byte 72, the slot with index 16. From 64 on there is no free slot
            // to mark.
            keldratest::putU32(p.prpd->frames, 0, c.num);
            if (c.num < 64)
                keldratest::putF32(p.prpd->frames, 8 + 4 * c.num, marker);
        });
        ASSERT_TRUE(loaded);
        const PRPDData &frame = loaded->prpdInfo()->frames->front();
        ASSERT_EQ(frame.points->size(), c.read);
        EXPECT_EQ(frame.lastIndex, std::int32_t(c.read) - 1);
        for (const auto &point : *frame.points)
            EXPECT_NE(point.first, marker);
    }

    // The texts fill their fields with no closing zero, so reading has to stop at the field's
    // width: 64 and 9 characters in the device block, 38 - 4 = 34 for the algorithm version and 48
    // - 16 = 32 for the leak version.
    auto longTexts = loadChanged(gas, [](AcousticPicture &p) {
        std::fill(p.deviceInfo->begin(), p.deviceInfo->end(), 'A');
        std::fill(p.algorithm->head.begin() + 4, p.algorithm->head.begin() + 38, 'V');
        Bytes &leak = p.extend->gasLeakRecording->parameters;
        std::fill(leak.begin() + 16, leak.begin() + 48, 'W');
    });
    ASSERT_TRUE(longTexts);
    EXPECT_EQ(longTexts->deviceName(), QString(64, 'A'));
    EXPECT_EQ(longTexts->serialNumber(), QString(9, 'A'));
    EXPECT_EQ(longTexts->algorithmVersion(), QString(34, 'V'));
    EXPECT_EQ(longTexts->gasLeakingPCM()->version, QString(32, 'W'));

    // The count claims 200 levels, but the table stops at 10 entries.
    auto manyLevels =
        loadChanged(gas, [](AcousticPicture &p) { keldratest::putU32(p.extend->gasLeak->levels, 0, 200); });
    ASSERT_TRUE(manyLevels);
    EXPECT_EQ(manyLevels->leakLevelTable().size(), 10u);

    // Values that cannot be used fall back one by one: the scale of 0 becomes 1 and the width of
    // 2^30 becomes 664. The cut at factor 1 then covers the whole image, which fits as 600 x 480.
    auto hugeDisplay = loadChanged(gas, [](AcousticPicture &p) {
        keldratest::putU32(*p.imageCfg, 32, 0);
        keldratest::putU32(*p.imageCfg, 36, 1u << 30);
    });
    ASSERT_TRUE(hugeDisplay);
    EXPECT_EQ(hugeDisplay->fileDisplayConfig().cutScale, 1.0f);
    EXPECT_EQ(hugeDisplay->fileDisplayConfig().displayWidth, 664);
    EXPECT_EQ(hugeDisplay->visibleImage().size(), QSize(600, 480));
}

TEST_F(PictureLoading, FilesThatAreNoPictureAreRefused)
{
    const Bytes good = keldratest::samplePictureFile({});
    // The last 16 bytes mark a picture file. The cases keep or restore them where the content in
    // front is to be judged, so that the refusal does not come from a missing mark.
    const Bytes trailer(good.end() - 16, good.end());
    struct Case { const char *name; Bytes bytes; };
    std::vector<Case> cases = {
        {"empty", {}},
        {"15 bytes", Bytes(trailer.begin() + 1, trailer.end())},
        {"the trailer alone", trailer},
        {"lower-case trailer", [&] {
             Bytes b = good;
             // The mark has to match in case; the rest of the file is still a good picture.
             std::transform(b.end() - 16, b.end(), b.end() - 16, ::tolower);
             return b;
         }()},
        {"zeros then the trailer", [&] {
             Bytes b(5000, 0);
             b.insert(b.end(), trailer.begin(), trailer.end());
             return b;
         }()},
    };
    // The file cut at spread positions, with the trailer put back so that it reaches the reader.
    for (std::size_t cut : {std::size_t(2), std::size_t(100), good.size() / 7, good.size() / 2, good.size() - 180000}) {
        Bytes b(good.begin(), good.begin() + long(cut));
        b.insert(b.end(), trailer.begin(), trailer.end());
        cases.push_back({"cut", b});
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(c.bytes.size()) + " bytes");
        EXPECT_FALSE(PictureSampleFiles::load(m_files.write("bad.jpeg", c.bytes)));
    }
    EXPECT_FALSE(PictureSampleFiles::load(m_files.folder() + "/missing.jpeg"));
}

TEST_F(PictureLoading, FilesAboveOneGibibyteAreRefusedUnread)
{
    const Bytes good = keldratest::samplePictureFile({});
    const QString path = m_files.write("huge.jpeg", good);
    {
        // The inner scope closes the file, so the new trailer is written out before the picture is
        // loaded.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Sparse: the disk holds only the picture and the trailer put at the new end.
        ASSERT_TRUE(file.resize(AudioPicture::maxFileSize + 1));
        file.seek(file.size());
        file.write(reinterpret_cast<const char *>(good.data()) + good.size() - 16, 16);
    }
    // The mark at the new end is accepted, so the refusal that follows must come from the size.
    ASSERT_TRUE(AudioPubicFunc::isAcousticImage(path));
    EXPECT_FALSE(PictureSampleFiles::load(path));
    QFile::remove(path);
}

TEST_F(PictureLoading, FilteredChannelAgreesWithScipy)
{
    const std::string folder = keldratest::sourceDir() + "/tests/dovran/picture/filter/";
    for (const char *name : {"frames_8192", "frames_3840"}) {
        SCOPED_TRACE(name);
        // The input is 16-bit samples and the reference holds unrounded floats, so the comparison
        // can be finer than one step. The two lengths differ so that an input needing padding is
        // tried too.
        const std::vector<std::int16_t> input = readS16(folder + name + "_input.s16");
        const std::vector<float> reference = readF32(folder + name + "_scipy.f32");
        ASSERT_EQ(input.size(), reference.size());
        std::vector<std::int16_t> output;
        ASSERT_TRUE(AudioPubicFunc::filterSound(input, output));
        ASSERT_EQ(output.size(), input.size()) << "padding to whole frames is cut off again";
        // Keeps the largest deviation of all samples, so a single bad one fails the test where an
        // average would hide it.
        double worst = 0;
        for (std::size_t i = 0; i < input.size(); ++i)
            worst = std::max(worst, std::fabs(output[i] - double(reference[i])));
        // The engine truncates toward zero (less than one step) and designs from prototype tables
        // of 8 digits (a few hundredths of a step here).
        EXPECT_LT(worst, 1.1);
    }
}

TEST_F(PictureLoading, ManagerReloadsAPictureUnderItsId)
{
    const QString path = m_files.write("reload.jpeg", keldratest::samplePictureFile({}));
    AudioPictureManager manager;
    auto *first = new AudioPicture;
    ASSERT_TRUE(AudioPubicFunc::loadPictureFile(path, first));
    // The id is copied because the first picture is deleted by the reload, after which only the id
    // leads to its successor.
    const QString id = first->id();
    manager.resetPictures({first});
    // A QPointer turns null when its object is deleted, which shows here that the manager owns the
    // picture and frees it on a successful reload.
    QPointer<AudioPicture> old = first;

    // Another picture is saved over the file: the reload reads the new content.
    m_files.write("reload.jpeg", keldratest::samplePictureFile({0, 64, 6, 12, false, "2024:05:17 09:30:00", 4}));
    // The reload reads the path again and gives the new content the old id, so ids held elsewhere
    // stay usable while pointers do not.
    EXPECT_TRUE(manager.reloadPicture(id));
    EXPECT_TRUE(old.isNull());
    ASSERT_TRUE(manager.picture(id));
    EXPECT_EQ(manager.picture(id)->id(), id);
    EXPECT_EQ(manager.picture(id)->detectMode(), 0);

    EXPECT_FALSE(manager.reloadPicture("{unknown}"));
    // The file has to go before this reload, which then has nothing to read and must leave the
    // current picture in place.
    QFile::remove(path);
    QPointer<AudioPicture> kept = manager.picture(id);
    EXPECT_FALSE(manager.reloadPicture(id)) << "the file is gone";
    EXPECT_FALSE(kept.isNull()) << "a failed reload keeps the picture";
}

TEST_F(PictureLoading, LowerLimitRuleAgainstTheFileLimit)
{
    const auto picture = loadChanged({}, [](AcousticPicture &p) {
        keldratest::putU32(p.algorithm->head, 40, std::uint32_t(30 * 65536));
        keldratest::putU32(p.algorithm->head, 44, std::uint32_t(20 * 65536));
    });
    ASSERT_TRUE(picture);
    AudioPictureManager manager;
    AudioPicture *p = new AudioPicture;
    // Loads the same file a second time because the manager takes over a plain pointer, while
    // loadChanged returns a unique_ptr that keeps its own picture.
    ASSERT_TRUE(AudioPubicFunc::loadPictureFile(picture->filePath(), p));
    manager.resetPictures({p});
    ASSERT_EQ(p->fileLowerLimit(), 20.0f);
    // A limit this close to the file's own does not count as a change: 0.05 away leaves the flag
    // clear, 0.1 away sets it.
    manager.setEnergyDbLimit(p->id(), 20.05f);
    EXPECT_EQ(p->curImgCfg().lowerLimitChanged, 0);
    manager.setEnergyDbLimit(p->id(), 20.1f);
    EXPECT_EQ(p->curImgCfg().lowerLimitChanged, 1);
    EXPECT_EQ(p->curImgCfg().lowerLimit, 20.1f);
    // Coming back to within 0.02 stores the file's exact 20.0, not the 20.02 that was asked for.
    manager.setEnergyDbLimit(p->id(), 20.02f);
    EXPECT_EQ(p->curImgCfg().lowerLimit, 20.0f);
}
