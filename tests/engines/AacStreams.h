#pragma once

#include "engines/GuardedBlock.h"
#include "engines/aacdec/tlv_aacdec.h"

#include <cstdint>
#include <string>
#include <vector>

namespace enginetest {

// Which kernels a decoder runs: the vector ones it has by default, or the plain integer ones.
enum class AacPath { Fast, Plain };

// A decoder in a guarded block of exactly the reported size.
class AacDecoder
{
public:
    explicit AacDecoder(AacPath path = AacPath::Fast);
    // One DecodeFrame call on input[0..bytes) into a 2048-sample buffer with guard samples.
    int32_t decode(const uint8_t *input, size_t bytes);
    const TLV_AACDEC_FRAME_IO &io() const { return io_; }
    const int16_t *pcm() const { return pcm_.data(); }
    // Guard bytes after the block and guard samples after the output are untouched.
    bool guardsIntact() const;

private:
    GuardedBlock block_;
    void *handle_ = nullptr;
    std::vector<int16_t> pcm_;
    TLV_AACDEC_FRAME_IO io_{};
};

// A whole stream decoded call after call until a call fails.
struct AacDecoded {
    std::vector<int16_t> pcm;
    std::vector<int32_t> statuses; // every call's status, the failing last one included
    size_t consumed = 0;
    uint32_t channels = 0;
    uint32_t sampleRate = 0;
    bool guardsIntact = true;
};
AacDecoded decodeStream(const std::vector<uint8_t> &stream, AacPath path = AacPath::Fast);

// Most significant bit first, as the decoder reads.
class BitWriter
{
public:
    void put(uint32_t value, int bits);
    void alignToByte();
    size_t bitCount() const { return bits_; }
    const std::vector<uint8_t> &bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    size_t bits_ = 0;
};

struct AdtsFields {
    int profile = 1;
    int rateIndex = 8;
    int channelConfiguration = 1;
    int rawBlocks = 1;
    int layer = 0;
};
// An ADTS frame (no CRC) around the given raw data blocks.
std::vector<uint8_t> adtsFrame(const AdtsFields &fields, const std::vector<uint8_t> &payload);

// The raw data blocks of an ADTS stream without CRC, one per frame, rewrapped behind an ADIF header
// with one program configuration element of `channels` channels (and the given object type and
// number of coupling elements).
std::vector<uint8_t> adifFromAdts(const std::vector<uint8_t> &adts, int channels, int objectType = 1,
                                  int couplingElements = 0);

// Oracle helpers: files in the test's private world, commands through the shell.
std::string worldFile(const std::string &name);
std::vector<uint8_t> readBytes(const std::string &path);
std::vector<int16_t> readSamples(const std::string &path);
void writeBytes(const std::string &path, const std::vector<uint8_t> &bytes);
bool runCommand(const std::string &command);

} // namespace enginetest
