#include "engines/aacdec/aac_spectrum.h"

#include "engines/aacdec/aac_fixed.h"
#include "engines/aacdec/aac_ics.h"

#include <cstring>

namespace aacdec {
namespace {

constexpr int kEscapeValue = 16;
// ISO limits escape sequences to 13 bits (values up to 8191).
constexpr int kMaxEscapePrefix = 8;

// Gives the nonzero values among v[0..count) the signs at the top of `signs`, first value first,
// and answers how many sign bits that took.
inline int applySigns(uint32_t signs, int32_t *v, int count)
{
    int used = 0;
    for (int i = 0; i < count; ++i) {
        const int nonzero = v[i] != 0;
        v[i] = (signs & 0x80000000u) && nonzero ? -v[i] : v[i];
        signs <<= nonzero;
        used += nonzero;
    }
    return used;
}

// Escape sequence of codebook 11: N ones, a zero, then N + 4 bits. False when N is too large.
inline bool readEscape(BitReader &reader, int32_t &v)
{
    const int32_t sign = v < 0 ? -1 : 1;
    int prefix = 0;
    while (reader.readBit()) {
        if (++prefix > kMaxEscapePrefix)
            return false;
    }
    v = sign * static_cast<int32_t>((1u << (prefix + 4)) + reader.read(prefix + 4));
    return true;
}

inline bool isEscape(int32_t v) { return v == kEscapeValue || v == -kEscapeValue; }

// The values of a code word of the codebook from its table entry `leaf`, `bits` being the 32 bits
// that start with the word: the sign bits of unsigned codebooks follow the word within them (code
// words of quads are at most 16 bits long, those of pairs 15). Answers the bits the word and its
// signs take.
inline int unpackCodeWord(int codebook, uint32_t leaf, uint32_t bits, int32_t *values)
{
    const int used = static_cast<int>((leaf >> 16) & 0xff);
    if (codebook <= 4) {
        const bool isSigned = codebook <= 2;
        for (int j = 0; j < 4; ++j)
            values[j] = static_cast<int32_t>((leaf >> (12 - 4 * j)) & 0xf) - (isSigned ? 1 : 0);
        return isSigned ? used : used + applySigns(bits << used, values, 4);
    }
    values[0] = static_cast<int32_t>((leaf >> 5) & 0x1f);
    values[1] = static_cast<int32_t>(leaf & 0x1f);
    if (codebook <= 6) {
        values[0] -= 4;
        values[1] -= 4;
        return used;
    }
    return used + applySigns(bits << used, values, 2);
}

constexpr int kDirectBits = 10;

// Per spectral codebook, indexed by the next 10 bits of the stream: the code words that fit in
// them with their sign bits, as their signed values (4-bit fields for quads, 6-bit fields for
// pairs, from bit 8 on) and their whole length in bits 0..4; 0 where the word is longer. Built
// once.
struct DirectCodes {
    uint32_t entry[kReservedCodebook][1 << kDirectBits];

    DirectCodes()
    {
        for (int codebook = 1; codebook < kReservedCodebook; ++codebook) {
            const int count = codebook <= 4 ? 4 : 2;
            const int fieldBits = codebook <= 4 ? 4 : 6;
            const uint32_t fieldMask = (1u << fieldBits) - 1;
            for (uint32_t index = 0; index < (1u << kDirectBits); ++index) {
                const uint32_t bits = index << (32 - kDirectBits);
                int32_t values[4];
                const int used = unpackCodeWord(codebook, lookUpHuffman(bits, kHuffmanLookup[codebook]), bits, values);
                uint32_t &direct = entry[codebook][index];
                direct = 0;
                if (used > kDirectBits)
                    continue;
                direct = static_cast<uint32_t>(used);
                for (int j = 0; j < count; ++j)
                    direct |= (static_cast<uint32_t>(values[j]) & fieldMask) << (8 + fieldBits * j);
            }
        }
    }
};

const DirectCodes &directCodes()
{
    static const DirectCodes built;
    return built;
}

// Decodes width values of one band of one window with the codebook; with Direct, the code words
// that fit take their values and length from DirectCodes in one look-up.
template <bool Direct>
__attribute__((always_inline)) inline bool decodeBand(BitReader &reader, int codebook, int32_t *out, int width)
{
    const uint32_t *table = kHuffmanLookup[codebook];
    const uint32_t *direct = Direct ? directCodes().entry[codebook] : nullptr;
    const bool quads = codebook <= 4;
    const int step = quads ? 4 : 2;
    BitWindow window(reader);
    for (int i = 0; i < width; i += step) {
        const uint32_t bits = window.peek32();
        int32_t *values = out + i;
        const uint32_t found = Direct ? direct[bits >> (32 - kDirectBits)] : 0;
        int used;
        if (found && quads) {
            for (int j = 0; j < 4; ++j)
                values[j] = static_cast<int32_t>(found << (20 - 4 * j)) >> 28;
            used = static_cast<int>(found & 0x1f);
        } else if (found) {
            values[0] = static_cast<int32_t>(found << 18) >> 26;
            values[1] = static_cast<int32_t>(found << 12) >> 26;
            used = static_cast<int>(found & 0x1f);
        } else {
            used = unpackCodeWord(codebook, lookUpHuffman(bits, table), bits, values);
        }
        window.skip(used);
        if (codebook == kEscapeCodebook && (isEscape(values[0]) || isEscape(values[1]))) {
            window.sync();
            if ((isEscape(values[0]) && !readEscape(reader, values[0])) ||
                (isEscape(values[1]) && !readEscape(reader, values[1])))
                return false;
            window.sync();
        }
    }
    window.sync();
    return true;
}

// decodeBand on a copy of the reader, which the compiler keeps in registers.
bool readBand(BitReader &stream, int codebook, int32_t *out, int width, bool plain)
{
    BitReader reader = stream;
    const bool decoded = plain ? decodeBand<false>(reader, codebook, out, width)
                               : decodeBand<true>(reader, codebook, out, width);
    stream = reader;
    return decoded;
}

inline bool hasSpectrum(int codebook)
{
    return codebook > kZeroCodebook && codebook < kReservedCodebook;
}

int32_t applyPulses(const RateTables &rate, ChannelData &channel)
{
    const PulseData &pulse = channel.pulse;
    int position = rate.longOffsets[pulse.startBand];
    for (int i = 0; i < pulse.count; ++i) {
        position += pulse.offset[i];
        if (position >= kFrameLength)
            return TLV_AACDEC_ERR_BAND_DATA;
        int32_t &q = channel.spectrum[position];
        q = q > 0 ? q + pulse.amplitude[i] : q - pulse.amplitude[i];
    }
    return TLV_AACDEC_OK;
}

} // namespace

int32_t readSpectrum(BitReader &reader, const RateTables &rate, ChannelData &channel, bool plain)
{
    const IcsInfo &ics = channel.ics;
    const uint16_t *offsets = bandOffsets(rate, ics);
    int32_t *spectrum = channel.spectrum;
    std::memset(spectrum, 0, sizeof(channel.spectrum));
    if (!isShort(ics)) {
        for (int b = 0; b < ics.maxSfb; ++b) {
            const int codebook = channel.codebook[b];
            if (hasSpectrum(codebook) &&
                !readBand(reader, codebook, spectrum + offsets[b], offsets[b + 1] - offsets[b], plain))
                return TLV_AACDEC_ERR_BAND_DATA;
        }
        return channel.pulse.present ? applyPulses(rate, channel) : TLV_AACDEC_OK;
    }
    int window = 0;
    for (int g = 0; g < ics.groupCount; ++g) {
        for (int b = 0; b < ics.maxSfb; ++b) {
            const int codebook = channel.codebook[g * kGroupStride + b];
            if (!hasSpectrum(codebook))
                continue;
            for (int w = 0; w < ics.groupLength[g]; ++w) {
                int32_t *block = spectrum + (window + w) * kShortLength;
                if (!readBand(reader, codebook, block + offsets[b], offsets[b + 1] - offsets[b], plain))
                    return TLV_AACDEC_ERR_BAND_DATA;
            }
        }
        window += ics.groupLength[g];
    }
    return window == 8 ? TLV_AACDEC_OK : TLV_AACDEC_ERR_BAND_DATA;
}

namespace {

const int32_t kPow14[4] = {0x40000000, 0x4c1bf829, 0x5a82799a, 0x6ba27e65};
// x^(4/3) on a mantissa normalised to [2^30, 2^31): below sqrt(1/2) and from it on.
constexpr int32_t kSqrtHalf = 0x5a82799a;
const int32_t kPoly43Low[5] = {698400169, -1339144152, 1498917403, 594299277, -11003815};
const int32_t kPoly43High[5] = {277160291, -751569244, 1189691531, 667078384, -17467468};
// 2^(-s/3) split into an exponent and a Q31 fraction for the normalising shift s.
const int kPow2Exponent[8] = {14, 13, 11, 10, 9, 7, 6, 5};
const int32_t kPow2Fraction[8] = {1704458900, 1352829926, 2147483647, 1704458900,
                                  1352829926, 2147483647, 1704458900, 1352829926};

} // namespace

int32_t dequantiseValue(int32_t q, int scaleFactor)
{
    const int t = scaleFactor - 100;
    const int d = t >> 2;
    const int k = t & 3;
    const uint32_t m = magnitude(q);
    int32_t value;
    int shift;
    if (m < 4) {
        value = kPow43Pow14[k][m];
        shift = 23 - d;
    } else if (m < 16) {
        value = kPow43Pow14[k][m];
        shift = 20 - d;
    } else if (m < 64) {
        value = mulShift32(kPow43[m - 16], kPow14[k]);
        shift = 16 - d;
    } else {
        int32_t x = static_cast<int32_t>(m << 17);
        int s = 0;
        if (x < 0x08000000) {
            x *= 16;
            s += 4;
        }
        if (x < 0x20000000) {
            x *= 4;
            s += 2;
        }
        if (x < 0x40000000) {
            x *= 2;
            s += 1;
        }
        const int32_t *poly = x < kSqrtHalf ? kPoly43Low : kPoly43High;
        int32_t y = poly[0];
        for (int i = 1; i < 5; ++i)
            y = mulShift32(y, x) + poly[i];
        y = mulShift32(y, kPow2Fraction[s]) * 8;
        value = mulShift32(y, kPow14[k]);
        shift = 19 - d - kPow2Exponent[s];
    }
    value = scaleByPowerOfTwo(value, shift);
    return q < 0 ? -value : value;
}

namespace {

// Calls dequantiseBand(scale factor, first band, width, windows) for every band with spectral
// data, once per window group: the group's windows hold the band kShortLength values apart.
template <typename DequantiseBand>
void forEachCodedBand(const RateTables &rate, ChannelData &channel, DequantiseBand dequantiseBand)
{
    const IcsInfo &ics = channel.ics;
    const uint16_t *offsets = bandOffsets(rate, ics);
    int window = 0;
    for (int g = 0; g < ics.groupCount; ++g) {
        for (int b = 0; b < ics.maxSfb; ++b) {
            const int slot = g * kGroupStride + b;
            if (hasSpectrum(channel.codebook[slot]))
                dequantiseBand(channel.scale[slot], channel.spectrum + window * kShortLength + offsets[b],
                               offsets[b + 1] - offsets[b], static_cast<int>(ics.groupLength[g]));
        }
        window += ics.groupLength[g];
    }
}

} // namespace

void dequantise(const RateTables &rate, ChannelData &channel)
{
    forEachCodedBand(rate, channel, [](int scaleFactor, int32_t *first, int width, int windows) {
        // Magnitudes below 16, by far the most common, take one table value and one shift when
        // both shifts are plain right shifts (scale factors 68 to 179).
        const int t = scaleFactor - 100;
        const int32_t *pow43 = kPow43Pow14[t & 3];
        const int smallShift = 23 - (t >> 2);
        const int mediumShift = 20 - (t >> 2);
        const bool plain = mediumShift >= 1 && smallShift <= 31;
        for (int w = 0; w < windows; ++w) {
            int32_t *band = first + w * kShortLength;
            for (int i = 0; i < width; ++i) {
                const int32_t q = band[i];
                if (!q)
                    continue;
                const uint32_t m = magnitude(q);
                int32_t v;
                if (plain && m < 16)
                    v = pow43[m] >> (m < 4 ? smallShift : mediumShift);
                else
                    v = dequantiseValue(static_cast<int32_t>(m), scaleFactor);
                band[i] = q < 0 ? -v : v;
            }
        }
    });
}

namespace {

constexpr int kSmallLimit = 15;
constexpr int kScaleFactors = 256;

// The values of -15..15 for every scale factor 0..255, as dequantiseValue gives them, built once.
struct SmallValues {
    int32_t value[kScaleFactors][2 * kSmallLimit + 1];

    SmallValues()
    {
        for (int sf = 0; sf < kScaleFactors; ++sf)
            for (int q = -kSmallLimit; q <= kSmallLimit; ++q)
                value[sf][q + kSmallLimit] = dequantiseValue(q, sf);
    }
};

const SmallValues &smallValues()
{
    static const SmallValues built;
    return built;
}

} // namespace

void dequantiseFast(const RateTables &rate, ChannelData &channel)
{
    const SmallValues &small = smallValues();
    forEachCodedBand(rate, channel, [&small](int scaleFactor, int32_t *first, int width, int windows) {
        // Scale factors outside 0..255 come only from broken streams: their row is made here.
        int32_t own[2 * kSmallLimit + 1];
        const int32_t *row = own;
        if (scaleFactor >= 0 && scaleFactor < kScaleFactors) {
            row = small.value[scaleFactor];
        } else {
            for (int q = -kSmallLimit; q <= kSmallLimit; ++q)
                own[q + kSmallLimit] = dequantiseValue(q, scaleFactor);
        }
        for (int w = 0; w < windows; ++w) {
            int32_t *band = first + w * kShortLength;
            for (int i = 0; i < width; ++i) {
                const int32_t q = band[i];
                const uint32_t at = static_cast<uint32_t>(q + kSmallLimit);
                band[i] = at <= 2 * kSmallLimit ? row[at] : dequantiseValue(q, scaleFactor);
            }
        }
    });
}

} // namespace aacdec
