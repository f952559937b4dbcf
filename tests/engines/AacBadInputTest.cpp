// Hostile AAC input: band data that does not add up is refused before it is stored or used, and
// no stream, cut or corrupted anywhere, makes the decoder read or write outside its buffers (the
// sanitizer build runs these tests too).

#include "engines/AacCraftedStreams.h"
#include "engines/AacStreams.h"
#include "engines/TestSignals.h"
#include "engines/aacdec/aac_tables.h"
#include "engines/aacdec/tlv_aacdec.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace enginetest {
namespace {

// Sections of codebook 0 (no spectral data, no scale factors) covering `bands` long bands.
void zeroSections(BitWriter &w, int bands)
{
    while (bands > 0) {
        const int length = bands < 31 ? bands : 30;
        w.put(0, 4);
        w.put(static_cast<uint32_t>(length), 5);
        bands -= length;
    }
}

void noTools(BitWriter &w)
{
    w.put(0, 1); // pulse
    w.put(0, 1); // TNS
    w.put(0, 1); // gain control
}

// A pulse block at 16 kHz: 43 zero bands, pulses from band 42 (offset 960) with the offsets.
std::vector<uint8_t> pulseBlock(const std::vector<int> &offsets)
{
    BitWriter w;
    beginLongSce(w, 43);
    zeroSections(w, 43);
    w.put(1, 1);
    w.put(static_cast<uint32_t>(offsets.size() - 1), 2);
    w.put(42, 6);
    for (int offset : offsets) {
        w.put(static_cast<uint32_t>(offset), 5);
        w.put(3, 4);
    }
    w.put(0, 1);
    w.put(0, 1);
    return endBlock(w);
}

// Eight short windows in eight groups, all bands in codebook 0.
std::vector<uint8_t> shortBlock(int maxSfb)
{
    BitWriter w;
    w.put(0, 3);
    w.put(0, 4);
    w.put(100, 8);
    w.put(0, 1);
    w.put(2, 2); // eight short
    w.put(0, 1);
    w.put(static_cast<uint32_t>(maxSfb), 4);
    w.put(0, 7);
    for (int g = 0; g < 8; ++g) {
        for (int left = maxSfb; left > 0; left -= 6) {
            w.put(0, 4);
            w.put(static_cast<uint32_t>(left < 6 ? left : 6), 3);
        }
    }
    noTools(w);
    return endBlock(w);
}

TEST(AacBadInputTest, InconsistentBandDataIsRefused)
{
    struct Case {
        const char *name;
        std::function<std::vector<uint8_t>()> block;
        int32_t status;
        int rateIndex = 8;
    } cases[] = {
        {"max_sfb at the band count", [] {
             BitWriter w;
             beginLongSce(w, 43);
             zeroSections(w, 43);
             noTools(w);
             return endBlock(w);
         }, TLV_AACDEC_OK},
        {"max_sfb past the long bands of 16 kHz", [] {
             BitWriter w;
             beginLongSce(w, 44);
             zeroSections(w, 44);
             noTools(w);
             return endBlock(w);
         }, TLV_AACDEC_ERR_BAND_DATA},
        {"max_sfb 15 of eight short windows at 16 kHz", [] { return shortBlock(15); }, TLV_AACDEC_OK},
        {"max_sfb 15 of eight short windows at 48 kHz", [] { return shortBlock(15); }, TLV_AACDEC_ERR_BAND_DATA, 3},
        {"section past max_sfb", [] {
             BitWriter w;
             beginLongSce(w, 2);
             w.put(0, 4);
             w.put(3, 5);
             noTools(w);
             return endBlock(w);
         }, TLV_AACDEC_ERR_BAND_DATA},
        {"pulse on the last coefficient", [] { return pulseBlock({31, 31, 1}); }, TLV_AACDEC_OK},
        {"pulse at 1024", [] { return pulseBlock({31, 31, 2}); }, TLV_AACDEC_ERR_BAND_DATA},
        {"pulse start band past the bands", [] {
             BitWriter w;
             beginLongSce(w, 1);
             zeroSections(w, 1);
             w.put(1, 1);
             w.put(0, 2);
             w.put(63, 6);
             w.put(0, 9);
             w.put(0, 2);
             return endBlock(w);
         }, TLV_AACDEC_ERR_BAND_DATA},
        {"escape sequence longer than 13 bits", [] {
             BitWriter w;
             beginLongSce(w, 1);
             w.put(11, 4);
             w.put(1, 5);
             const aacdec::HuffmanCodebook &scale = aacdec::kScaleFactorCodebook;
             w.put(scale.codes[60], scale.bits[60]); // difference 0
             noTools(w);
             const aacdec::HuffmanCodebook &escape = aacdec::kSpectrumCodebooks[11];
             w.put(escape.codes[16 * 17], escape.bits[16 * 17]); // the pair (escape, 0)
             w.put(0, 1);     // its sign
             w.put(0x3ff, 10); // nine ones and a zero: a 13-bit prefix is the longest
             w.put(0, 13);
             return endBlock(w);
         }, TLV_AACDEC_ERR_BAND_DATA},
        {"TNS order past the maximum: coded bits still consumed", [] {
             BitWriter w;
             beginLongSce(w, 43);
             zeroSections(w, 43);
             w.put(0, 1); // pulse
             w.put(1, 1); // TNS
             w.put(1, 2); // one filter
             w.put(1, 1); // 4-bit resolution
             w.put(43, 6);
             w.put(31, 5); // order 31
             w.put(0, 1);
             w.put(0, 1);
             for (int i = 0; i < 31; ++i)
                 w.put(static_cast<uint32_t>(i & 15), 4);
             w.put(0, 1); // gain control
             return endBlock(w);
         }, TLV_AACDEC_OK},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> frame = adtsFrame({1, c.rateIndex, 1, 1, 0}, c.block());
        AacDecoder decoder;
        EXPECT_EQ(decoder.decode(frame.data(), frame.size()), c.status);
        if (c.status == TLV_AACDEC_OK) {
            EXPECT_EQ(decoder.io().consumed_bytes, frame.size());
        }
        EXPECT_TRUE(decoder.guardsIntact());
    }
}

// A short real stream of ffmpeg's encoder, stereo with short windows, for the cut and corrupted forms.
std::vector<uint8_t> realStream()
{
    const std::string path = worldFile("hostile_base.aac");
    if (!runCommand("ffmpeg -v error -y -f lavfi -t 0.4 -i \"aevalsrc=if(lt(mod(t\\,0.1)\\,0.004)\\,0.8\\,0.1)*sin(2*PI*900*t)|"
                    "0.3*sin(2*PI*300*t):s=32000\" -c:a aac -b:a 96k -f adts " + path))
        return {};
    return readBytes(path);
}

TEST(AacBadInputTest, CutStreamsEndInUnderflowOrACode)
{
    const std::vector<uint8_t> stream = realStream();
    ASSERT_GT(stream.size(), 1000u);
    const AacDecoded whole = decodeStream(stream);
    for (size_t length = 0; length < 1400; length += 7) {
        const AacDecoded cut = decodeStream(std::vector<uint8_t>(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(length)));
        EXPECT_TRUE(cut.guardsIntact) << length;
        EXPECT_LE(cut.consumed, length);
        // What decodes of a cut stream is what decodes of the whole one.
        ASSERT_LE(cut.pcm.size(), whole.pcm.size());
        EXPECT_TRUE(std::equal(cut.pcm.begin(), cut.pcm.end(), whole.pcm.begin())) << length;
    }
}

TEST(AacBadInputTest, CorruptedStreamsStayInsideTheirBuffers)
{
    const std::vector<uint8_t> stream = realStream();
    ASSERT_GT(stream.size(), 1000u);
    const uint32_t seed = 20261217;
    Lcg lcg(seed);
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> bad = stream;
        const int flips = lcg.uniform(1, 12);
        for (int i = 0; i < flips; ++i)
            bad[static_cast<size_t>(lcg.uniform(0, static_cast<int32_t>(bad.size()) - 1))] ^= static_cast<uint8_t>(1u << lcg.uniform(0, 7));
        const AacDecoded decoded = decodeStream(bad);
        ASSERT_TRUE(decoded.guardsIntact) << "seed " << seed << " round " << round;
        ASSERT_LE(decoded.consumed, bad.size()) << "seed " << seed << " round " << round;
        for (int32_t status : decoded.statuses)
            ASSERT_TRUE(status == TLV_AACDEC_OK || (status & 0x80000000u)) << "seed " << seed << " round " << round;
    }
}

} // namespace
} // namespace enginetest
