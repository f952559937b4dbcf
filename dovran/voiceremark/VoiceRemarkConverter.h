#pragma once

#include <QString>

#include <atomic>
#include <cstdint>
#include <vector>

class QFile;
class QIODevice;

namespace Orlune {

// The working files of one picture's voice remark in the temporary folder, named by the picture
// id: "<id>temp.aac" (the remark's bytes as stored) and "<id>temp.wav" (a 44-byte RIFF header and
// the decoder's interleaved 16-bit samples, written as they are decoded, so that the disk holds
// the clip once). Runs on the calling thread, synchronously; a remark is long work, for a thread
// other than the GUI thread.
class VoiceRemarkConverter
{
public:
    enum Outcome {
        Converted,
        Unreadable, // no bytes, a file that cannot be written, no memory, or a stream the decoder refuses
        TooLong,    // longer than any camera records
        Cancelled,
    };
    // The longest remark played: a camera's voice remark is a spoken note of a few seconds to a
    // minute; ten minutes leave room for any, while a WAV of hours would fill the disk.
    static constexpr int kMaxSeconds = 600;

    explicit VoiceRemarkConverter(const QString &pictureId);

    QString aacPath() const;
    QString wavPath() const;

    // The remark's AAC bytes through the decoder into the WAV file, whose header carries the rate
    // and channel count the decoder reports. Anything but Converted leaves no WAV file. cancelled
    // is read between frames: set from another thread, it ends the work soon.
    Outcome convert(const std::vector<std::uint8_t> &aac, const std::atomic<bool> &cancelled) const;
    Outcome convert(const std::vector<std::uint8_t> &aac) const;

    // Removes both working files.
    void remove() const;

    // The rate and channel count in a WAV header this class wrote; false for anything else. The
    // device is left at the first sample (offset 44).
    static bool readWavFormat(QIODevice &wav, int &sampleRate, int &channels);

private:
    // Decodes the AAC file into wav after its header, to the end of the input.
    Outcome decodeAacFile(QFile &wav, std::uint32_t &sampleRate, std::uint32_t &channels,
                          const std::atomic<bool> &cancelled) const;

    QString m_stem;
};

} // namespace Orlune
