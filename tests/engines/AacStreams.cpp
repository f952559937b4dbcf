/*
 * Runs the decoder over whole in-memory streams and builds the ADTS and ADIF bytes to feed it. The
 * decoder object owns the codec's working memory and an output buffer with guard samples behind
 * it; the stream loop hands it the unread rest again and again, collecting samples and statuses
 * until a call fails or consumes nothing. The bit writer underlies both header builders, which
 * append payloads as whole bytes. Small helpers at the end move files and run shell commands for
 * the tests.
 */
#include "engines/AacStreams.h"

#include "engines/aacdec/aac_plain_path.h"

#include "support/TestWorld.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

namespace enginetest {
namespace {

// Room for one block of 1024 samples in each of two channels.
constexpr size_t kOutputSamples = 2048;
constexpr size_t kGuardSamples = 256;
constexpr int16_t kGuardSample = 0x5a5a;

} // namespace

// The memory is poisoned before the decoder is created, so state that creation leaves unset shows
// up as 0xcd bytes instead of lucky zeros. Poisoning later would destroy the decoder's state.
AacDecoder::AacDecoder(AacPath path) : block_(TLV_AACDEC_MEM_SIZE), pcm_(kOutputSamples + kGuardSamples, kGuardSample)
{
    const char parameters[16] = {};
    TLV_AACDEC_MEM mem{};
    TLV_AACDEC_GetMemSize(parameters, &mem);
    mem.base = block_.base();
    block_.poison(0xcd);
    TLV_AACDEC_Create(parameters, &mem, &handle_);
    if (handle_)
        aacdec::usePlainPath(handle_, path == AacPath::Plain);
}

int32_t AacDecoder::decode(const uint8_t *input, size_t bytes)
{
    io_ = TLV_AACDEC_FRAME_IO{};
    io_.input = input;
    io_.input_bytes = static_cast<uint32_t>(bytes);
    io_.output = pcm_.data();
    // Nonzero markers keep a count that the decoder never writes from passing for a real zero.
    io_.consumed_bytes = 0xdead;
    io_.output_bytes = 0xdead;
    return TLV_AACDEC_DecodeFrame(handle_, &io_);
}

bool AacDecoder::guardsIntact() const
{
    for (size_t i = kOutputSamples; i < pcm_.size(); ++i)
        if (pcm_[i] != kGuardSample)
            return false;
    return block_.guardsIntact();
}

AacDecoded decodeStream(const std::vector<uint8_t> &stream, AacPath path)
{
    AacDecoded result;
    AacDecoder decoder(path);
    for (;;) {
        // Each call sees exactly the rest of the stream, in a buffer of its own size, so that a
        // read past it is an AddressSanitizer finding.
        const size_t left = stream.size() - result.consumed;
        // At the end of the stream the decoder still gets a valid pointer, with a length of 0.
        std::unique_ptr<uint8_t[]> rest(new uint8_t[left ? left : 1]);
        if (left)
            std::memcpy(rest.get(), stream.data() + result.consumed, left);
        const int32_t status = decoder.decode(rest.get(), left);
        // Recorded before the check, so the last entry is the status that ended the loop; a failed
        // call adds no samples and no consumed bytes.
        result.statuses.push_back(status);
        if (status != TLV_AACDEC_OK)
            break;
        const TLV_AACDEC_FRAME_IO &io = decoder.io();
        result.pcm.insert(result.pcm.end(), decoder.pcm(), decoder.pcm() + io.output_bytes / 2);
        result.consumed += io.consumed_bytes;
        result.channels = io.channels;
        result.sampleRate = io.sample_rate;
        // Without progress the next call would see the same input, and the loop might never end.
        if (io.consumed_bytes == 0)
            break;
    }
    result.guardsIntact = decoder.guardsIntact();
    return result;
}

// Writes the low bits of value, highest first, opening a zero byte at each byte boundary. For
// example, 0xfff in 12 bits, then 0 in 3 bits and 1 in 1 bit, gives 0xff 0xf1.
void BitWriter::put(uint32_t value, int bits)
{
    for (int i = bits - 1; i >= 0; --i) {
        if (bits_ % 8 == 0)
            bytes_.push_back(0);
        if ((value >> i) & 1)
            bytes_.back() |= static_cast<uint8_t>(0x80 >> (bits_ % 8));
        ++bits_;
    }
}

void BitWriter::alignToByte()
{
    // The unused bits of the last byte are already zero, so moving the count is enough: 13 bits in
    // 2 bytes become 16.
    bits_ = bytes_.size() * 8;
}

std::vector<uint8_t> adtsFrame(const AdtsFields &fields, const std::vector<uint8_t> &payload)
{
    BitWriter w;
    w.put(0xfff, 12);
    w.put(0, 1);
    w.put(static_cast<uint32_t>(fields.layer), 2);
    w.put(1, 1); // no CRC
    w.put(static_cast<uint32_t>(fields.profile), 2);
    w.put(static_cast<uint32_t>(fields.rateIndex), 4);
    w.put(0, 1);
    w.put(static_cast<uint32_t>(fields.channelConfiguration), 3);
    w.put(0, 4);
    // The length counts the 7 header bytes too, and its 13 bits limit a frame to 8191 bytes. The
    // header fields add up to 56 bits, so the payload starts on a byte boundary.
    w.put(static_cast<uint32_t>(7 + payload.size()), 13);
    w.put(0x7ff, 11);
    w.put(static_cast<uint32_t>(fields.rawBlocks - 1), 2);
    std::vector<uint8_t> frame = w.bytes();
    frame.insert(frame.end(), payload.begin(), payload.end());
    return frame;
}

// Needs at least one frame header, from which it takes the rate index; payloads are then joined
// without their headers, which must be the 7-byte kind without CRC.
std::vector<uint8_t> adifFromAdts(const std::vector<uint8_t> &adts, int channels, int objectType, int couplingElements)
{
    BitWriter w;
    for (char c : std::string("ADIF"))
        w.put(static_cast<uint8_t>(c), 8);
    w.put(0, 1);      // no copyright id
    w.put(0, 2);      // original/copy, home
    w.put(1, 1);      // variable rate: no buffer fullness
    w.put(0, 23);     // bitrate
    w.put(0, 4);      // one program configuration element
    w.put(0, 4);      // element tag
    w.put(static_cast<uint32_t>(objectType), 2);
    w.put((adts[2] >> 2) & 0xf, 4);
    w.put(1, 4);      // one front element
    // No side, back, LFE or data elements.
    w.put(0, 4);
    w.put(0, 4);
    w.put(0, 2);
    w.put(0, 3);
    w.put(static_cast<uint32_t>(couplingElements), 4);
    w.put(0, 3);      // no mixdowns
    w.put(channels == 2 ? 1 : 0, 1);
    w.put(0, 4);
    for (int i = 0; i < couplingElements; ++i)
        w.put(0, 5);
    // The comment length must start on a byte boundary: without coupling elements the header has
    // 102 bits here and is padded to 104.
    w.alignToByte();
    w.put(0, 8);      // no comment
    std::vector<uint8_t> adif = w.bytes();
    for (size_t pos = 0; pos + 7 <= adts.size();) {
        // The 13-bit length spans three bytes: 0x2e and 0x7f after two zero bits give 46 * 8 + 3 =
        // 371, so 364 payload bytes are copied.
        const size_t length = static_cast<size_t>((adts[pos + 3] & 3) << 11 | adts[pos + 4] << 3 | adts[pos + 5] >> 5);
        adif.insert(adif.end(), adts.begin() + static_cast<std::ptrdiff_t>(pos + 7),
                    adts.begin() + static_cast<std::ptrdiff_t>(pos + length));
        pos += length;
    }
    return adif;
}

std::string worldFile(const std::string &name)
{
    return keldratest::worldRoot() + "/" + name;
}

std::vector<uint8_t> readBytes(const std::string &path)
{
    // A file that can't be opened yields an empty vector.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<int16_t> readSamples(const std::string &path)
{
    const std::vector<uint8_t> bytes = readBytes(path);
    // An odd last byte is dropped; samples are taken in the host's byte order.
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

void writeBytes(const std::string &path, const std::vector<uint8_t> &bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool runCommand(const std::string &command)
{
    // The command goes through the shell, so redirections work.
    return std::system(command.c_str()) == 0;
}

} // namespace enginetest
