// The sound filter: its interface and check orders, its designs against scipy's, its streamed
// output against scipy's lfilter with the state carried across frames, and its fast kernels
// against their plain twins.

#include "engines/GuardedBlock.h"
#include "engines/ReferenceData.h"
#include "engines/TestSignals.h"
#include "engines/soundfilter/sf_design.h"
#include "engines/soundfilter/sf_process.h"
#include "engines/soundfilter/tlv_sf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace enginetest {
namespace {

// A filter in a guarded block of exactly the reported size.
class Filter
{
public:
    // The order is fixed: the size query fills mem, the block's address is added, and only then
    // can the filter be created. The handle depends on the block, so the block has to live as long
    // as the filter is used.
    explicit Filter(TLV_SF_PARAM format) : format_(format), block_(TLV_SF_MEM_SIZE)
    {
        TLV_MEM_INFO mem{};
        EXPECT_EQ(TLV_SF_GetMemSize(&format_, &mem), TLV_OK);
        EXPECT_EQ(mem.size, block_.size());
        EXPECT_EQ(mem.alignment, 128u);
        mem.base = block_.base();
        EXPECT_EQ(TLV_SF_Create(&format_, &mem, &handle_), TLV_OK);
    }

    // Sends one key per call and hands back the status unchecked, so tests can use it for refusals
    // as well.
    int32_t set(uint32_t key, int32_t value)
    {
        const TLV_SF_CONFIG config{key, value};
        return TLV_SF_SetConfig(handle_, TLV_SF_CMD_SET_KEY, &config, sizeof(config));
    }

    // Sample must match the format's bits, int16_t for 16 and float for 32, because the call
    // itself passes only an untyped pointer.
    template <typename Sample>
    int32_t process(const Sample *in, Sample *out)
    {
        // Input and output share one struct type with a non-const pointer, hence the cast.
        TLV_SF_PROC_IO input{const_cast<Sample *>(in), format_.frame_length, {}};
        TLV_SF_PROC_IO output{out, 0, {}};
        const int32_t status = TLV_SF_Process(handle_, &input, sizeof(input), &output, sizeof(output));
        // The output count starts at 0 and is filled in by the call, so it is only checked after a
        // success.
        if (status == TLV_OK) {
            EXPECT_EQ(output.count, format_.frame_length);
        }
        return status;
    }

    void *handle() const { return handle_; }
    bool guardsIntact() const { return block_.guardsIntact(); }

private:
    TLV_SF_PARAM format_;
    GuardedBlock block_;
    void *handle_ = nullptr;
};

// One channel at 192000 Hz with 16 bits; 1920 samples are 10 ms, as 192 samples make one
// millisecond.
constexpr TLV_SF_PARAM kWorkstation{1, 192000, 16, 1920};

TEST(SoundFilterTest, MemSizeChecksInOrder)
{
    // Several rows break more than one rule, and the status shows which check came first:
    // channels, bits, rate, then length. 2048 samples fall between 10 ms (1920) and 16 ms (3072)
    // at 192000 Hz. 1536 * 5 = 7680 samples are 40 ms at 192000 Hz, but 160 ms at 48000 Hz.
    struct Case {
        const char *name;
        TLV_SF_PARAM format;
        int32_t status;
    } cases[] = {
        {"workstation", kWorkstation, TLV_OK},
        {"float samples", {1, 8000, 32, 320}, TLV_OK},
        {"two channels before bad bits", {2, 192000, 8, 1920}, TLV_ERR_CHANNELS},
        {"bits before rate", {1, 44100, 24, 1920}, TLV_ERR_BITS},
        {"rate 44100", {1, 44100, 16, 1764}, TLV_ERR_RATE},
        {"rate before length", {1, 11025, 16, 7}, TLV_ERR_RATE},
        {"length 2048 at 192000", {1, 192000, 16, 2048}, TLV_ERR_LENGTH},
        {"length of another rate", {1, 48000, 16, 1536 * 5}, TLV_ERR_LENGTH},
    };
    for (const Case &c : cases) {
        TLV_MEM_INFO mem{};
        EXPECT_EQ(TLV_SF_GetMemSize(&c.format, &mem), c.status) << c.name;
        // mem starts zeroed, so a size of 0 after a refusal shows that no size was reported.
        EXPECT_EQ(mem.size, c.status == TLV_OK ? TLV_SF_MEM_SIZE : 0u) << c.name;
    }
    TLV_MEM_INFO mem{};
    EXPECT_EQ(TLV_SF_GetMemSize(nullptr, &mem), TLV_ERR_NULL);
    EXPECT_EQ(TLV_SF_GetMemSize(&kWorkstation, nullptr), TLV_ERR_NULL);
}

TEST(SoundFilterTest, EveryAllowedFrameLengthIsAccepted)
{
    // Each rate is a multiple of 1000, so rate / 1000 * ms is exact: from 32 samples (8000 Hz, 4
    // ms) up to 7680 (192000 Hz, 40 ms).
    const uint32_t rates[] = {8000, 16000, 32000, 48000, 96000, 144000, 192000};
    const uint32_t milliseconds[] = {4, 8, 10, 16, 20, 24, 30, 32, 40};
    for (uint32_t rate : rates)
        for (uint32_t ms : milliseconds) {
            const TLV_SF_PARAM format{1, rate, 16, rate / 1000 * ms};
            TLV_MEM_INFO mem{};
            EXPECT_EQ(TLV_SF_GetMemSize(&format, &mem), TLV_OK) << rate << " Hz, " << ms << " ms";
            // One sample more can't hit another allowed length, since neighbouring lengths are at
            // least 2 ms apart, or 16 samples at the lowest rate.
            const TLV_SF_PARAM oneMore{1, rate, 16, rate / 1000 * ms + 1};
            EXPECT_EQ(TLV_SF_GetMemSize(&oneMore, &mem), TLV_ERR_LENGTH) << rate << " Hz, " << ms << " ms + 1";
        }
}

TEST(SoundFilterTest, CreateChecksInOrder)
{
    GuardedBlock block(TLV_SF_MEM_SIZE);
    // A base on a 64-byte boundary but not on a 128-byte one, for the check of the address itself.
    GuardedBlock misaligned(TLV_SF_MEM_SIZE, 64);
    // The checks run null pointers, alignment, size, format. The names of the codes mislead: a
    // wrong alignment gives TLV_ERR_SIZE and a wrong size TLV_ERR_MEMORY. So the row with size 1
    // and alignment 64 must give TLV_ERR_SIZE. The size has to match exactly: one byte less and
    // 128 more are both refused.
    struct Case {
        const char *name;
        TLV_MEM_INFO mem;
        TLV_SF_PARAM format;
        int32_t status;
    } cases[] = {
        {"base null", {TLV_SF_MEM_SIZE, 128, {}, nullptr, {}}, kWorkstation, TLV_ERR_NULL},
        {"alignment field 64", {TLV_SF_MEM_SIZE, 64, {}, block.base(), {}}, kWorkstation, TLV_ERR_SIZE},
        {"base 64-byte aligned", {TLV_SF_MEM_SIZE, 128, {}, misaligned.base(), {}}, kWorkstation, TLV_ERR_SIZE},
        {"alignment before size", {1, 64, {}, block.base(), {}}, kWorkstation, TLV_ERR_SIZE},
        {"size", {TLV_SF_MEM_SIZE - 1, 128, {}, block.base(), {}}, kWorkstation, TLV_ERR_MEMORY},
        {"size before format", {TLV_SF_MEM_SIZE + 128, 128, {}, block.base(), {}}, {3, 1, 1, 1}, TLV_ERR_MEMORY},
        {"format last", {TLV_SF_MEM_SIZE, 128, {}, block.base(), {}}, {1, 192000, 16, 2048}, TLV_ERR_LENGTH},
    };
    for (const Case &c : cases) {
        void *handle = nullptr;
        EXPECT_EQ(TLV_SF_Create(&c.format, &c.mem, &handle), c.status) << c.name;
        // A refused creation must leave the caller's handle null.
        EXPECT_EQ(handle, nullptr) << c.name;
    }
    TLV_MEM_INFO mem{TLV_SF_MEM_SIZE, 128, {}, block.base(), {}};
    void *handle = nullptr;
    EXPECT_EQ(TLV_SF_Create(nullptr, &mem, &handle), TLV_ERR_NULL);
    EXPECT_EQ(TLV_SF_Create(&kWorkstation, nullptr, &handle), TLV_ERR_NULL);
    EXPECT_EQ(TLV_SF_Create(&kWorkstation, &mem, nullptr), TLV_ERR_NULL);
}

TEST(SoundFilterTest, SetConfigChecksAndRanges)
{
    Filter filter(kWorkstation);
    const TLV_SF_CONFIG order{TLV_SF_SET_ORDER, 4};
    EXPECT_EQ(TLV_SF_SetConfig(nullptr, TLV_SF_CMD_SET_KEY, &order, sizeof(order)), TLV_ERR_NULL);
    // The command is checked before the config pointer: command 2 with a null config gives the
    // config error, while a valid command with a null config gives the null error below.
    EXPECT_EQ(TLV_SF_SetConfig(filter.handle(), 2, nullptr, sizeof(order)), TLV_ERR_CONFIG);
    EXPECT_EQ(TLV_SF_SetConfig(filter.handle(), TLV_SF_CMD_SET_KEY, nullptr, sizeof(order)), TLV_ERR_NULL);
    // The size must be that of the whole struct, and 7 is one byte short of its two 4-byte fields.
    EXPECT_EQ(TLV_SF_SetConfig(filter.handle(), TLV_SF_CMD_SET_KEY, &order, 7), TLV_ERR_CONFIG);

    // All rows run on one filter, so accepted values stay in force for the rows after them. The
    // rows probe both ends of each range: orders run from 1 to 8, and the cut-off must be above 0
    // and below half the rate, so at 192000 Hz 95999 is accepted and 96000 is not.
    struct Case {
        uint32_t key;
        int32_t value;
        int32_t status;
    } cases[] = {
        {4095, 1, TLV_ERR_CONFIG},
        {4101, 1, TLV_ERR_CONFIG},
        {TLV_SF_SET_LIB_ENABLE, 2, TLV_ERR_CONFIG},
        {TLV_SF_SET_LIB_ENABLE, 0, TLV_OK},
        {TLV_SF_SET_LIB_ENABLE, 1, TLV_OK},
        {TLV_SF_SET_FILTER_PASS, 0, TLV_ERR_CONFIG},
        {TLV_SF_SET_FILTER_PASS, 3, TLV_ERR_CONFIG},
        {TLV_SF_SET_FILTER_PASS, TLV_SF_PASS_LOW, TLV_OK},
        {TLV_SF_SET_FILTER_TYPE, 2, TLV_ERR_CONFIG},
        {TLV_SF_SET_FILTER_TYPE, TLV_SF_TYPE_BESSEL, TLV_OK},
        {TLV_SF_SET_ORDER, 0, TLV_ERR_CONFIG},
        {TLV_SF_SET_ORDER, 9, TLV_ERR_CONFIG},
        {TLV_SF_SET_ORDER, 7, TLV_OK},
        {TLV_SF_SET_FREQUENCY, 0, TLV_ERR_CONFIG},
        {TLV_SF_SET_FREQUENCY, 96000, TLV_ERR_CONFIG},
        {TLV_SF_SET_FREQUENCY, 95999, TLV_OK},
        {TLV_SF_SET_FREQUENCY, 1, TLV_OK},
    };
    for (const Case &c : cases)
        EXPECT_EQ(filter.set(c.key, c.value), c.status) << "key " << c.key << " value " << c.value;
}

TEST(SoundFilterTest, FixedQTakesEvenOrdersOnly)
{
    // The fixed-Q type is built from second-order sections, order / 2 of them, so an odd order has
    // no design.
    Filter filter({1, 48000, 16, 480});
    ASSERT_EQ(filter.set(TLV_SF_SET_FILTER_TYPE, TLV_SF_TYPE_FIXED_Q), TLV_OK);
    EXPECT_EQ(filter.set(TLV_SF_SET_ORDER, 3), TLV_ERR_CONFIG);
    EXPECT_EQ(filter.set(TLV_SF_SET_ORDER, 6), TLV_OK);

    // Setting the fixed-Q type while the order is odd stores the type but cannot design it; the
    // filter then refuses to run until an even order arrives.
    Filter odd({1, 48000, 16, 480});
    ASSERT_EQ(odd.set(TLV_SF_SET_ORDER, 3), TLV_OK);
    EXPECT_EQ(odd.set(TLV_SF_SET_FILTER_TYPE, TLV_SF_TYPE_FIXED_Q), TLV_ERR_CONFIG);
    // The output starts as all 7, so the comparison after the refused call shows that not a single
    // sample was written.
    std::vector<int16_t> in(480, 1000), out(480, 7);
    EXPECT_EQ(odd.process(in.data(), out.data()), TLV_ERR_CONFIG);
    EXPECT_EQ(out, std::vector<int16_t>(480, 7));
    // While the type is fixed-Q and the order odd, every setting that needs a new design is
    // refused, a valid cut-off included. Only an even order gets the filter running again.
    EXPECT_EQ(odd.set(TLV_SF_SET_ORDER, 3), TLV_ERR_CONFIG);
    EXPECT_EQ(odd.set(TLV_SF_SET_FREQUENCY, 3000), TLV_ERR_CONFIG);
    ASSERT_EQ(odd.set(TLV_SF_SET_ORDER, 4), TLV_OK);
    EXPECT_EQ(odd.process(in.data(), out.data()), TLV_OK);
    // Disabled, the samples pass whatever the design.
    Filter passing({1, 48000, 16, 480});
    ASSERT_EQ(passing.set(TLV_SF_SET_ORDER, 5), TLV_OK);
    // The refusal is expected here: it leaves the filter without a usable design, which is the
    // state that disabling has to cope with.
    ASSERT_EQ(passing.set(TLV_SF_SET_FILTER_TYPE, TLV_SF_TYPE_FIXED_Q), TLV_ERR_CONFIG);
    ASSERT_EQ(passing.set(TLV_SF_SET_LIB_ENABLE, 0), TLV_OK);
    EXPECT_EQ(passing.process(in.data(), out.data()), TLV_OK);
    // out still held the filtered samples of the run before, so equality proves that this call
    // copied the input.
    EXPECT_EQ(out, in);
}

TEST(SoundFilterTest, ProcessChecksInOrder)
{
    Filter filter(kWorkstation);
    // Input and output point at the same samples, so the successful call at the end also covers
    // filtering in place.
    std::vector<int16_t> samples(1920);
    TLV_SF_PROC_IO in{samples.data(), 1920, {}};
    TLV_SF_PROC_IO out{samples.data(), 0, {}};
    TLV_SF_PROC_IO noSamples{nullptr, 1920, {}};
    TLV_SF_PROC_IO shortFrame{samples.data(), 1919, {}};
    void *h = filter.handle();
    // Each call breaks one rule or several, to pin the order: handle and struct pointers, then
    // both struct sizes (32 bytes, so 31 and 33 fail), then the sample pointers of both sides, and
    // the frame length last.
    EXPECT_EQ(TLV_SF_Process(nullptr, &in, 32, &out, 32), TLV_ERR_NULL);
    EXPECT_EQ(TLV_SF_Process(h, nullptr, 32, &out, 32), TLV_ERR_NULL);
    EXPECT_EQ(TLV_SF_Process(h, &in, 32, nullptr, 32), TLV_ERR_NULL);
    EXPECT_EQ(TLV_SF_Process(h, &noSamples, 31, &out, 32), TLV_ERR_SIZE);
    EXPECT_EQ(TLV_SF_Process(h, &in, 32, &noSamples, 33), TLV_ERR_SIZE);
    EXPECT_EQ(TLV_SF_Process(h, &noSamples, 32, &noSamples, 32), TLV_ERR_NULL);
    // The input is one sample short and the output has no samples: the null pointer is reported
    // before the length.
    EXPECT_EQ(TLV_SF_Process(h, &shortFrame, 32, &noSamples, 32), TLV_ERR_NULL);
    EXPECT_EQ(TLV_SF_Process(h, &shortFrame, 32, &out, 32), TLV_ERR_LENGTH);
    // None of the refusals may have touched the output count.
    EXPECT_EQ(out.count, 0u);
    EXPECT_EQ(TLV_SF_Process(h, &in, 32, &out, 32), TLV_OK);
    EXPECT_EQ(out.count, 1920u);
}

TEST(SoundFilterTest, DisabledPassesSamplesBitForBit)
{
    Filter filter({1, 16000, 32, 64});
    ASSERT_EQ(filter.set(TLV_SF_SET_LIB_ENABLE, 0), TLV_OK);
    std::vector<float> in(64);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = (static_cast<float>(i) - 32.0f) * 0.37f;
    // NaN differs from itself and -0.0 equals 0.0 when compared as floats, so only the memcmp
    // below can show that the bits passed unchanged.
    in[3] = std::nanf("");
    in[4] = -0.0f;
    std::vector<float> out(64);
    ASSERT_EQ(filter.process(in.data(), out.data()), TLV_OK);
    EXPECT_EQ(std::memcmp(in.data(), out.data(), in.size() * sizeof(float)), 0);
}

TEST(SoundFilterTest, OutputSaturates)
{
    // A low-pass step overshoots: a full-scale step saturates instead of wrapping.
    Filter shorts({1, 48000, 16, 480});
    ASSERT_EQ(shorts.set(TLV_SF_SET_FILTER_PASS, TLV_SF_PASS_LOW), TLV_OK);
    ASSERT_EQ(shorts.set(TLV_SF_SET_ORDER, 8), TLV_OK);
    // A constant full-scale input is a step for a filter that starts at rest. An order of 8 makes
    // its overshoot clear, and the cut-off stays at the filter's default.
    std::vector<int16_t> step(480, 32767), out(480);
    ASSERT_EQ(shorts.process(step.data(), out.data()), TLV_OK);
    EXPECT_EQ(*std::max_element(out.begin(), out.end()), 32767);
    // More than one sample at the limit means the overshoot was cut off flat; a single one could
    // be just a peak that happened to reach it.
    EXPECT_GT(std::count(out.begin(), out.end(), 32767), 1);

    Filter floats({1, 48000, 32, 480});
    ASSERT_EQ(floats.set(TLV_SF_SET_FILTER_PASS, TLV_SF_PASS_LOW), TLV_OK);
    ASSERT_EQ(floats.set(TLV_SF_SET_ORDER, 8), TLV_OK);
    // The same for floats, whose full scale is 1.0: the output must stop there although a float
    // could hold more.
    std::vector<float> loud(480, 1.0f), result(480);
    ASSERT_EQ(floats.process(loud.data(), result.data()), TLV_OK);
    EXPECT_EQ(*std::max_element(result.begin(), result.end()), 1.0f);
    EXPECT_GT(std::count(result.begin(), result.end(), 1.0f), 1);
}

TEST(SoundFilterTest, ConstantInputThroughTheHighPassDecaysToZero)
{
    // The pass isn't set, so this test relies on a new filter being a high-pass.
    Filter filter(kWorkstation);
    ASSERT_EQ(filter.set(TLV_SF_SET_ORDER, 8), TLV_OK);
    ASSERT_EQ(filter.set(TLV_SF_SET_FREQUENCY, 2000), TLV_OK);
    std::vector<int16_t> dc(1920, 10000), out(1920);
    ASSERT_EQ(filter.process(dc.data(), out.data()), TLV_OK);
    // The first frame starts from zero histories: the step passes, then rings down.
    EXPECT_GT(out[0], 5000);
    // Four more frames of 10 ms let the ringing die away. Each call overwrites out, so the loop
    // below looks at the fifth frame only, where every sample must have rounded to exactly 0.
    for (int frame = 0; frame < 4; ++frame)
        ASSERT_EQ(filter.process(dc.data(), out.data()), TLV_OK);
    for (int16_t v : out)
        ASSERT_EQ(v, 0);
    EXPECT_TRUE(filter.guardsIntact());
}

// Every design against scipy's, and every stream against lfilter with its state carried over.
TEST(SoundFilterTest, MatchesScipyDesignAndStream)
{
    const ReferenceData reference("filter_reference.bin");
    for (const std::string &configKey : reference.keysWithPrefix("case")) {
        // A case has several entries under its name, such as /config, /b0, /a0 and /output. Only
        // the config entry starts a case, and the part before the slash finds the others.
        if (configKey.find("/config") == std::string::npos)
            continue;
        const std::string name = configKey.substr(0, configKey.find('/'));
        SCOPED_TRACE(name);
        // Fixed positions: rate, frame length, bits, pass, type, order, cut-off, number of frames,
        // amplitude, and at index 9 the seed of the noise. The reference data has to be written in
        // the same order.
        const std::vector<double> &c = reference[configKey];
        const auto rate = static_cast<uint32_t>(c[0]), frame = static_cast<uint32_t>(c[1]);
        const auto bits = static_cast<uint32_t>(c[2]), pass = static_cast<uint32_t>(c[3]);
        const auto type = static_cast<uint32_t>(c[4]), order = static_cast<uint32_t>(c[5]);
        const auto cutoff = static_cast<uint32_t>(c[6]), frames = static_cast<uint32_t>(c[7]);
        const auto amplitude = static_cast<int32_t>(c[8]);

        // Coefficients: the prototype tables carry 8 digits, scipy's designs are exact.
        if (type == TLV_SF_TYPE_FIXED_Q) {
            sf::SfSection sections[sf::kMaxSections];
            // Fixed-Q designs come as separate second-order sections, each with its own reference
            // arrays: order 6 gives 3 sections, b0 to b2 and a0 to a2.
            const int count = sf::designSections(rate, pass, order, cutoff, sections);
            ASSERT_EQ(count, static_cast<int>(order / 2));
            for (int s = 0; s < count; ++s) {
                const std::vector<double> &b = reference[name + "/b" + std::to_string(s)];
                const std::vector<double> &a = reference[name + "/a" + std::to_string(s)];
                EXPECT_NEAR(sections[s].b0, b[0], 1e-12);
                EXPECT_NEAR(sections[s].b1, b[1], 1e-12);
                EXPECT_NEAR(sections[s].b2, b[2], 1e-12);
                // The comparison starts at a[1], as a section has no field for the leading
                // coefficient.
                EXPECT_NEAR(sections[s].a1, a[1], 1e-12);
                EXPECT_NEAR(sections[s].a2, a[2], 1e-12);
            }
        } else {
            sf::SfDirect direct;
            double prototype[sf::kMaxOrder];
            // The other types give one direct form with order + 1 coefficients on each side;
            // prototype is a work array that the caller has to supply.
            sf::designDirect(rate, pass, type, order, cutoff, direct, prototype);
            const std::vector<double> &b = reference[name + "/b0"];
            const std::vector<double> &a = reference[name + "/a0"];
            ASSERT_EQ(a.size(), order + 1);
            for (uint32_t i = 0; i <= order; ++i) {
                // The tolerance is relative because coefficients differ widely in size, and the
                // small absolute part keeps it from being 0 where the reference is 0. For a
                // reference of 2 it is about 2e-7.
                EXPECT_NEAR(direct.a[i], a[i], 1e-7 * std::fabs(a[i]) + 1e-12) << "a" << i;
                EXPECT_NEAR(direct.b[i], b[i], 1e-7 * std::fabs(b[i]) + 1e-12) << "b" << i;
            }
        }

        // Stream: within 1 LSB of 16 bits.
        Filter filter({1, rate, bits, frame});
        // The type is set before the order. This works for fixed-Q because a new filter starts
        // with an even order, and the orders of the fixed-Q cases are even too.
        ASSERT_EQ(filter.set(TLV_SF_SET_FILTER_PASS, static_cast<int32_t>(pass)), TLV_OK);
        ASSERT_EQ(filter.set(TLV_SF_SET_FILTER_TYPE, static_cast<int32_t>(type)), TLV_OK);
        ASSERT_EQ(filter.set(TLV_SF_SET_ORDER, static_cast<int32_t>(order)), TLV_OK);
        ASSERT_EQ(filter.set(TLV_SF_SET_FREQUENCY, static_cast<int32_t>(cutoff)), TLV_OK);
        const std::vector<double> &expected = reference[name + "/output"];
        ASSERT_EQ(expected.size(), static_cast<size_t>(frame) * frames);
        // The input isn't stored but drawn again from the seed, so samples must be drawn in the
        // order used for the reference: one generator through all frames, one draw per sample. An
        // extra draw would shift everything after it.
        Lcg lcg(static_cast<uint32_t>(c[9]));
        for (uint32_t f = 0; f < frames; ++f) {
            const double *want = expected.data() + static_cast<size_t>(f) * frame;
            if (bits == 16) {
                std::vector<int16_t> in(frame), out(frame);
                for (int16_t &v : in)
                    v = static_cast<int16_t>(lcg.uniform(-amplitude, amplitude));
                // The same filter takes every frame, so a state lost between two frames would show
                // at the start of the next one.
                ASSERT_EQ(filter.process(in.data(), out.data()), TLV_OK);
                for (uint32_t i = 0; i < frame; ++i)
                    ASSERT_NEAR(out[i], want[i], 1.0) << "frame " << f << " sample " << i;
            } else {
                std::vector<float> in(frame), out(frame);
                for (float &v : in)
                    v = static_cast<float>(lcg.uniform(-amplitude, amplitude)) / 32768.0f;
                ASSERT_EQ(filter.process(in.data(), out.data()), TLV_OK);
                for (uint32_t i = 0; i < frame; ++i)
                    ASSERT_NEAR(out[i], want[i], 1.0 / 32768) << "frame " << f << " sample " << i;
            }
        }
        EXPECT_TRUE(filter.guardsIntact());
    }
}

// The fast kernels against their plain twins, over orders, passes, types and lengths (also ones
// that leave a partial pass of the fast recursion), streaming full-scale noise through three
// frames. The fast forms sum the same terms in another order; a high order with a low cut-off
// amplifies such rounding, so they agree within half of the 16-bit step that matters.
TEST(SoundFilterTest, FastKernelsAgreeWithPlainTwins)
{
    constexpr uint32_t kSeed = 4242;
    // One generator serves all combinations, so the noise of a failing case depends on the cases
    // before it; to repeat a failure, run the whole test.
    Lcg lcg(kSeed);
    // 32 and 7680 are the shortest and longest frames that the interface allows. 13 and 1925
    // aren't frame lengths at all; the kernels are called directly, so the interface's checks
    // don't apply.
    const int lengths[] = {32, 1920, 7680, 13, 1925};
    struct Shape {
        uint32_t rate, pass, type, cutoff;
    } shapes[] = {
        {192000, TLV_SF_PASS_HIGH, TLV_SF_TYPE_BUTTERWORTH, 2000},
        {48000, TLV_SF_PASS_LOW, TLV_SF_TYPE_BUTTERWORTH, 9000},
        {16000, TLV_SF_PASS_HIGH, TLV_SF_TYPE_BESSEL, 2000},
        {96000, TLV_SF_PASS_LOW, TLV_SF_TYPE_BESSEL, 20000},
    };
    for (const Shape &shape : shapes)
        for (uint32_t order = 1; order <= 8; ++order)
            for (int length : lengths) {
                SCOPED_TRACE(::testing::Message() << "seed " << kSeed << ", rate " << shape.rate << ", type "
                                                  << shape.type << ", pass " << shape.pass << ", order " << order
                                                  << ", length " << length);
                sf::SfDirect d;
                double prototype[sf::kMaxOrder];
                sf::designDirect(shape.rate, shape.pass, shape.type, order, shape.cutoff, d, prototype);
                // Each buffer has kHistory samples of the past in front of the frame. The kernels
                // get a pointer to the frame itself and find the past at negative indices; zeros
                // there mean starting from rest.
                std::vector<double> x(sf::kHistory + length, 0.0), fast(sf::kHistory + length, 0.0);
                std::vector<double> plain = fast;
                for (int frame = 0; frame < 3; ++frame) {
                    // Only the frame part is refilled, as the front already holds the end of the
                    // previous frame.
                    for (int i = sf::kHistory; i < sf::kHistory + length; ++i)
                        x[i] = lcg.uniform(-32768, 32767);
                    sf::runDirectFast(d, x.data() + sf::kHistory, fast.data() + sf::kHistory, length);
                    sf::runDirectPlain(d, x.data() + sf::kHistory, plain.data() + sf::kHistory, length);
                    for (int i = sf::kHistory; i < sf::kHistory + length; ++i)
                        ASSERT_NEAR(fast[i], plain[i], 0.5) << "frame " << frame << " sample " << i - sf::kHistory;
                    // Moves the last kHistory samples to the front for the next frame. Copying
                    // forwards is right even if a short frame makes the two ranges overlap,
                    // because the target lies before the source. fast and plain each keep their
                    // own past outputs, so differences can build up over the frames as they would
                    // in a stream.
                    for (auto *work : {&x, &fast, &plain})
                        std::copy(work->end() - sf::kHistory, work->end(), work->begin());
                }
            }

    // Sections exist for even orders only, hence the step of 2.
    for (uint32_t order = 2; order <= 8; order += 2)
        for (int length : lengths) {
            SCOPED_TRACE(::testing::Message() << "seed " << kSeed << ", sections of order " << order << ", length "
                                              << length);
            sf::SfSection fast[sf::kMaxSections] = {}, plain[sf::kMaxSections] = {};
            const int count = sf::designSections(48000, TLV_SF_PASS_HIGH, order, 700, fast);
            for (int s = 0; s < count; ++s) {
                // Starts from histories that aren't zero, so a kernel that ignored them would
                // differ in its first samples. The copy into plain comes after this, which gives
                // both the same start.
                fast[s].xHist[0] = lcg.uniform(-100, 100);
                fast[s].yHist[1] = lcg.uniform(-100, 100);
                plain[s] = fast[s];
            }
            std::vector<double> in(length), outFast(length), outPlain(length);
            for (double &v : in)
                v = lcg.uniform(-32768, 32767);
            // Unlike the direct form, sections carry their past in xHist and yHist, so the buffers
            // need no room in front. The kernels update these fields, which is why each needs its
            // own copy of the sections.
            sf::runSectionsFast(fast, count, in.data(), outFast.data(), length);
            sf::runSectionsPlain(plain, count, in.data(), outPlain.data(), length);
            for (int i = 0; i < length; ++i)
                ASSERT_NEAR(outFast[i], outPlain[i], 0.5) << "sample " << i;
            // The histories left behind must agree as well, since the next frame would start from
            // them. Lengths such as 13 matter here, as the last samples then come from the partial
            // pass.
            for (int s = 0; s < count; ++s) {
                EXPECT_NEAR(fast[s].xHist[0], plain[s].xHist[0], 0.5);
                EXPECT_NEAR(fast[s].xHist[1], plain[s].xHist[1], 0.5);
                EXPECT_NEAR(fast[s].yHist[0], plain[s].yHist[0], 0.5);
                EXPECT_NEAR(fast[s].yHist[1], plain[s].yHist[1], 0.5);
            }
        }
}

} // namespace
} // namespace enginetest
