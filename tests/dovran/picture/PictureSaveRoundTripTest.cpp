/*
 * Checks that a picture survives saving and reloading, that the energy map and its display range
 * follow the band, the file and the requested limit, and that images and maps are made anew only
 * when needed. Each test starts from a LoadedSample: a generated picture is changed, written to a
 * temporary folder, loaded by the production code and handed to a manager. Saves go to the same
 * folder, and the saved file is loaded again for comparison. Shared pointers and image cache keys
 * kept from before a step tell whether that step made new data or kept the old.
 */
#include "PictureSampleFiles.h"

#include "dovran/picture/AudioImageCreator.h"
#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPictureManager.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/picture/PictureRecordLayout.h"
#include "dovran/picture/PictureSaveJob.h"
#include "dovran/picture/PictureSnapshot.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>

using namespace Orlune;
using keldratest::AcousticPicture;
using keldratest::SamplePictureOptions;

namespace {

namespace layout = Orlune::PictureRecordLayout;

// Start of the mode's own section within the acousticCfg bytes; field offsets such as
// layout::kGasModeCode are added to it.
std::size_t section(int mode) { return layout::modeSection(mode); }

// A sample picture of the mode, changed, loaded into a manager that owns it.
struct LoadedSample
{
    // Declared first and so destroyed last: the folder is still there while the manager and its
    // picture go away.
    PictureSampleFiles files;
    AudioPictureManager manager;
    // Borrowed from the manager, so it must not be deleted here. It is null after a failed load,
    // which is why the tests check it before use.
    AudioPicture *picture = nullptr;
    QString path;

    // The change runs on the generated description before it is turned into bytes, so the loader
    // sees it as part of the file. Without a change the sample is written as generated.
    LoadedSample(int mode, const std::function<void(AcousticPicture &)> &change = {})
    {
        SamplePictureOptions options;
        options.detectMode = mode;
        AcousticPicture sample = keldratest::samplePicture(options);
        if (change)
            change(sample);
        path = files.write(QStringLiteral("sample.jpeg"), sample);
        std::unique_ptr<AudioPicture> loaded = PictureSampleFiles::load(path);
        // ASSERT_NE returns from its function and cannot be used in a constructor, so a failed
        // load is recorded here and construction goes on.
        EXPECT_NE(loaded, nullptr);
        // Ownership leaves the unique_ptr here because the manager takes the pointer over on the
        // next line; two owners would delete it twice.
        picture = loaded.release();
        manager.resetPictures({picture});
    }
    QString target(const QString &name) const { return QDir(files.folder()).filePath(name); }
};

void expectSameRecording(const AudioPicture &a, const AudioPicture &b)
{
    // A failing ASSERT leaves only this helper, not the test that called it; it keeps the lines
    // below from dereferencing null.
    ASSERT_TRUE(a.pcmInfo() && b.pcmInfo());
    EXPECT_EQ(a.pcmInfo()->channels, b.pcmInfo()->channels);
    // The vectors are compared by content, since two pictures loaded from separate files never
    // share the pointers.
    EXPECT_EQ(*a.pcmInfo()->pcm, *b.pcmInfo()->pcm);
    EXPECT_EQ(*a.pcmInfo()->calibration, *b.pcmInfo()->calibration);
    EXPECT_EQ(*a.pcmInfo()->channel0, *b.pcmInfo()->channel0);
}

// Every value of the model that a save without edits must keep.
void expectSameUneditedFields(const AudioPicture &a, const AudioPicture &b)
{
    EXPECT_EQ(a.captureTime(), b.captureTime());
    EXPECT_EQ(a.visibleImage(), b.visibleImage());
    EXPECT_EQ(a.detectMode(), b.detectMode());
    EXPECT_EQ(a.sensitivityLevel(), b.sensitivityLevel());
    EXPECT_EQ(a.sensitivityMap(), b.sensitivityMap());
    EXPECT_FLOAT_EQ(a.distance(), b.distance());
    EXPECT_DOUBLE_EQ(a.pressure(), b.pressure());
    EXPECT_EQ(a.serialNumber(), b.serialNumber());
    EXPECT_EQ(a.deviceName(), b.deviceName());
    EXPECT_EQ(a.algorithmVersion(), b.algorithmVersion());
    EXPECT_EQ(a.resultValid(), b.resultValid());
    EXPECT_FLOAT_EQ(a.fileMaxLevel(), b.fileMaxLevel());
    EXPECT_FLOAT_EQ(a.fileLowerLimit(), b.fileLowerLimit());
    const AudioPicture::FileDisplayConfig fa = a.fileDisplayConfig(), fb = b.fileDisplayConfig();
    EXPECT_EQ(std::make_tuple(fa.gray, fa.palette, fa.opacity, fa.cutFlag, fa.displayWidth, fa.displayHeight,
                              fa.regionMode, fa.regionLeft, fa.regionTop, fa.regionWidth, fa.regionHeight),
              std::make_tuple(fb.gray, fb.palette, fb.opacity, fb.cutFlag, fb.displayWidth, fb.displayHeight,
                              fb.regionMode, fb.regionLeft, fb.regionTop, fb.regionWidth, fb.regionHeight));
    EXPECT_EQ(a.versionText(), b.versionText());
    EXPECT_EQ(a.versionValue(0), b.versionValue(0));
    EXPECT_EQ(a.versionValue(1), b.versionValue(1));
    expectSameRecording(a, b);
    EXPECT_EQ(a.textRemarkInfo()->text, b.textRemarkInfo()->text);
    EXPECT_EQ(a.textRemarkInfo()->characterSet, b.textRemarkInfo()->characterSet);
    EXPECT_EQ(a.audioRemarkInfo() != nullptr, b.audioRemarkInfo() != nullptr);
    ASSERT_TRUE(a.prpdInfo() && b.prpdInfo());
    EXPECT_EQ(a.prpdInfo()->powerFrequency, b.prpdInfo()->powerFrequency);
    // Presence is compared first: frames on one side only fail here, while the block below runs
    // only when both sides have them.
    EXPECT_EQ(a.prpdInfo()->frames != nullptr, b.prpdInfo()->frames != nullptr);
    if (a.prpdInfo()->frames && b.prpdInfo()->frames) {
        // The sizes must agree before the loop, which indexes both lists with the length of the
        // first.
        ASSERT_EQ(a.prpdInfo()->frames->size(), b.prpdInfo()->frames->size());
        for (std::size_t i = 0; i < a.prpdInfo()->frames->size(); ++i)
            EXPECT_EQ(*(*a.prpdInfo()->frames)[i].points, *(*b.prpdInfo()->frames)[i].points);
    }
    EXPECT_EQ(a.partialDischargeResult()->dischargeType, b.partialDischargeResult()->dischargeType);
    EXPECT_EQ(a.partialDischargeResult()->probabilities, b.partialDischargeResult()->probabilities);
    EXPECT_EQ(a.partialDischargeResult()->severity, b.partialDischargeResult()->severity);
    EXPECT_EQ(a.gasLeakParam()->leakRate, b.gasLeakParam()->leakRate);
    EXPECT_EQ(a.gasLeakParam()->leakLevel, b.gasLeakParam()->leakLevel);
    EXPECT_EQ(a.gasLeakParam()->detectFlag, b.gasLeakParam()->detectFlag);
    EXPECT_DOUBLE_EQ(a.gasLeakParam()->fileGasPrice, b.gasLeakParam()->fileGasPrice);
    EXPECT_TRUE(std::equal(std::begin(a.offlineCap()->flags), std::end(a.offlineCap()->flags),
                           std::begin(b.offlineCap()->flags)));
    EXPECT_EQ(a.leakType(), b.leakType());
    EXPECT_EQ(a.gasMode(), b.gasMode());
    EXPECT_EQ(a.annotationTemplateJson(), b.annotationTemplateJson());
    EXPECT_EQ(a.leakLevelTable(), b.leakLevelTable());
    EXPECT_EQ(a.modelRateSwitch(), b.modelRateSwitch());
    ASSERT_EQ(a.calibrationTable().size(), b.calibrationTable().size());
    for (std::size_t i = 0; i < a.calibrationTable().size(); ++i) {
        EXPECT_EQ(a.calibrationTable()[i].bound, b.calibrationTable()[i].bound);
        EXPECT_FLOAT_EQ(a.calibrationTable()[i].ratio, b.calibrationTable()[i].ratio);
    }
    // Same pattern as for the frames: a recording on one side only fails here, and the contents
    // are compared when both exist.
    EXPECT_EQ(a.gasLeakingPCM() != nullptr, b.gasLeakingPCM() != nullptr);
    if (a.gasLeakingPCM() && b.gasLeakingPCM()) {
        EXPECT_EQ(*a.gasLeakingPCM()->pcm, *b.gasLeakingPCM()->pcm);
    }
    const AudioPicture::AcousticModeSettings ma = a.acousticModeSettings(), mb = b.acousticModeSettings();
    EXPECT_EQ(std::make_tuple(ma.fullBand, ma.frequencyClass, ma.upperFrequency, ma.lowerFrequency),
              std::make_tuple(mb.fullBand, mb.frequencyClass, mb.upperFrequency, mb.lowerFrequency));
    EXPECT_EQ(a.leakModelVersionNewer(), b.leakModelVersionNewer());
}

} // namespace

// Each cycle saves what the cycle before it loaded, but compares with the first picture. A small
// loss per save, such as a rounding of the distance, can thus add up over three cycles instead of
// being hidden by a comparison with the previous file.
TEST(PictureSaveRoundTrip, LoadSaveAndReloadKeepEveryFieldThatWasNotEdited)
{
    struct Case
    {
        const char *name;
        int mode;
        std::function<void(AcousticPicture &)> change;
    };
    const Case cases[] = {
        {"partial discharge", 0, {}},
        {"gas leak", 1, {}},
        {"gas leak in feet, without gas mode",
         1,
         [](AcousticPicture &p) {
             (*p.acousticCfg)[5] = 1;
             (*p.acousticCfg)[section(1) + layout::kGasModeCode] = 0x42;
         }},
        {"partial discharge in feet", 0, [](AcousticPicture &p) { (*p.acousticCfg)[5] = 1; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets its own sample and so its own temporary folder; the cycle file names can
        // repeat without one case reading the files of another.
        LoadedSample sample(c.mode, c.change);
        ASSERT_NE(sample.picture, nullptr);
        // A second load of the same file feeds the chain of saves, so sample.picture stays out of
        // it as the reference.
        std::unique_ptr<AudioPicture> again = PictureSampleFiles::load(sample.path);
        for (int cycle = 1; cycle <= 3; ++cycle) {
            SCOPED_TRACE("cycle " + std::to_string(cycle));
            const QString target = sample.target(QStringLiteral("cycle%1.jpeg").arg(cycle));
            QString reason;
            ASSERT_TRUE(AudioPubicFunc::savePicture(again.get(), target, &reason)) << reason.toStdString();
            std::unique_ptr<AudioPicture> reloaded = PictureSampleFiles::load(target);
            ASSERT_NE(reloaded, nullptr);
            expectSameUneditedFields(*sample.picture, *reloaded);
            EXPECT_EQ(reloaded->acousticImage().size(), sample.picture->acousticImage().size());
            // The image is the one part that must differ: the save stores the composition in its
            // place, at the same size.
            EXPECT_NE(reloaded->acousticImage(), sample.picture->acousticImage()) << "the composed image is stored";
            // The next cycle saves this reloaded picture, so cycle 2 starts from cycle1.jpeg and
            // cycle 3 from cycle2.jpeg.
            again = std::move(reloaded);
        }
    }
}

// Display edits go through the manager by id and the annotation directly into the picture; both
// kinds must reach the file. The checks read the file's own values of a fresh load, not the edit
// state of the picture in memory.
TEST(PictureSaveRoundTrip, TheUsersEditsComeBackFromTheSavedFile)
{
    LoadedSample sample(1);
    ASSERT_NE(sample.picture, nullptr);
    const QString id = sample.picture->id();
    sample.manager.setPseudoColor(id, PaletteHeiren);
    sample.manager.setPellucidity(id, 55);
    sample.manager.setShowGrayImage(id, 1);
    sample.manager.setEnergyDbLimit(id, 41.5f);
    sample.picture->setAnnotationTemplateJson(QStringLiteral("{\"name\":\"edited\"}"));
    const QString target = sample.target(QStringLiteral("edited.jpeg"));
    QString reason;
    ASSERT_TRUE(sample.manager.savePicture(id, target, &reason)) << reason.toStdString();

    std::unique_ptr<AudioPicture> reloaded = PictureSampleFiles::load(target);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->fileDisplayConfig().palette, int(PaletteHeiren));
    EXPECT_EQ(reloaded->fileDisplayConfig().opacity, 55);
    EXPECT_EQ(reloaded->fileDisplayConfig().gray, 1);
    EXPECT_FLOAT_EQ(reloaded->fileLowerLimit(), 41.5f);
    EXPECT_EQ(reloaded->annotationTemplateJson(), QStringLiteral("{\"name\":\"edited\"}"));
    EXPECT_EQ(reloaded->captureTime(), sample.picture->captureTime()) << "EXIF capture time of the new JPEG";
}

TEST(PictureSaveRoundTrip, TheManagerSavesEvenWhenTheRecalculationFails)
{
    LoadedSample sample(1);
    ASSERT_NE(sample.picture, nullptr);
    // Works on a copy of the recording info whose calibration pointer is swapped for a block of
    // 100 bytes. The loaded block itself is not altered, and setPcmInfo puts the unusable copy in
    // place.
    AicPcmInfo broken = *sample.picture->pcmInfo();
    broken.calibration = std::make_shared<std::vector<std::uint8_t>>(100);
    sample.picture->setPcmInfo(broken);
    // Proves the premise first: with this calibration the recalculation does fail, so the
    // successful save below is really the failing case.
    EXPECT_FALSE(AudioPubicFunc::recalcEnergyMap(sample.picture, 40));
    const QString target = sample.target(QStringLiteral("no-recalc.jpeg"));
    EXPECT_TRUE(sample.manager.savePicture(sample.picture->id(), target));
    EXPECT_NE(PictureSampleFiles::load(target), nullptr);
    // An unknown id is a failure of its own and must still be reported, unlike the failed
    // recalculation.
    EXPECT_FALSE(sample.manager.savePicture(QStringLiteral("{no such id}"), target));
}

TEST(EnergyMapRecalculation, TheDisplayRangeFollowsTheBandTheFileAndTheRequest)
{
    // Returns a change for LoadedSample. The inner lambda must copy upper and lower, since they
    // are gone by the time the sample's constructor calls it.
    const auto band = [](int upper, int lower) {
        return [=](AcousticPicture &p) {
            keldratest::putU32(*p.acousticCfg, section(1), std::uint32_t(upper));
            keldratest::putU32(*p.acousticCfg, section(1) + layout::kLowerFrequency, std::uint32_t(lower));
            // Levels are stored as integers scaled by 65536, so 40 dB is written as 2621440. The
            // file's maximum is 40 dB and its lower limit 30 dB.
            keldratest::putU32(p.algorithm->head, 40, std::uint32_t(40 * 65536));
            keldratest::putU32(p.algorithm->head, 44, std::uint32_t(30 * 65536));
        };
    };
    // The centre must lie above 45000 Hz to count as high: (60000 + 30000) / 2 = 45000 is still
    // low, while the other sample's 65000 is high.
    LoadedSample low(1, band(60000, 30000)); // centre 45000: the limit moves 30 dB down
    LoadedSample high(1, band(80000, 50000));
    ASSERT_TRUE(low.picture && high.picture);
    const float mLow = low.picture->algorithmCalcInfo()->maxDb;
    const float mHigh = high.picture->algorithmCalcInfo()->maxDb;
    // The expected top of the range lies 1e-5 above the calculated maximum, summed in double and
    // then rounded to float.
    const float topLow = float(double(mLow) + 1e-5);
    const float topHigh = float(double(mHigh) + 1e-5);
    struct Case
    {
        const char *name;
        AudioPicture *picture;
        float request;
        float upper, lower;
    };
    // The request counts as a distance below the file's 40 dB and is taken off maxDb. A request of
    // 30 gives maxDb - 10 in the high band; in the low band another 30 dB come off, and the
    // resulting maxDb - 40 is held at top - 20. A request of 15 would give maxDb - 25 and is held
    // at the same floor.
    const Case cases[] = {
        {"a low band takes 30 dB off and is held 20 dB below the top", low.picture, 30, topLow, topLow - 20},
        {"a high band keeps the distance below the maximum", high.picture, 30, topHigh, mHigh - 10},
        {"a request below the file's 20 dB is raised to it", high.picture, 15, topHigh, topHigh - 20},
        {"a request at the maximum", high.picture, 40, topHigh, std::min(topHigh, mHigh)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::pair<float, float> range = AudioPubicFunc::displayRange(c.picture, c.request);
        EXPECT_FLOAT_EQ(range.first, c.upper);
        EXPECT_FLOAT_EQ(range.second, c.lower);
    }
    // 45 exceeds the file's 40 dB, so the distance would be negative; the result must equal that
    // of a request of 40.
    high.manager.setEnergyDbLimit(high.picture->id(), 45);
    EXPECT_FLOAT_EQ(AudioPubicFunc::displayRange(high.picture, 45).second, std::min(topHigh, mHigh))
        << "a user limit above the file's maximum counts as the maximum";
    // Without a picture the answer is an empty range at zero, not a crash.
    EXPECT_EQ(AudioPubicFunc::displayRange(nullptr, 30), std::make_pair(0.0f, 0.0f));
}

// Band limits are any 32-bit values in a file: their centre is formed without overflow (under the
// undefined-behaviour checker a wrapped sum ends the test), and the display, the composition and the
// save of such a picture go on as for any other.
TEST(EnergyMapRecalculation, ExtremeBandLimitsNeitherOverflowNorStopTheDisplayOrTheSave)
{
    constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t least = std::numeric_limits<std::int32_t>::min();
    struct Case
    {
        const char *name;
        std::int32_t upper, lower;
        bool highBand; // centre above 45000 Hz
    };
    // The third case shows why the width matters: its sum 4294966294 does not fit 32 bits and
    // would wrap to -1002, turning a high band into a low one. In the fourth the sum would wrap to
    // 1000, which still counts as low, so there only the checker notices.
    const Case cases[] = {
        {"the widest band, centre -1", most, least, false},
        {"limits the wrong way round, centre 0", least, most, false},
        {"both near the top, centre 2147483147", most, most - 1000, true},
        {"both near the bottom", least + 1000, least, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LoadedSample sample(1, [&c](AcousticPicture &p) {
            // The cast to unsigned keeps the bit pattern, so negative limits are written intact
            // and must read back as the same signed values after the save.
            keldratest::putU32(*p.acousticCfg, section(1), std::uint32_t(c.upper));
            keldratest::putU32(*p.acousticCfg, section(1) + 4, std::uint32_t(c.lower));
            keldratest::putU32(p.algorithm->head, 40, std::uint32_t(40 * 65536));
            keldratest::putU32(p.algorithm->head, 44, std::uint32_t(30 * 65536));
        });
        ASSERT_NE(sample.picture, nullptr);
        const float maximum = sample.picture->algorithmCalcInfo()->maxDb;
        const float top = float(double(maximum) + 1e-5);
        // A request of 30 dB: a low band takes 30 dB off (held 20 dB below the top), a high band
        // keeps its 10 dB below the file's maximum of 40 dB.
        EXPECT_FLOAT_EQ(AudioPubicFunc::displayRange(sample.picture, 30).second,
                        c.highBand ? maximum - 10 : top - 20);
        // The composition is asked for by id alone, as the display does, before the save is tried.
        AudioImageCreator creator;
        QImage composed;
        EXPECT_TRUE(creator.composeImage(composed, sample.picture->id()));
        const QString target = sample.target(QStringLiteral("extreme-band.jpeg"));
        ASSERT_TRUE(sample.manager.savePicture(sample.picture->id(), target));
        const std::unique_ptr<AudioPicture> saved = PictureSampleFiles::load(target);
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->acousticModeSettings().upperFrequency, c.upper);
        EXPECT_EQ(saved->acousticModeSettings().lowerFrequency, c.lower);
    }
}

TEST(EnergyMapRecalculation, TheSourceStaysWhereItIsAndAHigherLimitShowsLess)
{
    // A band centred above 45 kHz, where the requested limit reaches the engine.
    LoadedSample sample(1, [](AcousticPicture &p) {
        keldratest::putU32(*p.acousticCfg, section(1), 80000);
        keldratest::putU32(*p.acousticCfg, section(1) + layout::kLowerFrequency, 50000);
    });
    ASSERT_NE(sample.picture, nullptr);
    AudioPicture &picture = *sample.picture;
    const std::shared_ptr<AicAlgorithmCalcInfo> loaded = picture.algorithmCalcInfo();
    const std::shared_ptr<std::vector<float>> spectrum = loaded->spectrum;
    const float maximum = loaded->maxDb;
    // The sample's source sits at row 9, column 27: the 1-based position as fractions.
    EXPECT_DOUBLE_EQ(loaded->maxColumnFraction, 28 / 40.0);
    EXPECT_DOUBLE_EQ(loaded->maxRowFraction, 10 * 0.03125);

    // Counts the cells that are shown, which are those with a value other than zero.
    const auto lit = [](const std::vector<std::uint8_t> &map) {
        return std::count_if(map.begin(), map.end(), [](std::uint8_t v) { return v != 0; });
    };
    std::vector<long> counts;
    // The limits rise from 20 dB to 4 dB below the file's maximum, so counts[0] belongs to the
    // lowest limit.
    for (float limit : {picture.fileMaxLevel() - 20, picture.fileMaxLevel() - 12, picture.fileMaxLevel() - 4}) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        // Taken before the recalculation to stand for another holder of the record. The pointers
        // compared below must match: the new map has to appear in the held record as well, not
        // only in a replacement that the holder never sees.
        const std::shared_ptr<AicAlgorithmCalcInfo> held = picture.algorithmCalcInfo();
        ASSERT_TRUE(AudioPubicFunc::recalcEnergyMap(&picture, limit));
        const std::shared_ptr<AicAlgorithmCalcInfo> now = picture.algorithmCalcInfo();
        EXPECT_EQ(held->energyMap, now->energyMap) << "changed in the record that others hold";
        EXPECT_DOUBLE_EQ(now->maxColumnFraction, 28 / 40.0);
        EXPECT_DOUBLE_EQ(now->maxRowFraction, 10 * 0.03125);
        // Compares pointers: the recalculation builds a new map from the limit but must leave the
        // spectrum object in place.
        EXPECT_EQ(now->spectrum, spectrum);
        EXPECT_FLOAT_EQ(now->maxDb, maximum);
        ASSERT_EQ(now->energyMap->size(), 1280u);
        // The map is stored row by row, so the source is cell 9 * 40 + 27 = 387. It must stay lit
        // at each of the limits.
        EXPECT_GT((*now->energyMap)[9 * 40 + 27], 0);
        counts.push_back(lit(*now->energyMap));
    }
    // Neighbouring limits may light equally many cells, but from the first to the last the number
    // must really fall.
    EXPECT_GE(counts[0], counts[1]);
    EXPECT_GE(counts[1], counts[2]);
    EXPECT_GT(counts[0], counts[2]) << "a higher lower limit shows fewer pixels";
}

TEST(EnergyMapRecalculation, APictureBelowItsSensitivityGetsAnEmptyMap)
{
    // The cast stores -100 as the byte 156, its two's complement form.
    LoadedSample sample(1, [](AcousticPicture &p) { (*p.extend->sensitivityTable)[2] = std::uint8_t(-100); });
    ASSERT_NE(sample.picture, nullptr);
    EXPECT_FALSE(AudioPubicFunc::aboveSensitivity(sample.picture));
    // Being below the sensitivity is a valid result, not an error: the call succeeds and writes an
    // all-zero map.
    ASSERT_TRUE(AudioPubicFunc::recalcEnergyMap(sample.picture, sample.picture->fileLowerLimit()));
    const std::shared_ptr<AicAlgorithmCalcInfo> result = sample.picture->algorithmCalcInfo();
    EXPECT_EQ(*result->energyMap, std::vector<std::uint8_t>(1280, 0));
    // Positions count from 1, so a real source gives at least 1 / 40 or 1 / 32; zero stands for no
    // source.
    EXPECT_EQ(result->maxColumnFraction, 0);
    EXPECT_EQ(result->maxRowFraction, 0);
    EXPECT_EQ(result->found, 0);
    EXPECT_FALSE(AudioPubicFunc::aboveSensitivity(nullptr));
    EXPECT_FALSE(AudioPubicFunc::recalcEnergyMap(nullptr, 30));
}

TEST(AudioImageCreator, ComposesPicturesOfTheManagerByTheirId)
{
    LoadedSample sample(0);
    ASSERT_NE(sample.picture, nullptr);
    const QString id = sample.picture->id();
    AudioImageCreator creator;
    QImage out(3, 3, QImage::Format_ARGB32);
    // The copy shares its pixels with out until one of them is written. A failing call that drew
    // into out or replaced it would make the two differ.
    const QImage untouched = out;
    EXPECT_FALSE(creator.createImage(out, QStringLiteral("{unknown}")));
    EXPECT_FALSE(creator.composeImage(out, QStringLiteral("{unknown}")));
    EXPECT_FALSE(creator.createReportImage(out, QStringLiteral("{unknown}")));
    EXPECT_EQ(out, untouched);

    const std::shared_ptr<AicAlgorithmCalcInfo> result = sample.picture->algorithmCalcInfo();
    // Clears the cloud in the picture's own record, so that whichever call fills it again can be
    // told by looking at this same record.
    result->cloudImage = QImage();
    ASSERT_TRUE(creator.createReportImage(out, id));
    EXPECT_EQ(out.size(), QSize(664, 480));
    EXPECT_TRUE(result->cloudImage.isNull()) << "a report image writes nothing into the picture";
    ASSERT_TRUE(creator.composeImage(out, id));
    EXPECT_EQ(out.size(), sample.picture->acousticImage().size());
    const AudioPicture::FileDisplayConfig shown = sample.picture->fileDisplayConfig();
    // The size expected below is computed from the region fields, so the sample must really be in
    // region mode.
    ASSERT_EQ(shown.regionMode, 1);
    // Region sizes are thousandths of the display size, cut down to whole pixels: a regionWidth of
    // 333 on a displayWidth of 640 would give 213.12 and so 213.
    EXPECT_EQ(result->cloudImage.size(), QSize(int(shown.regionWidth * double(shown.displayWidth) / 1000),
                                               int(shown.regionHeight * double(shown.displayHeight) / 1000)))
        << "the displayed cloud is kept in the picture, at the size of the imaging region it is drawn in";
}

// A save with nothing changed since the last one stores the composition the picture holds; an
// edit composes anew, with the pixels of a composition from scratch.
TEST(AudioImageCreator, ASaveWithNothingChangedReusesThePicturesComposition)
{
    LoadedSample sample(1);
    ASSERT_NE(sample.picture, nullptr);
    const QString id = sample.picture->id();
    const QString target = sample.target(QStringLiteral("again.jpeg"));
    ASSERT_TRUE(sample.manager.savePicture(id, target));
    // Copies of a QImage share one cache key until one is modified, so an equal key after the
    // second save means the same image was kept, not an equal one drawn again.
    const QImage first = sample.picture->composition().image;
    ASSERT_FALSE(first.isNull());
    ASSERT_TRUE(sample.manager.savePicture(id, target));
    EXPECT_EQ(sample.picture->composition().image.cacheKey(), first.cacheKey()) << "composed once";

    sample.manager.setPellucidity(id, 55);
    ASSERT_TRUE(sample.manager.savePicture(id, target));
    const QImage edited = sample.picture->composition().image;
    EXPECT_NE(edited.cacheKey(), first.cacheKey());
    EXPECT_NE(edited, first);
    // A composition from a new snapshot has its own cache key, so this comparison is by pixels:
    // the edited composition must not contain remains of the earlier one.
    PictureSnapshot fresh = PictureSnapshot::of(*sample.picture);
    EXPECT_EQ(edited, AudioImageCreator().composeImage(fresh));
}

// The imaging runs again only when what it reads has changed: a save after an edit that the
// imaging does not read (the pellucidity, an annotation) and a recalculation at the same limit keep
// the picture's map, and write the bytes that a save which ran the imaging writes; an annotation
// keeps the composition too; a new recording makes a new map.
TEST(PictureSaveRoundTrip, TheImagingRunsAgainOnlyWhenWhatItReadsHasChanged)
{
    LoadedSample sample(1);
    ASSERT_NE(sample.picture, nullptr);
    const QString id = sample.picture->id();
    const float limit = sample.picture->fileLowerLimit();
    // Hands out the shared pointer, so the comparisons with made below ask for the same map
    // object, while those with a star compare the values.
    const auto map = [&sample] { return sample.picture->algorithmCalcInfo()->energyMap; };
    const QString first = sample.target(QStringLiteral("first.jpeg"));
    ASSERT_TRUE(sample.manager.savePicture(id, first));
    // Holding the first map also keeps its memory in use; a new map cannot get the same address
    // and pass for the old one.
    const std::shared_ptr<std::vector<std::uint8_t>> made = map();

    sample.manager.setPellucidity(id, 55);
    const QString kept = sample.target(QStringLiteral("kept.jpeg"));
    ASSERT_TRUE(sample.manager.savePicture(id, kept));
    EXPECT_EQ(map(), made) << "the pellucidity is no input of the imaging";
    ASSERT_TRUE(AudioPubicFunc::recalcEnergyMap(sample.picture, limit));
    EXPECT_EQ(map(), made) << "the same limit asks for the same map";
    // An annotation is no input of the imaging nor of the composition: both are kept.
    const qint64 composed = sample.picture->composition().image.cacheKey();
    sample.picture->setAnnotationTemplateJson(QStringLiteral("{\"name\":\"valve\"}"));
    ASSERT_TRUE(sample.manager.savePicture(id, sample.target(QStringLiteral("annotated.jpeg"))));
    EXPECT_EQ(map(), made);
    EXPECT_EQ(sample.picture->composition().image.cacheKey(), composed);

    // A picture loaded afresh runs the imaging for the same save.
    std::unique_ptr<AudioPicture> fresh = PictureSampleFiles::load(sample.path);
    ASSERT_NE(fresh, nullptr);
    // Repeats the edit of the manager's picture, a pellucidity of 55, because the two files are
    // compared byte by byte. kept.jpeg was written before the annotation was set, so none is set
    // here either.
    AudioImgCfg edits = fresh->curImgCfg();
    edits.opacityChanged = 1;
    edits.opacity = 55;
    fresh->setCurImgCfg(edits);
    const QString ran = sample.target(QStringLiteral("ran.jpeg"));
    // This picture belongs to no manager, so the save job is driven by hand: prepare, run, then
    // finish, which must come before the picture's map is read below.
    PictureSaveJob job = PictureSaveJob::prepare(*fresh, ran);
    ASSERT_TRUE(job.run());
    job.finish(*fresh);
    EXPECT_EQ(*fresh->algorithmCalcInfo()->energyMap, *made);
    // Answers an empty array when the file cannot be opened, so the check for emptiness comes
    // first: two unreadable files would otherwise compare equal.
    const auto bytes = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    EXPECT_FALSE(bytes(kept).isEmpty());
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both files into the test log.
    EXPECT_TRUE(bytes(kept) == bytes(ran)) << "the kept map writes what the imaging would";

    // Sets a copy of the present recording. It counts as new although its contents are the same,
    // so the map must be another object with equal values.
    sample.picture->setPcmInfo(*sample.picture->pcmInfo());
    ASSERT_TRUE(AudioPubicFunc::recalcEnergyMap(sample.picture, limit));
    EXPECT_NE(map(), made) << "a new recording is imaged again";
    EXPECT_EQ(*map(), *made);
}
