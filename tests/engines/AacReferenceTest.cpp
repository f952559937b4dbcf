// The AAC decoder against ffmpeg's float decoder and faad on streams that ffmpeg's own AAC encoder
// makes from synthetic signals in the test: every rate from 8 to 96 kHz, mono and stereo, long and
// short windows, TNS, M/S and intensity stereo. The ADIF wrapping of each stream must give the
// same samples as its ADTS form. Noise substitution draws other random numbers than ffmpeg, so
// its streams are compared by their band energies.

#include "engines/AacStreams.h"
#include "engines/fft/real_fft.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace enginetest {
namespace {

// Fading in and out keeps the first and last blocks well conditioned: on an abrupt start the
// encoder codes large coefficients that cancel, and float decoders then disagree with each other by
// more than one step.
const char *const kFades = "afade=t=in:d=0.25,afade=t=out:st=1.25:d=0.25";

struct Stream {
    const char *name;
    const char *source; // lavfi source without fades
    int rate;
    int channels;
    const char *options; // encoder options
};

const Stream kStreams[] = {
    {"tone_8k", "sine=f=300", 8000, 1, "-b:a 16k"},
    {"tone_11k", "sine=f=500", 11025, 1, "-b:a 24k"},
    {"tone_12k", "sine=f=700", 12000, 1, "-b:a 24k"},
    {"chirp_16k", "aevalsrc=0.5*sin(2*PI*(100+2000*t)*t)", 16000, 1, "-b:a 32k"},
    {"tone_22k", "sine=f=1000", 22050, 1, "-b:a 48k"},
    {"loud_24k", "aevalsrc=0.9*sin(2*PI*1000*t)", 24000, 1, "-b:a 96k"},
    {"chirp_32k_stereo", "aevalsrc=0.4*sin(2*PI*(200+3000*t)*t)|0.3*sin(2*PI*(300+2000*t)*t)", 32000, 2, "-b:a 96k"},
    {"tones_44k_ms", "aevalsrc=0.4*sin(2*PI*440*t)|0.3*sin(2*PI*660*t)", 44100, 2, "-b:a 128k -aac_is 0"},
    {"noise_48k_stereo", "anoisesrc=a=0.2:c=white:seed=7,aformat=channel_layouts=stereo", 48000, 2, "-b:a 160k"},
    {"intensity_44k",
     "aevalsrc=0.4*sin(2*PI*440*t)+0.1*sin(2*PI*9000*t)|0.35*sin(2*PI*440*t)+0.09*sin(2*PI*9000*t)", 44100, 2,
     "-b:a 48k -aac_is 1"},
    {"tone_64k", "sine=f=5000", 64000, 1, "-b:a 128k"},
    {"tone_88k", "sine=f=5000", 88200, 1, "-b:a 128k"},
    {"tone_96k", "sine=f=3000", 96000, 1, "-b:a 128k"},
    // Bursts force short windows; TNS shapes the decaying ones.
    {"bursts_32k",
     "aevalsrc=if(lt(mod(t\\,0.25)\\,0.003)\\,0.6*sin(2*PI*2000*t)\\,0.01*sin(2*PI*200*t))", 32000, 1, "-b:a 64k"},
    {"tns_22k", "aevalsrc=0.7*sin(2*PI*3000*t)*exp(-60*mod(t\\,0.25))", 22050, 1, "-b:a 64k -aac_tns 1"},
    {"tns_48k_stereo",
     "aevalsrc=0.6*sin(2*PI*3000*t)*exp(-60*mod(t\\,0.2))|0.5*sin(2*PI*1500*t)*exp(-40*mod(t\\,0.3))", 48000, 2,
     "-b:a 128k -aac_tns 1"},
};

std::string encode(const Stream &s, const std::string &extraFilters, double seconds)
{
    const std::string path = worldFile(std::string(s.name) + ".aac");
    const std::string command = "ffmpeg -v error -y -f lavfi -t " + std::to_string(seconds) + " -i \"" + s.source +
                                "\" -af \"aresample=" + std::to_string(s.rate) + extraFilters + "\" -ac " +
                                std::to_string(s.channels) + " -c:a aac -aac_pns 0 " + s.options + " -f adts " + path;
    EXPECT_TRUE(runCommand(command)) << command;
    return path;
}

struct Difference {
    int largest = 0;
    size_t count = 0;
};

Difference compare(const std::vector<int16_t> &ours, size_t ourStart, const std::vector<int16_t> &theirs,
                   size_t theirStep)
{
    Difference d;
    for (size_t i = ourStart, j = 0; i < ours.size() && j < theirs.size(); ++i, j += theirStep) {
        d.largest = std::max(d.largest, std::abs(ours[i] - theirs[j]));
        ++d.count;
    }
    return d;
}

TEST(AacReferenceTest, CleanStreamsWithinOneStepOfFfmpegAndFaad)
{
    int largestFfmpeg = 0, largestFaad = 0;
    for (const Stream &s : kStreams) {
        SCOPED_TRACE(s.name);
        const std::string aac = encode(s, std::string(",") + kFades, 1.5);
        const std::string ref = worldFile(std::string(s.name) + ".ffmpeg.pcm");
        ASSERT_TRUE(runCommand("ffmpeg -v error -y -i " + aac + " -f s16le " + ref));
        const std::vector<uint8_t> stream = readBytes(aac);
        const AacDecoded ours = decodeStream(stream);
        EXPECT_EQ(ours.statuses.back(), TLV_AACDEC_ERR_UNDERFLOW);
        EXPECT_EQ(ours.consumed, stream.size());
        EXPECT_EQ(ours.channels, static_cast<uint32_t>(s.channels));
        EXPECT_EQ(ours.sampleRate, static_cast<uint32_t>(s.rate));
        EXPECT_TRUE(ours.guardsIntact);

        const std::vector<int16_t> ffmpeg = readSamples(ref);
        ASSERT_EQ(ours.pcm.size(), ffmpeg.size());
        const Difference d = compare(ours.pcm, 0, ffmpeg, 1);
        EXPECT_LE(d.largest, 1);
        largestFfmpeg = std::max(largestFfmpeg, d.largest);

        // faad takes streams of 24 kHz and below for implicit SBR and resamples them; it also
        // drops the first block and writes mono as two equal channels.
        if (s.rate >= 32000) {
            const std::string faadPcm = worldFile(std::string(s.name) + ".faad.pcm");
            ASSERT_TRUE(runCommand("faad -q -g -f 2 -o " + faadPcm + " " + aac + " > /dev/null 2>&1"));
            const std::vector<int16_t> faad = readSamples(faadPcm);
            const Difference f = compare(ours.pcm, 1024u * static_cast<size_t>(s.channels), faad, s.channels == 1 ? 2 : 1);
            EXPECT_GT(f.count, ours.pcm.size() / 2);
            EXPECT_LE(f.largest, 1);
            largestFaad = std::max(largestFaad, f.largest);
        }

        const AacDecoded adif = decodeStream(adifFromAdts(stream, s.channels));
        EXPECT_EQ(adif.statuses.back(), TLV_AACDEC_ERR_UNDERFLOW);
        EXPECT_TRUE(adif.pcm == ours.pcm);
    }
    std::printf("largest difference: %d to ffmpeg, %d to faad\n", largestFfmpeg, largestFaad);
}

// The vector kernels against the plain integer ones on every stream above, noise substitution and
// a stream of the benchmark's kind: the same calls, and samples at most one step apart.
TEST(AacReferenceTest, FastPathWithinOneStepOfThePlainPath)
{
    std::vector<Stream> streams(std::begin(kStreams), std::end(kStreams));
    streams.push_back({"pns_32k_stereo", "anoisesrc=a=0.3:c=pink:seed=5,aformat=channel_layouts=stereo", 32000, 2,
                       "-b:a 48k -aac_pns 1"});
    streams.push_back({"sweep_16k", "aevalsrc=0.3*sin(2*PI*(200+150*sin(2*PI*0.7*t))*t)+0.05*sin(2*PI*3100*t)", 16000,
                       1, "-b:a 32k"});
    for (const Stream &s : streams) {
        SCOPED_TRACE(s.name);
        const std::vector<uint8_t> stream = readBytes(encode(s, std::string(",") + kFades, 4));
        const AacDecoded fast = decodeStream(stream, AacPath::Fast);
        const AacDecoded plain = decodeStream(stream, AacPath::Plain);
        EXPECT_TRUE(fast.statuses == plain.statuses);
        ASSERT_EQ(fast.pcm.size(), plain.pcm.size());
        const Difference d = compare(fast.pcm, 0, plain.pcm, 1);
        size_t differing = 0;
        for (size_t i = 0; i < fast.pcm.size(); ++i)
            differing += fast.pcm[i] != plain.pcm[i];
        EXPECT_LE(d.largest, 1);
        // Rounding of floats moves few samples: about one in three hundred.
        EXPECT_LT(differing, fast.pcm.size() / 100);
    }
}

std::vector<int16_t> channel(const std::vector<int16_t> &interleaved, int c, int channels)
{
    std::vector<int16_t> out;
    for (size_t i = static_cast<size_t>(c); i < interleaved.size(); i += static_cast<size_t>(channels))
        out.push_back(interleaved[i]);
    return out;
}

// Welch power in 16 equal bands, 1024-point segments.
std::vector<double> bandPowers(const std::vector<int16_t> &samples)
{
    constexpr uint32_t kPoints = 1024;
    std::vector<double> bands(16, 0.0);
    std::vector<uint32_t> bitrev(2 + 32, 0);
    std::vector<float> table(kPoints / 2);
    std::vector<float> block(kPoints);
    for (size_t start = 0; start + kPoints <= samples.size(); start += kPoints / 2) {
        for (uint32_t i = 0; i < kPoints; ++i) {
            const double hann = 0.5 - 0.5 * std::cos(2 * M_PI * i / kPoints);
            block[i] = static_cast<float>(samples[start + i] * hann);
        }
        real_fft(kPoints, 1, block.data(), bitrev.data(), table.data());
        for (uint32_t k = 1; k < kPoints / 2; ++k)
            bands[k * 16 / (kPoints / 2)] += double(block[2 * k]) * block[2 * k] + double(block[2 * k + 1]) * block[2 * k + 1];
    }
    return bands;
}

TEST(AacReferenceTest, NoiseSubstitutionMatchesFfmpegBandEnergies)
{
    const Stream kNoise[] = {
        {"pns_44k", "anoisesrc=a=0.3:c=white:seed=3", 44100, 1, "-b:a 32k -aac_pns 1"},
        {"pns_32k_stereo", "anoisesrc=a=0.3:c=pink:seed=5,aformat=channel_layouts=stereo", 32000, 2,
         "-b:a 48k -aac_pns 1"},
    };
    for (const Stream &s : kNoise) {
        SCOPED_TRACE(s.name);
        const std::string aac = encode(s, "", 6);
        const std::string ref = worldFile(std::string(s.name) + ".ffmpeg.pcm");
        ASSERT_TRUE(runCommand("ffmpeg -v error -y -i " + aac + " -f s16le " + ref));
        const AacDecoded ours = decodeStream(readBytes(aac));
        EXPECT_EQ(ours.statuses.back(), TLV_AACDEC_ERR_UNDERFLOW);
        const std::vector<int16_t> ffmpeg = readSamples(ref);
        for (int c = 0; c < s.channels; ++c) {
            const std::vector<double> a = bandPowers(channel(ours.pcm, c, s.channels));
            const std::vector<double> b = bandPowers(channel(ffmpeg, c, s.channels));
            for (size_t band = 0; band < a.size(); ++band)
                EXPECT_NEAR(10 * std::log10(a[band] / b[band]), 0.0, 1.0) << "channel " << c << " band " << band;
        }
    }
}

} // namespace
} // namespace enginetest
