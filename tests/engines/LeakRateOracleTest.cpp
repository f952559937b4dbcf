// The leak-rate engine against leakrate_oracle.py, an independent numpy implementation of its
// formulas: each scenario's steps run on the engine and, as a text file, through the oracle; rates
// and features must agree within 1e-5 relative, levels, intervals and history slots exactly.

#include "engines/LeakRateHarness.h"
#include "support/LeakModelBlob.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iomanip>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace enginetest {
namespace {

using keldratest::LeakModel;

// At a rate of 5000 this allows a difference of 0.05.
constexpr double kRelative = 1e-5;

// The columns of one frame's line, as the oracle prints them.
enum Column {
    // The order is a contract between rowOf, kNames and the oracle's output; a new column has to
    // go into the same place in each. kColumns stays last so that it equals their number.
    kStatus, kAverage, kAverageGain, kRate, kRateGain, kAverageLevel, kRateLevel, kDistanceIndex, kPressureIndex,
    kEffectiveDistance, kRms, kCorrectedRms, kMean, kCorrectedMean, kCentroid, kScaledOutput, kFactor, kHistoryFull,
    kHistorySlot, kMovingSum, kColumns
};
constexpr const char *kNames[] = {"status", "average", "average gain", "rate", "rate gain", "average level",
                                  "rate level", "distance index", "pressure index", "effective distance", "rms",
                                  "corrected rms", "mean magnitude", "corrected mean magnitude", "centroid",
                                  "scaled output", "factor", "history full", "history slot", "moving sum"};
// Besides whole numbers, the effective distance and the factor are compared exactly, so a distance
// taken on the wrong side of a threshold cannot hide within the tolerance.
bool exactColumn(int c)
{
    return c == kStatus || c == kAverageLevel || c == kRateLevel || c == kDistanceIndex || c == kPressureIndex ||
           c == kEffectiveDistance || c == kFactor || c == kHistoryFull || c == kHistorySlot;
}

// A good frame gives one value per Column, starting with 0 for its status. A failed frame gives
// its status alone, so its output fields are never compared.
std::vector<double> rowOf(const LeakRateHarness::Frame &frame)
{
    if (frame.status != TLV_LRQ_OK)
        return {double(frame.status)};
    const TLV_LRQ_OUTPUT &o = frame.output;
    const TLV_LRQ_RESULT &d = frame.detail;
    return {0.0, o.average_rate, o.average_rate_gain, o.frame_rate, o.frame_rate_gain, double(o.average_level),
            double(o.frame_level), double(d.distance_index), double(d.pressure_index), d.effective_distance, d.rms,
            d.corrected_rms, d.mean_magnitude, d.corrected_mean_magnitude, d.centroid_hz, d.scaled_output,
            d.correction_factor, double(d.history_full), double(d.history_slot), d.moving_sum};
}

// One scenario: each step runs on the engine at once and is written down for the oracle.
class Scenario
{
public:
    // The scenario's name becomes part of its folder, so two scenarios with different names do not
    // overwrite each other's files. The status is checked with EXPECT because the ASSERT macros
    // cannot be used in a constructor.
    explicit Scenario(const std::string &name, int32_t frameLength = 8192)
        : dir_(keldratest::worldRoot() + "/leakrate-" + name), engine_(frameLength)
    {
        std::system(("mkdir -p '" + dir_ + "'").c_str());
        EXPECT_EQ(engine_.createStatus(), TLV_LRQ_OK);
        // Every float as the oracle must read it back: a value one step beside a threshold stays beside.
        steps_ << std::setprecision(std::numeric_limits<float>::max_digits10);
    }

    LeakRateHarness &engine() { return engine_; }

    // The oracle reads the models after the whole scenario has run, so each load needs a file of
    // its own; a reused name would give earlier steps the later model.
    void load(const LeakModel &model)
    {
        const std::vector<uint8_t> blob = model.bytes();
        const std::string path = dir_ + "/model" + std::to_string(files_++) + ".bin";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char *>(blob.data()), std::streamsize(blob.size()));
        // A failed ASSERT leaves just this function, before the step is written. The steps and the
        // engine then no longer match, which is why the test checks for fatal failures before it
        // calls the oracle.
        ASSERT_EQ(engine_.load(blob), TLV_LRQ_OK);
        steps_ << "load " << path << "\n";
    }

    void key(uint32_t key, uint32_t value)
    {
        ASSERT_EQ(engine_.setKey(key, value), TLV_LRQ_OK);
        steps_ << "key " << key << " " << value << "\n";
    }

    void gains(const std::array<float, 5> &gains)
    {
        ASSERT_EQ(engine_.setGains(gains), TLV_LRQ_OK);
        steps_ << "gains";
        for (float g : gains)
            steps_ << " " << g;
        steps_ << "\n";
    }

    // The recording the frames come from; written once for the oracle.
    void recording(const std::vector<int16_t> &pcm)
    {
        // The engine reads frames from this copy and the oracle from the file, which holds the
        // same 16-bit samples in the machine's byte order, two bytes each.
        pcm_ = pcm;
        pcmPath_ = dir_ + "/recording" + std::to_string(files_++) + ".pcm";
        std::ofstream(pcmPath_, std::ios::binary)
            .write(reinterpret_cast<const char *>(pcm.data()), std::streamsize(pcm.size() * 2));
    }

    // The first argument counts samples, not bytes. Every frame adds one row, failed ones too, so
    // that row i belongs to line i of the oracle's output.
    void frame(std::size_t first, int32_t n, uint8_t leakType, float distance, float pressure)
    {
        // Keeps the engine from reading past the end of the recording.
        ASSERT_LE(first + std::size_t(n), pcm_.size());
        rows_.push_back(rowOf(engine_.process(pcm_.data() + first, n, leakType, distance, pressure)));
        // The leak type is converted to int because a uint8_t would be written as a character.
        steps_ << "frame " << pcmPath_ << " " << first << " " << n << " " << int(leakType) << " " << distance << " "
               << pressure << "\n";
    }

    const std::vector<std::vector<double>> &engineRows() const { return rows_; }

    // Runs the oracle on the steps and compares every frame's line with the engine's.
    void expectOracleAgrees()
    {
        // All the steps are written in one go at the end, because the oracle replays the scenario
        // from its start.
        const std::string stepsPath = dir_ + "/steps.txt";
        std::ofstream(stepsPath) << steps_.str();
        const std::string command =
            "/usr/bin/python3 '" + keldratest::sourceDir() + "/tests/engines/leakrate_oracle.py' '" + stepsPath + "'";
        FILE *pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string text;
        char buffer[4096];
        // The output is read to its end before pclose, so the oracle can finish writing and is not
        // cut off by a closed pipe.
        while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
            text.append(buffer, got);
        // pclose waits for the oracle and returns its exit status; any value but 0 means that its
        // lines cannot be used.
        ASSERT_EQ(pclose(pipe), 0) << "the oracle failed on " << stepsPath;
        std::istringstream lines(text);
        std::string line;
        std::size_t index = 0;
        while (std::getline(lines, line)) {
            // Stops before rows_ is indexed past its end. The opposite case, too few lines, is
            // caught after the loop.
            ASSERT_LT(index, rows_.size()) << "the oracle printed more frames than ran";
            std::istringstream words(line);
            std::vector<double> expected;
            double v;
            while (words >> v)
                expected.push_back(v);
            compare(index, rows_[index], expected);
            ++index;
        }
        EXPECT_EQ(index, rows_.size()) << "the oracle printed fewer frames than ran";
        EXPECT_TRUE(engine_.guardsIntact());
    }

private:
    static void compare(std::size_t frame, const std::vector<double> &actual, const std::vector<double> &expected)
    {
        // The lengths come first: a frame that failed on one side only has a single value there
        // against a full row, and the loop below would read past the shorter one.
        ASSERT_EQ(actual.size(), expected.size()) << "frame " << frame << " status " << actual[0] << " vs "
                                                  << expected[0];
        for (std::size_t c = 0; c < actual.size(); ++c) {
            const double a = actual[c];
            const double e = expected[c];
            // A NaN is unequal to everything, itself included, so an expected NaN needs a test of
            // its own. For the other columns the added 1e-12 leaves room for rounding when the
            // expected value is 0, where the relative part allows nothing.
            if (exactColumn(int(c)))
                EXPECT_EQ(a, e) << "frame " << frame << ": " << kNames[c];
            else if (std::isnan(e))
                EXPECT_TRUE(std::isnan(a)) << "frame " << frame << ": " << kNames[c];
            else
                EXPECT_LE(std::fabs(a - e), kRelative * std::fabs(e) + 1e-12)
                    << "frame " << frame << ": " << kNames[c] << " engine " << a << " oracle " << e;
        }
    }

    std::string dir_;
    LeakRateHarness engine_;
    // The steps gather here as text, in the order in which the engine ran them.
    std::ostringstream steps_;
    std::vector<int16_t> pcm_;
    std::string pcmPath_;
    std::vector<std::vector<double>> rows_;
    // Models and recordings share this counter, so a scenario that loads one model first writes
    // model0.bin and then recording1.pcm.
    int files_ = 0;
};

// Fixed, so that a failure can be repeated. The scenarios add small offsets to it to get different
// models and recordings.
constexpr uint32_t kSeed = 20261217;

// The name serves as both test name and folder name, so it must be unique and made of letters and
// digits.
struct OracleCase {
    const char *name;
    std::function<void(Scenario &)> run;
};

const OracleCase kCases[] = {
    {"NearLeakFullBand8192",
     [](Scenario &s) {
         s.load(keldratest::plausibleLeakModel(0, kSeed));
         s.gains({1.0f, 1.5f, 2.0f, 0.5f, 3.0f});
         s.recording(leakRecording(6, 8192, kSeed));
         // The distances run from 1.5 to 6.5 m, so the last two frames lie beyond the 5.1 m at
         // which leak type 0 starts to be corrected. The pressures rise from 50 to 1550.
         for (int f = 0; f < 6; ++f)
             s.frame(std::size_t(f) * 8192, 8192, 0, 1.5f + f, 50.0f + 300.0f * f);
     }},
    {"FarLeakBandLimited4096",
     [](Scenario &s) {
         s.load(keldratest::plausibleLeakModel(1, kSeed + 1));
         s.key(TLV_LRQ_KEY_BAND_LIMIT, 1);
         s.key(TLV_LRQ_KEY_BAND_LOW, 20);
         s.key(TLV_LRQ_KEY_BAND_HIGH, 60);
         s.gains({1.0f, 1.0f, 1.0f, 1.0f, 1.0f});
         s.recording(leakRecording(8, 4096, kSeed + 1));
         // The distances start at 2.5 m, so all eight frames lie beyond the 2.1 m threshold of
         // leak type 1.
         for (int f = 0; f < 8; ++f)
             s.frame(std::size_t(f) * 4096, 4096, 1, 2.5f + 4.0f * f, 600.0f);
     }},
    {"BandEdgesAndSampleCountChanges",
     [](Scenario &s) {
         // No gains are set here, so the engine's own defaults are compared with the oracle's as
         // well.
         s.load(keldratest::plausibleLeakModel(2, kSeed + 2, 12));
         s.key(TLV_LRQ_KEY_BAND_LIMIT, 1);
         s.key(TLV_LRQ_KEY_BAND_LOW, 35);
         s.key(TLV_LRQ_KEY_BAND_HIGH, 80);
         s.recording(leakRecording(4, 8192, kSeed + 2));
         s.frame(0, 4096, 2, 9.0f, 1500.0f);
         s.frame(8192, 8192, 2, 9.0f, 1500.0f);
         // The band moves in the middle of the run while the frame length switches between 4096
         // and 8192, so anything kept from the previous frame's band or length would show up in
         // the features.
         s.key(TLV_LRQ_KEY_BAND_LOW, 10);
         s.key(TLV_LRQ_KEY_BAND_HIGH, 40);
         s.frame(16384, 4096, 2, 9.0f, 1500.0f);
         s.frame(24576, 8192, 2, 150.0f, 2000.0f);
     }},
    {"TheHundredAndFirstFrameReplacesTheFirst",
     [](Scenario &s) {
         s.load(keldratest::plausibleLeakModel(3, kSeed + 3));
         s.gains({1.0f, 1.0f, 1.0f, 1.0f, 1.0f});
         s.recording(leakRecording(105, 4096, kSeed + 3));
         // Five frames run past the hundredth, so the history slot, the full flag and the moving
         // sum are also compared after old entries have begun to be replaced.
         for (int f = 0; f < 105; ++f)
             s.frame(std::size_t(f) * 4096, 4096, 3, 4.0f, 250.0f);
     }},
    {"LeakTypeChangeRestartsTheAverage",
     [](Scenario &s) {
         s.load(keldratest::plausibleLeakModel(0, kSeed + 4));
         s.load(keldratest::plausibleLeakModel(1, kSeed + 5));
         s.recording(leakRecording(8, 4096, kSeed + 4));
         // The change from 0 to 3 stays within one slot, 3 to 1 moves to the other model, and 1 to
         // 0 comes back. Each type runs for two frames, so the average is seen both restarted and
         // continued.
         const uint8_t types[] = {0, 0, 3, 3, 1, 1, 0, 0};
         for (int f = 0; f < 8; ++f)
             s.frame(std::size_t(f) * 4096, 4096, types[f], 6.0f, 120.0f);
     }},
    {"SilentFrameStillRunsTheNetwork",
     [](Scenario &s) {
         s.load(keldratest::plausibleLeakModel(0, kSeed + 6));
         s.recording(std::vector<int16_t>(8192, 0));
         // Both frames read the same zeros, first over the full band and then with the band limit
         // on, so silence is met on both paths.
         s.frame(0, 8192, 0, 3.0f, 700.0f);
         s.key(TLV_LRQ_KEY_BAND_LIMIT, 1);
         s.key(TLV_LRQ_KEY_BAND_LOW, 20);
         s.key(TLV_LRQ_KEY_BAND_HIGH, 60);
         s.frame(0, 8192, 0, 3.0f, 700.0f);
     }},
    {"NegativeOutputIsNudgedUntilPositive",
     [](Scenario &s) {
         LeakModel model = keldratest::plausibleLeakModel(0, kSeed + 7);
         // The last layer: output = 2 (h0 + h1) - bias, where the hidden units grow with u0 and u1.
         model.layers[0].weights.assign(model.layers[0].weights.size(), 0.0);
         // With all other weights at zero, hidden unit 0 follows input 0 and unit 1 follows input
         // 1; index 5 + 1 is row 1, column 1 of a matrix five inputs wide.
         model.layers[0].weights[0] = 40.0;
         model.layers[0].weights[5 + 1] = 40.0;
         model.layers[1].weights = {2.0, 2.0, 0.0, 0.0, 0.0};
         // With 3.9 taken off, the output is negative while h0 + h1 is below 1.95: for 1.9 it is 2
         // × 1.9 - 3.9 = -0.1.
         model.layers[1].biases = {-3.9};
         s.load(model);
         s.recording(leakRecording(2, 4096, kSeed + 7));
         s.frame(0, 4096, 0, 1.0f, 10.0f);
         s.frame(4096, 4096, 0, 1.0f, 10.0f);
     }},
    {"IntervalsOutsideTheEdgesKeepTheirIndex",
     [](Scenario &s) {
         LeakModel model = keldratest::plausibleLeakModel(0, kSeed + 8);
         model.distanceEdges = {1.0f, 2.0f, 4.0f, 8.0f, 0.0f, 0.0f};
         model.pressureEdges = {10.0f, 20.0f, 40.0f, 80.0f, 160.0f, 0.0f, 0.0f, 0.0f};
         s.load(model);
         s.recording(leakRecording(6, 4096, kSeed + 8));
         // The order matters, because a value outside the edges keeps the index of an earlier
         // frame. Frame 0 lies inside both ranges (3.0 between 2 and 4, 30 between 20 and 40) and
         // frame 1 lies below both. Later frames meet edges exactly: 1.0 and 2.0 for distance, 160
         // and 20 for pressure.
         const float distances[] = {3.0f, 0.5f, 5.0f, 1.0f, 2.0f, 0.3f};
         const float pressures[] = {30.0f, 5.0f, 160.0f, 9.0f, 20.0f, 2000.0f};
         for (int f = 0; f < 6; ++f)
             s.frame(std::size_t(f) * 4096, 4096, 0, distances[f], pressures[f]);
     }},
    {"ModelWithoutIntervalsUsesFactorRowZero",
     [](Scenario &s) {
         LeakModel model = keldratest::plausibleLeakModel(2, kSeed + 9);
         // The edges stay in the model and just the counts are zero, so the engine has to go by
         // the counts.
         model.distanceIntervals = 0;
         model.pressureIntervals = 0;
         s.load(model);
         s.recording(leakRecording(2, 4096, kSeed + 9));
         s.frame(0, 4096, 2, 1.0f, 300.0f);
         s.frame(4096, 4096, 2, 20.0f, 300.0f);
     }},
    {"RatesOnTheLevelEdges",
     [](Scenario &s) {
         s.recording(leakRecording(1, 4096, kSeed + 10));
         // Five different gains for the five levels, so a rate put in the wrong level also changes
         // the gain columns.
         s.gains({1.0f, 2.0f, 3.0f, 4.0f, 5.0f});
         // A model loaded into the selected slot takes effect at the next selection: alternate
         // between the two leak types of slot 0.
         uint8_t leakType = 0;
         // Near 50000 neighbouring floats are about 0.004 apart, so an offset of 0.001 would round
         // away; the last edge therefore uses 0.01.
         for (double rate : {4999.0, 4999.999, 5000.0, 5000.001, 9999.999, 10000.0, 10000.001, 19999.999, 20000.0,
                             20000.001, 49999.99, 50000.0, 50000.01}) {
             // The constant output times the scale gives the rate back: 4.999 × 1000 = 4999.
             // Because the leak type changes on each frame, the average restarts and equals this
             // rate, so both level columns meet the same edge.
             s.load(keldratest::constantLeakModel(0, rate / 1000.0, 1000.0f));
             s.frame(0, 4096, leakType, 1.0f, 100.0f);
             leakType = leakType == 0 ? 3 : 0;
         }
     }},
    {"FramesAtAndBesideTheDistanceThresholds",
     [](Scenario &s) {
         // Distances are corrected beyond 5.1 m for leak type 0 and beyond 2.1 m for types 1 and 2;
         // type 3 is never corrected. Each threshold is met as the float nearest to it and one
         // float step to each side, and a distance between the metre-tenths below it.
         for (int slot = 0; slot < 3; ++slot)
             s.load(keldratest::plausibleLeakModel(slot, kSeed + 12 + uint32_t(slot)));
         s.recording(leakRecording(1, 4096, kSeed + 12));
         // This makes 4 × 2 × 5 = 40 frames of the same samples. Each type meets both thresholds,
         // so type 0 is also seen to stay uncorrected around 2.1 m.
         for (const uint8_t leakType : {0, 1, 2, 3})
             for (const float threshold : {2.1f, 5.1f})
                 for (const float d : {threshold - 0.05f, std::nextafter(threshold, 0.0f), threshold,
                                       std::nextafter(threshold, 10.0f), threshold + 0.05f})
                     s.frame(0, 4096, leakType, d, 400.0f);
     }},
    {"NetworkThatNeverTurnsPositiveFails",
     [](Scenario &s) {
         s.load(keldratest::constantLeakModel(1, -1.0, 1000.0f));
         s.load(keldratest::constantLeakModel(0, 7.0, 1000.0f));
         s.recording(leakRecording(1, 4096, kSeed + 11));
         s.frame(0, 4096, 0, 1.0f, 100.0f);
         // The failing frame sits between two good ones. Its row is the status alone, and the last
         // frame compares the engine's state after the failure with the oracle's.
         s.frame(0, 4096, 1, 1.0f, 100.0f);
         s.frame(0, 4096, 0, 1.0f, 100.0f);
     }},
};

class LeakRateOracleTest : public ::testing::TestWithParam<OracleCase>
{
};

TEST_P(LeakRateOracleTest, EngineAgreesWithTheNumpyOracle)
{
    SCOPED_TRACE(::testing::Message() << "seed " << kSeed);
    Scenario scenario(GetParam().name);
    GetParam().run(scenario);
    // An ASSERT inside a Scenario method does not stop the scenario itself, so its failure is
    // picked up here, before steps that may be incomplete reach the oracle.
    ASSERT_FALSE(HasFatalFailure());
    scenario.expectOracleAgrees();
}

INSTANTIATE_TEST_SUITE_P(Scenarios, LeakRateOracleTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<OracleCase> &info) { return std::string(info.param.name); });

} // namespace
} // namespace enginetest
