// The AAC decoder's kernels against first principles: Huffman lookup tables against the codebooks
// they come from, dequantisation against |q|^(4/3) 2^((sf-100)/4), the DCT-IV against its
// definition in double precision, and the intensity and noise rules of channel pairs.

#include "engines/AacStreams.h"
#include "engines/TestSignals.h"
#include "engines/aacdec/aac_channel_tools.h"
#include "engines/aacdec/aac_ics.h"
#include "engines/aacdec/aac_spectrum.h"
#include "engines/aacdec/aac_synthesis.h"
#include "engines/aacdec/aac_tables.h"
#include "engines/aacdec/aac_transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace enginetest {
namespace {

using namespace aacdec;

TEST(AacKernelTest, EveryCodeWordDecodesToItsIndex)
{
    for (int cb = 0; cb < 12; ++cb) {
        const HuffmanCodebook &book = cb == 0 ? kScaleFactorCodebook : kSpectrumCodebooks[cb];
        for (int i = 0; i < book.count; ++i) {
            uint8_t bytes[8] = {};
            const uint64_t word = uint64_t(book.codes[i]) << (64 - book.bits[i]);
            for (int k = 0; k < 8; ++k)
                bytes[k] = static_cast<uint8_t>(word >> (56 - 8 * k));
            BitReader reader(bytes, sizeof(bytes));
            const uint32_t symbol = readHuffman(reader, kHuffmanLookup[cb]);
            ASSERT_EQ(reader.position(), book.bits[i]) << "codebook " << cb << " index " << i;
            uint32_t expected = static_cast<uint32_t>(i);
            if (cb >= 1 && cb <= 4)
                expected = uint32_t(i / 27) << 12 | uint32_t(i / 9 % 3) << 8 | uint32_t(i / 3 % 3) << 4 | uint32_t(i % 3);
            else if (cb >= 5) {
                const int mod = cb <= 6 ? 9 : cb <= 8 ? 8 : cb <= 10 ? 13 : 17;
                expected = uint32_t(i / mod) << 5 | uint32_t(i % mod);
            }
            ASSERT_EQ(symbol, expected) << "codebook " << cb << " index " << i;
        }
    }
}

// Whole long windows of random code words of every spectral codebook, with their sign bits and
// escape sequences, read by both spectrum readers: each gives the values the code word indexes
// stand for (as the codebooks define them) and stops at the end of the data.
TEST(AacKernelTest, BothSpectrumReadersGiveTheCodedValues)
{
    const uint32_t seed = 7;
    Lcg lcg(seed);
    const RateTables &rate = kRateTables[8];
    for (int cb = 1; cb < kReservedCodebook; ++cb) {
        const HuffmanCodebook &book = kSpectrumCodebooks[cb];
        const bool quads = cb <= 4;
        const bool isSigned = cb <= 2 || cb == 5 || cb == 6;
        const int mod = cb <= 6 ? 9 : cb <= 8 ? 8 : cb <= 10 ? 13 : 17;
        std::vector<int32_t> expected;
        BitWriter writer;
        while (expected.size() < static_cast<size_t>(kFrameLength)) {
            const int index = lcg.uniform(0, book.count - 1);
            writer.put(book.codes[index], book.bits[index]);
            std::vector<int32_t> values;
            if (quads)
                values = {index / 27, index / 9 % 3, index / 3 % 3, index % 3};
            else
                values = {index / mod, index % mod};
            for (int32_t &v : values) {
                v -= isSigned ? (quads ? 1 : 4) : 0;
                if (!isSigned && v && lcg.uniform(0, 1)) {
                    writer.put(1, 1);
                    v = -v;
                } else if (!isSigned && v) {
                    writer.put(0, 1);
                }
            }
            for (int32_t &v : values) {
                if (cb != kEscapeCodebook || std::abs(v) != 16)
                    continue;
                const int magnitude = lcg.uniform(16, 8191);
                int prefix = 0;
                while ((magnitude >> (prefix + 5)) != 0)
                    ++prefix;
                writer.put((1u << prefix) - 1, prefix);
                writer.put(0, 1);
                writer.put(static_cast<uint32_t>(magnitude) - (1u << (prefix + 4)), prefix + 4);
                v = v < 0 ? -magnitude : magnitude;
            }
            expected.insert(expected.end(), values.begin(), values.end());
        }
        const size_t bits = writer.bitCount();
        writer.alignToByte();
        for (bool plain : {true, false}) {
            std::unique_ptr<ChannelData> channel(new ChannelData{});
            channel->ics.windowSequence = kOnlyLong;
            channel->ics.groupCount = 1;
            channel->ics.groupLength[0] = 1;
            channel->ics.maxSfb = rate.longBands;
            std::memset(channel->codebook, cb, sizeof(channel->codebook));
            BitReader reader(writer.bytes().data(), static_cast<uint32_t>(writer.bytes().size()));
            ASSERT_EQ(readSpectrum(reader, rate, *channel, plain), TLV_AACDEC_OK) << "codebook " << cb;
            EXPECT_EQ(reader.position(), bits) << "codebook " << cb << " plain " << plain;
            for (int i = 0; i < kFrameLength; ++i)
                ASSERT_EQ(channel->spectrum[i], expected[static_cast<size_t>(i)])
                    << "codebook " << cb << " plain " << plain << " at " << i << " seed " << seed;
        }
    }
}

TEST(AacKernelTest, DequantisationFollowsThePowerLaw)
{
    EXPECT_EQ(dequantiseValue(1, 100), 32);
    EXPECT_EQ(dequantiseValue(8, 100), 512);
    EXPECT_EQ(dequantiseValue(-8, 100), -512);
    EXPECT_EQ(dequantiseValue(8191, 255), INT32_MAX);
    EXPECT_EQ(dequantiseValue(-8191, 255), -INT32_MAX);
    EXPECT_EQ(dequantiseValue(1, 0), 0);
    for (int sf : {60, 99, 100, 101, 130, 170}) {
        for (int q = 1; q <= 8206; q += (q < 100 ? 1 : 37)) {
            const double exact = std::pow(q, 4.0 / 3.0) * std::pow(2.0, (sf - 100) / 4.0) * 32.0;
            if (exact >= 2147483647.0)
                break;
            // Within one step of the Q5 format, or a few parts in a million for large values.
            ASSERT_NEAR(dequantiseValue(q, sf), exact, 1.0 + exact * 4e-6) << "q " << q << " sf " << sf;
        }
    }
}

// The band-table dequantisation against the plain one, value for value: long windows and grouped
// short windows, scale factors beyond 0..255 (the shifts leave their plain range below 68 and above 179),
// zero, small, escaped and noise bands.
TEST(AacKernelTest, FastDequantisationGivesThePlainValues)
{
    struct Shape {
        uint8_t windowSequence;
        uint8_t groupCount;
        uint8_t groupLength[kMaxGroups];
    } shapes[] = {{kOnlyLong, 1, {1}}, {kEightShort, 3, {2, 5, 1}}, {kEightShort, 8, {1, 1, 1, 1, 1, 1, 1, 1}}};
    const uint32_t seed = 99;
    Lcg lcg(seed);
    const RateTables &rate = kRateTables[8];
    for (const Shape &shape : shapes) {
        for (int round = 0; round < 64; ++round) {
            std::unique_ptr<ChannelData> plain(new ChannelData{});
            plain->ics.windowSequence = shape.windowSequence;
            plain->ics.groupCount = shape.groupCount;
            std::memcpy(plain->ics.groupLength, shape.groupLength, kMaxGroups);
            plain->ics.maxSfb = static_cast<uint8_t>(bandCount(rate, plain->ics));
            for (int slot = 0; slot < kMaxSectionSlots; ++slot) {
                const int pick = lcg.uniform(0, 5);
                plain->codebook[slot] = static_cast<uint8_t>(pick == 0 ? kZeroCodebook : pick == 1 ? kNoiseCodebook : pick + 6);
                plain->scale[slot] = static_cast<int16_t>(lcg.uniform(-20, 290));
            }
            for (int32_t &q : plain->spectrum) {
                const int size = lcg.uniform(0, 9);
                q = size < 3 ? 0 : size < 8 ? lcg.uniform(-15, 15) : lcg.uniform(-8191, 8191);
            }
            std::unique_ptr<ChannelData> fast(new ChannelData(*plain));
            dequantise(rate, *plain);
            dequantiseFast(rate, *fast);
            for (int i = 0; i < kFrameLength; ++i)
                ASSERT_EQ(fast->spectrum[i], plain->spectrum[i]) << "at " << i << " round " << round << " seed " << seed;
        }
    }
}

// The vector synthesis against the plain one on random blocks for every window sequence and every
// pair of previous and current window shape, into the second channel of two: the samples within
// one step, the other channel's samples untouched, and the overlaps within one step too (checked
// again through the long block that follows).
TEST(AacKernelTest, FastSynthesisWithinOneStepOfThePlainOne)
{
    const uint32_t seed = 2024;
    Lcg lcg(seed);
    const uint8_t sequences[] = {kOnlyLong, kLongStart, kEightShort, kLongStop};
    for (uint8_t sequence : sequences) {
        for (int previousShape = 0; previousShape < 2; ++previousShape) {
            for (int shape = 0; shape < 2; ++shape) {
                SCOPED_TRACE(testing::Message() << "sequence " << int(sequence) << " shapes " << previousShape << " "
                                                << shape << " seed " << seed);
                std::unique_ptr<DecoderState> plain(new DecoderState{});
                plain->previousWindowShape[1] = static_cast<uint8_t>(previousShape);
                for (int32_t &v : plain->overlap[1])
                    v = lcg.uniform(-(1 << 20), 1 << 20);
                std::unique_ptr<DecoderState> fast(new DecoderState(*plain));
                plain->plainPath = 1;
                ChannelData &block = plain->channel[0];
                block.ics.windowSequence = sequence;
                block.ics.windowShape = static_cast<uint8_t>(shape);
                for (int32_t &v : block.spectrum)
                    v = lcg.uniform(-(1 << 23), 1 << 23);
                ChannelData next = block;
                next.ics.windowSequence = sequence == kLongStart ? kEightShort : kOnlyLong;
                for (int32_t &v : next.spectrum)
                    v = lcg.uniform(-(1 << 23), 1 << 23);
                fast->channel[0] = block;
                fast->channel[1] = next;
                plain->channel[1] = next;

                for (int b = 0; b < 2; ++b) {
                    std::vector<int16_t> plainPcm(2 * kFrameLength, 0x5a5a), fastPcm(2 * kFrameLength, 0x5a5a);
                    synthesise(*plain, plain->channel[b], 1, 2, plainPcm.data());
                    synthesise(*fast, fast->channel[b], 1, 2, fastPcm.data());
                    for (int n = 0; n < kFrameLength; ++n) {
                        ASSERT_NEAR(fastPcm[2 * n + 1], plainPcm[2 * n + 1], 1) << "block " << b << " sample " << n;
                        ASSERT_EQ(fastPcm[2 * n], 0x5a5a) << "block " << b << " sample " << n;
                    }
                    for (int n = 0; n < kFrameLength; ++n)
                        ASSERT_NEAR(fast->overlap[1][n], plain->overlap[1][n], 64) << "block " << b << " overlap " << n;
                }
            }
        }
    }
}

// The vector transform in single precision, rounded here to the integer transform's format.
void dctIvFloatRounded(int32_t *data, int points)
{
    alignas(16) float out[kFrameLength];
    dctIvFloat(data, out, points);
    for (int i = 0; i < points; ++i)
        data[i] = static_cast<int32_t>(std::max(-2147483647.0, std::min(2147483647.0, std::nearbyint(double(out[i])))));
}

// The plain integer transform and the vector one, which may be off by a few units in the last
// place of a float at the block's largest value (2^-21 of it) on top of the integer transform's
// tolerance: at full-scale PCM (2^21 in Q6) one more step.
struct DctIvKernel {
    const char *name;
    void (*transform)(int32_t *, int);
    double relative;
};
const DctIvKernel kDctIvKernels[] = {{"plain", dctIv, 0.0}, {"fast", dctIvFloatRounded, 1.0 / (1 << 21)}};

TEST(AacKernelTest, DctIvMatchesItsDefinition)
{
    for (const DctIvKernel &kernel : kDctIvKernels) {
        const uint32_t seed = 4711;
        Lcg lcg(seed);
        std::vector<int32_t> data(1024);
        std::vector<double> exact(1024);
        for (int points : {1024, 128}) {
            for (int32_t amplitude : {300, 3000000, 1000000000}) {
                for (int i = 0; i < points; ++i)
                    data[static_cast<size_t>(i)] = lcg.uniform(-amplitude, amplitude);
                double largest = 0;
                for (int k = 0; k < points; ++k) {
                    double sum = 0;
                    for (int n = 0; n < points; ++n)
                        sum += data[static_cast<size_t>(n)] * std::cos(M_PI / points * (n + 0.5) * (k + 0.5));
                    // The result saturates to 32 bits.
                    exact[static_cast<size_t>(k)] = std::max(-2147483648.0, std::min(2147483647.0, sum / (points / 2)));
                    largest = std::max(largest, std::abs(exact[static_cast<size_t>(k)]));
                }
                kernel.transform(data.data(), points);
                // The output is Q6 PCM: 16 steps of it are a quarter of a sample step.
                const double tolerance = 16.0 + kernel.relative * largest;
                for (int k = 0; k < points; ++k)
                    ASSERT_NEAR(data[static_cast<size_t>(k)], exact[static_cast<size_t>(k)], tolerance)
                        << kernel.name << " points " << points << " amplitude " << amplitude << " k " << k << " seed " << seed;
            }
        }
    }
}

TEST(AacKernelTest, SaturatedDctIvResultsCanBeNegated)
{
    // A full-scale block saturates; the windowing negates results, so none may be -2^31.
    for (int points : {1024, 128}) {
        std::vector<int32_t> data(static_cast<size_t>(points));
        for (int i = 0; i < points; ++i)
            data[static_cast<size_t>(i)] = (i % 3 == 0) ? -INT32_MAX : INT32_MAX;
        dctIv(data.data(), points);
        for (int32_t v : data)
            ASSERT_GE(v, -INT32_MAX) << "points " << points;
        for (int32_t &v : data)
            v = (v % 2) ? -INT32_MAX : INT32_MAX;
        dctIv(data.data(), points);
        for (int32_t v : data)
            ASSERT_GE(v, -INT32_MAX) << "points " << points;
    }
}

// A channel pair with a common long window at 48 kHz whose two bands use the codebooks given.
struct Pair {
    std::unique_ptr<DecoderState> state{new DecoderState{}};
    const RateTables &rate = kRateTables[3];

    Pair(int leftCodebook, int rightCodebook, int msMaskPresent, bool msUsedBit)
    {
        state->commonWindow = 1;
        state->msMaskPresent = static_cast<uint8_t>(msMaskPresent);
        state->msUsed[0][0] = msUsedBit ? 1 : 0;
        for (ChannelData &c : state->channel) {
            c.ics.windowSequence = kOnlyLong;
            c.ics.maxSfb = 1;
            c.ics.groupCount = 1;
            c.ics.groupLength[0] = 1;
        }
        state->channel[0].codebook[0] = static_cast<uint8_t>(leftCodebook);
        state->channel[1].codebook[0] = static_cast<uint8_t>(rightCodebook);
        state->channel[0].hasNoise = leftCodebook == kNoiseCodebook;
        state->channel[1].hasNoise = rightCodebook == kNoiseCodebook;
        state->channel[1].hasIntensity = rightCodebook >= kIntensityOutOfPhase;
        for (int i = 0; i < 4; ++i)
            state->channel[0].spectrum[i] = 1000 * (i + 1) - 2500;
    }
};

TEST(AacKernelTest, IntensityPositionZeroCopiesTheLeftChannel)
{
    struct Case {
        int codebook;
        int msMaskPresent;
        bool msUsedBit;
        int sign;
    } cases[] = {
        {kIntensityInPhase, 0, false, 1},
        {kIntensityOutOfPhase, 0, false, -1},
        {kIntensityInPhase, 1, true, -1},
        {kIntensityOutOfPhase, 1, true, 1},
        {kIntensityInPhase, 2, false, 1},
    };
    for (const Case &c : cases) {
        Pair pair(1, c.codebook, c.msMaskPresent, c.msUsedBit);
        applyStereo(*pair.state, pair.rate);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(pair.state->channel[1].spectrum[i], c.sign * pair.state->channel[0].spectrum[i])
                << "codebook " << c.codebook << " ms " << c.msMaskPresent;
    }
    // Position 4 halves, position -4 doubles.
    Pair halved(1, kIntensityInPhase, 0, false);
    halved.state->channel[1].scale[0] = 4;
    applyStereo(*halved.state, halved.rate);
    EXPECT_EQ(halved.state->channel[1].spectrum[0], -750);
    Pair doubled(1, kIntensityInPhase, 0, false);
    doubled.state->channel[1].scale[0] = -4;
    applyStereo(*doubled.state, doubled.rate);
    EXPECT_EQ(doubled.state->channel[1].spectrum[0], -3000);
}

TEST(AacKernelTest, MidSideSaturatesInsteadOfWrapping)
{
    Pair pair(1, 1, 2, false);
    pair.state->channel[0].spectrum[0] = INT32_MAX;
    pair.state->channel[1].spectrum[0] = INT32_MAX;
    pair.state->channel[0].spectrum[1] = 7;
    pair.state->channel[1].spectrum[1] = 3;
    applyStereo(*pair.state, pair.rate);
    EXPECT_EQ(pair.state->channel[0].spectrum[0], INT32_MAX - 1);
    EXPECT_EQ(pair.state->channel[1].spectrum[0], 0);
    EXPECT_EQ(pair.state->channel[0].spectrum[1], 10);
    EXPECT_EQ(pair.state->channel[1].spectrum[1], 4);
}

TEST(AacKernelTest, NoiseBandsOfAPairShareTheirNoiseWhenMsIsUsed)
{
    struct Case {
        int msMaskPresent;
        bool msUsedBit;
        bool shared;
    } cases[] = {{1, true, true}, {2, false, true}, {1, false, false}, {0, false, false}};
    for (const Case &c : cases) {
        Pair pair(kNoiseCodebook, kNoiseCodebook, c.msMaskPresent, c.msUsedBit);
        pair.state->channel[0].scale[0] = 40;
        pair.state->channel[1].scale[0] = 44;
        applyNoise(*pair.state, pair.rate, 0, 2);
        applyNoise(*pair.state, pair.rate, 1, 2);
        const int32_t *left = pair.state->channel[0].spectrum;
        const int32_t *right = pair.state->channel[1].spectrum;
        double leftEnergy = 0, rightEnergy = 0;
        bool proportional = true;
        for (int i = 0; i < 4; ++i) {
            leftEnergy += double(left[i]) * left[i];
            rightEnergy += double(right[i]) * right[i];
            proportional = proportional && std::abs(right[i] - 2 * left[i]) <= 2;
        }
        // Energy 2^(e/2) in Q5: e = 40 gives 2^20 * 32^2.
        EXPECT_NEAR(leftEnergy / (1024.0 * (1 << 20)), 1.0, 1e-3);
        EXPECT_NEAR(rightEnergy / (1024.0 * (1 << 22)), 1.0, 1e-3);
        EXPECT_EQ(proportional, c.shared) << "ms " << c.msMaskPresent;
        for (int i = 4; i < 1024; ++i)
            ASSERT_EQ(left[i], 0);
    }
}

// Each noise band carries exactly the energy its scale factor asks for, summed over its own
// coefficients only: the band after it holds large values that must not count.
TEST(AacKernelTest, NoiseBandsCarryTheirScaleFactorsEnergy)
{
    std::unique_ptr<DecoderState> state{new DecoderState{}};
    const RateTables &rate = kRateTables[3];
    ChannelData &channel = state->channel[0];
    channel.ics.windowSequence = kOnlyLong;
    channel.ics.maxSfb = 4;
    channel.ics.groupCount = 1;
    channel.ics.groupLength[0] = 1;
    channel.hasNoise = true;
    const uint8_t codebooks[] = {kNoiseCodebook, 1, kNoiseCodebook, kNoiseCodebook};
    const int16_t scales[] = {40, 0, 37, 45};
    for (int b = 0; b < 4; ++b) {
        channel.codebook[b] = codebooks[b];
        channel.scale[b] = scales[b];
    }
    for (int i = 0; i < kFrameLength; ++i)
        channel.spectrum[i] = (i % 2) ? 30000 : -30000;
    applyNoise(*state, rate, 0, 1);

    const uint16_t *offsets = bandOffsets(rate, channel.ics);
    for (int b = 0; b < 4; ++b) {
        double energy = 0, magnitude = 0;
        for (int i = offsets[b]; i < offsets[b + 1]; ++i) {
            energy += double(channel.spectrum[i]) * channel.spectrum[i];
            magnitude += std::abs(double(channel.spectrum[i]));
        }
        if (codebooks[b] != kNoiseCodebook) {
            for (int i = offsets[b]; i < offsets[b + 1]; ++i)
                EXPECT_EQ(std::abs(channel.spectrum[i]), 30000) << "a coded band keeps its values";
            continue;
        }
        // 2^(scale / 2) in Q5 (32^2). Each value is truncated once: at most one unit from the
        // exact value, so the energy is off by at most 2 |v| + 1 per coefficient.
        const double wanted = std::pow(2.0, scales[b] / 2.0) * 1024.0;
        const double width = offsets[b + 1] - offsets[b];
        EXPECT_NEAR(energy, wanted, 2 * magnitude + width + wanted * 1e-7) << "band " << b;
    }
    for (int i = offsets[4]; i < kFrameLength; ++i)
        ASSERT_EQ(std::abs(channel.spectrum[i]), 30000) << "past the last band, at " << i;
}

} // namespace
} // namespace enginetest
