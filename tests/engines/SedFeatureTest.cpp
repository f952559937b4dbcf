// Features of the sound-event engine against numpy (make_sed_reference.py), their limits, and the
// history that carries samples from one block to the next.

#include "engines/GuardedBlock.h"
#include "engines/ReferenceData.h"
#include "engines/TestSignals.h"
#include "engines/sed/sed_feat.h"
#include "engines/sed/sed_model.h"
#include "engines/sed/sed_prpd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace enginetest {
namespace {

// Fields without a parameter stay 0, the number of cepstra among them, which the refused MFCC case
// below relies on. Window type, DC removal, pre-emphasis and mains frequency are the same in all
// tests.
SED_FEAT_CONFIG config(int32_t type, int32_t rate, int32_t window, int32_t hop, int32_t low, int32_t high,
                       int32_t bins, int32_t samples, int32_t bits, int32_t history = 0)
{
    SED_FEAT_CONFIG c{};
    c.type = type;
    c.sampleRate = static_cast<float>(rate);
    c.bits = bits;
    c.window = window;
    c.hop = hop;
    c.windowType = 1;
    c.dcRemoval = 1;
    c.preemphasis = 0.97f;
    c.samplesPerCall = samples;
    c.lowEdge = static_cast<float>(low);
    c.highEdge = static_cast<float>(high);
    c.bins = bins;
    c.mainsFreq = 50;
    c.history = history;
    return c;
}

// An extractor and its feature matrix in a guarded block of exactly the sizes reported.
class Extractor
{
public:
    // Asks for the sizes first, then allocates one block for extractor and matrix together and
    // creates both from it in turn. When a configuration is refused, the pointers stay null and
    // only status() may be called.
    explicit Extractor(const SED_FEAT_CONFIG &c)
    {
        uint64_t bytes = 0;
        status_ = sed_feat_mem_size(&c, &bytes);
        if (status_ != TLV_SED_OK)
            return;
        const SED_SHAPE shape = sed_feat_out_shape(&c);
        // The arguments must match those of sed_tensor_create below, or the block would not have
        // the size the matrix needs.
        bytes += sed_tensor_mem_size(shape, 4, true);
        block_ = std::make_unique<GuardedBlock>(bytes);
        SED_ARENA arena;
        // The arena gets exactly the bytes that were reported, with no slack, so a size reported
        // too small shows up as a failed creation or a damaged guard.
        sed_arena_open(&arena, block_->base(), bytes);
        status_ = sed_feat_create(&c, &arena, &feat_);
        if (status_ == TLV_SED_OK)
            status_ = sed_tensor_create(&arena, shape, 4, true, &features_);
    }

    int32_t status() const { return status_; }
    template <typename Sample>
    int32_t run(std::vector<Sample> &samples, bool level = false)
    {
        // Set on each run, so a call that asked for levels does not leave them on for the next.
        feat_->levelFlag = level ? 1.0f : 0.0f;
        // A tensor header built by hand around the caller's samples, without copying them. The
        // element size, 2 for int16_t and 4 for float, is what gives away samples of the wrong
        // width.
        SED_TENSOR block{};
        block.rank = 1;
        block.dims[0] = static_cast<int32_t>(samples.size());
        block.strides[0] = 1;
        block.capacity = -1;
        block.elemSize = sizeof(Sample);
        block.data = samples.data();
        return sed_feat_process(feat_, &block, features_);
    }
    // Taken from the matrix after a run, so it counts the frames of the last block and can be 0
    // when the block was too short.
    int32_t rows() const { return features_->dims[0]; }
    int32_t cols() const { return features_->dims[1]; }
    // Steps by the stride and not by cols(), because a row may take more room than its columns.
    float at(int32_t r, int32_t c) const { return sed_f32(features_)[r * features_->strides[0] + c]; }
    const SED_FEAT *feat() const { return feat_; }
    bool guardsIntact() const { return block_->guardsIntact(); }

private:
    int32_t status_ = 0;
    // Owns the memory that feat_ and features_ point into; neither is freed on its own.
    std::unique_ptr<GuardedBlock> block_;
    SED_FEAT *feat_ = nullptr;
    SED_TENSOR *features_ = nullptr;
};

// The same count, amplitude and seed give the same samples each time. The amplitude has to stay
// within int16_t, or the cast would change the values.
std::vector<int16_t> noise(int32_t count, int32_t amplitude, uint32_t seed)
{
    Lcg lcg(seed);
    std::vector<int16_t> out(static_cast<size_t>(count));
    for (auto &v : out)
        v = static_cast<int16_t>(lcg.uniform(-amplitude, amplitude));
    return out;
}

// The same draws as noise, scaled to the range of -1 to 1: 16384 becomes 0.5. The division by a
// power of two is exact in float.
std::vector<float> floatNoise(int32_t count, int32_t amplitude, uint32_t seed)
{
    std::vector<float> out;
    for (int16_t v : noise(count, amplitude, seed))
        out.push_back(static_cast<float>(v) / 32768.0f);
    return out;
}

TEST(SedFeatures, MatchNumpy)
{
    struct Row {
        const char *name;
        SED_FEAT_CONFIG config;
        int32_t amplitude;
        uint32_t seed;
    };
    // The name is also the key of the reference arrays, and the amplitude and seed recreate the
    // samples they were made from. Changing a row without making the reference again breaks the
    // match.
    const std::vector<Row> rows = {
        {"fbank16", config(SED_FEAT_FBANK, 16000, 400, 160, 20, 0, 40, 16000, 16), 8000, 31},
        {"lfbank48", config(SED_FEAT_LFBANK, 48000, 1024, 512, 100, 20000, 32, 12000, 32), 12000, 32},
        {"fft8", config(SED_FEAT_FFT, 8000, 256, 128, 0, 0, 0, 2048, 16), 20000, 33},
        {"fbank192", config(SED_FEAT_FBANK, 192000, 3840, 1920, 100, 0, 64, 192000, 32), 16000, 34},
    };
    ReferenceData ref("sed_reference.bin");
    for (const Row &row : rows) {
        Extractor x(row.config);
        ASSERT_EQ(x.status(), TLV_SED_OK) << row.name;
        int32_t status = 0;
        // The bits decide the sample type: 16 means int16_t, and the 32-bit rows take float.
        if (row.config.bits == 16) {
            std::vector<int16_t> s = noise(row.config.samplesPerCall, row.amplitude, row.seed);
            status = x.run(s);
        } else {
            std::vector<float> s = floatNoise(row.config.samplesPerCall, row.amplitude, row.seed);
            status = x.run(s);
        }
        ASSERT_EQ(status, TLV_SED_OK) << row.name;
        const std::string key = std::string("feat/") + row.name;
        const std::vector<double> &expected = ref[key];
        ASSERT_EQ(x.rows(), static_cast<int32_t>(ref[key + "/shape"][0])) << row.name;
        ASSERT_EQ(x.cols(), static_cast<int32_t>(ref[key + "/shape"][1])) << row.name;
        // Log energies within 1e-4, relative beyond a magnitude of 1 (a weak FFT bin of a float
        // transform carries the rounding of the strong ones).
        double worst = 0.0;
        for (int32_t r = 0; r < x.rows(); ++r)
            for (int32_t c = 0; c < x.cols(); ++c) {
                // The reference is stored flat, row after row, without padding.
                const double want = expected[static_cast<size_t>(r * x.cols() + c)];
                // With an expected value of -8, a difference of 0.0004 counts as 0.00005 and
                // passes. Below a magnitude of 1 the difference counts as it is.
                worst = std::max(worst, std::fabs(x.at(r, c) - want) / std::max(1.0, std::fabs(want)));
            }
        EXPECT_LT(worst, 1e-4) << row.name;
        EXPECT_TRUE(x.guardsIntact()) << row.name;
    }
}

TEST(SedFeatures, SilenceLevelsAndLimits)
{
    std::vector<int16_t> silence(16000, 0);
    for (int32_t type : {SED_FEAT_FBANK, SED_FEAT_LFBANK}) {
        Extractor x(config(type, 16000, 400, 160, 20, 0, 40, 16000, 16));
        ASSERT_EQ(x.run(silence), TLV_SED_OK);
        // Filters over silence sum to zero and are raised to the floor 2^-23 before the log, which
        // gives about -15.94.
        for (int32_t c = 0; c < x.cols(); ++c)
            EXPECT_FLOAT_EQ(x.at(7, c), std::log(1.1920928955078125e-07f));
    }
    // The plain FFT features have no such floor, so the same silence makes the call return 0.
    Extractor fft(config(SED_FEAT_FFT, 16000, 400, 160, 0, 0, 0, 16000, 16));
    EXPECT_EQ(fft.run(silence), 0) << "the log of a zero power fails the block";
    // The window is rounded up to the next power of two, and a transform of 512 points has 512 / 2
    // + 1 = 257 bins.
    EXPECT_EQ(fft.cols(), 257) << "W = 400 gives N = 512";
    // A window that is already a power of two must not be doubled. The temporary extractor lives
    // to the end of the statement, so reading through feat() is valid.
    EXPECT_EQ(Extractor(config(SED_FEAT_FFT, 16000, 512, 160, 0, 0, 0, 16000, 16)).feat()->fftSize, 512);

    // Samples alternate between -300 and 300, so each frame of 400 has mean 0 and a level of 300.
    // Taken after pre-emphasis the level would be near 591, so this also fixes where it is
    // measured.
    std::vector<int16_t> square(16000);
    for (size_t i = 0; i < square.size(); ++i)
        square[i] = static_cast<int16_t>(i % 2 ? 300 : -300);
    Extractor levels(config(SED_FEAT_FBANK, 16000, 400, 160, 20, 0, 40, 16000, 16));
    ASSERT_EQ(levels.run(square, true), TLV_SED_OK);
    EXPECT_FLOAT_EQ(sed_f32(levels.feat()->level)[5], 300.0f);

    struct Limit {
        const char *what;
        SED_FEAT_CONFIG config;
    };
    // Each row puts one setting out of range. At 16000 Hz the Nyquist limit is 8000, so a high
    // edge of 9000 fails. With history, samples carried over would be added to INT32_MAX and no
    // longer fit in an int32_t.
    const std::vector<Limit> refused = {
        {"window above 8192", config(SED_FEAT_FFT, 16000, 8193, 160, 0, 0, 0, 16000, 16)},
        {"window of 1", config(SED_FEAT_FFT, 16000, 1, 1, 0, 0, 0, 16000, 16)},
        {"hop of 0", config(SED_FEAT_FBANK, 16000, 400, 0, 20, 0, 40, 16000, 16)},
        {"history with a hop longer than the window", config(SED_FEAT_FFT, 16000, 400, 401, 0, 0, 0, 16000, 16, 1)},
        {"history beside 2^31 - 1 samples per call", config(SED_FEAT_FFT, 16000, 400, 160, 0, 0, 0, INT32_MAX, 16, 1)},
        {"two bins", config(SED_FEAT_FBANK, 16000, 400, 160, 20, 0, 2, 16000, 16)},
        {"high edge above Nyquist", config(SED_FEAT_FBANK, 16000, 400, 160, 20, 9000, 40, 16000, 16)},
        {"low edge at the high edge", config(SED_FEAT_LFBANK, 16000, 400, 160, 4000, 4000, 40, 16000, 16)},
        {"bits 8", config(SED_FEAT_FBANK, 16000, 400, 160, 20, 0, 40, 16000, 8)},
        {"MFCC without cepstra", config(SED_FEAT_MFCC, 16000, 400, 160, 20, 0, 40, 16000, 16)},
        {"unknown type", config(7, 16000, 400, 160, 20, 0, 40, 16000, 16)},
    };
    // The size query already refuses these, before any memory is allocated.
    for (const Limit &limit : refused) {
        uint64_t bytes = 0;
        EXPECT_EQ(sed_feat_mem_size(&limit.config, &bytes), TLV_SED_ERR_PROCESS) << limit.what;
    }
    // The other side of the first refused row: 8192 is the largest window accepted.
    EXPECT_EQ(Extractor(config(SED_FEAT_FFT, 16000, 8192, 4096, 0, 0, 0, 16000, 16)).status(), TLV_SED_OK);
}

// 400 mel filters from 0 Hz over a 512-point transform (bins 31.25 Hz apart) are narrower than the
// bins at the low end: filters 0 to 4 lie below bin 1 (49.2 mel) and cover no bin, filter 6 covers bin 1
// alone, and filters 7 to 11 lie between bins 1 and 2. The bank is built all the same: an empty
// filter weighs bin 1 as it was last weighed below it, and with no such filter it weighs nothing
// and reads the floor 2^-23.
TEST(SedFeatures, FiltersThatCoverNoBinTakeTheLastWeightOfBinOne)
{
    // 31.25 Hz is 16000 / 512, exactly bin 1, so a filter that gives this bin weight reads well
    // above the floor.
    std::vector<int16_t> tone(16000);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<int16_t>(10000 * std::sin(2 * M_PI * 31.25 * double(i) / 16000));
    // Up to 8000 Hz there are 2840 mel, so 400 filters have edges about 7.08 mel apart. Filter 6
    // runs from 42.5 to 56.7 and takes in bin 1 at 49.2. Filter 12 runs from 85.0 to 99.2 and is
    // the first to reach bin 2 at 96.4.
    Extractor x(config(SED_FEAT_FBANK, 16000, 400, 160, 0, 0, 400, 16000, 16));
    ASSERT_EQ(x.status(), TLV_SED_OK);
    ASSERT_EQ(x.run(tone), TLV_SED_OK);
    // Stops at 4 because filter 5 ends at about 49.6 mel and so already touches bin 1.
    for (int32_t c = 0; c <= 4; ++c)
        EXPECT_FLOAT_EQ(x.at(7, c), std::log(1.1920928955078125e-07f)) << "filter " << c;
    EXPECT_GT(x.at(7, 6), std::log(1.1920928955078125e-07f));
    // Exact equality is right here: the same weight is applied to the same power, so there is no
    // rounding to allow for.
    for (int32_t c = 7; c <= 11; ++c)
        EXPECT_EQ(x.at(7, c), x.at(7, 6)) << "filter " << c;
    EXPECT_NE(x.at(7, 12), x.at(7, 6)) << "filter 12 covers bin 2";
}

// With the history flag, blocks streamed one after another give the frames of one long block.
TEST(SedFeatures, HistoryStreamsLikeOneBlock)
{
    const std::vector<int16_t> all = noise(16000, 9000, 61);
    Extractor whole(config(SED_FEAT_FBANK, 16000, 400, 160, 20, 0, 40, 16000, 16));
    std::vector<int16_t> copy = all;
    ASSERT_EQ(whole.run(copy), TLV_SED_OK);
    // Frames start every 160 samples and take 400. The first 3000 samples hold 17 of them; the
    // next starts at 2720 and ends at 3120, so it can only be made from samples kept for the
    // second call.
    Extractor streamed(config(SED_FEAT_FBANK, 16000, 400, 160, 20, 0, 40, 3000, 16, 1));
    // Counts on across the blocks, so row r of a later block is compared with its place in the
    // long one.
    int32_t frame = 0;
    for (size_t start = 0; start < all.size(); start += 3000) {
        std::vector<int16_t> block(all.begin() + static_cast<long>(start),
                                   all.begin() + static_cast<long>(std::min(all.size(), start + 3000)));
        // The last block has only 1000 samples, fewer than the 3000 configured, and must be
        // accepted as well.
        ASSERT_EQ(streamed.run(block), TLV_SED_OK);
        for (int32_t r = 0; r < streamed.rows(); ++r, ++frame)
            for (int32_t c = 0; c < 40; ++c)
                ASSERT_EQ(streamed.at(r, c), whole.at(frame, c)) << "frame " << frame;
    }
    // The loop above checks only frames that came out, so this catches any that were lost at a
    // block boundary or at the end.
    EXPECT_EQ(frame, whole.rows());
    std::vector<int16_t> shortBlock(100, 5);
    Extractor fresh(config(SED_FEAT_FBANK, 16000, 400, 160, 20, 0, 40, 3000, 16, 1));
    ASSERT_EQ(fresh.run(shortBlock), TLV_SED_OK);
    EXPECT_EQ(fresh.rows(), 0);
    EXPECT_EQ(fresh.feat()->historyLength, 100) << "a block shorter than W is kept whole";
    // Float samples on an extractor set up for 16 bits: the element size does not fit and the call
    // must refuse them.
    std::vector<float> wrongWidth(100, 0.0f);
    EXPECT_EQ(fresh.run(wrongWidth), TLV_SED_ERR_PROCESS);
}

// A 50 Hz train of pulse pairs (and a negative pair that sets each cycle's peak) gives exactly the
// map numpy computes; silence gives an empty map.
TEST(SedFeatures, PrpdMapOfAPulseTrain)
{
    const SED_FEAT_CONFIG c = config(SED_FEAT_PRPD, 192000, kSedPrpdWindow, 1920, 0, 0, 128, 192000, 16);
    Extractor x(c);
    ASSERT_EQ(x.status(), TLV_SED_OK);
    // Pairs of offset within the cycle and amplitude. The negative pulse has the largest
    // magnitude, 20000, and all offsets stay below the cycle length of 3840.
    const int32_t pulses[][2] = {{400, 4000}, {1000, 8000}, {1600, 12000}, {2200, 16000}, {3500, 6000}, {3000, -20000}};
    std::vector<int16_t> train(192000, 0);
    // 192000 / 50 = 3840 samples make one mains cycle, so the second holds 50 identical cycles.
    // Each pulse is two equal samples wide.
    for (int32_t start = 0; start < 192000; start += 3840)
        for (const auto &pulse : pulses)
            train[size_t(start + pulse[0])] = train[size_t(start + pulse[0] + 1)] = static_cast<int16_t>(pulse[1]);
    ASSERT_EQ(x.run(train), TLV_SED_OK);
    ASSERT_EQ(x.rows(), kSedPrpdPhases);
    ASSERT_EQ(x.cols(), kSedPrpdAmplitudes);
    std::vector<double> cells;
    // Walks row by row, so the cell numbers come out ascending, the order the reference must have
    // too. Row 2, column 5 becomes 2 * 128 + 5 = 261.
    for (int32_t r = 0; r < x.rows(); ++r)
        for (int32_t col = 0; col < x.cols(); ++col)
            if (x.at(r, col) != 0.0f) {
                // The map only marks cells: 50 equal cycles hit the same cell and it still reads
                // 1.
                EXPECT_EQ(x.at(r, col), 1.0f);
                cells.push_back(r * 128 + col);
            }
    ReferenceData ref("sed_reference.bin");
    EXPECT_EQ(cells, ref["prpd/cells"]);
    // The same extractor runs again, so cells left over from the pulse train would show up here.
    std::vector<int16_t> silence(192000, 0);
    ASSERT_EQ(x.run(silence), TLV_SED_OK);
    for (int32_t r = 0; r < x.rows(); ++r)
        for (int32_t col = 0; col < x.cols(); ++col)
            ASSERT_EQ(x.at(r, col), 0.0f);
    EXPECT_TRUE(x.guardsIntact());

    struct Limit {
        const char *what;
        SED_FEAT_CONFIG config;
    };
    // Unlike the other types, this one is tied to a window of 4096 and to a full second per block;
    // 96000 samples at 192000 Hz are only half of one.
    const std::vector<Limit> refused = {
        {"window other than 4096", config(SED_FEAT_PRPD, 192000, 2048, 1920, 0, 0, 128, 192000, 16)},
        {"block other than one second", config(SED_FEAT_PRPD, 192000, 4096, 1920, 0, 0, 128, 96000, 16)},
        {"hop longer than the window", config(SED_FEAT_PRPD, 192000, 4096, 4097, 0, 0, 128, 192000, 16)},
        {"band edges crossed", config(SED_FEAT_PRPD, 192000, 4096, 1920, 5000, 4000, 128, 192000, 16)},
    };
    for (const Limit &limit : refused) {
        uint64_t bytes = 0;
        EXPECT_EQ(sed_feat_mem_size(&limit.config, &bytes), TLV_SED_ERR_PROCESS) << limit.what;
    }
}

} // namespace
} // namespace enginetest
