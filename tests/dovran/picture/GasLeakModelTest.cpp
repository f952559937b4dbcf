// The leak-model operators: the sound-event path on model files of the model writer, the older
// leak-rate path against a numpy reference built on the leak-rate engine's oracle
// (leakmodel/leak_model_reference.py), the calibration and rounding rules as tables, and the
// faults of the recording and the model files.

#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/base/settings/SettingKeys.h"
#include "dovran/base/text/LeakLevelTable.h"
#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/picture/GasLeakingOperator.h"
#include "dovran/picture/LRQOperator.h"
#include "engines/TestSignals.h"
#include "support/AcousticPictureBuilder.h"
#include "support/LeakModelBlob.h"
#include "support/SamplePictures.h"
#include "support/SedModelWriter.h"
#include "support/TestWorld.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace Orlune;

namespace {

constexpr std::uint32_t kSeed = 2207;
// No test here expects either of these rates from a model run, so a record that was overwritten by
// mistake can be told from one left alone.
constexpr std::int32_t kStoredRate = 4321;
constexpr double kStoredModelRate = 8765.5;

// A 192 kHz float model whose first score is `bias` whatever the block holds, and one whose first
// score follows the block's filterbank energies.
testsupport::SedModelSpec sedModel(float bias, float weight)
{
    testsupport::SedModelSpec spec;
    spec.procSize = 192000;
    spec.frameNum = 99;
    spec.feat = {3840, 1920, 100, 0, 40, 0, 192000, 32, 0, 0, 0};
    spec.eventNum = 3;
    // The 120 weights are 40 for each of three scores. Only those of the first score are filled,
    // so the other two stay at their zero bias. With weight 0 the first score is the bias itself,
    // which lets a test choose the raw leak rate, for example 3456.75.
    std::vector<float> weights(3 * 40, 0.0f);
    for (int k = 0; k < 40; ++k)
        weights[std::size_t(k)] = weight;
    spec.layers = {testsupport::sedAffine("fc", "input1", "output1", 40, 3, weights, {bias, 0.0f, 0.0f})};
    return spec;
}

// Creates missing folders and replaces earlier content, so a test can refill the same path.
// Returns an empty path when the file cannot be opened. The file closes on return, and the caller
// can load it at once.
QString writeFile(const QString &path, const std::vector<std::uint8_t> &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    file.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()));
    return path;
}

// Noise plus a tone as 32-bit floats, returned as bytes in the machine's own order. The same seed
// gives the same block on each call.
std::vector<std::uint8_t> floatBlock(std::size_t samples, std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::normal_distribution<float> noise(0.0f, 0.2f);
    std::vector<float> values(samples);
    for (std::size_t i = 0; i < samples; ++i)
        values[i] = noise(random) + 0.3f * std::sin(float(i) * 0.9f);
    std::vector<std::uint8_t> bytes(samples * 4);
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

// A hiss of tones between 20 and 60 kHz and noise whose level changes from slice to slice.
std::vector<std::uint8_t> leakHiss(std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, 1.0);
    // The 23 slices of 4096 samples make 94208 samples, and 512 more follow, so the recording is
    // longer than the slices need.
    const std::size_t count = std::size_t(LRQOperator::sliceCount) * LRQOperator::sliceSamples + 512;
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The level steps through 600, 1000, 1400, 1800 and 2200 and starts again every five
        // slices.
        const double level = 600.0 + 400.0 * double((i / LRQOperator::sliceSamples) % 5);
        const double t = double(i) / 192000.0;
        const double v = level * (std::sin(2 * M_PI * 27000 * t) + 0.6 * std::sin(2 * M_PI * 41000 * t) + noise(random));
        // Clamping comes before the conversion, because a value outside the 16-bit range would not
        // convert to a meaningful sample.
        samples[i] = std::int16_t(std::lround(std::max(-32768.0, std::min(32767.0, v))));
    }
    std::vector<std::uint8_t> bytes(count * 2);
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

// pcmBytes sets how much PCM there is, while copied is the byte count the record claims for it.
// They are separate so that a test can make the two disagree. pcmBytes should be a multiple of
// four, as the samples are floats.
GasLeakingPCM sedRecording(std::size_t pcmBytes, std::int32_t copied)
{
    GasLeakingPCM r;
    r.version = QStringLiteral("V1.2.3");
    r.params[2] = copied;
    r.values[5] = 1; // blocks averaged
    r.values[6] = 30; // score threshold
    r.pcm = std::make_shared<std::vector<std::uint8_t>>(floatBlock(pcmBytes / 4, kSeed));
    r.pcmLength = std::int32_t(pcmBytes);
    return r;
}

// The band and slice settings here are repeated as literal arguments in
// SlicePathAgreesWithTheNumpyReference and as file bytes in the test with hostile leak-rate model
// files. A change here has to be made there too.
GasLeakingPCM sliceRecording()
{
    GasLeakingPCM r;
    r.version = QStringLiteral("V1.2.2");
    r.flags[1] = 1;      // band limit
    r.values[0] = 20;    // low band edge, kHz
    r.values[1] = 60;    // high band edge, kHz
    r.values[2] = 4096;  // samples per slice
    r.values[3] = 1;
    r.values[4] = 1;
    r.pcm = std::make_shared<std::vector<std::uint8_t>>(leakHiss(kSeed));
    r.pcmLength = std::int32_t(r.pcm->size());
    return r;
}

// A gas-leak picture whose file carried leak-model PCM with a valid result and the stored rates.
void prepare(AudioPicture &picture, const GasLeakingPCM &recording, bool newer,
             const std::vector<AudioPicture::CalibrationEntry> &table)
{
    // Both flags are needed for the models to run. With LeakModelPcm alone the calculation returns
    // true and changes nothing, which PictureWithoutLeakModelPcmIsLeftAlone checks.
    AudioOfflineCap cap;
    cap.flags[AudioOfflineCap::LeakModelPcmValid] = 1;
    cap.flags[AudioOfflineCap::LeakModelPcm] = 1;
    picture.setOfflineCap(cap);
    picture.setGasLeakingPCM(recording);
    // The flag picks the path: true for the sound-event model, false for the slice path. It is set
    // directly here and not worked out from the version text of the recording.
    picture.setLeakModelVersionNewer(newer);
    picture.setCalibrationTable(table);
    AicGasLeakParam stored;
    stored.leakRate = kStoredRate;
    stored.modelLeakRate = kStoredModelRate;
    stored.leakLevel = 2;
    picture.setGasLeakParam(stored);
}

::testing::AssertionResult keepsStoredRates(const AudioPicture &picture)
{
    // Exact comparison is right for the double, since 8765.5 has an exact binary form and an
    // untouched record is never recomputed.
    const auto record = picture.gasLeakParam();
    if (record->leakRate == kStoredRate && record->modelLeakRate == kStoredModelRate && record->leakLevel == 2)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "record changed: rate " << record->leakRate << ", model rate "
                                         << record->modelLeakRate << ", level " << int(record->leakLevel);
}

// Each entry gives an upper bound and the factor for rates below it. A raw rate of 500 is
// multiplied by 1.5, one of 3456.75 by 1.0, and one of 5000 already by 0.8.
const std::vector<AudioPicture::CalibrationEntry> kTable = {{1000, 1.5f}, {5000, 1.0f}, {20000, 0.8f}};

// The process-wide sound-event model is loaded by the tests that need it and released after each.
class GasLeakModel : public ::testing::Test
{
protected:
    // The model folder is static state like the loaded model, so TearDown resets both. Otherwise a
    // later test would look for models in a temporary folder that is gone.
    void SetUp() override { GasLeakingOperator::setLeakRateModelFolder(m_dir.path()); }
    void TearDown() override
    {
        GasLeakingOperator::releaseModel();
        GasLeakingOperator::setLeakRateModelFolder(QString());
    }

    // Only writes the file and returns its path; the test has to call loadModel itself. Each call
    // replaces the previous file, but a model that is already loaded stays as it is.
    QString sedModelPath(float bias, float weight = 0.0f)
    {
        return writeFile(m_dir.filePath(QStringLiteral("sedModel/sed_pgl_model.bin")),
                         testsupport::writeSedModel(sedModel(bias, weight)));
    }
    QString lrqFolder() const { return m_dir.path() + QStringLiteral("/LRQModel"); }
    void writeLrqModel(const QString &name, const std::vector<std::uint8_t> &blob)
    {
        // A fatal assertion in a helper leaves only the helper, so the calling test goes on even
        // when the model could not be written.
        ASSERT_FALSE(writeFile(lrqFolder() + QLatin1Char('/') + name, blob).isEmpty());
    }

    QTemporaryDir m_dir;
};

// Returns what the command printed. A nonzero exit puts "failed: " in front, so callers that read
// numbers from the text fail on it and do not take partial output for a result. When the command
// cannot be started the text is empty.
std::string run(const std::string &command)
{
    std::string out;
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    if (pclose(pipe) != 0)
        out = "failed: " + out;
    return out;
}

// The arguments pass through a shell, so callers must put file paths in quotes.
std::string reference(const std::string &arguments)
{
    return run("/usr/bin/python3 '" + keldratest::sourceDir()
               + "/tests/dovran/picture/leakmodel/leak_model_reference.py' " + arguments);
}

} // namespace

TEST(GasLeakCalibration, RangesOfTheTableAndTheNumpyReference)
{
    const std::vector<AudioPicture::CalibrationEntry> table = {{1000, 1.5f}, {5000, 1.0f}};
    struct Row {
        double raw;
        double expected;
    };
    // The bounds are exclusive: 999.5 still gets 1.5 and becomes 1499.25, while 1000 already gets
    // the next factor. Zero and negative rates come back unchanged; -5 would be -7.5 if the first
    // factor applied.
    for (const Row &row : {Row{500, 750}, Row{3000, 3000}, Row{7000, 7000}, Row{-5, -5}, Row{0, 0}, Row{999.5, 1499.25},
                           Row{1000, 1000}, Row{5000, 5000}}) {
        double out = 0;
        ASSERT_TRUE(GasLeakingOperator::applyCalibration(out, row.raw, table));
        EXPECT_EQ(out, row.expected) << "raw " << row.raw;
    }
    for (const double raw : {-40.25, 0.0, 17.0, 999.999, 1000.0, 4321.5, 19999.0, 20000.0, 1e7}) {
        double out = 0;
        ASSERT_TRUE(GasLeakingOperator::applyCalibration(out, raw, kTable));
        std::ostringstream args;
        // 17 significant digits carry a double through text without loss, which is what allows the
        // exact comparison with the reference.
        args.precision(17);
        args << "calibrate " << raw << " 1000:1.5 5000:1.0 20000:0.8";
        EXPECT_EQ(std::stod(reference(args.str())), out) << "raw " << raw;
    }
    // An empty table is reported as false and the output variable is not written. The sound-event
    // path relies on this when a picture has no table.
    double untouched = 12.5;
    EXPECT_FALSE(GasLeakingOperator::applyCalibration(untouched, 300, {}));
    EXPECT_EQ(untouched, 12.5);
}

TEST(GasLeakRounding, DistanceAndPressureAsTheEngineGetsThem)
{
    struct Row {
        double in;
        float distance;
        float pressure;
    };
    // Both values are rounded to one decimal and then limited: the distance to at most 150, the
    // pressure to between 5 and 2000. 0.25 gives a distance of 0.3 but a pressure of 5, and 2001
    // gives 150 and 2000. In 999.94 the rounding shows only in the pressure, 999.9, because the
    // distance is already at its limit.
    for (const Row &row : {Row{0.25, 0.3f, 5.0f}, Row{151, 150.0f, 151.0f}, Row{2.345, 2.3f, 5.0f},
                           Row{3, 3.0f, 5.0f}, Row{12.25, 12.3f, 12.3f}, Row{2001, 150.0f, 2000.0f},
                           Row{999.94, 150.0f, 999.9f}, Row{0.3, 0.3f, 5.0f}}) {
        EXPECT_EQ(LRQOperator::processingDistance(float(row.in)), row.distance) << "distance " << row.in;
        EXPECT_EQ(LRQOperator::processingPressure(row.in), row.pressure) << "pressure " << row.in;
    }
    EXPECT_EQ(LRQOperator::engineLeakType(AudioPicture::LeakThreaded), 1);
    EXPECT_EQ(LRQOperator::engineLeakType(AudioPicture::LeakQc), 2);
    EXPECT_EQ(LRQOperator::engineLeakType(AudioPicture::LeakOrifice), 0);
    EXPECT_EQ(LRQOperator::engineLeakType(AudioPicture::LeakNone), 0);
    // A picture without one of the three leak types falls back to the orifice model, in the file
    // name as well as in the engine type 0 checked above.
    EXPECT_EQ(LRQOperator::modelFileName(AudioPicture::LeakNone), QStringLiteral("./LRQModel/orifice_model_x64.bin"));
}

TEST_F(GasLeakModel, ModelLoadsOnceAndAgainOnlyAfterAFailureOrRelease)
{
    // A failed load must leave the state unloaded. Otherwise the good file further down would be
    // skipped as if a model were already there.
    EXPECT_FALSE(GasLeakingOperator::loadModel(QFile::encodeName(m_dir.filePath(QStringLiteral("missing.bin")))));
    EXPECT_FALSE(GasLeakingOperator::modelLoaded());
    const std::vector<std::uint8_t> image = testsupport::writeSedModel(sedModel(100.0f, 0.0f));
    const QString truncated = writeFile(m_dir.filePath(QStringLiteral("truncated.bin")),
                                        std::vector<std::uint8_t>(image.begin(), image.begin() + image.size() / 2));
    EXPECT_FALSE(GasLeakingOperator::loadModel(QFile::encodeName(truncated)));
    EXPECT_FALSE(GasLeakingOperator::modelLoaded());

    const QString good = sedModelPath(100.0f);
    ASSERT_TRUE(GasLeakingOperator::loadModel(QFile::encodeName(good)));
    EXPECT_TRUE(GasLeakingOperator::modelLoaded());
    // The truncated file would fail if it were read. The call returns true because a model is
    // already loaded and the path is not looked at.
    EXPECT_TRUE(GasLeakingOperator::loadModel(QFile::encodeName(truncated))) << "a second call changes nothing";
    GasLeakingOperator::releaseModel();
    EXPECT_FALSE(GasLeakingOperator::modelLoaded());
    // Releasing again with nothing loaded has to be harmless and must not prevent the next load.
    GasLeakingOperator::releaseModel();
    EXPECT_TRUE(GasLeakingOperator::loadModel(QFile::encodeName(good)));
}

TEST(GasLeakModelMemory, BlocksAreAlignedZeroedAndABadTableLeavesNothing)
{
    TLV_SED_MEM_TAB table{};
    // Descriptors 0 and 2 ask for memory, and the one between them stays all zero. An entry
    // without a size gets no block, and it must not stop the walk before descriptor 2.
    table.desc[0] = {1000, 128, TLV_SED_ATTRIBUTE, 1, 0, nullptr, 0, 0, 0};
    table.desc[2] = {77, 128, TLV_SED_ATTRIBUTE, 1, 0, nullptr, 0, 0, 0};
    ASSERT_EQ(GasLeakingOperator::allocEngineMemory(table), 0);
    for (int k : {0, 2}) {
        ASSERT_NE(table.desc[k].base, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(table.desc[k].base) % 128, 0u);
        const auto *bytes = static_cast<const std::uint8_t *>(table.desc[k].base);
        // Counts the zero bytes over the full requested size, so a block that is cleared only in
        // part fails too.
        EXPECT_EQ(std::count(bytes, bytes + table.desc[k].size, 0), std::ptrdiff_t(table.desc[k].size));
    }
    EXPECT_EQ(table.desc[1].base, nullptr);
    GasLeakingOperator::freeEngineMemory(table);
    EXPECT_EQ(table.desc[0].base, nullptr);

    // A block the heap cannot give, and a descriptor of the wrong attribute: -1, nothing kept.
    TLV_SED_MEM_TAB huge{};
    huge.desc[0] = {4096, 128, TLV_SED_ATTRIBUTE, 1, 0, nullptr, 0, 0, 0};
    // A request of 2^62 bytes cannot be met. The first descriptor is an ordinary one, and its base
    // must be null afterwards: a failure part way through may not leave blocks behind for the
    // caller to free.
    huge.desc[1] = {std::uint64_t(1) << 62, 128, TLV_SED_ATTRIBUTE, 1, 0, nullptr, 0, 0, 0};
    EXPECT_EQ(GasLeakingOperator::allocEngineMemory(huge), -1);
    EXPECT_EQ(huge.desc[0].base, nullptr);
    TLV_SED_MEM_TAB wrong{};
    wrong.desc[0] = {64, 128, 14, 1, 0, nullptr, 0, 0, 0};
    EXPECT_EQ(GasLeakingOperator::allocEngineMemory(wrong), -1);
    EXPECT_EQ(wrong.desc[0].base, nullptr);
}

TEST_F(GasLeakModel, SoundEventPathStoresTheTruncatedRawAndTheCalibratedRate)
{
    ASSERT_TRUE(GasLeakingOperator::loadModel(QFile::encodeName(sedModelPath(3456.75f))));
    // The score of this model does not depend on its input, so the three distances must all give
    // the same rate.
    for (const float distance : {0.25f, 2.345f, 30.0f}) {
        AudioPicture picture;
        prepare(picture, sedRecording(GasLeakingOperator::blockBytes, GasLeakingOperator::blockBytes), true, kTable);
        picture.setDistance(distance);
        ASSERT_TRUE(picture.calcLeakRateByModel()) << "distance " << distance;
        const auto record = picture.gasLeakParam();
        // The stored integer is the raw score cut off, not rounded: 3456.75 becomes 3456. The
        // model rate keeps the fraction, and since 3456.75 lies between 1000 and 5000 its factor
        // is 1.0. The level follows the integer rate.
        EXPECT_EQ(record->leakRate, 3456) << "the truncated raw score, not the file's rate";
        EXPECT_DOUBLE_EQ(record->modelLeakRate, 3456.75);
        EXPECT_EQ(record->leakLevel, leakLevelOf(3456));
    }
    // An empty table leaves the model rate as the run found it (zeroed), the raw rate is stored.
    AudioPicture empty;
    prepare(empty, sedRecording(GasLeakingOperator::blockBytes, GasLeakingOperator::blockBytes), true, {});
    ASSERT_TRUE(empty.calcLeakRateByModel());
    EXPECT_EQ(empty.gasLeakParam()->leakRate, 3456);
    EXPECT_EQ(empty.gasLeakParam()->modelLeakRate, 0.0);
}

TEST_F(GasLeakModel, SoundEventPathTakesTheRecordsByteCountOfThePcm)
{
    // Bias 0 and weight 1 make the score depend on the sound. With a constant score the
    // comparisons below would say nothing about which bytes were used.
    ASSERT_TRUE(GasLeakingOperator::loadModel(QFile::encodeName(sedModelPath(0.0f, 1.0f))));
    // A picture of the whole block, one of the first half (the rest of the block zero) and one
    // whose PCM is half a block with nothing after it: the last two agree, the first differs.
    auto rateOf = [&](std::size_t pcmBytes, std::int32_t copied) {
        AudioPicture picture;
        // The recording is built at full size and then cut, so the first half holds the same
        // samples in all three runs. Only the claimed byte count and the amount of PCM differ.
        GasLeakingPCM recording = sedRecording(GasLeakingOperator::blockBytes, copied);
        recording.pcm->resize(pcmBytes);
        prepare(picture, recording, true, kTable);
        EXPECT_TRUE(picture.calcLeakRateByModel());
        return picture.gasLeakParam()->modelLeakRate;
    };
    const double whole = rateOf(GasLeakingOperator::blockBytes, GasLeakingOperator::blockBytes);
    const double half = rateOf(GasLeakingOperator::blockBytes, GasLeakingOperator::blockBytes / 2);
    EXPECT_EQ(rateOf(GasLeakingOperator::blockBytes / 2, GasLeakingOperator::blockBytes / 2), half);
    EXPECT_NE(whole, half);
}

// The faults of a recording and of the model state: each answers false and keeps the stored rates.
TEST_F(GasLeakModel, FailedRunsKeepTheStoredRates)
{
    // change spoils one thing in a recording that is otherwise good, so each row fails for its own
    // reason.
    struct Case {
        const char *name;
        bool newer;
        bool loadSed;
        std::function<void(GasLeakingPCM &)> change;
    };
    // In the row above the block size, PCM and count grow together, so only the limit of the block
    // can refuse it. 188414 bytes is one 16-bit sample short of 23 slices: 23 × 4096 × 2 = 188416.
    // The last row puts the low band edge at 90 kHz, above the high edge of 60.
    const std::vector<Case> cases = {
        {"newer recording, no sound-event model loaded", true, false, [](GasLeakingPCM &) {}},
        {"byte count above the PCM bytes", true, true,
         [](GasLeakingPCM &r) { r.pcm->resize(1000); }},
        {"byte count above the block", true, true,
         [](GasLeakingPCM &r) {
             r.pcm->resize(GasLeakingOperator::blockBytes + 4);
             r.params[2] = GasLeakingOperator::blockBytes + 4;
         }},
        {"negative byte count", true, true, [](GasLeakingPCM &r) { r.params[2] = -4; }},
        {"averaged blocks out of the engine's range", true, true, [](GasLeakingPCM &r) { r.values[5] = 9; }},
        {"slice recording shorter than 23 slices", false, false,
         [](GasLeakingPCM &r) { r.pcm->resize(188414); }},
        {"slice of 2048 samples", false, false, [](GasLeakingPCM &r) { r.values[2] = 2048; }},
        {"slice of 8192 samples", false, false, [](GasLeakingPCM &r) { r.values[2] = 8192; }},
        {"every slice refused (format word 2)", false, false, [](GasLeakingPCM &r) { r.values[3] = 2; }},
        {"band edge out of range", false, false, [](GasLeakingPCM &r) { r.values[0] = 90; }},
    };
    // The slice rows need a usable model for the leak type set below. Without it they would fail
    // for the missing file and not for the fault in the recording.
    writeLrqModel(QStringLiteral("threaded_model_x64.bin"), keldratest::plausibleLeakModel(1, kSeed).bytes());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The model is shared by the whole process, so each row has to set its state. Loading
        // again while one is loaded just returns true.
        if (c.loadSed)
            ASSERT_TRUE(GasLeakingOperator::loadModel(QFile::encodeName(sedModelPath(2000.0f))));
        else
            GasLeakingOperator::releaseModel();
        GasLeakingPCM recording = c.newer ? sedRecording(GasLeakingOperator::blockBytes, GasLeakingOperator::blockBytes)
                                          : sliceRecording();
        c.change(recording);
        AudioPicture picture;
        prepare(picture, recording, c.newer, kTable);
        picture.setLeakType(AudioPicture::LeakThreaded);
        EXPECT_FALSE(picture.calcLeakRateByModel());
        EXPECT_TRUE(keepsStoredRates(picture));
    }
}

TEST_F(GasLeakModel, PictureWithoutLeakModelPcmIsLeftAlone)
{
    ASSERT_TRUE(GasLeakingOperator::loadModel(QFile::encodeName(sedModelPath(2000.0f))));
    AudioPicture picture;
    prepare(picture, sedRecording(GasLeakingOperator::blockBytes, GasLeakingOperator::blockBytes), true, kTable);
    AudioOfflineCap withoutValidResult;
    withoutValidResult.flags[AudioOfflineCap::LeakModelPcm] = 1;
    picture.setOfflineCap(withoutValidResult);
    // Having nothing to calculate counts as success, unlike the failed runs above, though the
    // stored rates stay in both cases. The sound-event model is loaded, so it is the missing flag
    // that keeps it from running.
    EXPECT_TRUE(picture.calcLeakRateByModel());
    EXPECT_TRUE(keepsStoredRates(picture));
}

// The older path for each leak type against the numpy reference: a picture's leak type picks the
// model file and the engine's leak type (none of the three: the orifice file, engine type 0).
TEST_F(GasLeakModel, SlicePathAgreesWithTheNumpyReference)
{
    writeLrqModel(QStringLiteral("threaded_model_x64.bin"), keldratest::plausibleLeakModel(1, kSeed).bytes());
    writeLrqModel(QStringLiteral("qc_model_x64.bin"), keldratest::plausibleLeakModel(2, kSeed + 1).bytes());
    writeLrqModel(QStringLiteral("orifice_model_x64.bin"), keldratest::plausibleLeakModel(0, kSeed + 2, 12).bytes());
    const GasLeakingPCM recording = sliceRecording();
    const QString pcmFile = writeFile(m_dir.filePath(QStringLiteral("slices.pcm")), *recording.pcm);
    // Indexed by the picture's leak type, so the order must follow the values of the leak
    // constants. The orifice file stands twice because LeakNone uses it as well.
    const QString files[] = {QStringLiteral("threaded_model_x64.bin"), QStringLiteral("qc_model_x64.bin"),
                             QStringLiteral("orifice_model_x64.bin"), QStringLiteral("orifice_model_x64.bin")};
    struct Row {
        std::int32_t leakType;
        float distance;
        double pressure;
    };
    // Several inputs lie outside the limits of the engine: the distance 151 is cut to 150, the
    // pressure 3.0 raised to 5.0 and 2500 cut to 2000. The reference script gets the values as
    // they are here, so it has to apply the same rounding and limits.
    for (const Row &row : {Row{AudioPicture::LeakThreaded, 2.345f, 300.04}, Row{AudioPicture::LeakQc, 0.25f, 3.0},
                           Row{AudioPicture::LeakOrifice, 151.0f, 812.36}, Row{AudioPicture::LeakNone, 7.5f, 2500.0}}) {
        SCOPED_TRACE("leak type " + std::to_string(row.leakType));
        AudioPicture picture;
        prepare(picture, recording, false, kTable);
        picture.setLeakType(row.leakType);
        picture.setDistance(row.distance);
        picture.setPressure(row.pressure);
        ASSERT_TRUE(picture.calcLeakRateByModel());

        std::ostringstream args;
        args.precision(17);
        // The literal numbers repeat other settings of this file: "1 20 60" is the band limit of
        // sliceRecording with its edges in kHz, and the last three are the factors of kTable.
        args << "slices '" << (lrqFolder() + QLatin1Char('/') + files[row.leakType]).toStdString() << "' '"
             << pcmFile.toStdString() << "' 1 20 60 " << row.leakType << ' ' << double(row.distance) << ' '
             << row.pressure << " 1.5 1.0 0.8";
        std::istringstream expected(reference(args.str()));
        double rate = 0, gained = 0;
        int level = 0;
        std::int64_t integer = 0;
        // Output starting with "failed: " does not parse as a number, so an error in the script
        // ends the test here and its text appears in the message.
        ASSERT_TRUE(expected >> rate >> gained >> level >> integer) << expected.str();
        const auto record = picture.gasLeakParam();
        EXPECT_NEAR(record->modelLeakRate, gained, 1e-4 * std::fabs(gained));
        // The integer rate is cut off from a rate that may differ by 1e-4 of its value, and the
        // cut can add one more. At a rate of 20000 the two integers may be 3 apart.
        EXPECT_LE(std::llabs(record->leakRate - integer), 1 + std::llround(1e-4 * std::fabs(rate)));
        // Keeps the comparison from passing on two zeros.
        EXPECT_GT(record->leakRate, 0);
        EXPECT_EQ(record->leakLevel, leakLevelOf(record->leakRate));
    }
}

TEST_F(GasLeakModel, SlicePathNeedsItsModelFileOfBelow40001Bytes)
{
    const QString folder = m_dir.filePath(QStringLiteral("program"));
    const QString file = folder + QStringLiteral("/LRQModel/orifice_model_x64.bin");
    AudioPicture picture;
    prepare(picture, sliceRecording(), false, kTable);
    picture.setLeakType(AudioPicture::LeakNone);
    {
        // The folder does not hold a model yet, so this run meets a missing file.
        LRQOperator missing(folder);
        EXPECT_FALSE(missing.run(picture));
    }
    std::vector<std::uint8_t> blob = keldratest::plausibleLeakModel(0, kSeed).bytes();
    // Sets the blob to exactly 40000 bytes, which is still accepted. One byte more is refused with
    // modelTooLarge. Bytes past the model's own data do not disturb it.
    blob.resize(40000);
    writeFile(file, blob);
    LRQOperator atLimit(folder);
    EXPECT_TRUE(atLimit.run(picture));
    EXPECT_EQ(atLimit.status(), TLV_LRQ_OK);
    EXPECT_GT(atLimit.averageRate(), 0.0f);
    blob.resize(40001);
    writeFile(file, blob);
    LRQOperator aboveLimit(folder);
    EXPECT_FALSE(aboveLimit.run(picture));
    EXPECT_EQ(aboveLimit.status(), LRQOperator::modelTooLarge);
    writeFile(file, {});
    LRQOperator empty(folder);
    EXPECT_FALSE(empty.run(picture));
    // A blob of another leak type fills another slot: no slice is processed.
    writeFile(file, keldratest::plausibleLeakModel(1, kSeed).bytes());
    LRQOperator otherSlot(folder);
    EXPECT_FALSE(otherSlot.run(picture));
    EXPECT_EQ(otherSlot.status(), TLV_LRQ_ERR_NULL);
}

TEST_F(GasLeakModel, SlicePathRefusesCalibrationTablesTheEngineCannotTake)
{
    writeLrqModel(QStringLiteral("threaded_model_x64.bin"), keldratest::plausibleLeakModel(1, kSeed).bytes());
    // Both too few and too many entries are refused. This differs from the sound-event path, where
    // an empty table still succeeds and stores the raw rate.
    for (const std::size_t entries : {std::size_t(0), std::size_t(21)}) {
        AudioPicture picture;
        prepare(picture, sliceRecording(), false,
                std::vector<AudioPicture::CalibrationEntry>(entries, AudioPicture::CalibrationEntry{1000, 1.0f}));
        picture.setLeakType(AudioPicture::LeakThreaded);
        EXPECT_FALSE(picture.calcLeakRateByModel()) << entries << " entries";
        EXPECT_TRUE(keepsStoredRates(picture));
    }
}

// The sound-event path against leakmodel/sound_event_reference.csv (numpy filterbank features of
// the same blocks through the same network), for whole and partly copied recordings.
TEST_F(GasLeakModel, SoundEventPathAgreesWithTheNumpyReference)
{
    testsupport::SedModelSpec spec = sedModel(2500.0f, 0.0f);
    // The weights rise from 1/64 to 40/64, so filterbank bands that are swapped or shifted change
    // the score. Equal weights would hide that. The reference file was computed with this network,
    // so the weights and the bias of 2500 cannot change without it.
    std::vector<float> weights(120, 0.0f);
    for (int k = 0; k < 40; ++k)
        weights[std::size_t(k)] = float(k + 1) / 64.0f;
    spec.layers[0] = testsupport::sedAffine("fc", "input1", "output1", 40, 3, weights, {2500.0f, 0.0f, 0.0f});
    const QString path = writeFile(m_dir.filePath(QStringLiteral("sedModel/sed_pgl_model.bin")),
                                   testsupport::writeSedModel(spec));
    ASSERT_TRUE(GasLeakingOperator::loadModel(QFile::encodeName(path)));
    // The bounds sit close to the bias of 2500, so small changes of the score select different
    // factors: 1.25 below 2400, 0.9 from there to below 2500, and 0.8 from 2500 on.
    const std::vector<AudioPicture::CalibrationEntry> table = {{2400, 1.25f}, {2500, 0.9f}, {20000, 0.8f}};

    std::ifstream in(keldratest::sourceDir() + "/tests/dovran/picture/leakmodel/sound_event_reference.csv");
    std::string line;
    // The first line is the header and is skipped.
    ASSERT_TRUE(std::getline(in, line)) << "no reference file";
    int rows = 0;
    while (std::getline(in, line)) {
        SCOPED_TRACE(line);
        // With blanks in place of the commas, the stream operators can read the fields one after
        // another.
        std::replace(line.begin(), line.end(), ',', ' ');
        std::istringstream row(line);
        std::uint32_t seed = 0;
        std::int32_t copied = 0;
        double raw = 0, calibrated = 0;
        std::int32_t integer = 0;
        ASSERT_TRUE(row >> seed >> copied >> raw >> calibrated >> integer);
        ++rows;

        // Rebuilds the block from the seed of the row. The generator, the range and the division
        // by 32768 have to match what the reference was computed from; the samples lie within
        // about ±0.49.
        enginetest::Lcg lcg(seed);
        std::vector<float> block(GasLeakingOperator::blockSamples);
        for (float &s : block)
            s = float(lcg.uniform(-16000, 16000)) / 32768.0f;
        GasLeakingPCM recording = sedRecording(GasLeakingOperator::blockBytes, copied);
        // Replaces the noise that sedRecording put there. The copy takes the size of the PCM, so
        // blockBytes must not exceed four times blockSamples.
        std::memcpy(recording.pcm->data(), block.data(), recording.pcm->size());
        AudioPicture picture;
        prepare(picture, recording, true, table);
        picture.setDistance(4.0f);
        ASSERT_TRUE(picture.calcLeakRateByModel());
        const auto record = picture.gasLeakParam();
        EXPECT_NEAR(record->modelLeakRate, calibrated, 2e-5 * calibrated);
        // Both integers are cut off, so a tiny difference across a whole number can put them one
        // apart.
        EXPECT_LE(std::abs(record->leakRate - integer), 1);
        EXPECT_EQ(record->leakLevel, leakLevelOf(record->leakRate));
    }
    // Catches a shortened reference file, which would otherwise pass with fewer comparisons or
    // none.
    EXPECT_EQ(rows, 4);
}

// The full recalculation: the model rate, then money and CO2 (compressed air) or the cost (canned
// gas) from the settings or the picture's own prices, then the level.
TEST_F(GasLeakModel, RecalculationUsesTheNewRateAndTheChosenPrices)
{
    // Settings persist between tests, and a leftover price or formula would change the expected
    // amounts. The test clears them again at its end for the same reason.
    QSettings().clear();
    InternationalSetting settings;
    settings.setValue(SettingKeys::kElectricPrice, 0.7);
    settings.setValue(SettingKeys::kSystemPowerRatio, 0.11);
    settings.setValue(SettingKeys::kGasPrice, 3.0);
    settings.setValue(SettingKeys::kLeakingUnit, 2);
    // The compressor runs 6000 hours of each 365-day year; the loss is stated per minute.
    settings.setValue(SettingKeys::kCompressedAirFormula, 0);
    settings.setValue(SettingKeys::kRunningTime, 6000.0);
    settings.setValue(SettingKeys::kCalcPeriod, 0);
    ASSERT_TRUE(GasLeakingOperator::loadModel(QFile::encodeName(sedModelPath(3456.75f))));
    // In the two-entry table used below, 3456.75 lies between 1000 and 20000, so the factor is 0.8
    // and the rate about 2765.4.
    const double modelRate = 3456.75 * 0.8;
    // Formula 0: the leak in L/min times the specific power (0.11 W per L/min of leak, in kW) is
    // the power lost while the compressor runs, 6000 / 525600 of each minute; times the price per
    // kWh (0.7) it is money, times 0.78 kg per kWh (the default) CO2.
    const double runningShare = 6000.0 / (365 * 24 * 60);

    AudioPicture air;
    prepare(air, sedRecording(GasLeakingOperator::blockBytes, GasLeakingOperator::blockBytes), true,
            {{1000, 1.5f}, {20000, 0.8f}});
    air.setGasMode(AudioPicture::GasCompressedAir);
    // With the switch on, the loss and the level are taken from the calibrated model rate. The
    // canned picture below leaves it off, and its cost comes from the integer rate.
    air.setModelRateSwitch(true);
    ASSERT_TRUE(air.recalcGasLoss());
    EXPECT_NEAR(air.gasLeakParam()->modelLeakRate, modelRate, 1e-3);
    // runningShare is hours run per minute of the year, about 0.0114, so kilowatts times it give
    // kilowatt hours per minute. Here that is 2.7654 × 0.11 × 0.001 × 0.0114, about 3.47e-6.
    const double kilowattHoursPerMinute = air.gasLeakParam()->modelLeakRate / 1000 * 0.11 * 0.001 * runningShare;
    EXPECT_NEAR(air.gasLeakParam()->cost, kilowattHoursPerMinute * 0.7, kilowattHoursPerMinute * 0.7 * 1e-12);
    EXPECT_NEAR(air.gasLeakParam()->co2, kilowattHoursPerMinute * 0.78, kilowattHoursPerMinute * 0.78 * 1e-12);
    EXPECT_GT(air.gasLeakParam()->cost, 0);
    EXPECT_EQ(air.gasLeakParam()->leakLevel, leakLevelOf(qint64(air.gasLeakParam()->modelLeakRate)));

    AudioPicture canned;
    prepare(canned, sedRecording(GasLeakingOperator::blockBytes, GasLeakingOperator::blockBytes), true,
            {{1000, 1.5f}, {20000, 0.8f}});
    // Copies the whole record before changing the price, because setGasLeakParam is given a full
    // record and the stored rates should stay in it.
    AicGasLeakParam own = *canned.gasLeakParam();
    own.gasPrice = 5.0;
    canned.setGasLeakParam(own);
    canned.setGasMode(AudioPicture::GasCanned);
    // Makes the recalculation take the price of 5.0 from the picture and not the 3.0 of the
    // settings. The expected cost is 3.456 × 0.005 = 0.01728.
    canned.setCustomParameters(true);
    ASSERT_TRUE(canned.recalcGasLoss());
    EXPECT_EQ(canned.gasLeakParam()->leakRate, 3456);
    // 3456 mL/min of a gas at 5.0 a cubic metre, that is 0.005 a litre.
    EXPECT_DOUBLE_EQ(canned.gasLeakParam()->cost, 3456.0 / 1000 * (5.0 / 1000));

    // A failed model run keeps the stored rates and says so, but the loss and the level follow the
    // stored rate all the same, so that a report shows what the dock shows; custom prices without
    // a gas-leak record are refused.
    GasLeakingOperator::releaseModel();
    AudioPicture failed;
    prepare(failed, sedRecording(GasLeakingOperator::blockBytes, GasLeakingOperator::blockBytes), true, kTable);
    failed.setGasMode(AudioPicture::GasCompressedAir);
    EXPECT_FALSE(failed.recalcGasLoss());
    const auto kept = failed.gasLeakParam();
    EXPECT_EQ(kept->leakRate, kStoredRate);
    EXPECT_EQ(kept->modelLeakRate, kStoredModelRate);
    // The expected amounts come from the picture's own static formulas with the prices set above,
    // so this checks which rate goes in and not the formula.
    EXPECT_EQ(kept->cost, AudioPicture::calcMoneyLoss(kStoredRate, 0.7, 0.11));
    EXPECT_EQ(kept->co2, AudioPicture::calcCO2Loss(kStoredRate, 0.11));
    EXPECT_EQ(kept->leakLevel, leakLevelOf(kStoredRate));
    AudioPicture bare;
    bare.setCustomParameters(true);
    EXPECT_FALSE(bare.recalcGasLoss());
    EXPECT_EQ(bare.gasLeakParam(), nullptr);
    QSettings().clear();
}

namespace {

// Things that stand where a model file should, each made at path; none is a model file. The cause
// is the start of what the sound-event model's refusal says of it.
struct HostileModelFile
{
    const char *name;
    std::function<void(const QString &path)> make;
    const char *cause;
};

// limit is the size limit of the model under test, as the two kinds of model have different ones.
// The causes are texts of the sound-event model; the test of the leak-rate model uses only make.
std::vector<HostileModelFile> hostileModelFiles(std::int64_t limit)
{
    // The returned function keeps just the pointer, so target has to be a string literal or
    // something else that outlives the list.
    const auto link = [](const char *target) {
        return [target](const QString &path) {
            ASSERT_EQ(::symlink(target, QFile::encodeName(path).constData()), 0);
        };
    };
    // Opening a named pipe for reading waits until a writer comes, and /dev/zero never ends, so a
    // loader that simply opens and reads would hang on the first two. The large file is made by
    // resizing and needs hardly any disk space. For the sound-event model a file of exactly limit
    // bytes already counts as too large.
    return {
        {"a named pipe", [](const QString &path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); }, "not a regular file"},
        {"a link to /dev/zero", link("/dev/zero"), "not a regular file"},
        {"a folder", [](const QString &path) { ASSERT_TRUE(QDir().mkpath(path)); }, "not a regular file"},
        {"a link to itself", [](const QString &path) {
             ASSERT_EQ(::symlink(QFile::encodeName(path).constData(), QFile::encodeName(path).constData()), 0);
         }, "missing or not readable"},
        {"a dangling link", link("/nonexistent/model.bin"), "missing or not readable"},
        {"a sparse file at the size limit", [limit](const QString &path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             ASSERT_TRUE(file.resize(limit));
         }, "too large for a model"},
        {"an empty file", [](const QString &path) { writeFile(path, {}); }, "empty"},
        {"garbage", [](const QString &path) { writeFile(path, std::vector<std::uint8_t>(3000, 0xA5)); },
         "refused by the sound-event engine, status 0x81f1"},
    };
}

void removeModelFile(const QString &path)
{
    // The first call clears a folder, the second removes a pipe, a link or a file. unlink takes
    // away the link itself and not what it points to, and the call that does not fit has no
    // effect.
    QDir(path).removeRecursively();
    ::unlink(QFile::encodeName(path).constData());
}

} // namespace

TEST_F(GasLeakModel, HostileSoundEventModelFilesAreRefusedWithoutWaiting)
{
    const QString path = m_dir.filePath(QStringLiteral("sed_pgl_model.bin"));
    const std::vector<std::uint8_t> image = testsupport::writeSedModel(sedModel(100.0f, 0.0f));
    std::vector<HostileModelFile> hostiles = hostileModelFiles(GasLeakingOperator::modelFileLimit);
    // This case needs a real sound-event model and so is not in the shared list. image is captured
    // by reference and must live until the loop is done.
    hostiles.push_back({"a model cut in half",
                        [&image](const QString &path) {
                            writeFile(path, std::vector<std::uint8_t>(image.begin(), image.begin() + image.size() / 2));
                        },
                        "refused by the sound-event engine, status 0x81f1"});
    for (const HostileModelFile &hostile : hostiles) {
        SCOPED_TRACE(hostile.name);
        hostile.make(path);
        QByteArray cause;
        EXPECT_FALSE(GasLeakingOperator::loadModel(QFile::encodeName(path), &cause));
        EXPECT_TRUE(cause.startsWith(hostile.cause)) << cause.constData();
        EXPECT_FALSE(GasLeakingOperator::modelLoaded());
        // The next case is made at the same path, and mkfifo and symlink fail when something is
        // already there.
        removeModelFile(path);
    }
    writeFile(path, testsupport::writeSedModel(sedModel(100.0f, 0.0f)));
    EXPECT_TRUE(GasLeakingOperator::loadModel(QFile::encodeName(path))) << "the same place holds a model";
}

// A picture file whose older leak-model recording asks for the leak-rate model, loaded as an import
// loads it: a model file computes its rate, and each hostile file in the model file's place fails
// the calculation at once and keeps the rates that the picture file stored.
TEST_F(GasLeakModel, HostileLeakRateModelFilesMeetAPictureThatAsksForTheModel)
{
    keldratest::AcousticPicture file = keldratest::samplePicture({});
    keldratest::AcousticPicture::GasLeakRecording &leak = *file.extend->gasLeakRecording;
    // Clears the old version text in bytes 16 to 47 first, so that no end of a longer text stays
    // behind the new one.
    std::fill(leak.parameters.begin() + 16, leak.parameters.begin() + 48, 0);
    keldratest::putText(leak.parameters, 16, "V1.2.2build230101");
    // As the slice path's reference recording: the 20 to 60 kHz band, slices of 4,096 samples.
    leak.parameters[49] = 1;
    const std::uint32_t slicing[5] = {20, 60, LRQOperator::sliceSamples, 1, 1};
    for (int k = 0; k < 5; ++k)
        keldratest::putU32(leak.parameters, 52 + 4 * std::size_t(k), slicing[k]);
    leak.samples = leakHiss(kSeed);
    // The table of the slice path's reference, in the file's 1/2^23 units.
    file.extend->gasLeak->calibration = {{0, 1000, 12582912}, {1, 5000, 8388608}, {2, 20000, 6710886}};
    const QString path = writeFile(m_dir.filePath(QStringLiteral("asks-for-the-model.jpeg")),
                                   keldratest::AcousticPictureBuilder(file).build().bytes);
    AudioPicture picture;
    ASSERT_TRUE(AudioPubicFunc::loadPictureFile(path, &picture));
    // Makes sure that the version text leads to the slice path. On the other path the files placed
    // below would not be read at all.
    ASSERT_FALSE(picture.leakModelVersionNewer());
    // A copy and not the pointer, so that later calculations cannot change what the rates are
    // compared with.
    const AicGasLeakParam stored = *picture.gasLeakParam();

    // The name begins with "./LRQModel/" and is resolved against the temporary folder, which SetUp
    // made the model folder.
    const QString model = m_dir.filePath(LRQOperator::modelFileName(picture.leakType()));
    const auto keepsTheFilesRates = [&] {
        const auto now = picture.gasLeakParam();
        return now->leakRate == stored.leakRate && now->modelLeakRate == stored.modelLeakRate;
    };
    for (const HostileModelFile &hostile : hostileModelFiles(LRQOperator::modelFileLimit)) {
        SCOPED_TRACE(hostile.name);
        // The model's folder must exist before make puts something into it. On later rounds it is
        // already there and the call does nothing.
        QDir().mkpath(lrqFolder());
        hostile.make(model);
        EXPECT_FALSE(picture.calcLeakRateByModel());
        EXPECT_TRUE(keepsTheFilesRates());
        removeModelFile(model);
    }
    // The model has to be of the engine type that belongs to the picture's leak type. A blob of
    // another type fills a different slot, and no slice is processed.
    writeFile(model, keldratest::plausibleLeakModel(LRQOperator::engineLeakType(picture.leakType()), kSeed).bytes());
    EXPECT_TRUE(picture.calcLeakRateByModel()) << "the picture reaches the model";
    // A changed rate shows that this picture does use the model file, so the refusals in the loop
    // were not caused by something else.
    EXPECT_FALSE(keepsTheFilesRates());
}

// A run made apart from the picture, on another thread, gives it what recalcGasLoss gives; a run
// whose inputs changed since they were copied is not taken: the models run again on the picture.
TEST_F(GasLeakModel, ARunMadeApartGivesThePictureWhatTheRecalculationGives)
{
    ASSERT_TRUE(GasLeakingOperator::loadModel(QFile::encodeName(sedModelPath(3456.75f))));
    AudioPicture apart;
    AudioPicture here;
    // Both pictures get the same inputs, so any difference between them would come from the route
    // taken.
    for (AudioPicture *picture : {&apart, &here}) {
        prepare(*picture, sedRecording(GasLeakingOperator::blockBytes, GasLeakingOperator::blockBytes), true,
                {{1000, 1.5f}, {20000, 0.8f}});
        picture->setGasMode(AudioPicture::GasCompressedAir);
    }
    // The run carries its own copy of the inputs, and runLeakModel is given nothing else, so the
    // other thread does not touch the picture. It has to be joined before its result is handed
    // over.
    AudioPicture::LeakModelRun run = apart.leakModelRun();
    std::thread([&run] { AudioPicture::runLeakModel(run); }).join();
    ASSERT_TRUE(apart.recalcGasLoss(run));
    ASSERT_TRUE(here.recalcGasLoss());
    EXPECT_EQ(apart.gasLeakParam()->leakRate, 3456);
    EXPECT_EQ(apart.gasLeakParam()->leakRate, here.gasLeakParam()->leakRate);
    // Exact equality is expected because both routes feed the same inputs to the same model.
    EXPECT_EQ(apart.gasLeakParam()->modelLeakRate, here.gasLeakParam()->modelLeakRate);
    EXPECT_EQ(apart.gasLeakParam()->cost, here.gasLeakParam()->cost);
    EXPECT_EQ(apart.gasLeakParam()->leakLevel, here.gasLeakParam()->leakLevel);

    // Outcomes no model gives show which way the rate came.
    AudioPicture::LeakModelRun forged = apart.leakModelRun();
    // first becomes the integer leak rate. The model loaded here gives 3456, so a rate of 7 can
    // only come from this run.
    forged.ran = true;
    forged.first = 7;
    forged.modelLeakRate = 7;
    // Copied before the first one is handed over, so both describe the inputs as they were at that
    // moment.
    AudioPicture::LeakModelRun stale = forged;
    ASSERT_TRUE(apart.recalcGasLoss(forged));
    EXPECT_EQ(apart.gasLeakParam()->leakRate, 7) << "a run of the current inputs is taken";
    // The distance is one of the inputs compared, even though this model's score does not depend
    // on it. The old result is therefore dropped and the new run gives 3456 again.
    apart.setDistance(apart.distance() + 1);
    ASSERT_TRUE(apart.recalcGasLoss(stale));
    EXPECT_EQ(apart.gasLeakParam()->leakRate, 3456) << "inputs changed since the copy: the models ran again";
}
