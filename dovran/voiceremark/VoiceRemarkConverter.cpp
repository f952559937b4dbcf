/*
 * Turns a picture's AAC remark into a 16-bit PCM WAV file in the temp folder. convert stores the
 * AAC bytes in a working file, leaves room for the WAV header, lets decodeAacFile append samples
 * frame by frame, and then writes the real header, whose values are known only at the end. Any
 * outcome but Converted removes the WAV. The paths follow from the temp folder and the picture id
 * alone, so another converter for the same id finds the same files.
 */
#include "dovran/voiceremark/VoiceRemarkConverter.h"

#include "dovran/base/settings/LocationsSetting.h"
#include "engines/aacdec/tlv_aacdec.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace Orlune {
namespace {

const char kAacName[] = "temp.aac";
const char kWavName[] = "temp.wav";
constexpr int kWavHeaderBytes = 44;
// The decoder's input window: larger than any ADTS frame (13-bit length), so that a call only
// runs out of input at the end of the file.
constexpr qint64 kInputWindow = 8192;
constexpr int kMaxOutputBytes = 2 * 1024 * 2;

struct AlignedFree {
    void operator()(void *p) const { std::free(p); }
};
using AlignedBlock = std::unique_ptr<void, AlignedFree>;

AlignedBlock allocateAligned(std::uint32_t size, std::uint32_t alignment)
{
    // Accepts powers of two only: 8 & 7 is 0 and passes, 12 & 11 is 8 and gives a null block.
    if (alignment == 0 || (alignment & (alignment - 1)) != 0)
        return AlignedBlock();
    // std::aligned_alloc expects a size that is a multiple of the alignment, so 100 bytes at
    // alignment 16 become 112.
    return AlignedBlock(std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment));
}

QByteArray wavHeader(std::uint32_t sampleRate, std::uint32_t channels, std::uint32_t dataBytes)
{
    uchar h[kWavHeaderBytes] = {};
    std::memcpy(h, "RIFF", 4);
    // The RIFF size counts what follows its own field: the 44 header bytes less the first 8, plus
    // the samples.
    qToLittleEndian<quint32>(36 + dataBytes, h + 4);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    qToLittleEndian<quint32>(16, h + 16);
    qToLittleEndian<quint16>(1, h + 20);
    qToLittleEndian<quint16>(static_cast<quint16>(channels), h + 22);
    qToLittleEndian<quint32>(sampleRate, h + 24);
    // Bytes per second: 16000 Hz mono gives 32000, and the next field, bytes per sample of all
    // channels, is then 2.
    qToLittleEndian<quint32>(sampleRate * channels * 2, h + 28);
    qToLittleEndian<quint16>(static_cast<quint16>(channels * 2), h + 32);
    qToLittleEndian<quint16>(16, h + 34);
    std::memcpy(h + 36, "data", 4);
    qToLittleEndian<quint32>(dataBytes, h + 40);
    return QByteArray(reinterpret_cast<const char *>(h), kWavHeaderBytes);
}

} // namespace

// Id and file name run together without a separator: the id p1 gives p1temp.wav.
VoiceRemarkConverter::VoiceRemarkConverter(const QString &pictureId)
    : m_stem(LocationsSetting::tempPath() + pictureId)
{
}

QString VoiceRemarkConverter::aacPath() const { return m_stem + QLatin1String(kAacName); }
QString VoiceRemarkConverter::wavPath() const { return m_stem + QLatin1String(kWavName); }

VoiceRemarkConverter::Outcome VoiceRemarkConverter::convert(const std::vector<std::uint8_t> &aac) const
{
    const std::atomic<bool> never{false};
    return convert(aac, never);
}

VoiceRemarkConverter::Outcome VoiceRemarkConverter::convert(const std::vector<std::uint8_t> &aac,
                                                            const std::atomic<bool> &cancelled) const
{
    // The old WAV goes first, so that an early return cannot leave an earlier result to be played
    // as this one.
    QFile::remove(wavPath());
    if (aac.empty() || !QDir().mkpath(LocationsSetting::tempPath()))
        return Unreadable;
    {
        // The inner scope closes the file, which writes out its buffer before decodeAacFile opens
        // it again.
        QFile file(aacPath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return Unreadable;
        const qint64 size = static_cast<qint64>(aac.size());
        if (file.write(reinterpret_cast<const char *>(aac.data()), size) != size)
            return Unreadable;
    }
    QFile wav(wavPath());
    if (!wav.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return Unreadable;
    std::uint32_t sampleRate = 0;
    std::uint32_t channels = 0;
    // The zeros hold the header's place so that samples start at byte 44. Until the real header is
    // written, readWavFormat refuses the file.
    Outcome outcome = wav.write(QByteArray(kWavHeaderBytes, '\0')) == kWavHeaderBytes
        ? decodeAacFile(wav, sampleRate, channels, cancelled)
        : Unreadable;
    const qint64 dataBytes = wav.size() - kWavHeaderBytes;
    // The flush brings a failed buffered write to light while the outcome can still change.
    if (outcome == Converted
        && (!wav.seek(0) || wav.write(wavHeader(sampleRate, channels, std::uint32_t(dataBytes))) != kWavHeaderBytes
            || !wav.flush()))
        outcome = Unreadable;
    wav.close();
    if (outcome != Converted)
        wav.remove();
    return outcome;
}

// Files that were not made do no harm here: QFile::remove then just returns false.
void VoiceRemarkConverter::remove() const
{
    QFile::remove(aacPath());
    QFile::remove(wavPath());
}

// Runs a sliding window over the AAC file: fill it, decode one frame, write the samples, move the
// unread rest to the front. sampleRate and channels end with the last decoded frame's values.
VoiceRemarkConverter::Outcome VoiceRemarkConverter::decodeAacFile(QFile &wav, std::uint32_t &sampleRate,
                                                                  std::uint32_t &channels,
                                                                  const std::atomic<bool> &cancelled) const
{
    QFile aac(aacPath());
    if (!aac.open(QIODevice::ReadOnly))
        return Unreadable;
    const char parameters[16] = {};
    TLV_AACDEC_MEM mem{};
    if (TLV_AACDEC_GetMemSize(parameters, &mem) != TLV_AACDEC_OK)
        return Unreadable;
    // The decoder works inside block, so it has to outlive the last decode call; all three blocks
    // are freed on every return.
    AlignedBlock block = allocateAligned(mem.size, mem.alignment);
    AlignedBlock input = allocateAligned(static_cast<std::uint32_t>(kInputWindow), mem.alignment);
    AlignedBlock output = allocateAligned(kMaxOutputBytes, mem.alignment);
    if (!block || !input || !output)
        return Unreadable;
    mem.base = block.get();
    void *handle = nullptr;
    if (TLV_AACDEC_Create(parameters, &mem, &handle) != TLV_AACDEC_OK)
        return Unreadable;

    auto *window = static_cast<std::uint8_t *>(input.get());
    qint64 held = 0;
    qint64 frames = 0; // samples of one channel
    bool decodedAny = false;
    for (;;) {
        // Asked once per frame, so a cancel waits for one frame at most. Relaxed order is enough
        // because the flag guards no other data.
        if (cancelled.load(std::memory_order_relaxed))
            return Cancelled;
        if (held < kInputWindow && !aac.atEnd()) {
            const qint64 got = aac.read(reinterpret_cast<char *>(window) + held, kInputWindow - held);
            if (got < 0)
                return Unreadable;
            held += got;
        }
        TLV_AACDEC_FRAME_IO io{};
        io.input = window;
        io.input_bytes = static_cast<std::uint32_t>(held);
        io.output = static_cast<std::int16_t *>(output.get());
        const std::int32_t status = TLV_AACDEC_DecodeFrame(handle, &io);
        // A file that underflows before its first decoded frame is Unreadable, not an empty
        // success.
        if (status != TLV_AACDEC_OK) {
            // Running out of input where the file ends is the normal end of the stream.
            return status == TLV_AACDEC_ERR_UNDERFLOW && aac.atEnd() && decodedAny ? Converted : Unreadable;
        }
        if (io.channels > 0 && io.sample_rate > 0) {
            // Two bytes per sample and channel: 4096 bytes of stereo are 1024 samples of one
            // channel.
            frames += io.output_bytes / (2 * io.channels);
            // Checked before the write, so that an overlong remark stops filling the disk; the
            // qint64 product cannot overflow as an int could.
            if (frames > qint64(io.sample_rate) * kMaxSeconds)
                return TooLong;
        }
        if (wav.write(static_cast<const char *>(output.get()), io.output_bytes) != io.output_bytes)
            return Unreadable;
        decodedAny = true;
        sampleRate = io.sample_rate;
        channels = io.channels;
        held -= io.consumed_bytes;
        // The ranges may overlap, hence memmove: with 8192 held and 400 consumed, 7792 bytes move
        // down and the next read asks for 400.
        std::memmove(window, window + io.consumed_bytes, static_cast<size_t>(held));
    }
}

// Accepts just the fixed layout wavHeader writes, so a WAV with another chunk before its data is
// refused. Reading the header leaves the device at the first sample.
bool VoiceRemarkConverter::readWavFormat(QIODevice &wav, int &sampleRate, int &channels)
{
    const QByteArray header = wav.read(kWavHeaderBytes);
    if (header.size() != kWavHeaderBytes || !header.startsWith("RIFF") || header.mid(8, 8) != "WAVEfmt " ||
        header.mid(36, 4) != "data")
        return false;
    sampleRate = static_cast<int>(qFromLittleEndian<quint32>(header.constData() + 24));
    channels = qFromLittleEndian<quint16>(header.constData() + 22);
    // A stored rate too large for int turns negative in the cast and fails the first test.
    return sampleRate > 0 && channels > 0 && qFromLittleEndian<quint16>(header.constData() + 34) == 16;
}

} // namespace Orlune
