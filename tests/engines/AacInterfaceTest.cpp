// The AAC decoder's interface: memory and handle checks, stream detection, ADTS and ADIF header
// rules, channel rules and the counts each call reports, on hand-written streams.

#include "engines/AacCraftedStreams.h"
#include "engines/AacStreams.h"
#include "engines/aacdec/tlv_aacdec.h"

#include <gtest/gtest.h>

#include <vector>

namespace enginetest {
namespace {

using Elements = std::vector<AacElement>;

std::vector<uint8_t> concat(std::vector<uint8_t> a, const std::vector<uint8_t> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Goes through the life of a decoder block in order: size query, refused creations, a decode on
// memory without a decoder, then creation and a real decode. The steps share one block and one
// handle, so their order matters.
TEST(AacInterfaceTest, MemoryAndHandleChecks)
{
    const char parameters[16] = {};
    // The base starts as a non-null dummy that is never dereferenced, so the null check below
    // proves that GetMemSize wrote the field.
    TLV_AACDEC_MEM mem{reinterpret_cast<void *>(1), 0, 0};
    EXPECT_EQ(TLV_AACDEC_GetMemSize(nullptr, &mem), TLV_AACDEC_ERR_NULL_ARG);
    EXPECT_EQ(TLV_AACDEC_GetMemSize(parameters, nullptr), TLV_AACDEC_ERR_NULL_ARG);
    ASSERT_EQ(TLV_AACDEC_GetMemSize(parameters, &mem), TLV_AACDEC_OK);
    EXPECT_EQ(mem.base, nullptr);
    EXPECT_EQ(mem.size, 20680u);
    EXPECT_EQ(mem.alignment, 128u);

    // The extra 128 bytes keep the misaligned case inside the block: it starts 8 bytes in and
    // still claims the full size.
    GuardedBlock block(TLV_AACDEC_MEM_SIZE + 128);
    void *handle = nullptr;
    TLV_AACDEC_MEM good{block.base(), TLV_AACDEC_MEM_SIZE, 128};
    TLV_AACDEC_MEM noBase{nullptr, TLV_AACDEC_MEM_SIZE, 128};
    // One byte too few. Like its neighbours, this descriptor differs from the good one in a single
    // field, so a refusal can only come from that field.
    TLV_AACDEC_MEM small{block.base(), TLV_AACDEC_MEM_SIZE - 1, 128};
    TLV_AACDEC_MEM misaligned{static_cast<uint8_t *>(block.base()) + 8, TLV_AACDEC_MEM_SIZE, 128};
    EXPECT_EQ(TLV_AACDEC_Create(nullptr, &good, &handle), TLV_AACDEC_ERR_NULL_ARG);
    EXPECT_EQ(TLV_AACDEC_Create(parameters, nullptr, &handle), TLV_AACDEC_ERR_NULL_ARG);
    EXPECT_EQ(TLV_AACDEC_Create(parameters, &good, nullptr), TLV_AACDEC_ERR_NULL_ARG);
    EXPECT_EQ(TLV_AACDEC_Create(parameters, &noBase, &handle), TLV_AACDEC_ERR_NULL_MEM);
    EXPECT_EQ(TLV_AACDEC_Create(parameters, &small, &handle), TLV_AACDEC_ERR_NULL_MEM);
    EXPECT_EQ(TLV_AACDEC_Create(parameters, &misaligned, &handle), TLV_AACDEC_ERR_NULL_MEM);
    // None of the refused calls may have stored a handle.
    EXPECT_EQ(handle, nullptr);

    // A block that was never created holds no state.
    block.poison(0);
    const std::vector<uint8_t> frame = adtsFrame({}, silentBlock({AacElement::Single}));
    int16_t pcm[2048];
    // The counts start at 7 instead of zero, so that a field the decoder leaves untouched does not
    // pass for one it has set.
    TLV_AACDEC_FRAME_IO io{frame.data(), pcm, static_cast<uint32_t>(frame.size()), 7, 7, 0, 0, 0};
    EXPECT_EQ(TLV_AACDEC_DecodeFrame(block.base(), &io), TLV_AACDEC_ERR_NULL_HANDLE);
    EXPECT_EQ(TLV_AACDEC_DecodeFrame(nullptr, &io), TLV_AACDEC_ERR_NULL_HANDLE);

    // Creation has to set up all the state it relies on, so it is given memory full of 0xee
    // instead of zeros.
    block.poison(0xee);
    ASSERT_EQ(TLV_AACDEC_Create(parameters, &good, &handle), TLV_AACDEC_OK);
    EXPECT_EQ(handle, block.base());
    EXPECT_EQ(TLV_AACDEC_DecodeFrame(handle, nullptr), TLV_AACDEC_ERR_NULL_ARG);
    // A copy keeps io unchanged for the successful decode that follows.
    TLV_AACDEC_FRAME_IO noOutput = io;
    noOutput.output = nullptr;
    EXPECT_EQ(TLV_AACDEC_DecodeFrame(handle, &noOutput), TLV_AACDEC_ERR_NULL_ARG);
    EXPECT_EQ(noOutput.consumed_bytes, 0u);
    ASSERT_EQ(TLV_AACDEC_DecodeFrame(handle, &io), TLV_AACDEC_OK);
    EXPECT_EQ(io.consumed_bytes, frame.size());
    // One block gives 1024 samples per channel, so mono 16-bit output is 1024 * 2 = 2048 bytes.
    EXPECT_EQ(io.output_bytes, 2048u);
    EXPECT_EQ(io.channels, 1u);
    EXPECT_EQ(io.sample_rate, 16000u);
    EXPECT_EQ(io.profile, 1u);
    EXPECT_TRUE(block.guardsIntact());
}

TEST(AacInterfaceTest, ShortFirstCallLeavesTheFormatOpen)
{
    const std::vector<uint8_t> frame = adtsFrame({}, silentBlock({AacElement::Single}));
    AacDecoder decoder;
    // Three bytes are too few to tell the format. The call must report underflow and consume
    // nothing, so that the caller can come back with more data.
    EXPECT_EQ(decoder.decode(frame.data(), 3), TLV_AACDEC_ERR_UNDERFLOW);
    EXPECT_EQ(decoder.io().consumed_bytes, 0u);
    EXPECT_EQ(decoder.io().output_bytes, 0u);
    // Had "ADTS" been decided on three bytes, an ADIF stream would now fail.
    const std::vector<uint8_t> adif = adifFromAdts(frame, 1);
    // This must be the same decoder object, as the test is about what the short call left behind
    // in it.
    EXPECT_EQ(decoder.decode(adif.data(), adif.size()), TLV_AACDEC_OK);
    EXPECT_EQ(decoder.io().consumed_bytes, adif.size());
}

TEST(AacInterfaceTest, LeadingJunkIsConsumedWithTheFirstFrame)
{
    const std::vector<uint8_t> frame = adtsFrame({}, silentBlock({AacElement::Single}));
    // The 0xff followed by 0x10 looks like the start of an ADTS sync word but lacks its next four
    // one bits, so the search has to carry on past it.
    const std::vector<uint8_t> junk = {0x00, 0x12, 0xff, 0x10, 0x44};
    AacDecoder decoder;
    const std::vector<uint8_t> stream = concat(junk, concat(frame, frame));
    ASSERT_EQ(decoder.decode(stream.data(), stream.size()), TLV_AACDEC_OK);
    EXPECT_EQ(decoder.io().consumed_bytes, junk.size() + frame.size());
    // The first call reported junk and frame together, so the second frame starts at that sum and
    // costs only its own size.
    ASSERT_EQ(decoder.decode(stream.data() + junk.size() + frame.size(), frame.size()), TLV_AACDEC_OK);
    EXPECT_EQ(decoder.io().consumed_bytes, frame.size());
    // Junk without any frame after it is a lack of data, not a header error.
    EXPECT_EQ(decoder.decode(junk.data(), junk.size()), TLV_AACDEC_ERR_UNDERFLOW);
}

// The numbers of the fields are, in order, profile, rate index, channel configuration, raw data
// blocks and layer. Each refused case breaks one rule, either in the header or by channel elements
// that do not fit the configuration.
TEST(AacInterfaceTest, AdtsHeaderAndChannelRules)
{
    struct Case {
        const char *name;
        AdtsFields fields;
        Elements elements;
        int32_t status;
        // Stereo output is 1024 samples * 2 channels * 2 bytes = 4096. A refused frame reports 0.
        uint32_t outputBytes;
    } cases[] = {
        {"mono", {}, {AacElement::Single}, TLV_AACDEC_OK, 2048},
        {"stereo", {1, 3, 2, 1, 0}, {AacElement::Pair}, TLV_AACDEC_OK, 4096},
        {"fill elements are skipped", {1, 4, 2, 1, 0}, {AacElement::Fill, AacElement::Pair, AacElement::Fill},
         TLV_AACDEC_OK, 4096},
        {"stereo header, one channel in the block: the other is silent", {1, 8, 2, 1, 0}, {AacElement::Single},
         TLV_AACDEC_OK, 4096},
        {"configuration 0 takes the block's channels", {1, 8, 0, 1, 0}, {AacElement::Pair}, TLV_AACDEC_OK, 4096},
        {"configuration 0 without channels", {1, 8, 0, 1, 0}, {AacElement::Fill}, TLV_AACDEC_ERR_CHANNEL_MAP, 0},
        {"Main profile", {0, 8, 1, 1, 0}, {AacElement::Single}, TLV_AACDEC_ERR_ADTS_HEADER, 0},
        {"SSR profile", {2, 8, 1, 1, 0}, {AacElement::Single}, TLV_AACDEC_ERR_ADTS_HEADER, 0},
        {"layer 1", {1, 8, 1, 1, 1}, {AacElement::Single}, TLV_AACDEC_ERR_ADTS_HEADER, 0},
        {"rate index 12", {1, 12, 1, 1, 0}, {AacElement::Single}, TLV_AACDEC_ERR_ADTS_HEADER, 0},
        {"three channels", {1, 8, 3, 1, 0}, {AacElement::Single}, TLV_AACDEC_ERR_CHANNELS, 0},
        {"configuration 7 is eight channels", {1, 8, 7, 1, 0}, {AacElement::Single}, TLV_AACDEC_ERR_CHANNELS, 0},
        {"pair in a mono stream", {1, 8, 1, 1, 0}, {AacElement::Pair}, TLV_AACDEC_ERR_CHANNELS, 0},
        {"pair and single", {1, 8, 2, 1, 0}, {AacElement::Pair, AacElement::Single}, TLV_AACDEC_ERR_CHANNELS, 0},
        {"configuration 0, three channels", {1, 8, 0, 1, 0}, {AacElement::Pair, AacElement::Single},
         TLV_AACDEC_ERR_CHANNELS, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> frame = adtsFrame(c.fields, silentBlock(c.elements));
        // Every case gets a new decoder, so that no format or error state carries over from the
        // one before.
        AacDecoder decoder;
        EXPECT_EQ(decoder.decode(frame.data(), frame.size()), c.status);
        EXPECT_EQ(decoder.io().output_bytes, c.outputBytes);
        // A refused frame is not consumed at all, so the caller decides how far to skip.
        EXPECT_EQ(decoder.io().consumed_bytes, c.status == TLV_AACDEC_OK ? frame.size() : 0u);
        if (c.status == TLV_AACDEC_OK) {
            // Halving turns bytes into 16-bit samples. For the stereo header with a single element
            // this also covers the channel that the block does not supply.
            for (uint32_t i = 0; i < c.outputBytes / 2; ++i)
                ASSERT_EQ(decoder.pcm()[i], 0) << i;
        }
        EXPECT_TRUE(decoder.guardsIntact());
    }
}

TEST(AacInterfaceTest, SampleRateOfEveryIndex)
{
    const uint32_t rates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000};
    // The loop stops at index 11, because index 12 is refused as a header error in the test above.
    for (int index = 0; index < 12; ++index) {
        const std::vector<uint8_t> frame = adtsFrame({1, index, 1, 1, 0}, silentBlock({AacElement::Single}));
        AacDecoder decoder;
        ASSERT_EQ(decoder.decode(frame.data(), frame.size()), TLV_AACDEC_OK);
        EXPECT_EQ(decoder.io().sample_rate, rates[index]);
    }
}

// A frame holding four blocks is followed by one holding a single block, which shows that the
// decoder moves from the last block of a frame to the next header.
TEST(AacInterfaceTest, EveryRawDataBlockOfAFrameIsOneCall)
{
    const std::vector<uint8_t> block = silentBlock({AacElement::Single});
    std::vector<uint8_t> payload;
    for (int i = 0; i < 4; ++i)
        payload = concat(payload, block);
    const std::vector<uint8_t> frame = adtsFrame({1, 8, 1, 4, 0}, payload);
    const std::vector<uint8_t> stream = concat(frame, adtsFrame({}, block));
    const AacDecoded decoded = decodeStream(stream);
    // Five blocks give five good calls, and a sixth call finds the stream used up and ends the
    // loop with underflow.
    ASSERT_EQ(decoded.statuses.size(), 6u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(decoded.statuses[static_cast<size_t>(i)], TLV_AACDEC_OK);
    EXPECT_EQ(decoded.statuses.back(), TLV_AACDEC_ERR_UNDERFLOW);
    // The counts of the single calls have to add up to the whole stream, headers included, with no
    // byte counted twice.
    EXPECT_EQ(decoded.consumed, stream.size());
    // The total is in samples, not bytes: 5 mono blocks of 1024 each.
    EXPECT_EQ(decoded.pcm.size(), 5u * 1024u);
}

// The ADIF streams are made from an ADTS frame, so the same silent pair serves the accepted stream
// and, apart from the rate case, the refused ones.
TEST(AacInterfaceTest, AdifHeaderRules)
{
    const std::vector<uint8_t> frame = adtsFrame({1, 3, 2, 1, 0}, silentBlock({AacElement::Pair}));
    const std::vector<uint8_t> good = adifFromAdts(frame, 2);
    {
        AacDecoder decoder;
        ASSERT_EQ(decoder.decode(good.data(), good.size()), TLV_AACDEC_OK);
        EXPECT_EQ(decoder.io().consumed_bytes, good.size());
        EXPECT_EQ(decoder.io().channels, 2u);
        EXPECT_EQ(decoder.io().sample_rate, 48000u);
        EXPECT_EQ(decoder.io().profile, 1u);
    }
    // The optional arguments after the channel count are the object type, 0 for Main and 2 for
    // SSR, and then the number of coupling elements. The cut stream ends inside the header, so it
    // counts as underflow and not as a bad header.
    struct Case {
        const char *name;
        std::vector<uint8_t> stream;
        int32_t status;
    } cases[] = {
        {"Main object type", adifFromAdts(frame, 2, 0), TLV_AACDEC_ERR_ADIF_HEADER},
        {"SSR object type", adifFromAdts(frame, 2, 2), TLV_AACDEC_ERR_ADIF_HEADER},
        {"coupling element", adifFromAdts(frame, 2, 1, 1), TLV_AACDEC_ERR_ADIF_HEADER},
        {"rate index 12", adifFromAdts(adtsFrame({1, 12, 2, 1, 0}, silentBlock({AacElement::Pair})), 2),
         TLV_AACDEC_ERR_ADIF_HEADER},
        {"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 9), TLV_AACDEC_ERR_UNDERFLOW},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AacDecoder decoder;
        EXPECT_EQ(decoder.decode(c.stream.data(), c.stream.size()), c.status);
        // This holds for the cut header too: the caller keeps its nine bytes and can offer them
        // again with the rest.
        EXPECT_EQ(decoder.io().consumed_bytes, 0u);
    }
}

} // namespace
} // namespace enginetest
