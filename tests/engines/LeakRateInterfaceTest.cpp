// The leak-rate engine's interface: sizes, creation, keys, level gains and the checks of a frame,
// as one table of edge cases; the caller-memory contract (guard bytes, exact sizes, no reads of
// memory never written); the allocation helper.

#include "engines/LeakRateHarness.h"
#include "support/LeakModelBlob.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>

namespace enginetest {
namespace {

// Checks the leak-rate engine's C interface by the status each call returns and the memory it
// touches. Small helpers shape a call into a single status, so a row of the edge-case table needs
// only a call and the expected answer; two of them return 1 when a refused call wrote to its
// result. Each row runs on a fresh engine with a model in slot 0, so no row depends on another.
// The separate tests cover what a status cannot show: descriptors, stored parameters, result bytes
// and allocations. Frames read one shared recording of 4 * 8192 samples, built on first use.
const std::vector<int16_t> &recording()
{
    static const std::vector<int16_t> pcm = leakRecording(4, 8192, 77);
    return pcm;
}

int32_t memSize(int32_t frame)
{
    TLV_LRQ_MEM_TAB mem{};
    return TLV_LRQ_GetMemSize(&frame, &mem);
}

// Creates with blocks of the given sizes and alignment offset; the handle must stay untouched on
// failure.
int32_t createWith(int32_t frame, uint32_t contextBytes, uint32_t workBytes, size_t misalignment = 0)
{
    // Both blocks live only for this call, so the engine made here is never run. The misalignment
    // applies to the context alone, which leaves the work area valid in that row.
    GuardedBlock context(contextBytes, misalignment);
    GuardedBlock work(workBytes);
    TLV_LRQ_MEM_TAB mem{};
    mem.desc[0] = {context.base(), contextBytes, 128, 2, 1};
    mem.desc[1] = {work.base(), workBytes, 128, 2, 0};
    // The handle starts as the address of mem, which is not null, so a refused creation is noticed
    // even if it writes a null handle.
    void *handle = &mem;
    const int32_t status = TLV_LRQ_Create(&frame, &mem, &handle);
    if (status != TLV_LRQ_OK && handle != &mem)
        return 1; // a refused creation wrote the handle
    return status;
}

int32_t keyList(LeakRateHarness &e, std::vector<TLV_LRQ_KEY_VALUE> pairs, int32_t count = -1)
{
    TLV_LRQ_KEY_LIST list{};
    // The default of -1 takes the number of pairs given; an explicit count lets a row claim 0 or
    // 257 entries without supplying them. Pairs not filled in stay zero, that is key 0 with value
    // 0.
    list.count = count >= 0 ? count : int32_t(pairs.size());
    for (size_t i = 0; i < pairs.size(); ++i)
        list.pairs[i] = pairs[i];
    return TLV_LRQ_SetParamList(e.handle(), &list);
}

int32_t levels(LeakRateHarness &e, int count, float gain, int at = 0)
{
    TLV_LRQ_LEVEL_PARAM level{};
    // Starting from the engine's defaults leaves the count and one gain as the only things a row
    // varies. The index may lie beyond the count, as in the row with count 3 and index 3.
    TLV_LRQ_GetDefaultLevelParam(e.handle(), &level);
    level.count = static_cast<uint8_t>(count);
    level.gains[at] = gain;
    return TLV_LRQ_SetLevelParam(e.handle(), &level);
}

// A frame of the recording with the loaded slot-0 model; the output must be all zeros on failure.
int32_t frame(LeakRateHarness &e, int32_t n, uint8_t type, float distance, float pressure)
{
    const LeakRateHarness::Frame f = e.process(recording().data(), n, type, distance, pressure);
    // The harness zeroes the output before the call, so a nonzero byte after a refusal was written
    // during that call.
    const TLV_LRQ_OUTPUT zero{};
    if (f.status != TLV_LRQ_OK && std::memcmp(&f.output, &zero, sizeof zero) != 0)
        return 1; // a failed frame left values in the output
    return f.status;
}

int32_t input(LeakRateHarness &e, int32_t n, int32_t format0, int32_t format1, bool samples = true)
{
    // Reaches the checks that frame() cannot, because the harness sets both format words to 1 and
    // frame() always passes samples. Leak type 0, distance 1.0 and pressure 100.0 are accepted
    // values, so a refusal can come only from the arguments.
    TLV_LRQ_PROC_PARAM param{0, {}, 1.0f, 100.0f};
    TLV_LRQ_PROC_INPUT in{12, n, format0, format1, samples ? recording().data() : nullptr, {}};
    TLV_LRQ_OUTPUT out{};
    const TLV_LRQ_RESULT *detail = nullptr;
    int32_t size = 0;
    return TLV_LRQ_Process(e.handle(), &param, &in, &out, &detail, &size);
}

// One row of the table. The call gets an engine that already holds a model, and rows about sizes
// or creation ignore it.
struct EdgeCase {
    const char *name;
    int32_t frameLength; // of the engine the call runs on
    std::function<int32_t(LeakRateHarness &)> call;
    int32_t expected;
};

// Every ordered comparison with NaN is false, so a check of the form x < low || x > high would let
// it pass; the NaN rows demand a refusal.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr uint32_t kContext = TLV_LRQ_CONTEXT_BYTES;
// 458752 + 240384 = 699136 bytes, the figure SizesAreTheReportedOnes spells out as a literal.
constexpr uint32_t kWork8192 = 56 * 8192 + 240384;

// Limits are tested on both sides, for example 35 and 36 for key 2, 80 and 81 for key 3, 0.29 and
// 0.3 for the distance, 256 and 257 for the list count. Rows that join two statuses with | rely on
// TLV_LRQ_OK being zero, so that one failure spoils the result. The 12288-sample row needs an
// engine made for 16384, because on a shorter one the frame could be refused for its length and
// not for its shape.
const EdgeCase kEdgeCases[] = {
    // Frame lengths.
    {"size F 4096", 8192, [](LeakRateHarness &) { return memSize(4096); }, TLV_LRQ_OK},
    {"size F 8192", 8192, [](LeakRateHarness &) { return memSize(8192); }, TLV_LRQ_OK},
    {"size F 4095", 8192, [](LeakRateHarness &) { return memSize(4095); }, TLV_LRQ_ERR_FRAME_LEN},
    {"size F 6144", 8192, [](LeakRateHarness &) { return memSize(6144); }, TLV_LRQ_ERR_FRAME_LEN},
    {"size F 0", 8192, [](LeakRateHarness &) { return memSize(0); }, TLV_LRQ_ERR_FRAME_LEN},
    {"size F negative", 8192, [](LeakRateHarness &) { return memSize(-4096); }, TLV_LRQ_ERR_FRAME_LEN},
    {"size largest F", 8192, [](LeakRateHarness &) { return memSize(38342656); }, TLV_LRQ_OK},
    {"size F past the limit", 8192, [](LeakRateHarness &) { return memSize(38342656 + 4096); },
     TLV_LRQ_ERR_MEM_LIMIT},
    {"size null", 8192, [](LeakRateHarness &) { return TLV_LRQ_GetMemSize(nullptr, nullptr); }, TLV_LRQ_ERR_NULL},
    {"create F 4096", 8192, [](LeakRateHarness &) { return createWith(4096, kContext, 56 * 4096 + 240384); },
     TLV_LRQ_OK},
    {"create F 4095", 8192, [](LeakRateHarness &) { return createWith(4095, kContext, kWork8192); },
     TLV_LRQ_ERR_FRAME_LEN},
    {"create F 6144", 8192, [](LeakRateHarness &) { return createWith(6144, kContext, kWork8192); },
     TLV_LRQ_ERR_FRAME_LEN},
    {"create F 0", 8192, [](LeakRateHarness &) { return createWith(0, kContext, kWork8192); }, TLV_LRQ_ERR_FRAME_LEN},
    {"create context one byte short", 8192, [](LeakRateHarness &) { return createWith(8192, kContext - 1, kWork8192); },
     TLV_LRQ_ERR_MEM_SIZE},
    {"create work area one byte short", 8192,
     [](LeakRateHarness &) { return createWith(8192, kContext, kWork8192 - 1); }, TLV_LRQ_ERR_MEM_SIZE},
    {"create misaligned context", 8192, [](LeakRateHarness &) { return createWith(8192, kContext, kWork8192, 8); },
     TLV_LRQ_ERR_MEM_SIZE},
    {"create null base", 8192,
     [](LeakRateHarness &) {
         // The size query fills in correct sizes and alignments but leaves the bases null, so the
         // missing memory is the only reason for a refusal.
         int32_t f = 8192;
         TLV_LRQ_MEM_TAB mem{};
         TLV_LRQ_GetMemSize(&f, &mem);
         void *handle = nullptr;
         return TLV_LRQ_Create(&f, &mem, &handle);
     },
     TLV_LRQ_ERR_NULL},
    // Keys.
    {"key band limit 1", 8192, [](LeakRateHarness &e) { return e.setKey(0, 1); }, TLV_LRQ_OK},
    {"key band limit 2", 8192, [](LeakRateHarness &e) { return e.setKey(0, 2); }, TLV_LRQ_ERR_VALUE},
    {"key reserved 1", 8192, [](LeakRateHarness &e) { return e.setKey(1, 1); }, TLV_LRQ_ERR_VALUE},
    {"key low 10", 8192, [](LeakRateHarness &e) { return e.setKey(2, 10); }, TLV_LRQ_OK},
    {"key low 35", 8192, [](LeakRateHarness &e) { return e.setKey(2, 35); }, TLV_LRQ_OK},
    {"key low 9", 8192, [](LeakRateHarness &e) { return e.setKey(2, 9); }, TLV_LRQ_ERR_VALUE},
    {"key low 36", 8192, [](LeakRateHarness &e) { return e.setKey(2, 36); }, TLV_LRQ_ERR_VALUE},
    {"key high 40", 8192, [](LeakRateHarness &e) { return e.setKey(3, 40); }, TLV_LRQ_OK},
    {"key high 80", 8192, [](LeakRateHarness &e) { return e.setKey(3, 80); }, TLV_LRQ_OK},
    {"key high 81", 8192, [](LeakRateHarness &e) { return e.setKey(3, 81); }, TLV_LRQ_ERR_VALUE},
    {"key high as a negative value", 8192, [](LeakRateHarness &e) { return e.setKey(3, uint32_t(-50)); },
     TLV_LRQ_ERR_VALUE},
    {"key 4", 8192, [](LeakRateHarness &e) { return e.setKey(4, 0); }, TLV_LRQ_ERR_KEY},
    {"key null", 8192, [](LeakRateHarness &e) { return TLV_LRQ_SetParam(e.handle(), nullptr); }, TLV_LRQ_ERR_NULL},
    {"key list (2, 9) last", 8192, [](LeakRateHarness &e) { return keyList(e, {{0, 1}, {3, 60}, {2, 9}}); },
     TLV_LRQ_ERR_VALUE},
    {"key list (2, 9) first", 8192, [](LeakRateHarness &e) { return keyList(e, {{2, 9}, {0, 1}}); },
     TLV_LRQ_ERR_VALUE},
    {"key list with key 7", 8192, [](LeakRateHarness &e) { return keyList(e, {{0, 1}, {7, 0}}); }, TLV_LRQ_ERR_KEY},
    {"key list count 0", 8192, [](LeakRateHarness &e) { return keyList(e, {}, 0); }, TLV_LRQ_ERR_COUNT},
    {"key list count 257", 8192, [](LeakRateHarness &e) { return keyList(e, {{0, 1}}, 257); }, TLV_LRQ_ERR_COUNT},
    {"key list count 256", 8192, [](LeakRateHarness &e) { return keyList(e, std::vector<TLV_LRQ_KEY_VALUE>(256)); },
     TLV_LRQ_OK},
    // Level gains.
    {"levels count 0", 8192, [](LeakRateHarness &e) { return levels(e, 0, 1.0f); }, TLV_LRQ_ERR_COUNT},
    {"levels count 21", 8192, [](LeakRateHarness &e) { return levels(e, 21, 1.0f); }, TLV_LRQ_ERR_COUNT},
    {"levels count 20", 8192, [](LeakRateHarness &e) { return levels(e, 20, 1.0f); }, TLV_LRQ_OK},
    {"levels gain 10.5", 8192, [](LeakRateHarness &e) { return levels(e, 5, 10.5f, 4); }, TLV_LRQ_ERR_VALUE},
    {"levels gain -0.1", 8192, [](LeakRateHarness &e) { return levels(e, 5, -0.1f); }, TLV_LRQ_ERR_VALUE},
    {"levels gain NaN", 8192, [](LeakRateHarness &e) { return levels(e, 5, kNaN); }, TLV_LRQ_ERR_VALUE},
    {"levels gain 10 and 0", 8192, [](LeakRateHarness &e) { return levels(e, 2, 10.0f) | levels(e, 2, 0.0f, 1); },
     TLV_LRQ_OK},
    {"levels gain past the count not checked", 8192, [](LeakRateHarness &e) { return levels(e, 3, 99.0f, 3); },
     TLV_LRQ_OK},
    {"levels null", 8192, [](LeakRateHarness &e) { return TLV_LRQ_SetLevelParam(e.handle(), nullptr); },
     TLV_LRQ_ERR_NULL},
    // Frames.
    {"frame F 8192 n 8192", 8192, [](LeakRateHarness &e) { return frame(e, 8192, 0, 1.0f, 100.0f); }, TLV_LRQ_OK},
    {"frame F 8192 n 4096", 8192, [](LeakRateHarness &e) { return frame(e, 4096, 0, 1.0f, 100.0f); }, TLV_LRQ_OK},
    {"frame n 12288 of F 16384, not a power of two", 16384,
     [](LeakRateHarness &e) { return frame(e, 12288, 0, 1.0f, 100.0f); }, TLV_LRQ_ERR_PARAM},
    {"frame n above F", 4096, [](LeakRateHarness &e) { return frame(e, 8192, 0, 1.0f, 100.0f); }, TLV_LRQ_ERR_INPUT},
    {"frame n 4095", 8192, [](LeakRateHarness &e) { return frame(e, 4095, 0, 1.0f, 100.0f); }, TLV_LRQ_ERR_INPUT},
    {"frame n 0", 8192, [](LeakRateHarness &e) { return frame(e, 0, 0, 1.0f, 100.0f); }, TLV_LRQ_ERR_INPUT},
    {"frame format word 0", 8192, [](LeakRateHarness &e) { return input(e, 4096, 0, 1); }, TLV_LRQ_ERR_INPUT},
    {"frame format word 2", 8192, [](LeakRateHarness &e) { return input(e, 4096, 1, 2); }, TLV_LRQ_ERR_INPUT},
    {"frame null samples", 8192, [](LeakRateHarness &e) { return input(e, 4096, 1, 1, false); }, TLV_LRQ_ERR_NULL},
    {"frame distance 0.29", 8192, [](LeakRateHarness &e) { return frame(e, 4096, 0, 0.29f, 100.0f); },
     TLV_LRQ_ERR_VALUE},
    {"frame distance 150.1", 8192, [](LeakRateHarness &e) { return frame(e, 4096, 0, 150.1f, 100.0f); },
     TLV_LRQ_ERR_VALUE},
    {"frame distance NaN", 8192, [](LeakRateHarness &e) { return frame(e, 4096, 0, kNaN, 100.0f); },
     TLV_LRQ_ERR_VALUE},
    {"frame distance 0.3 and 150", 8192,
     [](LeakRateHarness &e) { return frame(e, 4096, 0, 0.3f, 100.0f) | frame(e, 4096, 0, 150.0f, 100.0f); },
     TLV_LRQ_OK},
    {"frame pressure 4.9", 8192, [](LeakRateHarness &e) { return frame(e, 4096, 0, 1.0f, 4.9f); }, TLV_LRQ_ERR_VALUE},
    {"frame pressure 2001", 8192, [](LeakRateHarness &e) { return frame(e, 4096, 0, 1.0f, 2001.0f); },
     TLV_LRQ_ERR_VALUE},
    {"frame pressure NaN", 8192, [](LeakRateHarness &e) { return frame(e, 4096, 0, 1.0f, kNaN); }, TLV_LRQ_ERR_VALUE},
    {"frame pressure 5 and 2000", 8192,
     [](LeakRateHarness &e) { return frame(e, 4096, 0, 1.0f, 5.0f) | frame(e, 4096, 0, 1.0f, 2000.0f); },
     TLV_LRQ_OK},
    {"frame leak type 4", 8192, [](LeakRateHarness &e) { return frame(e, 4096, 4, 1.0f, 100.0f); },
     TLV_LRQ_ERR_VALUE},
    {"frame leak type 3 uses slot 0", 8192, [](LeakRateHarness &e) { return frame(e, 4096, 3, 1.0f, 100.0f); },
     TLV_LRQ_OK},
    {"frame leak type 1 before a slot-1 model", 8192,
     [](LeakRateHarness &e) { return frame(e, 4096, 1, 1.0f, 100.0f); }, TLV_LRQ_ERR_NULL},
    {"frame leak type 2 before a slot-2 model", 8192,
     [](LeakRateHarness &e) { return frame(e, 4096, 2, 1.0f, 100.0f); }, TLV_LRQ_ERR_NULL},
    {"frame null output", 8192,
     [](LeakRateHarness &e) {
         TLV_LRQ_PROC_PARAM param{0, {}, 1.0f, 100.0f};
         TLV_LRQ_PROC_INPUT in{12, 4096, 1, 1, recording().data(), {}};
         const TLV_LRQ_RESULT *detail = nullptr;
         int32_t size = 0;
         return TLV_LRQ_Process(e.handle(), &param, &in, nullptr, &detail, &size);
     },
     TLV_LRQ_ERR_NULL},
};

class LeakRateEdgeCaseTest : public ::testing::TestWithParam<EdgeCase>
{
};

TEST_P(LeakRateEdgeCaseTest, AnswersItsStatus)
{
    const EdgeCase &c = GetParam();
    // Creation and loading are asserted first, since a row's status says nothing about its own
    // call if they failed. Only slot 0 gets a model, which is what the refusals for leak types 1
    // and 2 depend on.
    LeakRateHarness engine(c.frameLength);
    ASSERT_EQ(engine.createStatus(), TLV_LRQ_OK);
    ASSERT_EQ(engine.load(keldratest::plausibleLeakModel(0, 5).bytes()), TLV_LRQ_OK);
    EXPECT_EQ(c.call(engine), c.expected) << c.name;
    EXPECT_TRUE(engine.guardsIntact());
}

// GoogleTest needs unique names without spaces or signs. "levels gain -0.1" becomes levelsgain01,
// so two descriptions that differ only in punctuation would collide.
INSTANTIATE_TEST_SUITE_P(Table, LeakRateEdgeCaseTest, ::testing::ValuesIn(kEdgeCases),
                         [](const ::testing::TestParamInfo<EdgeCase> &info) { return testNameOf(info.param.name); });

TEST(LeakRateInterfaceTest, SizesAreTheReportedOnes)
{
    for (int32_t f : {4096, 8192, 38342656}) {
        TLV_LRQ_MEM_TAB mem{};
        // With 0xEE in every byte beforehand, the expected null bases and sizes must really have
        // been written, and an untouched word can be recognised.
        std::memset(&mem, 0xEE, sizeof mem);
        ASSERT_EQ(TLV_LRQ_GetMemSize(&f, &mem), TLV_LRQ_OK);
        EXPECT_EQ(mem.desc[0].base, nullptr);
        EXPECT_EQ(mem.desc[0].size, 768u);
        EXPECT_EQ(mem.desc[0].alignment, 128u);
        EXPECT_EQ(mem.desc[0].kind, 2u);
        EXPECT_EQ(mem.desc[0].first, 1u);
        EXPECT_EQ(mem.desc[1].base, nullptr);
        // For the largest frame this gives 2147429120 bytes, still below 2^31. Another 4096
        // samples add 229376 bytes and make 2147658496, above it; that is the table row expecting
        // TLV_LRQ_ERR_MEM_LIMIT.
        EXPECT_EQ(mem.desc[1].size, uint32_t(56 * int64_t(f) + 240384));
        EXPECT_EQ(mem.desc[1].alignment, 128u);
        EXPECT_EQ(mem.desc[1].kind, 2u);
        EXPECT_EQ(mem.desc[1].first, 0xEEEEEEEEu) << "the second descriptor's last word is not written";
    }
    TLV_LRQ_MEM_TAB mem{};
    const int32_t f = 8192;
    TLV_LRQ_GetMemSize(&f, &mem);
    EXPECT_EQ(mem.desc[1].size, 699136u);
}

TEST(LeakRateInterfaceTest, KeysAndGainsLandInTheParameterBlock)
{
    LeakRateHarness engine;
    ASSERT_EQ(engine.createStatus(), TLV_LRQ_OK);
    // The reference looks straight into the engine's context block, so later expectations see each
    // change without fetching anything again.
    const TLV_LRQ_PARAM_BLOCK &params = engine.params();
    EXPECT_EQ(params.frame_length, 8192);
    EXPECT_EQ(params.band_limit, 0);
    EXPECT_EQ(params.band_low_khz, 0);
    for (float g : params.level_gains)
        EXPECT_EQ(g, 0.0f) << "creation zeroes every gain";

    ASSERT_EQ(keyList(engine, {{1, 0}, {2, 20}, {3, 60}}), TLV_LRQ_OK);
    ASSERT_EQ(engine.setKey(0, 1), TLV_LRQ_OK);
    EXPECT_EQ(params.band_limit, 1);
    EXPECT_EQ(params.band_low_khz, 20);
    EXPECT_EQ(params.band_high_khz, 60);
    // The refused pair comes last: an engine that stored pairs while checking them would already
    // hold 30 and 70 by then. The whole list has to be checked before its first pair is stored.
    ASSERT_EQ(keyList(engine, {{2, 30}, {3, 70}, {2, 9}}), TLV_LRQ_ERR_VALUE);
    EXPECT_EQ(params.band_low_khz, 20) << "a refused list stores none of its pairs";
    EXPECT_EQ(params.band_high_khz, 60);

    TLV_LRQ_LEVEL_PARAM level{};
    // The filler shows that the call writes every field, including the reserved bytes and the
    // entries beyond the five levels, which the zero-padded arrays below also compare. Creation
    // stored zeros, so these defaults of 1.0 are not what a new engine holds.
    std::memset(&level, 0x5A, sizeof level);
    ASSERT_EQ(TLV_LRQ_GetDefaultLevelParam(engine.handle(), &level), TLV_LRQ_OK);
    EXPECT_EQ(level.count, 5);
    const int32_t edges[21] = {0, 5000, 10000, 20000, 50000, 100000};
    const float gains[20] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    EXPECT_EQ(std::memcmp(level.edges, edges, sizeof edges), 0);
    EXPECT_EQ(std::memcmp(level.gains, gains, sizeof gains), 0);
    EXPECT_EQ(level.reserved[0] | level.reserved[1] | level.reserved[2], 0);

    // The first store fills all 20 gains with 0 to 9.5, inside the accepted range of 0 to 10. The
    // second has count 3 and replaces just indexes 0 to 2, so index 5 still reads 0.5 * 5 = 2.5
    // although the record now holds 12.0 there.
    for (int i = 0; i < 20; ++i)
        level.gains[i] = 0.5f * i;
    level.count = 20;
    ASSERT_EQ(TLV_LRQ_SetLevelParam(engine.handle(), &level), TLV_LRQ_OK);
    level.count = 3;
    level.gains[0] = 9.0f;
    level.gains[5] = 12.0f; // beyond the count: neither checked nor stored
    ASSERT_EQ(TLV_LRQ_SetLevelParam(engine.handle(), &level), TLV_LRQ_OK);
    EXPECT_EQ(params.level_gains[0], 9.0f);
    EXPECT_EQ(params.level_gains[2], 1.0f);
    EXPECT_EQ(params.level_gains[5], 2.5f) << "gains past the count keep their values";
    EXPECT_EQ(params.level_gains[19], 9.5f);
    level.gains[1] = 10.5f;
    ASSERT_EQ(TLV_LRQ_SetLevelParam(engine.handle(), &level), TLV_LRQ_ERR_VALUE);
    EXPECT_EQ(params.level_gains[0], 9.0f) << "a refused record stores no gain";
}

// Whatever the blocks held before creation, the results are the same, and the engine stays inside
// its two blocks through loads, both sample counts, the band limit and a change of leak type.
TEST(LeakRateInterfaceTest, RunsOnlyInsideItsBlocksAndReadsNothingItDidNotWrite)
{
    std::vector<std::vector<uint8_t>> runs;
    // Read as floats, these fill patterns are zero, NaN and about 3.4e38, so a value used before
    // it was written is likely to give a different result in each run.
    for (uint8_t poison : {uint8_t(0x00), uint8_t(0xFF), uint8_t(0x7F)}) {
        LeakRateHarness engine(8192, poison);
        ASSERT_EQ(engine.createStatus(), TLV_LRQ_OK);
        ASSERT_EQ(engine.load(keldratest::plausibleLeakModel(0, 1).bytes()), TLV_LRQ_OK);
        ASSERT_EQ(engine.load(keldratest::plausibleLeakModel(2, 2).bytes()), TLV_LRQ_OK);
        ASSERT_EQ(engine.setGains({1.0f, 2.0f, 3.0f, 4.0f, 5.0f}), TLV_LRQ_OK);
        std::vector<uint8_t> results;
        // Collects the raw bytes of both records, so the comparison is exact and works for NaN
        // too. An ASSERT in here leaves only the lambda, and the test goes on with fewer bytes
        // collected.
        auto run = [&](int32_t n, uint8_t type, size_t first) {
            const LeakRateHarness::Frame f = engine.process(recording().data() + first, n, type, 7.0f, 300.0f);
            ASSERT_EQ(f.status, TLV_LRQ_OK);
            const auto *o = reinterpret_cast<const uint8_t *>(&f.output);
            const auto *d = reinterpret_cast<const uint8_t *>(&f.detail);
            results.insert(results.end(), o, o + sizeof f.output);
            results.insert(results.end(), d, d + sizeof f.detail);
        };
        // Each call starts in its own 8192-sample stretch of the recording, and the last ends at
        // 24576 + 4096 = 28672, within the 32768 available. The order is part of the test: one
        // engine carries on through the shorter frame, the band keys and the switch to the second
        // model.
        run(8192, 0, 0);
        run(4096, 0, 8192);
        ASSERT_EQ(engine.setKey(0, 1), TLV_LRQ_OK);
        ASSERT_EQ(engine.setKey(2, 20), TLV_LRQ_OK);
        ASSERT_EQ(engine.setKey(3, 60), TLV_LRQ_OK);
        run(8192, 2, 16384);
        run(4096, 2, 24576);
        EXPECT_TRUE(engine.guardsIntact());
        runs.push_back(results);
    }
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_EQ(runs[0], runs[2]);
}

TEST(LeakRateInterfaceTest, DetailRecordDescribesTheFrame)
{
    LeakRateHarness engine;
    ASSERT_EQ(engine.load(keldratest::plausibleLeakModel(1, 3).bytes()), TLV_LRQ_OK);
    // The band edges, gains, distance and pressure all have different values, so a field filled
    // from the wrong one of them shows.
    ASSERT_EQ(keyList(engine, {{0, 1}, {2, 20}, {3, 60}}), TLV_LRQ_OK);
    ASSERT_EQ(engine.setGains({1.0f, 2.0f, 3.0f, 4.0f, 5.0f}), TLV_LRQ_OK);
    TLV_LRQ_PROC_PARAM param{1, {}, 12.0f, 800.0f};
    TLV_LRQ_PROC_INPUT in{12, 4096, 1, 1, recording().data(), {}};
    TLV_LRQ_OUTPUT out{};
    const TLV_LRQ_RESULT *detail = nullptr;
    int32_t size = 0;
    ASSERT_EQ(TLV_LRQ_Process(engine.handle(), &param, &in, &out, &detail, &size), TLV_LRQ_OK);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(size, 208);
    EXPECT_EQ(detail->tag, 0x04423174u);
    // This is the length the engine was created for; the frame itself has 4096 samples, reported
    // in sample_count.
    EXPECT_EQ(detail->frame_length, 8192);
    EXPECT_EQ(detail->band_limit, 1);
    EXPECT_EQ(detail->leak_type, 1);
    EXPECT_EQ(detail->band_low_khz, 20);
    EXPECT_EQ(detail->band_high_khz, 60);
    EXPECT_EQ(detail->level_gains[4], 5.0f);
    EXPECT_EQ(detail->sample_count, 4096);
    EXPECT_EQ(detail->distance, 12.0f);
    EXPECT_EQ(detail->effective_distance, 0.5f) << "type 1 beyond 2.1 m is corrected to 0.5 m";
    EXPECT_EQ(detail->pressure, 800.0f);
    // This was the engine's first frame, so the history is still at its first slot and not full.
    EXPECT_EQ(detail->history_slot, 0);
    EXPECT_EQ(detail->history_full, 0);
    EXPECT_EQ(detail->rates[0], out.average_rate);
    EXPECT_EQ(detail->rates[3], out.frame_rate_gain);
    EXPECT_EQ(detail->average_level, out.average_level);
    // memcmp reads as many bytes as zero0 and zero1 hold, so this array must stay at least as long
    // as the longer of them.
    const uint8_t zeros[60] = {};
    EXPECT_EQ(std::memcmp(detail->zero0, zeros, sizeof detail->zero0), 0);
    EXPECT_EQ(std::memcmp(detail->zero1, zeros, sizeof detail->zero1), 0);
}

TEST(LeakRateInterfaceTest, AllocMemKeepsTheAllocationInFrontOfEachBase)
{
    TLV_LRQ_MEM_TAB mem{};
    const int32_t f = 4096;
    ASSERT_EQ(TLV_LRQ_GetMemSize(&f, &mem), TLV_LRQ_OK);
    ASSERT_EQ(TLV_LRQ_AllocMem(&mem), TLV_LRQ_OK);
    void *handle = nullptr;
    EXPECT_EQ(TLV_LRQ_Create(&f, &mem, &handle), TLV_LRQ_OK);
    for (const TLV_LRQ_MEM_DESC &d : mem.desc) {
        ASSERT_NE(d.base, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(d.base) % 128, 0u);
        void *allocation;
        // The pointer that free() needs sits in the 8 bytes before the aligned base: an allocation
        // at 0x1010 could have its base at 0x1080 and the pointer at 0x1078. Freeing the base
        // itself would pass an address that was never allocated. The check below makes sure the
        // stored pointer lies inside the allocation and not in front of it.
        std::memcpy(&allocation, static_cast<uint8_t *>(d.base) - 8, sizeof allocation);
        EXPECT_LE(static_cast<uint8_t *>(allocation) + 8, static_cast<uint8_t *>(d.base));
        std::free(allocation);
    }

    EXPECT_EQ(TLV_LRQ_AllocMem(nullptr), TLV_LRQ_ERR_NULL);
    TLV_LRQ_MEM_TAB bad{};
    bad.desc[0] = {nullptr, 768, 128, 2, 1};
    // The first descriptor is valid and only the second is not, so the call has to undo its work
    // on the first when it fails.
    bad.desc[1] = {nullptr, 1024, 0, 2, 0};
    EXPECT_EQ(TLV_LRQ_AllocMem(&bad), TLV_LRQ_ERR_PARAM) << "alignment 0";
    EXPECT_EQ(bad.desc[0].base, nullptr) << "the first block is freed again";
    EXPECT_EQ(bad.desc[1].base, nullptr);
    // 0xFFFFFFF0 + 128 is 0x100000070, which cut to 32 bits would be a mere 112 bytes, so the
    // request has to be refused and not shrunk. The first descriptor can serve again because its
    // base is null.
    bad.desc[1] = {nullptr, 0xFFFFFFF0u, 128, 2, 0};
    EXPECT_EQ(TLV_LRQ_AllocMem(&bad), TLV_LRQ_ERR_PARAM) << "a request past 32 bits";
    EXPECT_EQ(bad.desc[0].base, nullptr);
}

} // namespace
} // namespace enginetest
