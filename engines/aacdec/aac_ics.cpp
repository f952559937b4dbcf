/*
 * Reads the side information that precedes a channel's spectral coefficients. Each step prepares
 * the next: readIcsInfo() fixes the window type, the groups and the number of bands, the sections
 * then assign a codebook to each band, and the codebooks decide what readScaleFactors() takes from
 * the input. The window information and the global gain must therefore be in the channel before
 * readIcsSideInfo() runs. Data that is not used is still passed over field by field, or the
 * following fields would be misread.
 */
#include "engines/aacdec/aac_ics.h"

namespace aacdec {
namespace {

// Scale factors are coded as differences, and table value 60 means no change: 62 adds 2 and 57
// takes away 3.
constexpr int kScaleFactorDifferenceZero = 60;
constexpr int kNoiseOffset = 90;
constexpr int kNoiseFirstOffset = 256;

int32_t readSections(BitReader &reader, ChannelData &channel)
{
    const IcsInfo &ics = channel.ics;
    const int pieceBits = isShort(ics) ? 3 : 5;
    const uint32_t escape = (1u << pieceBits) - 1;
    for (int g = 0; g < ics.groupCount; ++g) {
        int band = 0;
        while (band < ics.maxSfb) {
            const uint8_t codebook = static_cast<uint8_t>(reader.read(4));
            int length = 0;
            uint32_t piece;
            // A piece with all bits set says that another follows. In a long window a section of
            // 40 bands is 31 + 9, and one of 31 is 31 + 0. The loop gives up once the length
            // passes maxSfb, which bounds it on damaged input.
            do {
                piece = reader.read(pieceBits);
                length += static_cast<int>(piece);
            } while (piece == escape && length <= ics.maxSfb);
            // Past the end of the input every read is zero: a section of nothing would repeat forever.
            if ((length == 0 && reader.overrun()) || band + length > ics.maxSfb)
                return TLV_AACDEC_ERR_BAND_DATA;
            for (int b = band; b < band + length; ++b)
                channel.codebook[g * kGroupStride + b] = codebook;
            band += length;
        }
    }
    return TLV_AACDEC_OK;
}

void readScaleFactors(BitReader &reader, ChannelData &channel)
{
    const IcsInfo &ics = channel.ics;
    const uint32_t *table = kHuffmanLookup[0];
    // Three running values are kept, one per kind of band, and they carry on from one group to the
    // next. Scale factors start at the global gain, intensity positions at 0.
    int scaleFactor = channel.globalGain;
    int noiseEnergy = channel.globalGain - kNoiseOffset - kNoiseFirstOffset;
    int intensityPosition = 0;
    bool firstNoise = true;
    channel.hasNoise = 0;
    channel.hasIntensity = 0;
    for (int g = 0; g < ics.groupCount; ++g) {
        for (int b = 0; b < ics.maxSfb; ++b) {
            const int slot = g * kGroupStride + b;
            int value = 0;
            switch (channel.codebook[slot]) {
            // These bands have no bits in the stream; their scale is 0 and the running values are
            // untouched.
            case kZeroCodebook:
            case kReservedCodebook:
                break;
            case kNoiseCodebook:
                // The first noise band carries nine plain bits instead of a difference. With a
                // global gain of 100 the start is 100 - 90 - 256 = -246, so a field of 300 gives
                // 54.
                if (firstNoise) {
                    noiseEnergy += static_cast<int>(reader.read(9));
                    firstNoise = false;
                } else {
                    noiseEnergy += static_cast<int>(readHuffman(reader, table)) - kScaleFactorDifferenceZero;
                }
                value = noiseEnergy;
                channel.hasNoise = 1;
                break;
            case kIntensityOutOfPhase:
            case kIntensityInPhase:
                intensityPosition += static_cast<int>(readHuffman(reader, table)) - kScaleFactorDifferenceZero;
                value = intensityPosition;
                channel.hasIntensity = 1;
                break;
            default:
                scaleFactor += static_cast<int>(readHuffman(reader, table)) - kScaleFactorDifferenceZero;
                value = scaleFactor;
                break;
            }
            channel.scale[slot] = static_cast<int16_t>(value);
        }
    }
}

int32_t readPulse(BitReader &reader, const RateTables &rate, ChannelData &channel)
{
    PulseData &pulse = channel.pulse;
    pulse.present = reader.readBit();
    if (!pulse.present)
        return TLV_AACDEC_OK;
    pulse.count = static_cast<uint8_t>(reader.read(2) + 1);
    pulse.startBand = static_cast<uint8_t>(reader.read(6));
    for (int i = 0; i < pulse.count; ++i) {
        pulse.offset[i] = static_cast<uint8_t>(reader.read(5));
        pulse.amplitude[i] = static_cast<uint8_t>(reader.read(4));
    }
    // The six-bit band number can reach 63, so for a long window it is compared with the bands
    // this rate has.
    if (!isShort(channel.ics) && pulse.startBand >= rate.longBands)
        return TLV_AACDEC_ERR_BAND_DATA;
    return TLV_AACDEC_OK;
}

void readTns(BitReader &reader, ChannelData &channel)
{
    TnsData &tns = channel.tns;
    tns.present = reader.readBit();
    if (!tns.present)
        return;
    const bool eightShort = isShort(channel.ics);
    const int windows = eightShort ? 8 : 1;
    const int maxOrder = eightShort ? kTnsMaxOrderShort : kTnsMaxOrderLong;
    // The filters of all windows are packed into one list, so filterCount is needed to tell which
    // belong to which window.
    int stored = 0;
    for (int w = 0; w < windows; ++w) {
        const int filters = static_cast<int>(reader.read(eightShort ? 1 : 2));
        tns.filterCount[w] = static_cast<uint8_t>(filters);
        if (!filters)
            continue;
        const int resolution = 3 + static_cast<int>(reader.read(1));
        for (int f = 0; f < filters; ++f) {
            TnsFilter &filter = tns.filter[stored++];
            filter.resolution = static_cast<uint8_t>(resolution);
            filter.length = static_cast<uint8_t>(reader.read(eightShort ? 4 : 6));
            const int order = static_cast<int>(reader.read(eightShort ? 3 : 5));
            filter.order = static_cast<uint8_t>(order < maxOrder ? order : maxOrder);
            filter.direction = 0;
            if (!order)
                continue;
            filter.direction = static_cast<uint8_t>(reader.read(1));
            const int bits = resolution - static_cast<int>(reader.read(1));
            // Coefficients beyond maxOrder are read and dropped, since their bits must be used up
            // for the next field to be found. Values are two's complement of the given width: with
            // three bits, 5 becomes 5 - 8 = -3 and 3 stays 3.
            for (int i = 0; i < order; ++i) {
                const int raw = static_cast<int>(reader.read(bits));
                const int value = raw >= (1 << (bits - 1)) ? raw - (1 << bits) : raw;
                if (i < maxOrder)
                    filter.coefficient[i] = static_cast<int8_t>(value);
            }
        }
    }
}

// Gain control belongs to the SSR profile: its bits are skipped as ISO/IEC 13818-7 lays them out.
void skipGainControl(BitReader &reader, const IcsInfo &ics)
{
    const int maxBand = static_cast<int>(reader.read(2));
    int windows = 1;
    int firstLocationBits = 5;
    int otherLocationBits = 5;
    switch (ics.windowSequence) {
    case kLongStart:
        windows = 2;
        firstLocationBits = 4;
        otherLocationBits = 2;
        break;
    case kEightShort:
        windows = 8;
        firstLocationBits = 2;
        otherLocationBits = 2;
        break;
    case kLongStop:
        windows = 2;
        firstLocationBits = 4;
        otherLocationBits = 5;
        break;
    default:
        break;
    }
    // With maxBand 0 nothing more is read. Otherwise each adjustment takes four bits and a
    // location: three of them in the first of eight short windows pass over 3 * (4 + 2) = 18 bits.
    for (int band = 1; band <= maxBand; ++band) {
        for (int w = 0; w < windows; ++w) {
            const int adjustments = static_cast<int>(reader.read(3));
            for (int a = 0; a < adjustments; ++a)
                reader.skip(4 + static_cast<uint32_t>(w == 0 ? firstLocationBits : otherLocationBits));
        }
    }
}

} // namespace

int32_t readIcsInfo(BitReader &reader, const RateTables &rate, IcsInfo &ics)
{
    reader.skip(1);
    ics.windowSequence = static_cast<uint8_t>(reader.read(2));
    ics.windowShape = static_cast<uint8_t>(reader.read(1));
    if (isShort(ics)) {
        ics.maxSfb = static_cast<uint8_t>(reader.read(4));
        if (ics.maxSfb > rate.shortBands)
            return TLV_AACDEC_ERR_BAND_DATA;
        const uint32_t grouping = reader.read(7);
        ics.groupCount = 1;
        ics.groupLength[0] = 1;
        // One bit for each window after the first: set joins it to the current group, clear opens
        // a new one. The bits 1100110 give groups of 3, 1, 3 and 1; the lengths add up to 8 for
        // every pattern.
        for (int bit = 6; bit >= 0; --bit) {
            if (grouping & (1u << bit)) {
                ++ics.groupLength[ics.groupCount - 1];
            } else {
                ics.groupLength[ics.groupCount++] = 1;
            }
        }
        return TLV_AACDEC_OK;
    }
    ics.maxSfb = static_cast<uint8_t>(reader.read(6));
    if (ics.maxSfb > rate.longBands)
        return TLV_AACDEC_ERR_BAND_DATA;
    ics.groupCount = 1;
    ics.groupLength[0] = 1;
    // Prediction data is passed over and not applied. There is one flag per band up to the limit,
    // so 49 bands with a limit of 41 skip 41 bits.
    if (reader.readBit()) {
        if (reader.readBit())
            reader.skip(5);
        reader.skip(ics.maxSfb < rate.predictionBands ? ics.maxSfb : rate.predictionBands);
    }
    return TLV_AACDEC_OK;
}

int32_t readIcsSideInfo(BitReader &reader, const RateTables &rate, ChannelData &channel)
{
    int32_t status = readSections(reader, channel);
    if (status != TLV_AACDEC_OK)
        return status;
    // Has no status to return: input that ran out shows in the reader's overrun(), which
    // TLV_AACDEC_DecodeFrame() tests after the block.
    readScaleFactors(reader, channel);
    status = readPulse(reader, rate, channel);
    if (status != TLV_AACDEC_OK)
        return status;
    readTns(reader, channel);
    if (reader.readBit())
        skipGainControl(reader, channel.ics);
    return TLV_AACDEC_OK;
}

} // namespace aacdec
