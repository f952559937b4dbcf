// Output post-processing, the score smoothing ring and the siren tracker of the sound-event engine.

#include "engines/SedFixture.h"
#include "engines/sed/sed_post.h"
#include "engines/sed/sed_siren.h"

#include <gtest/gtest.h>

#include <vector>

namespace enginetest {
namespace {

// An arena over 64 KiB of its own storage. Tensors and objects made from it live in that storage,
// so they must not be used after the Area is gone, and a copied Area would have an arena that
// still points into the first one's storage.
struct Area {
    Area() : storage(1 << 16)
    {
        // Moves the start up to a multiple of 128: an address 16 past one is moved by 112, and the
        // outer remainder turns a move of 128 into 0. The move is at most 127, so giving up 128
        // bytes of size keeps the end inside the storage.
        sed_arena_open(&arena, storage.data() + (128 - reinterpret_cast<uintptr_t>(storage.data()) % 128) % 128,
                       storage.size() - 128);
    }
    SED_TENSOR *tensor(SED_SHAPE shape)
    {
        SED_TENSOR *t = nullptr;
        EXPECT_EQ(sed_tensor_create(&arena, shape, 4, true, &t), TLV_SED_OK);
        return t;
    }
    std::vector<uint8_t> storage;
    SED_ARENA arena{};
};

// Scores {1, frames, 3}: frame t has class-1 score `high` for the first `active` frames, else 0.1.
SED_TENSOR *scores(Area &area, int32_t frames, int32_t active, float high)
{
    SED_TENSOR *t = area.tensor(sed_shape(1, frames, 3));
    for (int32_t f = 0; f < frames; ++f) {
        // Steps by the stride, since a row of 3 scores may be padded.
        float *row = sed_f32(t) + f * t->strides[1];
        row[0] = 0.5f;
        row[1] = f < active ? high : 0.1f;
        // The class-2 score is the frame number, so its mean tells which frames were averaged.
        row[2] = static_cast<float>(f);
    }
    return t;
}

// The post-processor is made for 3 classes in mode 2, which averages only the active frames and
// needs more than a twentieth of all frames to be active. Modes 1 and 0 are then set on the same
// object.
TEST(SedPost, Modes)
{
    Area area;
    SED_POST *post = nullptr;
    ASSERT_EQ(sed_post_create(3, 2, &area.arena, &post), TLV_SED_OK);
    SED_TENSOR *levels = area.tensor(sed_shape(40));
    // A rising level makes its mean show which entries were used: frames 0, 1 and 2 give 1.0, all
    // 40 give 19.5.
    for (int32_t i = 0; i < 40; ++i)
        sed_f32(levels)[i] = static_cast<float>(i);
    ASSERT_EQ(sed_post_process(post, scores(area, 40, 2, 0.8f), levels), TLV_SED_OK);
    EXPECT_EQ(std::vector<float>(post->scores, post->scores + 3), (std::vector<float>{1.0f, 0.0f, 0.0f}))
        << "two active frames of 40 are not more than 40 / 20";
    EXPECT_EQ(post->level, 0.0f);
    ASSERT_EQ(sed_post_process(post, scores(area, 40, 3, 0.8f), levels), TLV_SED_OK);
    EXPECT_FLOAT_EQ(post->scores[1], 0.8f);
    EXPECT_FLOAT_EQ(post->scores[2], 1.0f) << "the mean of frames 0, 1, 2";
    EXPECT_FLOAT_EQ(post->level, 1.0f);
    EXPECT_EQ(sed_post_process(post, scores(area, 19, 19, 0.8f), levels), 0) << "mode 2 needs 20 frames";
    EXPECT_EQ(sed_post_process(post, area.tensor(sed_shape(1, 20, 4)), levels), 0) << "classes differ";

    post->mode = 1;
    ASSERT_EQ(sed_post_process(post, scores(area, 4, 2, 0.9f), levels), TLV_SED_OK);
    // Mode 1 averages every frame, active or not: (0.9 + 0.9 + 0.1 + 0.1) / 4 = 0.5, and for class
    // 2 (0 + 1 + 2 + 3) / 4 = 1.5.
    EXPECT_FLOAT_EQ(post->scores[1], 0.5f);
    EXPECT_FLOAT_EQ(post->scores[2], 1.5f);
    EXPECT_FLOAT_EQ(post->level, 19.5f) << "the whole level vector";
    post->mode = 0;
    ASSERT_EQ(sed_post_process(post, scores(area, 4, 2, 0.9f), levels), TLV_SED_OK);
    // The frames hold 0.5 for class 0, so a zero here shows that mode 0 does not average them.
    EXPECT_EQ(post->scores[0], 0.0f);
}

TEST(SedPost, Smoothing)
{
    Area area;
    SED_SMOOTH *ring = nullptr;
    ASSERT_EQ(sed_smooth_create(5, 1, &area.arena, &ring), TLV_SED_OK);
    ASSERT_EQ(sed_smooth_reset(ring), TLV_SED_OK);
    struct Row {
        int32_t n;
        float block;
        float smoothed;
    };
    // Blocks 1, 2, 3, ... : with n = 2 the mean of the last two; n = 5 averages what exists.
    const std::vector<Row> rows = {{2, 1, 1.0f}, {2, 2, 1.5f}, {5, 3, 2.0f}, {5, 4, 2.5f}, {5, 5, 3.0f},
                                   {5, 6, 4.0f}, {1, 7, 7.0f}, {3, 8, 7.0f}};
    for (const Row &row : rows) {
        ASSERT_EQ(sed_smooth_update(ring, row.n, &row.block), TLV_SED_OK);
        EXPECT_FLOAT_EQ(ring->smoothed[0], row.smoothed) << "block " << row.block;
    }
    const float v = 1.0f;
    // An n outside 1 to 5 is refused with 0.
    EXPECT_EQ(sed_smooth_update(ring, 0, &v), 0);
    EXPECT_EQ(sed_smooth_update(ring, 6, &v), 0);
}

struct SirenRun {
    SirenRun()
    {
        EXPECT_EQ(sed_siren_create(6, &area.arena, &siren), TLV_SED_OK);
    }
    // One block: class 1 detected when `detect`, one second long, at `block` seconds.
    void step(bool detect, int block, bool end = false)
    {
        // 0.9 and 0.1 lie on either side of the 0.3 threshold passed to the update.
        const float s[6] = {0.1f, detect ? 0.9f : 0.1f, 0.0f, 0.0f, 0.0f, 0.0f};
        siren->blockDuration = 1.0f;
        // Times are in microseconds. These fields are inputs to the update, so they have to be set
        // before each call.
        siren->blockTimestamp = block * 1000000LL;
        siren->endOfStream = end ? 1 : 0;
        EXPECT_EQ(sed_siren_update(siren, 0.3f, s), TLV_SED_OK);
    }
    Area area;
    SED_SIREN *siren = nullptr;
};

TEST(SedSiren, Episodes)
{
    SirenRun run;
    run.step(false, 0);
    EXPECT_EQ(run.siren->reportCode, 5) << "a lone block without detection";
    EXPECT_EQ(run.siren->reportStart, 0);
    EXPECT_EQ(run.siren->reportEnd, 1000000);
    run.step(true, 1);
    EXPECT_EQ(run.siren->reportCode, 0);
    EXPECT_EQ(run.siren->reportStart, 1000000);
    // An end of -1 marks an episode that is still open.
    EXPECT_EQ(run.siren->reportEnd, -1);
    run.step(true, 2);
    run.step(false, 3);
    run.step(false, 4);
    EXPECT_EQ(run.siren->reportEnd, -1) << "still open two blocks after the last detection";
    run.step(false, 5);
    EXPECT_EQ(run.siren->reportCode, 4) << "2 of 5 blocks detected: 0.4";
    EXPECT_EQ(run.siren->reportStart, 1000000);
    // The third block in a row without a detection closes the episode, but its end is that of the
    // last detected block: block 2 starts at 2 s and lasts 1 s. The count returns to 0 for the
    // next episode.
    EXPECT_EQ(run.siren->reportEnd, 3000000);
    EXPECT_EQ(run.siren->count, 0);

    // Ten blocks with a detection every third block, ended by the end of the stream: 3 detections
    // give code 5 (0.3 < 0.4), 4 give code 4.
    for (int detections : {3, 4}) {
        SirenRun ten;
        // Detections fall on blocks 0, 3, 6 and, when there are four, 9. Two misses in between are
        // one short of the three that close an episode, so it stays open until block 9.
        for (int b = 0; b < 10; ++b)
            ten.step(b % 3 == 0 && b / 3 < detections, b, b == 9);
        EXPECT_EQ(ten.siren->reportCode, detections == 3 ? 5 : 4) << detections << " detections";
        EXPECT_EQ(ten.siren->reportStart, 0);
    }
    SirenRun full;
    for (int b = 0; b < 61; ++b)
        full.step(true, b);
    EXPECT_EQ(full.siren->reportCode, 3) << "61 detections without a transition";
    // No step is marked as the end of the stream, yet the 61st detection in a row gives a report
    // with an end time: block 60 starts at 60 s and lasts 1 s.
    EXPECT_EQ(full.siren->reportEnd, 61000000);
    EXPECT_EQ(sed_siren_update(full.siren, 0.3f, nullptr), TLV_SED_ERR_NO_MEMORY);
}

TEST(SedSiren, PatternCodes)
{
    struct Row {
        const char *what;
        std::vector<int32_t> classes;
        int32_t code;
    };
    const auto repeat = [](std::vector<int32_t> unit, int times) {
        std::vector<int32_t> out;
        for (int i = 0; i < times; ++i)
            out.insert(out.end(), unit.begin(), unit.end());
        return out;
    };
    std::vector<int32_t> steady(50, 1);
    std::vector<int32_t> alternating = repeat({1, 2}, 25);           // 49 transitions, 25 of class 1
    std::vector<int32_t> sparse = repeat({2, 0, 0, 0, 0}, 10);       // 10 transitions, no class 1
    // Each unit of 8 has one change inside it and the 7 units meet 6 times, which makes 13
    // transitions; 3 x 7 gives the 21 entries of class 1.
    std::vector<int32_t> mixed = repeat({1, 1, 1, 2, 2, 2, 2, 2}, 7); // 13 transitions, 21 of class 1
    std::vector<int32_t> fast = repeat({2, 3}, 25);                  // 49 transitions, no class 1
    const std::vector<Row> rows = {
        {"few transitions, over 45 of class 1", steady, 3},
        {"6..19 transitions, 21..44 of class 1", mixed, 1},
        {"many transitions, under 20 of class 1", fast, 2},
        {"many transitions, 25 of class 1", alternating, 4},
        {"few transitions, none of class 1", sparse, 4},
        {"no entries", {}, 4},
    };
    for (const Row &row : rows) {
        // The classifier is called directly on a zeroed tracker with only the classes filled in,
        // and the number of entries is passed as an argument.
        SED_SIREN siren{};
        for (size_t i = 0; i < row.classes.size(); ++i)
            siren.entries[i].cls = row.classes[i];
        EXPECT_EQ(sed_siren_pattern(&siren, static_cast<int32_t>(row.classes.size())), row.code) << row.what;
    }
}

// A siren model reports six scores and the tracker's times; a block padded from half its length
// lasts half a second.
TEST(SedSiren, ThroughTheEngine)
{
    testsupport::SedModelSpec spec = sedBiasModel({0.9f, 0.1f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    spec.name = "siren";
    SedModelBlock model(testsupport::writeSedModel(spec));
    SedEngineBlock engine(model.handle(), 1, 16000, 16, 16000);
    ASSERT_EQ(engine.createStatus(), TLV_SED_OK);
    std::vector<int16_t> samples(16000, 3);
    TLV_SED_PROC_OUTPUT out{};
    // Only 8000 of the block's 16000 samples are supplied, starting at 2000000 us. Half a second
    // later is 2500000, the end expected below, and code 5 is again that of a lone block without
    // detection.
    ASSERT_EQ(engine.process(samples.data(), 8000, &out, 1, 2000000), TLV_SED_OK);
    EXPECT_EQ(out.score_count, 6);
    EXPECT_EQ(out.event, 5);
    EXPECT_EQ(out.candidate, 5);
    EXPECT_EQ(out.siren_start_us, 2000000);
    EXPECT_EQ(out.siren_end_us, 2500000);
}

} // namespace
} // namespace enginetest
