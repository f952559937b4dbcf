// The sound-event engine's interface: records, commands and option keys, memory descriptors,
// padding and length checks, the event decision, and memory sizes that are exactly what creation
// takes.

#include "engines/SedFixture.h"
#include "engines/sed/sed_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace enginetest {
namespace {

using testsupport::writeSedModel;

constexpr uint32_t kRate = 16000;
// One second at kRate. It has to match the <ProcSize> of the default model header: asking for 8000
// samples per call is expected to fail with TLV_SED_ERR_LENGTH further down.
constexpr uint32_t kBlock = 16000;

// A model and a single-channel engine on it. `model` is declared before `engine` because the
// engine is built from its handle; the reverse order of destruction then lets the engine go first.
struct Engine {
    explicit Engine(const testsupport::SedModelSpec &spec)
        : model(writeSedModel(spec)), engine(model.handle(), 1, kRate, 16, kBlock)
    {
        // EXPECT is used because a fatal ASSERT cannot return from a constructor. A test therefore
        // goes on after a failed creation.
        EXPECT_EQ(model.createStatus(), TLV_SED_OK);
        EXPECT_EQ(engine.createStatus(), TLV_SED_OK);
    }
    // Looks behind the opaque handle at the engine's live options, so that rows can check the
    // stored values and not just the returned status.
    SED_OPTIONS &options() { return *static_cast<SED_ENGINE *>(engine.handle())->options; }

    SedModelBlock model;
    SedEngineBlock engine;
};

// The rows share one engine and run in order, so each one starts from the options its predecessors
// left. The list of 7, for example, expects the 5 that the row for key 0 stored; moving or
// removing a row can break later ones.
TEST(SedInterface, ConfigCommandsAndKeys)
{
    Engine e(sedSmallModel());
    void *h = e.engine.handle();
    struct Row {
        const char *what;
        std::function<int32_t()> call;
        int32_t status;
        // Condition on the options after the call; null where the row checks the status alone.
        std::function<bool(const SED_OPTIONS &)> after;
    };
    // The default size of 8 is one key and one value of 4 bytes each; a row passes 7 to have the
    // size refused.
    const auto pair = [h](uint32_t key, int32_t value, uint32_t size = 8) {
        const TLV_SED_KEY_VALUE kv{key, value};
        return TLV_SED_SetConfig(h, TLV_SED_CMD_SET_KEY, &kv, size);
    };
    // `count` is separate from the number of pairs given, so a row can announce 7 pairs and supply
    // one. Pairs are applied in turn without rollback: in {0,3}, {9,1}, {1,50} the first is
    // stored, the second fails and the third is not reached.
    const auto list = [h](std::vector<TLV_SED_KEY_VALUE> pairs, uint32_t count) {
        TLV_SED_KEY_LIST l{};
        l.count = count;
        for (size_t i = 0; i < pairs.size(); ++i)
            l.pairs[i] = pairs[i];
        return TLV_SED_SetConfig(h, TLV_SED_CMD_SET_KEY_LIST, &l, sizeof(l));
    };
    // A non-null buffer for the rows that are about the command, the size or the engine argument.
    TLV_SED_KEY_LIST any{};
    // The range rows first try the values outside the range and then return the status of a valid
    // one. If a bad value were accepted the row would return 0, which is not TLV_SED_OK. Key 0
    // thus covers 0, 6 and 5 in a single row.
    const std::vector<Row> rows = {
        {"fresh engine holds the create defaults", [] { return TLV_SED_OK; }, TLV_SED_OK,
         [](const SED_OPTIONS &o) {
             return o.avgBlocks == 2 && o.threshold == 0.3f && o.levelGate == 0 && o.levelThreshold == 200.0f &&
                    o.distance == 10.0f && o.mainsFreq == 50;
         }},
        {"key 1 value 101", [&] { return pair(1, 101); }, TLV_SED_ERR_KEY,
         [](const SED_OPTIONS &o) { return o.threshold == 0.3f; }},
        {"key 1 value 100 stores 1.0", [&] { return pair(1, 100); }, TLV_SED_OK,
         [](const SED_OPTIONS &o) { return o.threshold == 1.0f; }},
        {"key 1 value -1 compared unsigned", [&] { return pair(1, -1); }, TLV_SED_ERR_KEY, nullptr},
        {"key 0 range", [&] { return pair(0, 0) == TLV_SED_ERR_KEY && pair(0, 6) == TLV_SED_ERR_KEY ? pair(0, 5) : 0; },
         TLV_SED_OK, [](const SED_OPTIONS &o) { return o.avgBlocks == 5; }},
        {"key 2 range", [&] { return pair(2, 2) == TLV_SED_ERR_KEY ? pair(2, 1) : 0; }, TLV_SED_OK,
         [](const SED_OPTIONS &o) { return o.levelGate == 1; }},
        {"key 3 range", [&] { return pair(3, 4001) == TLV_SED_ERR_KEY ? pair(3, 4000) : 0; }, TLV_SED_OK,
         [](const SED_OPTIONS &o) { return o.levelThreshold == 4000.0f; }},
        {"key 4 range, stored / 10", [&] { return pair(4, 1501) == TLV_SED_ERR_KEY ? pair(4, 55) : 0; }, TLV_SED_OK,
         [](const SED_OPTIONS &o) { return o.distance == 5.5f; }},
        {"key 5 range",
         [&] { return pair(5, 19) == TLV_SED_ERR_KEY && pair(5, 301) == TLV_SED_ERR_KEY ? pair(5, 60) : 0; },
         TLV_SED_OK,
         [](const SED_OPTIONS &o) { return o.mainsFreq == 60; }},
        {"unknown key", [&] { return pair(6, 0); }, TLV_SED_ERR_KEY, nullptr},
        {"command 1 size 7", [&] { return pair(0, 1, 7); }, TLV_SED_ERR_CONFIG_SIZE, nullptr},
        {"list of 7 changes nothing", [&] { return list({{0, 1}}, 7); }, TLV_SED_ERR_KEY,
         [](const SED_OPTIONS &o) { return o.avgBlocks == 5; }},
        {"list of 0", [&] { return list({}, 0); }, TLV_SED_OK, nullptr},
        {"list stops at the bad pair", [&] { return list({{0, 3}, {9, 1}, {1, 50}}, 3); }, TLV_SED_ERR_KEY,
         [](const SED_OPTIONS &o) { return o.avgBlocks == 3 && o.threshold == 1.0f; }},
        {"defaults with size 403", [&] { return TLV_SED_SetConfig(h, TLV_SED_CMD_SET_DEFAULTS, &any, 403); },
         TLV_SED_ERR_CONFIG_SIZE, nullptr},
        {"defaults with size 404 set 1 m", [&] { return TLV_SED_SetConfig(h, TLV_SED_CMD_SET_DEFAULTS, &any, 404); },
         TLV_SED_OK,
         [](const SED_OPTIONS &o) {
             // The same values as at creation except the distance: 10 on a fresh engine, 1 after
             // this command. The reset row below then shows that a reset leaves the distance at 1.
             return o.avgBlocks == 2 && o.threshold == 0.3f && o.levelGate == 0 && o.levelThreshold == 200.0f &&
                    o.distance == 1.0f && o.mainsFreq == 50;
         }},
        {"reset with a null buffer", [&] { return TLV_SED_SetConfig(h, TLV_SED_CMD_RESET, nullptr, 0); },
         TLV_SED_ERR_NULL_PTR, nullptr},
        {"reset", [&] { return TLV_SED_SetConfig(h, TLV_SED_CMD_RESET, &any, 0); }, TLV_SED_OK,
         [](const SED_OPTIONS &o) { return o.distance == 1.0f; }},
        {"unknown command", [&] { return TLV_SED_SetConfig(h, 5, &any, 0); }, TLV_SED_ERR_MEM_TAB, nullptr},
        {"null engine", [&] { return TLV_SED_SetConfig(nullptr, 1, &any, 8); }, TLV_SED_ERR_NULL_PTR, nullptr},
    };
    // The call has to come before the check, since `after` reads the options the call has just
    // changed.
    for (const Row &row : rows) {
        EXPECT_EQ(row.call(), row.status) << row.what;
        if (row.after) {
            EXPECT_TRUE(row.after(e.options())) << row.what;
        }
    }
}

// The model handle and the engine handle checks of the size and create functions.
TEST(SedInterface, ArgumentAndDescriptorChecks)
{
    // The parameter record below points into this vector, so the image has to live as long as the
    // rows that use it.
    const std::vector<uint8_t> image = writeSedModel(sedSmallModel());
    SedModelBlock model(image);
    ASSERT_EQ(model.createStatus(), TLV_SED_OK);
    TLV_SED_MODEL_PARAM mp{1, 0, TLV_SED_ATTRIBUTE, static_cast<uint32_t>(image.size()), image.data()};
    TLV_SED_MEM_TAB tab{};
    // One block of 1 MiB serves the create rows. Its guards are checked once at the end, after the
    // refused creations.
    GuardedBlock block(1 << 20);
    void *handle = nullptr;
    TLV_SED_CREATE_PARAM cp{};
    cp.channels = 1;
    cp.sample_rate = kRate;
    cp.bits = 16;
    cp.samples_per_call = kBlock;
    cp.model = model.handle();
    // A descriptor for the shared block that passes the checks. Each row that uses it then spoils
    // one field, so the status it gets can be laid to that field.
    const auto validTab = [&] {
        TLV_SED_MEM_TAB t{};
        t.desc[0] = TLV_SED_MEM_DESC{1 << 20, 128, 15, 1, 0, block.base(), 0, 0, 0};
        return t;
    };
    struct Row {
        const char *what;
        std::function<int32_t()> call;
        int32_t status;
    };
    // Rows that need a different parameter change a copy of `mp` or `cp`, which keeps both valid
    // for the rows after them. `tab` is shared, so create rows set it anew before the call.
    const std::vector<Row> rows = {
        {"model size: null record", [&] { return TLV_SED_GetModelMemSize(nullptr, &tab); }, TLV_SED_ERR_NULL_PTR},
        {"model size: null table", [&] { return TLV_SED_GetModelMemSize(&mp, nullptr); }, TLV_SED_ERR_NULL_PTR},
        {"model size: attribute 14",
         [&] {
             TLV_SED_MODEL_PARAM p = mp;
             p.attribute = 14;
             return TLV_SED_GetModelMemSize(&p, &tab);
         },
         TLV_SED_ERR_ATTRIBUTE},
        {"model create: null base", [&] { tab = TLV_SED_MEM_TAB{}; return TLV_SED_CreateModel(&mp, &tab, &handle); },
         TLV_SED_ERR_NULL_PTR},
        {"model create: alignment 64",
         [&] {
             tab = validTab();
             tab.desc[0].alignment = 64;
             return TLV_SED_CreateModel(&mp, &tab, &handle);
         },
         TLV_SED_ERR_MEM_TAB},
        {"model create: attribute 14 in the descriptor",
         [&] {
             tab = validTab();
             tab.desc[0].attribute = 14;
             return TLV_SED_CreateModel(&mp, &tab, &handle);
         },
         TLV_SED_ERR_MEM_TAB},
        {"model create: kind 2",
         [&] {
             tab = validTab();
             tab.desc[0].kind = 2;
             return TLV_SED_CreateModel(&mp, &tab, &handle);
         },
         TLV_SED_ERR_MEM_TAB},
        {"model create: reserved word set",
         [&] {
             tab = validTab();
             tab.desc[0].reserved2 = 1;
             return TLV_SED_CreateModel(&mp, &tab, &handle);
         },
         TLV_SED_ERR_MEM_TAB},
        {"model create: base off the 128-byte grid",
         [&] {
             tab = validTab();
             // Moves the base by 64 bytes, half the required alignment, while the alignment field
             // itself still says 128.
             tab.desc[0].base = static_cast<char *>(block.base()) + 64;
             return TLV_SED_CreateModel(&mp, &tab, &handle);
         },
         TLV_SED_ERR_MEM_TAB},
        {"model create: block too small for the record",
         [&] {
             // The descriptor is well formed here and merely too small, hence TLV_SED_ERR_SIZE
             // instead of TLV_SED_ERR_MEM_TAB.
             tab = validTab();
             tab.desc[0].size = 255;
             return TLV_SED_CreateModel(&mp, &tab, &handle);
         },
         TLV_SED_ERR_SIZE},
        {"engine size: null model",
         [&] {
             TLV_SED_CREATE_PARAM p = cp;
             p.model = nullptr;
             return TLV_SED_GetMemSize(&p, &tab);
         },
         TLV_SED_ERR_NULL_PTR},
        {"engine size: rate 48000",
         [&] {
             TLV_SED_CREATE_PARAM p = cp;
             p.sample_rate = 48000;
             return TLV_SED_GetMemSize(&p, &tab);
         },
         TLV_SED_ERR_RATE},
        {"engine size: bits 32",
         [&] {
             TLV_SED_CREATE_PARAM p = cp;
             p.bits = 32;
             return TLV_SED_GetMemSize(&p, &tab);
         },
         TLV_SED_ERR_BITS},
        {"engine size: samples per call other than <ProcSize>",
         [&] {
             TLV_SED_CREATE_PARAM p = cp;
             p.samples_per_call = 8000;
             return TLV_SED_GetMemSize(&p, &tab);
         },
         TLV_SED_ERR_LENGTH},
        {"engine create: rate checked before the descriptor",
         [&] {
             // Two values are wrong at once. The alignment alone gives TLV_SED_ERR_MEM_TAB in the
             // next row, so TLV_SED_ERR_RATE here shows which check comes first.
             tab = validTab();
             tab.desc[0].alignment = 64;
             TLV_SED_CREATE_PARAM p = cp;
             p.sample_rate = 48000;
             return TLV_SED_Create(&p, &tab, &handle);
         },
         TLV_SED_ERR_RATE},
        {"engine create: alignment 64",
         [&] {
             tab = validTab();
             tab.desc[0].alignment = 64;
             return TLV_SED_Create(&cp, &tab, &handle);
         },
         TLV_SED_ERR_MEM_TAB},
        {"engine create: null handle place", [&] { tab = validTab(); return TLV_SED_Create(&cp, &tab, nullptr); },
         TLV_SED_ERR_NULL_PTR},
        {"result size: null model",
         [&] {
             uint64_t size = 0;
             return TLV_SED_GetResultSize(nullptr, &size);
         },
         TLV_SED_ERR_NULL_PTR},
        {"release: null", [] { return TLV_SED_Release(nullptr); }, TLV_SED_ERR_NULL_PTR},
        {"release: a handle", [&] { return TLV_SED_Release(model.handle()); }, TLV_SED_OK},
    };
    for (const Row &row : rows) {
        // Cleared before each call, so a non-null value afterwards can only come from that row.
        handle = nullptr;
        EXPECT_EQ(row.call(), row.status) << row.what;
        EXPECT_EQ(handle, nullptr) << row.what << ": a failed create leaves the handle place alone";
    }
    EXPECT_TRUE(block.guardsIntact());
}

TEST(SedInterface, ResultSizeFollowsItsFormula)
{
    // Three scores take 12 bytes, rounded up to 128. The features take 98 x 40 x 4 = 15680 bytes,
    // which is 122.5 units of 128 and so rounds up to 15744. The 72 between them is added
    // unrounded.
    SedModelBlock model(writeSedModel(sedSmallModel(3)));
    uint64_t size = 0;
    ASSERT_EQ(TLV_SED_GetResultSize(model.handle(), &size), TLV_SED_OK);
    // round128(3 x 4) + 72 + round128(98 frames x 40 bins x 4)
    EXPECT_EQ(size, 128u + 72u + 15744u);
}

// Sizing reports exactly what creation takes: creation fits the reported block and fails in one
// 128 bytes smaller, for the model and for engines of several stream shapes.
TEST(SedInterface, SizesAreExactlyWhatCreationTakes)
{
    testsupport::SedModelSpec history = sedSmallModel();
    history.frameNum = 120; // a frame history beside the block's 98 frames
    // With feat[9] set, the engine below is asked for 8000 samples per call instead of the model's
    // procSize.
    testsupport::SedModelSpec streaming = sedSmallModel();
    streaming.feat[9] = 1;
    streaming.frameNum = 60;
    testsupport::SedModelSpec siren = sedBiasModel({0.1f, 0.2f, 0.3f, 0.1f, 0.1f, 0.2f});
    siren.name = "siren";
    testsupport::SedModelSpec frontEnd = sedSmallModel();
    frontEnd.bfType = 2;
    testsupport::SedModelSpec prpd = sedBiasModel({0.5f, 0.5f});
    prpd.featWord = "PRPD";
    prpd.procSize = 192000;
    prpd.frameNum = 360;
    // Index 4 is the feature width and index 6 the sampling rate. The width of 128 has to agree
    // with the input of the layer set next.
    prpd.feat = {4096, 1920, 0, 0, 128, 0, 192000, 16, 0, 0, 0};
    // Replaces the bias model's layer by one for 128 inputs: 128 x 2 = 256 zero weights, so the
    // scores remain the two biases.
    prpd.layers[0] = testsupport::sedAffine("fc", "input1", "output1", 128, 2, std::vector<float>(256), {0.5f, 0.5f});
    for (const auto &spec : {sedSmallModel(), history, streaming, siren, frontEnd, prpd}) {
        const std::vector<uint8_t> image = writeSedModel(spec);
        SedModelBlock exact(image);
        ASSERT_EQ(exact.createStatus(), TLV_SED_OK);
        EXPECT_TRUE(exact.guardsIntact());
        // The negative size delta shortens the block by 128 bytes. For the model any failure will
        // do, whereas the engine below has to report TLV_SED_ERR_NO_MEMORY.
        EXPECT_NE(SedModelBlock(image, 1, -128).createStatus(), TLV_SED_OK);
        // The front-end model is run with 64 microphones, the others with one channel.
        const uint32_t channels = spec.bfType == 2 ? 64 : 1;
        const auto rate = static_cast<uint32_t>(spec.feat[6]);
        const uint32_t perCall = spec.feat[9] ? 8000 : static_cast<uint32_t>(spec.procSize);
        SedEngineBlock engine(exact.handle(), channels, rate, 16, perCall);
        ASSERT_EQ(engine.createStatus(), TLV_SED_OK) << spec.featWord;
        SedEngineBlock smaller(exact.handle(), channels, rate, 16, perCall, -128);
        EXPECT_EQ(smaller.createStatus(), TLV_SED_ERR_NO_MEMORY) << spec.featWord;
        // The count given to the engine covers all channels together: 64 channels of 16000 samples
        // make 1024000 values.
        std::vector<int16_t> samples(static_cast<size_t>(channels * perCall), 100);
        TLV_SED_PROC_OUTPUT out{};
        // Running a block as well puts the memory used while processing, not just that used at
        // creation, under the guard check.
        EXPECT_EQ(engine.process(samples.data(), static_cast<int32_t>(samples.size()), &out), TLV_SED_OK);
        EXPECT_TRUE(engine.guardsIntact());
    }
}

// The workstation's stream: 192 kHz float samples in blocks of 192000; a block of 100 samples is
// padded in the caller's buffer.
TEST(SedInterface, PaddingAndBlockLength)
{
    testsupport::SedModelSpec spec = sedSmallModel();
    spec.procSize = 192000;
    // The first two values give the frame count: (192000 - 3840) / 1920 + 1 = 99, which is the
    // frameNum below and the number of feature rows expected later.
    spec.feat = {3840, 1920, 100, 0, 40, 0, 192000, 32, 0, 0, 0};
    spec.frameNum = 99;
    SedModelBlock model(writeSedModel(spec));
    SedEngineBlock engine(model.handle(), 1, 192000, 32, 192000);
    ASSERT_EQ(engine.createStatus(), TLV_SED_OK);
    // One sample more than a block. It keeps its 0.5 only if padding stops at the expected count.
    std::vector<float> samples(192001, 0.5f);
    TLV_SED_PROC_OUTPUT out{};
    TLV_SED_PROC_INPUT input{};
    input.samples = samples.data();
    input.count = 100;
    input.pad_flag = 1;
    // Called directly and not through SedEngineBlock::process, because the test needs the changed
    // count back and sets the record sizes itself. Padding writes into the caller's memory, so the
    // buffer must hold a full block even when the count is 100.
    ASSERT_EQ(TLV_SED_Process(engine.handle(), &input, 64, &out, 72), TLV_SED_OK);
    EXPECT_EQ(input.count, 192000);
    EXPECT_EQ(samples[99], 0.5f);
    EXPECT_EQ(samples[100], 0.0f);
    EXPECT_EQ(samples[191999], 0.0f);
    EXPECT_EQ(samples[192000], 0.5f) << "nothing past the expected count is written";
    EXPECT_EQ(out.feature_rows, 99);
    EXPECT_EQ(out.feature_cols, 40);
    EXPECT_EQ(out.score_count, 3);
    // Without the pad flag a short block is refused; one sample too many is refused even with it,
    // as padding can only lengthen a block.
    EXPECT_EQ(engine.process(samples.data(), 100, &out, 0), TLV_SED_ERR_LENGTH);
    EXPECT_EQ(engine.process(samples.data(), 192001, &out, 1), TLV_SED_ERR_LENGTH);
    // With a valid count, the sizes of the two records are what the next two calls get wrong.
    input.count = 192000;
    EXPECT_EQ(TLV_SED_Process(engine.handle(), &input, 64, &out, 64), TLV_SED_ERR_SIZE);
    EXPECT_EQ(TLV_SED_Process(engine.handle(), &input, 63, &out, 72), TLV_SED_ERR_SIZE);
    input.samples = nullptr;
    EXPECT_EQ(TLV_SED_Process(engine.handle(), &input, 64, &out, 72), TLV_SED_ERR_NULL_PTR);
    EXPECT_TRUE(engine.guardsIntact());
}

// A square wave of amplitude `level` gives a feature level of exactly `level`.
std::vector<int16_t> square(int16_t level)
{
    std::vector<int16_t> samples(kBlock);
    // The sign flips every 40 samples, a period of 80 samples or 200 Hz at kRate, while each
    // sample keeps the same magnitude.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>((i / 40) % 2 ? level : -level);
    return samples;
}

// The bias model has zero weights, so its scores are the given numbers whatever the input. With
// the default threshold of 0.3 and a margin of 0.15, a best score of 0.2 gives a candidate but no
// event, and 0.14 gives neither.
TEST(SedInterface, EventDecision)
{
    struct Row {
        const char *what;
        std::vector<float> scores;
        bool levelGate;
        // Reported class, or 0 for none. The row suppressed by the level gate expects 3, one past
        // the last index of its three scores.
        int32_t event;
        int32_t candidate;
        float firstScore;
    };
    const std::vector<Row> rows = {
        {"one class: no event, a negative score is raised to 0", {-1.0f}, false, 0, 0, 0.0f},
        {"two classes: class 1 above the threshold", {0.9f, 0.35f}, false, 1, 1, 0.9f},
        {"two classes: class 0 never competes", {0.9f, 0.2f}, false, 0, 1, 0.9f},
        {"the best of classes 1.. wins, first of equal maxima", {0.0f, 0.5f, 0.5f}, false, 1, 1, 0.0f},
        {"below the threshold but within 0.15", {0.0f, 0.1f, 0.2f}, false, 0, 2, 0.0f},
        {"below the candidate margin", {0.0f, 0.1f, 0.14f}, false, 0, 0, 0.0f},
        {"level gate: level 150 below 200 suppresses", {0.0f, 0.9f, 0.0f}, true, 3, 1, 0.0f},
    };
    const std::vector<int16_t> samples = square(150);
    for (const Row &row : rows) {
        // A new engine per row keeps one row's options and earlier blocks out of the next.
        Engine e(sedBiasModel(row.scores));
        // The gate is off by default. Once on, the default level threshold of 200 applies, which
        // the wave of 150 stays below.
        if (row.levelGate) {
            EXPECT_EQ(e.engine.setKey(TLV_SED_KEY_LEVEL_GATE, 1), TLV_SED_OK);
        }
        TLV_SED_PROC_OUTPUT out{};
        // The interface takes a non-const pointer because padding writes into the buffer. This
        // block has full length and the pad flag stays 0, so the rows can share the samples.
        ASSERT_EQ(e.engine.process(const_cast<int16_t *>(samples.data()), kBlock, &out), TLV_SED_OK) << row.what;
        EXPECT_EQ(out.event, row.event) << row.what;
        EXPECT_EQ(out.candidate, row.candidate) << row.what;
        EXPECT_NEAR(out.scores[0], row.firstScore, 1e-5) << row.what;
        if (row.levelGate) {
            EXPECT_FLOAT_EQ(out.level, 150.0f) << row.what;
        }
    }
}

} // namespace
} // namespace enginetest
