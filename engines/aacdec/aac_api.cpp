/*
 * Decodes AAC through a C interface in which the caller supplies the decoder's memory and gets one
 * raw data block decoded per call. The memory is sized, then prepared once, and its address serves
 * as the handle. A decode call starts at the beginning of the given input, reads a header when one
 * is due, decodes the block and reports how far to advance. The format and the count of blocks
 * left in a frame are stored only after success, so a failed first call detects the format anew.
 */
#include "engines/aacdec/aac_headers.h"
#include "engines/aacdec/aac_plain_path.h"
#include "engines/aacdec/aac_raw_block.h"
#include "engines/aacdec/aac_state.h"
#include "engines/aacdec/aac_tables.h"
#include "engines/aacdec/tlv_aacdec.h"

#include <cstring>

namespace {

using namespace aacdec;

// Input comes in whole bytes, so this asks for at least four: three give only 24 bits.
constexpr uint32_t kMinimumFirstBits = 25;

// Reads the ADTS header in front of the next raw data block when the current frame has none left.
// Changes nothing in the state: the caller commits `header` once the block decoded.
int32_t readNextAdtsFrame(BitReader &reader, DecoderState &state, const TLV_AACDEC_FRAME_IO &io, AdtsHeader &header,
                          int &channels)
{
    const int64_t sync = findAdtsSync(io.input, io.input_bytes);
    if (sync < 0)
        return TLV_AACDEC_ERR_UNDERFLOW;
    // Bytes before the sync word are passed over and later count as consumed, because the position
    // is measured from the start of the input.
    reader.setPosition(static_cast<uint64_t>(sync) * 8);
    int32_t status = readAdtsHeader(reader, header);
    if (status != TLV_AACDEC_OK)
        return status;
    channels = adtsChannels(header.channelConfiguration);
    if (channels != 0)
        return TLV_AACDEC_OK;
    // Configuration 0 leaves the channel count to the block itself. Once such a frame was
    // accepted, the stored count is reused instead of counting again.
    if (state.channelsFromBlock) {
        channels = state.channels;
        return TLV_AACDEC_OK;
    }
    // The count runs with the new header's rate index in the state. The old index and the position
    // are put back before the status is looked at, so that decoding can read the same block from
    // its start.
    const uint64_t blockStart = reader.position();
    const uint8_t rateIndex = state.rateIndex;
    state.rateIndex = header.rateIndex;
    status = countRawBlockChannels(reader, state, channels);
    state.rateIndex = rateIndex;
    reader.setPosition(blockStart);
    if (status != TLV_AACDEC_OK)
        return status;
    return channels == 0 ? TLV_AACDEC_ERR_CHANNEL_MAP : TLV_AACDEC_OK;
}

} // namespace

extern "C" int32_t TLV_AACDEC_GetMemSize(const void *parameters, TLV_AACDEC_MEM *mem)
{
    if (!parameters || !mem)
        return TLV_AACDEC_ERR_NULL_ARG;
    mem->base = nullptr;
    mem->size = TLV_AACDEC_MEM_SIZE;
    mem->alignment = TLV_AACDEC_MEM_ALIGNMENT;
    return TLV_AACDEC_OK;
}

extern "C" int32_t TLV_AACDEC_Create(const void *parameters, const TLV_AACDEC_MEM *mem, void **handle)
{
    if (!parameters || !mem || !handle)
        return TLV_AACDEC_ERR_NULL_ARG;
    // A block smaller than the state, or one the state cannot be aligned in, is no memory at all.
    if (!mem->base || mem->size < TLV_AACDEC_MEM_SIZE ||
        reinterpret_cast<uintptr_t>(mem->base) % TLV_AACDEC_MEM_ALIGNMENT != 0)
        return TLV_AACDEC_ERR_NULL_MEM;
    // The zeros are the initial state: blocksLeft is 0, so the first ADTS call reads a header.
    // Nothing is allocated here, so the handle lives as long as the caller's memory.
    std::memset(mem->base, 0, mem->size);
    auto *block = static_cast<uint8_t *>(mem->base);
    auto *header = reinterpret_cast<BlockHeader *>(block);
    header->state = reinterpret_cast<DecoderState *>(block + kStateOffset);
    *handle = mem->base;
    return TLV_AACDEC_OK;
}

extern "C" int32_t TLV_AACDEC_DecodeFrame(void *handle, TLV_AACDEC_FRAME_IO *io)
{
    if (!handle || !static_cast<BlockHeader *>(handle)->state)
        return TLV_AACDEC_ERR_NULL_HANDLE;
    if (!io)
        return TLV_AACDEC_ERR_NULL_ARG;
    io->consumed_bytes = 0;
    io->output_bytes = 0;
    if (!io->input || !io->output)
        return TLV_AACDEC_ERR_NULL_ARG;
    DecoderState &state = *static_cast<BlockHeader *>(handle)->state;
    BitReader reader(io->input, io->input_bytes);

    uint8_t format = state.format;
    if (format == kFormatUnknown) {
        if (reader.bitsAvailable() < kMinimumFirstBits)
            return TLV_AACDEC_ERR_UNDERFLOW;
        if (io->input_bytes >= 4 && std::memcmp(io->input, "ADIF", 4) == 0) {
            const int32_t status = readAdifHeader(reader, state);
            if (status != TLV_AACDEC_OK)
                return status;
            format = kFormatAdif;
        } else {
            format = kFormatAdts;
        }
    }

    AdtsHeader adts{};
    int channels = state.channels;
    const bool newAdtsFrame = format == kFormatAdts && state.blocksLeft == 0;
    if (newAdtsFrame) {
        const int32_t status = readNextAdtsFrame(reader, state, *io, adts, channels);
        if (status != TLV_AACDEC_OK)
            return status;
    }
    if (channels < 1 || channels > kMaxChannels)
        return TLV_AACDEC_ERR_CHANNELS;
    if (newAdtsFrame) {
        // The block is decoded against the state, so the header's values must be in it first.
        state.channelsFromBlock = state.channelsFromBlock || adts.channelConfiguration == 0;
        state.channels = static_cast<uint8_t>(channels);
        state.rateIndex = adts.rateIndex;
        state.sampleRate = kRateTables[adts.rateIndex].rate;
        state.profile = adts.profile;
    }

    int32_t status = decodeRawBlock(reader, state, channels, io->output);
    if (status != TLV_AACDEC_OK)
        return status;
    reader.byteAlign();
    if (reader.overrun())
        return TLV_AACDEC_ERR_UNDERFLOW;

    state.format = format;
    // A header announcing two blocks sets 2 and this call leaves 1; the next call reads no header
    // and leaves 0, so the one after looks for a sync word.
    if (newAdtsFrame)
        state.blocksLeft = adts.rawBlocks;
    if (format == kFormatAdts)
        --state.blocksLeft;
    io->consumed_bytes = static_cast<uint32_t>(reader.position() / 8);
    io->output_bytes = static_cast<uint32_t>(channels) * kFrameLength * 2;
    io->channels = static_cast<uint32_t>(channels);
    io->sample_rate = state.sampleRate;
    io->profile = state.profile;
    return TLV_AACDEC_OK;
}

// The handle must come from a successful create. The switch stays in the state until it is set
// again.
void aacdec::usePlainPath(void *handle, bool plain)
{
    static_cast<BlockHeader *>(handle)->state->plainPath = plain ? 1 : 0;
}
