/*
 * Turns ADTS and ADIF headers into stream parameters by reading their fields strictly in order,
 * passing over those that are not needed. Truncated input reads as zeros, so after the leading
 * ADIF id a header is read to its end and the overrun is tested before the values are judged;
 * running short is then reported as underflow and not as a bad header. ADTS results go to a header
 * structure, ADIF results straight into the decoder state.
 */
#include "engines/aacdec/aac_headers.h"

#include "engines/aacdec/aac_tables.h"

namespace aacdec {
namespace {

constexpr uint32_t kAdtsSyncWord = 0xfff;
constexpr uint32_t kAdifId = 0x41444946; // "ADIF"
constexpr int kLowComplexity = 1;

// Both arrays need room for 15 entries, the most a four-bit count can give.
void readElementList(BitReader &reader, int count, uint8_t *isPair, uint8_t *tags)
{
    for (int i = 0; i < count; ++i) {
        isPair[i] = static_cast<uint8_t>(reader.read(1));
        tags[i] = static_cast<uint8_t>(reader.read(4));
    }
}

} // namespace

int64_t findAdtsSync(const uint8_t *data, uint32_t bytes)
{
    // Written as i + 1 so that empty or one-byte input ends the loop at once; bytes - 1 would wrap
    // around for 0.
    for (uint32_t i = 0; i + 1 < bytes; ++i) {
        if (data[i] == 0xff && data[i + 1] > 0xef)
            return i;
    }
    return -1;
}

int32_t readAdtsHeader(BitReader &reader, AdtsHeader &header)
{
    const uint32_t sync = reader.read(12);
    reader.skip(1); // ID: MPEG-4 or MPEG-2, decoded alike
    const uint32_t layer = reader.read(2);
    const bool protectionAbsent = reader.readBit();
    header.profile = static_cast<uint8_t>(reader.read(2));
    header.rateIndex = static_cast<uint8_t>(reader.read(4));
    reader.skip(1);
    header.channelConfiguration = static_cast<uint8_t>(reader.read(3));
    reader.skip(4);
    header.frameLength = static_cast<uint16_t>(reader.read(13));
    reader.skip(11);
    header.rawBlocks = static_cast<uint8_t>(reader.read(2) + 1);
    // Without the checksum the header takes 56 bits, with it 72; the checksum is skipped, not
    // compared.
    if (!protectionAbsent)
        reader.skip(16);
    reader.byteAlign();
    if (reader.overrun())
        return TLV_AACDEC_ERR_UNDERFLOW;
    if (sync != kAdtsSyncWord || layer != 0 || header.profile != kLowComplexity || header.rateIndex >= kRateCount)
        return TLV_AACDEC_ERR_ADTS_HEADER;
    return TLV_AACDEC_OK;
}

int adtsChannels(int configuration)
{
    return configuration == 7 ? 8 : configuration;
}

void readProgramConfig(BitReader &reader, ProgramConfig &program)
{
    program.tag = static_cast<uint8_t>(reader.read(4));
    program.objectType = static_cast<uint8_t>(reader.read(2));
    program.rateIndex = static_cast<uint8_t>(reader.read(4));
    program.frontCount = static_cast<uint8_t>(reader.read(4));
    program.sideCount = static_cast<uint8_t>(reader.read(4));
    program.backCount = static_cast<uint8_t>(reader.read(4));
    program.lfeCount = static_cast<uint8_t>(reader.read(2));
    program.dataCount = static_cast<uint8_t>(reader.read(3));
    program.couplingCount = static_cast<uint8_t>(reader.read(4));
    // The 0x10 marks a mixdown as present, so element 0 is stored as 0x10 and differs from 0 for
    // none.
    program.monoMixdown = reader.readBit() ? static_cast<uint8_t>(0x10 | reader.read(4)) : 0;
    program.stereoMixdown = reader.readBit() ? static_cast<uint8_t>(0x10 | reader.read(4)) : 0;
    program.matrixMixdown = reader.readBit() ? static_cast<uint8_t>(0x10 | reader.read(3)) : 0;
    readElementList(reader, program.frontCount, program.frontIsPair, program.frontTag);
    readElementList(reader, program.sideCount, program.sideIsPair, program.sideTag);
    readElementList(reader, program.backCount, program.backIsPair, program.backTag);
    for (int i = 0; i < program.lfeCount; ++i)
        program.lfeTag[i] = static_cast<uint8_t>(reader.read(4));
    for (int i = 0; i < program.dataCount; ++i)
        program.dataTag[i] = static_cast<uint8_t>(reader.read(4));
    for (int i = 0; i < program.couplingCount; ++i)
        program.couplingTag[i] = static_cast<uint8_t>(reader.read(5));
    reader.byteAlign();
    reader.skip(8 * reader.read(8)); // comment
}

int programChannels(const ProgramConfig &program)
{
    // Each element counts once and each pair once more: one single and one pair in front, a pair
    // at the back and one low-frequency element give 4 + 2 = 6. Data and coupling elements add
    // nothing.
    int channels = program.frontCount + program.sideCount + program.backCount + program.lfeCount;
    for (int i = 0; i < program.frontCount; ++i)
        channels += program.frontIsPair[i];
    for (int i = 0; i < program.sideCount; ++i)
        channels += program.sideIsPair[i];
    for (int i = 0; i < program.backCount; ++i)
        channels += program.backIsPair[i];
    return channels;
}

int32_t readAdifHeader(BitReader &reader, DecoderState &state)
{
    // Split in two because a single read gives at most 31 bits.
    const uint32_t high = reader.read(16);
    if ((high << 16 | reader.read(16)) != kAdifId)
        return TLV_AACDEC_ERR_ADIF_HEADER;
    if (reader.readBit())
        reader.skip(72); // copyright id
    reader.skip(2);      // original/copy, home
    const bool variableRate = reader.readBit();
    reader.skip(23); // bitrate
    const int programs = static_cast<int>(reader.read(4)) + 1;
    int channels = 0;
    bool valid = true;
    for (int p = 0; p < programs; ++p) {
        if (!variableRate)
            reader.skip(20); // adif_buffer_fullness
        // The programs share one structure, so the last one read remains in the state, while rate
        // and profile come from the first.
        ProgramConfig &program = state.program;
        readProgramConfig(reader, program);
        if (p == 0) {
            state.rateIndex = program.rateIndex;
            state.profile = program.objectType;
        }
        // A mismatch is remembered rather than returned, so that the remaining programs are read
        // and underflow can take precedence.
        valid = valid && program.objectType == kLowComplexity && program.couplingCount == 0 &&
                program.rateIndex == state.rateIndex && program.rateIndex < kRateCount;
        channels += programChannels(program);
    }
    reader.byteAlign();
    if (reader.overrun())
        return TLV_AACDEC_ERR_UNDERFLOW;
    if (!valid)
        return TLV_AACDEC_ERR_ADIF_HEADER;
    // Capped because 256 would be stored as 0. The rate table is indexed only after the validity
    // test has confirmed the index.
    state.channels = static_cast<uint8_t>(channels > 255 ? 255 : channels);
    state.sampleRate = kRateTables[state.rateIndex].rate;
    return TLV_AACDEC_OK;
}

} // namespace aacdec
