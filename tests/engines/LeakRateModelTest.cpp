// Model blobs come from files beside the program: every malformed blob is refused with its code,
// without a read outside its buffer (each blob sits in a buffer of exactly its size) and without
// disturbing the model the slot held.

#include "engines/LeakRateHarness.h"
#include "support/LeakModelBlob.h"

#include <gtest/gtest.h>

#include <functional>

namespace enginetest {
namespace {

using keldratest::LeakModel;
using keldratest::putI32;
using Blob = std::vector<uint8_t>;

// The samples are made on the first call and then shared by every test here, so two frames that
// differ in rate differ because of the model or the leak type, not the input.
const std::vector<int16_t> &recording()
{
    static const std::vector<int16_t> pcm = leakRecording(1, 4096, 99);
    return pcm;
}

// The fixed arguments give the same model on each call. The table relies on this: it takes an
// offset from one call of valid() and applies it to a blob built by another.
LeakModel valid()
{
    return keldratest::plausibleLeakModel(0, 42);
}

Blob validBlob()
{
    return valid().bytes();
}

// Cuts the tail and leaves the counts in front untouched, so the blob still declares data it no
// longer holds. The size must be below that of the valid blob, because resize would pad a larger
// one with zeros.
Blob truncated(std::size_t size)
{
    Blob b = validBlob();
    b.resize(size);
    return b;
}

// Overwrites four bytes and keeps the length, so a changed count disagrees with the data behind
// it. Use withLayers when the counts and the data have to agree.
Blob withI32(std::size_t offset, int32_t value)
{
    Blob b = validBlob();
    putI32(b, offset, value);
    return b;
}

// Changes the model before it is written out, so the blob is consistent in itself and is refused
// for its shape rather than for a missing byte.
Blob withLayers(const std::function<void(LeakModel &)> &change)
{
    LeakModel m = valid();
    change(m);
    return m.bytes();
}

// A blob of exactly `size` bytes whose network part declares a single empty layer.
Blob ofSize(std::size_t size)
{
    LeakModel m = keldratest::constantLeakModel(0, 1.0, 1.0f);
    Blob b = m.bytes();
    // The padding is zeros behind the single layer, which lets the size of the network part be
    // tested apart from what its layers use.
    b.resize(size, 0);
    return b;
}

// Start of the network part. The table patches the layer count at +0, the weight count at +4 and
// the bias count at +8.
constexpr std::size_t kNet = LeakModel::kHeaderBytes;

// The blob is held as a function, so it is built when its test runs and not while the table is
// being initialised.
struct BadBlob {
    const char *name;
    std::function<Blob()> make;
    int32_t expected;
};

// An empty blob, a bare header and a leak type out of range give the PARAM code; damage in the
// interval counts or the network part gives the NULL code. Several rows sit one step past a value
// accepted further down: 6 distance intervals against 5, 8 pressure intervals against 7, and 40065
// network bytes against 40064.
const BadBlob kBlobs[] = {
    {"empty", [] { return Blob(); }, TLV_LRQ_ERR_PARAM},
    {"header only", [] { return truncated(260); }, TLV_LRQ_ERR_PARAM},
    {"header and one byte", [] { return truncated(261); }, TLV_LRQ_ERR_NULL},
    {"leak type 4", [] { return withI32(0, 4); }, TLV_LRQ_ERR_PARAM},
    {"leak type -1", [] { return withI32(0, -1); }, TLV_LRQ_ERR_PARAM},
    {"six distance intervals", [] { return withI32(8, 6); }, TLV_LRQ_ERR_NULL},
    {"eight pressure intervals", [] { return withI32(12, 8); }, TLV_LRQ_ERR_NULL},
    {"network part above a slot", [] { return ofSize(260 + 40065); }, TLV_LRQ_ERR_NULL},
    {"cut inside the layer records", [] { return truncated(kNet + 384 + 100); }, TLV_LRQ_ERR_NULL},
    {"cut inside the sizes", [] { return truncated(valid().sizesOffset() + 4); }, TLV_LRQ_ERR_NULL},
    {"cut inside the weights", [] { return truncated(valid().weightsOffset() + 40); }, TLV_LRQ_ERR_NULL},
    {"one byte short of the biases", [] { return truncated(validBlob().size() - 1); }, TLV_LRQ_ERR_NULL},
    {"no layers", [] { return withI32(kNet, 0); }, TLV_LRQ_ERR_NULL},
    {"eleven layers", [] { return withI32(kNet, 11); }, TLV_LRQ_ERR_NULL},
    {"negative layer count", [] { return withI32(kNet, -1); }, TLV_LRQ_ERR_NULL},
    {"more layers than the bytes hold", [] { return withI32(kNet, 10); }, TLV_LRQ_ERR_NULL},
    {"negative weight count", [] { return withI32(kNet + 4, -8); }, TLV_LRQ_ERR_NULL},
    {"9009 weights", [] { return withI32(kNet + 4, 9009); }, TLV_LRQ_ERR_NULL},
    {"weights past the bytes", [] { return withI32(kNet + 4, 4000); }, TLV_LRQ_ERR_NULL},
    {"fewer weights than the layers use", [] { return withI32(kNet + 4, 44); }, TLV_LRQ_ERR_NULL},
    {"negative bias count", [] { return withI32(kNet + 8, -1); }, TLV_LRQ_ERR_NULL},
    {"305 biases", [] { return withI32(kNet + 8, 305); }, TLV_LRQ_ERR_NULL},
    {"fewer biases than the layers use", [] { return withI32(kNet + 8, 8); }, TLV_LRQ_ERR_NULL},
    {"31 rows", [] { return withI32(LeakModel::layerRecordOffset(1), 31); }, TLV_LRQ_ERR_NULL},
    {"negative rows", [] { return withI32(LeakModel::layerRecordOffset(0), -2); }, TLV_LRQ_ERR_NULL},
    {"31 inputs in the last layer", [] { return withI32(LeakModel::layerRecordOffset(1) + 4, 31); },
     TLV_LRQ_ERR_NULL},
    {"negative inputs", [] { return withI32(LeakModel::layerRecordOffset(1) + 4, -3); }, TLV_LRQ_ERR_NULL},
    {"31 biases in a layer", [] { return withI32(valid().sizesOffset(), 31); }, TLV_LRQ_ERR_NULL},
    {"negative layer size", [] { return withI32(valid().sizesOffset() + 4, -1); }, TLV_LRQ_ERR_NULL},
    {"first layer six inputs wide",
     [] {
         // The weights grow with the width, to rows × 6, so the blob is not short of data and the
         // width of the first layer is what gets refused.
         return withLayers([](LeakModel &m) {
             m.layers[0].inputs = 6;
             m.layers[0].weights.resize(std::size_t(m.layers[0].rows) * 6, 0.1);
         });
     },
     TLV_LRQ_ERR_NULL},
    {"ten layers of thirty do not fit a slot",
     [] {
         // The totals are 150 + 9 × 900 = 8250 weights and 10 × 30 = 300 biases, below the 9009
         // and 305 used in the rows above, so this row tests the size of the whole network and not
         // a single count.
         return withLayers([](LeakModel &m) {
             m.layers.clear();
             for (int l = 0; l < 10; ++l)
                 m.layers.push_back({30, l == 0 ? 5 : 30, 30, std::vector<double>(l == 0 ? 150 : 900, 0.01),
                                     std::vector<double>(30, 0.0)});
         });
     },
     TLV_LRQ_ERR_NULL},
};

class LeakRateBadModelTest : public ::testing::TestWithParam<BadBlob>
{
};

// Runs the same frame before and after the refused load and compares the rates. Each row gets a
// fresh engine, so one bad blob cannot affect the next row.
TEST_P(LeakRateBadModelTest, IsRefusedAndTheSlotKeepsItsModel)
{
    const BadBlob &c = GetParam();
    LeakRateHarness engine(4096);
    ASSERT_EQ(engine.load(validBlob()), TLV_LRQ_OK);
    const LeakRateHarness::Frame before = engine.process(recording().data(), 4096, 0, 9.0f, 300.0f);
    ASSERT_EQ(before.status, TLV_LRQ_OK);

    // A wrong code does not end the test, so the check that the slot kept its model still runs.
    EXPECT_EQ(engine.load(c.make()), c.expected) << c.name;
    // A change of leak type selects the slot again: header and network are still the valid ones.
    ASSERT_EQ(engine.process(recording().data(), 4096, 3, 9.0f, 300.0f).status, TLV_LRQ_OK);
    // Going from type 0 to 3 and back restarts the average, so both compared averages cover one
    // frame of the same samples and can be tested for exact equality.
    const LeakRateHarness::Frame after = engine.process(recording().data(), 4096, 0, 9.0f, 300.0f);
    ASSERT_EQ(after.status, TLV_LRQ_OK);
    EXPECT_EQ(after.output.frame_rate, before.output.frame_rate);
    EXPECT_EQ(after.output.average_rate, before.output.average_rate);
    EXPECT_TRUE(engine.guardsIntact());
}

// Test names may not contain spaces or signs, so the row names pass through testNameOf first.
INSTANTIATE_TEST_SUITE_P(Table, LeakRateBadModelTest, ::testing::ValuesIn(kBlobs),
                         [](const ::testing::TestParamInfo<BadBlob> &info) { return testNameOf(info.param.name); });

// One engine takes all the cuts in turn, from 0 bytes to one byte short. The code depends on where
// the cut falls, so the loop asks just for a refusal; the full blob at the end shows that the
// engine still loads after them.
TEST(LeakRateModelTest, EveryTruncationOfAValidBlobIsRefused)
{
    const Blob full = validBlob();
    LeakRateHarness engine(4096);
    for (std::size_t size = 0; size < full.size(); ++size)
        ASSERT_NE(engine.load(Blob(full.begin(), full.begin() + std::ptrdiff_t(size))), TLV_LRQ_OK)
            << "cut at " << size;
    EXPECT_EQ(engine.load(full), TLV_LRQ_OK);
    EXPECT_TRUE(engine.guardsIntact());
}

TEST(LeakRateModelTest, AcceptsTheLimitsAndNullArgumentsAreRefused)
{
    LeakRateHarness engine(4096);
    EXPECT_EQ(engine.load(ofSize(260 + 40064)), TLV_LRQ_OK) << "a network part of exactly one slot";
    LeakModel spare = valid();
    spare.declaredWeights = 300; // more weights than the layers use, still within the bytes
    // Layer 0 already holds 40 weights and 8 biases, so the last layer is filled up until the blob
    // really carries the declared 300 and 20.
    spare.layers[1].weights.resize(300 - 40, 0.0);
    spare.declaredBiases = 20;
    spare.layers[1].biases.resize(20 - 8, 0.0);
    EXPECT_EQ(engine.load(spare.bytes()), TLV_LRQ_OK);
    LeakModel fiveIntervals = keldratest::plausibleLeakModel(1, 3);
    fiveIntervals.distanceIntervals = 5;
    fiveIntervals.pressureIntervals = 7;
    EXPECT_EQ(engine.load(fiveIntervals.bytes()), TLV_LRQ_OK);
    const Blob blob = validBlob();
    // These calls go straight to the C function, to pass a null handle, a null buffer and a
    // negative size.
    EXPECT_EQ(TLV_LRQ_LoadModel(nullptr, blob.data(), int32_t(blob.size())), TLV_LRQ_ERR_NULL);
    EXPECT_EQ(TLV_LRQ_LoadModel(engine.handle(), nullptr, int32_t(blob.size())), TLV_LRQ_ERR_NULL);
    EXPECT_EQ(TLV_LRQ_LoadModel(engine.handle(), blob.data(), -5), TLV_LRQ_ERR_PARAM);
}

// Loading into the selected slot changes its header values at once and its network only at the
// next selection; loading never restarts the average.
TEST(LeakRateModelTest, LoadIntoTheSelectedSlotTakesEffectAtTheNextSelection)
{
    LeakRateHarness engine(4096);
    ASSERT_EQ(engine.setGains({1.0f, 1.0f, 1.0f, 1.0f, 1.0f}), TLV_LRQ_OK);
    ASSERT_EQ(engine.load(keldratest::constantLeakModel(0, 2.0, 1000.0f).bytes()), TLV_LRQ_OK);
    // The first frame selects slot 0, so its network gives 2.0 and the scale of 1000 makes 2000.
    ASSERT_EQ(engine.process(recording().data(), 4096, 0, 1.0f, 100.0f).output.frame_rate, 2000.0f);
    ASSERT_EQ(engine.load(keldratest::constantLeakModel(0, 3.0, 2000.0f).bytes()), TLV_LRQ_OK);
    // The leak type is unchanged, so nothing is selected: 2.0 × 2000 = 4000, and the average is
    // (2000 + 4000) / 2 = 3000.
    LeakRateHarness::Frame f = engine.process(recording().data(), 4096, 0, 1.0f, 100.0f);
    EXPECT_EQ(f.output.frame_rate, 4000.0f) << "the old network's 2.0 under the new scale";
    EXPECT_EQ(f.output.average_rate, 3000.0f) << "the average goes on";
    // Type 3 shares slot 0 with type 0, so this change picks up the network loaded last: 3.0 ×
    // 2000 = 6000.
    f = engine.process(recording().data(), 4096, 3, 1.0f, 100.0f);
    EXPECT_EQ(f.output.frame_rate, 6000.0f) << "the new network after a new selection";
    EXPECT_EQ(f.output.average_rate, 6000.0f) << "a change of leak type restarts the average";
}

} // namespace
} // namespace enginetest
