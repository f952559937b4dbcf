// The imaging engine against a numpy reference of its steps (make_imaging_reference.py): levels,
// spectrum, the map's scalars and its bytes, for both arrays, both map methods, PreProcess and
// Process with a display range.

#include "engines/ImagingFixture.h"
#include "engines/ReferenceData.h"
#include "engines/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace enginetest {
namespace {

// Replays every recorded case through a fresh ImagingEngine and compares the output with the
// recorded results. A case is the group of keys sharing one prefix; its setup vector gives the
// channel count, the build, the route through the engine, the two keys and the noise. From these
// the helpers rebuild the calibration and the sample block, so the samples are generated here, not
// read. The block's checksum is compared before the engine runs, which keeps a wrong input apart
// from a wrong result.
constexpr double kPi = 3.14159265358979323846;

// Words 0..34 of the record, as the reference lists them.
void writeWords(TLV_DCACCAM_CALIB &calib, const std::vector<double> &words)
{
    auto *record = reinterpret_cast<uint8_t *>(&calib);
    for (size_t i = 0; i < words.size(); ++i) {
        // Words 0, 1, 8, 9 and 12 of the record are floats and the others 32-bit integers, while
        // the reference data holds them all as doubles. Each is converted to its own type first,
        // so that the right four-byte pattern lands at offset 4 * i.
        const bool real = i == 0 || i == 1 || i == 8 || i == 9 || i == 12;
        if (real) {
            const float v = static_cast<float>(words[i]);
            std::memcpy(record + 4 * i, &v, 4);
        } else {
            const auto v = static_cast<int32_t>(words[i]);
            std::memcpy(record + 4 * i, &v, 4);
        }
    }
}

void writeTables(TLV_DCACCAM_CALIB &calib, double scaleA, double scaleB, bool pixelMajor)
{
    for (int b = 0; b < 15; ++b)
        for (int p = 0; p < 1280; ++p) {
            // The same entry has a different place in the two layouts: pixel 2, band 3 is index 33
            // when pixel-major and 3842 when band-major.
            const int at = pixelMajor ? p * 15 + b : b * 1280 + p;
            calib.table_a[at] = static_cast<float>(scaleA * ((p * 37 + b * 11) % 1280 + 1));
            calib.table_b[at] = static_cast<float>(scaleB * ((p + 3 * b) % 5));
        }
}

// Tones from a table of rounded cosines, delayed by whole samples, plus integer noise.
std::vector<int16_t> referenceBlock(const ReferenceData &ref, const std::string &key, int channels)
{
    const std::vector<double> &setup = ref[key + "setup"];
    std::vector<int32_t> sum(static_cast<size_t>(channels) * 8192, 0);
    for (int s = 0; s < static_cast<int>(setup[7]); ++s) {
        const std::vector<double> &source = ref[key + "source" + std::to_string(s)];
        const std::vector<double> &delays = ref[key + "delays" + std::to_string(s)];
        const int bin = static_cast<int>(source[0]);
        std::vector<int32_t> table(8192);
        // Rounding to integers here makes the later summing of sources exact. floor(x + 0.5)
        // rounds halves upwards, -2.5 to -2, where std::round would give -3.
        for (int j = 0; j < 8192; ++j)
            table[j] = static_cast<int32_t>(std::floor(source[1] * std::cos(2 * kPi * j / 8192) + 0.5));
        for (int i = 0; i < 8192; ++i)
            for (int m = 0; m < channels; ++m) {
                // For samples before the delay the turn is negative, and % keeps the sign: bin
                // 100, sample 0, delay 3 gives -300, which the next line brings to 7892. The delay
                // therefore wraps round the block.
                const int64_t turn = (static_cast<int64_t>(bin) * (i - static_cast<int64_t>(delays[m]))) % 8192;
                sum[static_cast<size_t>(i) * channels + m] += table[(turn + 8192) % 8192];
            }
    }
    Lcg lcg(static_cast<uint32_t>(setup[5]));
    const auto amplitude = static_cast<int32_t>(setup[6]);
    std::vector<int16_t> pcm(sum.size());
    // One noise value is drawn per sample in interleaved order; another order would change the
    // block and its checksum.
    for (size_t i = 0; i < sum.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::min(32767, std::max(-32768, sum[i] + lcg.uniform(-amplitude, amplitude))));
    return pcm;
}

double checksum(const std::vector<int16_t> &pcm)
{
    // The weights 1 to 251 make the order count: 3, 5 gives 13 but 5, 3 gives 11. Each term is a
    // whole number of at most 32768 * 251 in size, so a block's sum stays far below 2^53 and is
    // exact in a double, as the ASSERT_EQ on it needs.
    double sum = 0.0;
    for (size_t i = 0; i < pcm.size(); ++i)
        sum += static_cast<double>(pcm[i]) * static_cast<double>(i % 251 + 1);
    return sum;
}

TEST(ImagingReferenceTest, MatchesTheNumpyReferenceOfItsSteps)
{
    const ReferenceData ref("imaging_reference.bin");
    int cases = 0;
    for (const std::string &setupKey : ref.keysWithPrefix("case")) {
        if (setupKey.find("/setup") == std::string::npos)
            continue;
        ++cases;
        const std::string key = setupKey.substr(0, setupKey.find('/') + 1);
        SCOPED_TRACE(key);
        const std::vector<double> &setup = ref[key + "setup"];
        const int channels = static_cast<int>(setup[0]);
        const auto build = static_cast<int32_t>(setup[1]);
        const bool process = setup[2] != 0;

        const CalibPtr calib = makeCalibration({});
        writeWords(*calib, ref[key + "words"]);
        const std::vector<double> &scales = ref[key + "tables"];
        writeTables(*calib, scales[0], scales[1], channels == 64 && build < 241205);
        const std::vector<double> &hold = ref[key + "hold"];
        for (int i = 0; i < 4; ++i)
            calib->stored_spectrum[i] = static_cast<float>(hold[i]);
        const std::vector<int16_t> pcm = referenceBlock(ref, key, channels);
        ASSERT_EQ(checksum(pcm), ref.scalar(key + "checksum")) << "the block differs from the reference's";

        ImagingEngine engine(*calib, channels, build);
        ImagingOutput out;
        if (process) {
            const std::vector<double> &limits = ref[key + "limits"];
            const std::vector<double> &range = ref[key + "range"];
            ASSERT_EQ(engine.setLimits(static_cast<float>(limits[0]), static_cast<float>(limits[1])), TLV_OK);
            ASSERT_EQ(engine.setRange(static_cast<float>(range[0]), static_cast<float>(range[1])), TLV_OK);
            const auto single = static_cast<uint32_t>(setup[3]);
            const auto post = static_cast<uint32_t>(setup[4]);
            ASSERT_EQ(engine.setKey(TLV_DCACCAM_SET_SINGLE_SOURCE, &single), TLV_OK);
            ASSERT_EQ(engine.setKey(TLV_DCACCAM_SET_MAP_POSTPROC, &post), TLV_OK);
            ASSERT_EQ(engine.process(pcm, *calib, out), TLV_OK);
        } else {
            ASSERT_EQ(engine.preProcess(pcm, *calib, out), TLV_OK);
        }

        const std::vector<double> &levels = ref[key + "levels"];
        for (int j = 0; j < 256; ++j)
            EXPECT_NEAR(out.record.channel_levels[j], j < channels ? levels[j] : 0.0, 2e-3) << "level " << j;
        const std::vector<double> &spectrum = ref[key + "spectrum"];
        for (int k = 0; k < 4096; ++k)
            ASSERT_NEAR(out.spectrum[k], spectrum[k], 5e-4) << "bin " << k;

        const std::vector<double> &scalars = ref[key + "scalars"];
        EXPECT_EQ(out.record.found, static_cast<uint32_t>(scalars[5]));
        EXPECT_EQ(out.record.max_row, static_cast<int32_t>(scalars[3]));
        EXPECT_EQ(out.record.max_column, static_cast<int32_t>(scalars[4]));
        EXPECT_NEAR(out.record.centre_db, scalars[0], 1e-3);
        EXPECT_NEAR(out.record.max_db, scalars[1], 1e-3);
        EXPECT_NEAR(out.record.min_db, scalars[2], 1e-3);

        const std::vector<double> &map = ref[key + "map"];
        // A map that is one too high everywhere would pass the per-pixel tolerance; the count of
        // differing bytes, at most 4 of 1280, catches it.
        int differing = 0;
        for (int p = 0; p < 1280; ++p) {
            EXPECT_NEAR(out.map[p], map[p], 1.0) << "pixel " << p;
            differing += out.map[p] != map[p];
        }
        EXPECT_LE(differing, 4) << "bytes one off the reference";
        EXPECT_TRUE(engine.guardsIntact());
    }
    // Without this count, a data file with no matching keys would pass with nothing compared.
    EXPECT_EQ(cases, 4);
}

} // namespace
} // namespace enginetest
