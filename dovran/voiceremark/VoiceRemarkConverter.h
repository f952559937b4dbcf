#pragma once

#include <QString>

#include <cstdint>
#include <vector>

class QIODevice;

namespace Orlune {

// The working files of one picture's voice remark in the temporary folder, named by the picture
// id: "<id>temp.aac" (the remark's bytes as stored), "<id>temp.pcm" (the decoder's interleaved
// 16-bit samples) and "<id>temp.wav" (a 44-byte RIFF header and all of those samples). Runs on the
// calling thread, synchronously.
class VoiceRemarkConverter
{
public:
    explicit VoiceRemarkConverter(const QString &pictureId);

    QString aacPath() const;
    QString pcmPath() const;
    QString wavPath() const;

    // The remark's AAC bytes through the decoder into the WAV file, whose header carries the rate
    // and channel count the decoder reports. False when there are no bytes, a file cannot be
    // written, memory cannot be had, or the decoder refuses the stream before its end; no WAV file
    // is left then.
    bool convert(const std::vector<std::uint8_t> &aac) const;

    // Decodes the AAC file into the PCM file, to the end of the input. Answers the decoder status:
    // 1 when every block up to the end of the file decoded, with the stream's rate and channels;
    // the refusing status otherwise, or 0 when a file cannot be opened or memory cannot be had.
    std::int32_t decodeAacFile(std::uint32_t &sampleRate, std::uint32_t &channels) const;

    // The rate and channel count in a WAV header this class wrote; false for anything else. The
    // device is left at the first sample (offset 44).
    static bool readWavFormat(QIODevice &wav, int &sampleRate, int &channels);

private:
    QString m_stem;
};

} // namespace Orlune
