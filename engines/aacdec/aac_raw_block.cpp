/*
 * Walks the elements of a raw data block up to END and either turns the channel elements into PCM
 * or just counts their channels. readRawBlock dispatches on the element id; readChannelElement
 * parses one or two channels into state.channel, and processChannelElement takes them through
 * stereo, noise, TNS and synthesis. The channel slots are reused by the next element, so an
 * element must be fully processed before another is read. Counting parses through the same state
 * and overwrites its side information, but leaves the noise generator alone.
 */
#include "engines/aacdec/aac_raw_block.h"

#include "engines/aacdec/aac_channel_tools.h"
#include "engines/aacdec/aac_headers.h"
#include "engines/aacdec/aac_ics.h"
#include "engines/aacdec/aac_spectrum.h"
#include "engines/aacdec/aac_synthesis.h"

#include <cstring>

namespace aacdec {
namespace {

enum ElementId : uint8_t {
    kSingleChannel = 0,
    kChannelPair = 1,
    kCoupling = 2,
    kLowFrequency = 3,
    kDataStream = 4,
    kProgramConfig = 5,
    kFill = 6,
    kEnd = 7
};

// Reads the element's channel streams (side information and spectral data); dequantises them
// unless only counting.
int32_t readChannelElement(BitReader &reader, DecoderState &state, const RateTables &rate, int elementChannels,
                           bool decode)
{
    reader.skip(4); // element instance tag
    // Cleared for each element, because applyNoise reads both and would otherwise see the values
    // of an earlier pair.
    state.commonWindow = 0;
    state.msMaskPresent = 0;
    int32_t status;
    if (elementChannels == 2) {
        state.commonWindow = reader.readBit();
        if (state.commonWindow) {
            IcsInfo &ics = state.channel[0].ics;
            if ((status = readIcsInfo(reader, rate, ics)) != TLV_AACDEC_OK)
                return status;
            // With a common window the second channel has no ics_info of its own in the stream, so
            // it takes a copy.
            state.channel[1].ics = ics;
            state.msMaskPresent = static_cast<uint8_t>(reader.read(2));
            std::memset(state.msUsed, 0, sizeof(state.msUsed));
            if (state.msMaskPresent == 1) {
                // One bit per group and band, lowest bit first: band 10 sets bit 2 of byte 1.
                for (int g = 0; g < ics.groupCount; ++g)
                    for (int b = 0; b < ics.maxSfb; ++b)
                        state.msUsed[g][b >> 3] |= static_cast<uint8_t>(reader.read(1) << (b & 7));
            }
        }
    }
    for (int c = 0; c < elementChannels; ++c) {
        ChannelData &channel = state.channel[c];
        channel.globalGain = static_cast<uint8_t>(reader.read(8));
        if (!state.commonWindow && (status = readIcsInfo(reader, rate, channel.ics)) != TLV_AACDEC_OK)
            return status;
        if ((status = readIcsSideInfo(reader, rate, channel)) != TLV_AACDEC_OK)
            return status;
        if ((status = readSpectrum(reader, rate, channel, state.plainPath != 0)) != TLV_AACDEC_OK)
            return status;
        // Truncated input is caught here, before its values are dequantised.
        if (reader.overrun())
            return TLV_AACDEC_ERR_UNDERFLOW;
        if (decode && state.plainPath)
            dequantise(rate, channel);
        else if (decode)
            dequantiseFast(rate, channel);
    }
    return TLV_AACDEC_OK;
}

void processChannelElement(DecoderState &state, const RateTables &rate, int elementChannels, int firstOutput,
                           int channels, int16_t *pcm)
{
    // Stereo works on both channels, so it has to run before either one is synthesised.
    if (elementChannels == 2)
        applyStereo(state, rate);
    for (int c = 0; c < elementChannels; ++c) {
        // Channel c is the position within the element, while firstOutput + c is the output
        // channel: a second single channel element uses slot 0 again but goes to output 1.
        applyNoise(state, rate, c, elementChannels);
        applyTns(rate, state.channel[c]);
        synthesise(state, state.channel[c], firstOutput + c, channels, pcm);
    }
}

void readDataStream(BitReader &reader, DecoderState &state)
{
    reader.skip(4); // element instance tag
    const bool align = reader.readBit();
    // The count reaches at most 255 + 255 = 510 bytes, which fits the 512 of state.dataStream.
    uint32_t count = reader.read(8);
    if (count == 255)
        count += reader.read(8);
    // The alignment bit comes before the count, but the alignment itself takes place after it.
    if (align)
        reader.byteAlign();
    for (uint32_t i = 0; i < count; ++i)
        state.dataStream[i] = static_cast<uint8_t>(reader.read(8));
    state.dataStreamLength = static_cast<uint16_t>(count);
}

void readFill(BitReader &reader, DecoderState &state)
{
    uint32_t count = reader.read(4);
    // The escape byte replaces one of the 15: the largest count is 15 + 255 - 1 = 269, exactly
    // kFillBytes, and an escape byte of 0 gives 14.
    if (count == 15)
        count += reader.read(8) - 1;
    for (uint32_t i = 0; i < count; ++i)
        state.fill[i] = static_cast<uint8_t>(reader.read(8));
    state.fillLength = static_cast<uint16_t>(count);
}

// The element loop shared by decoding and counting. With pcm null the channel elements are only
// read and counted.
int32_t readRawBlock(BitReader &reader, DecoderState &state, int channels, int16_t *pcm, int &decoded)
{
    const RateTables &rate = kRateTables[state.rateIndex];
    decoded = 0;
    for (;;) {
        // Ends the loop on truncated input that never delivers an END element.
        if (reader.overrun())
            return TLV_AACDEC_ERR_UNDERFLOW;
        const uint8_t id = static_cast<uint8_t>(reader.read(3));
        state.previousElement = state.currentElement;
        state.currentElement = id;
        switch (id) {
        case kSingleChannel:
        case kLowFrequency:
        case kChannelPair: {
            const int elementChannels = id == kChannelPair ? 2 : 1;
            // Checked before the element is parsed: kMaxChannels bounds the per-channel state and
            // channels the interleaved pcm. Counting writes no output, so its total may exceed
            // both.
            if (pcm && (decoded + elementChannels > kMaxChannels || decoded + elementChannels > channels))
                return TLV_AACDEC_ERR_CHANNELS;
            const int32_t status = readChannelElement(reader, state, rate, elementChannels, pcm != nullptr);
            if (status != TLV_AACDEC_OK)
                return status;
            if (pcm)
                processChannelElement(state, rate, elementChannels, decoded, channels, pcm);
            decoded += elementChannels;
            break;
        }
        case kCoupling:
            break;
        case kDataStream:
            readDataStream(reader, state);
            break;
        case kProgramConfig:
            readProgramConfig(reader, state.program);
            break;
        case kFill:
            readFill(reader, state);
            break;
        default:
            // Only END reaches this case, as the id has three bits; the id itself may have been
            // read past the end, hence the second check.
            return reader.overrun() ? TLV_AACDEC_ERR_UNDERFLOW : TLV_AACDEC_OK;
        }
    }
}

} // namespace

int32_t decodeRawBlock(BitReader &reader, DecoderState &state, int channels, int16_t *pcm)
{
    int decoded = 0;
    const int32_t status = readRawBlock(reader, state, channels, pcm, decoded);
    if (status != TLV_AACDEC_OK)
        return status;
    // One single channel element with two output channels leaves c = 1, which clears pcm[1],
    // pcm[3] and so on. After an error these samples are not cleared.
    for (int c = decoded; c < channels; ++c)
        for (int n = 0; n < kFrameLength; ++n)
            pcm[c + channels * n] = 0;
    return TLV_AACDEC_OK;
}

int32_t countRawBlockChannels(BitReader &reader, DecoderState &state, int &channels)
{
    // On failure, channels holds the count of the elements read before the error.
    return readRawBlock(reader, state, 0, nullptr, channels);
}

} // namespace aacdec
