/*
 * Fills an AcousticPicture with test content in memory, part by part, without laying it out as a
 * file. One random generator, started from the seed, passes through the helpers, so the same seed
 * and options give the same bytes again. The order and size of the draws matter: a draw added or
 * resized shifts the blocks filled after it. The JPEGs get their seed separately.
 */
#include "support/AcousticPicture.h"

#include "support/JpegFixture.h"

#include <cmath>
#include <random>
#include <string>

namespace keldratest {
namespace {

constexpr double kPi = 3.14159265358979323846;

Bytes randomBytes(std::mt19937 &random, std::size_t size)
{
    Bytes bytes(size);
    for (auto &byte : bytes)
        byte = std::uint8_t(random());
    return bytes;
}

// Interleaved 16-bit samples: a tone per channel with a small phase step between channels, as an
// array hears one source, plus noise.
Bytes recording(std::mt19937 &random, int channels, int frames)
{
    Bytes samples(std::size_t(channels) * std::size_t(frames) * 2);
    std::normal_distribution<double> noise(0.0, 200.0);
    std::size_t i = 0;
    for (int frame = 0; frame < frames; ++frame)
        for (int channel = 0; channel < channels; ++channel) {
            // 4000 / 192000 is 1/48 of a turn per frame, so the tone repeats every 48 frames; each
            // channel leads the one before by 0.05 rad.
            const double phase = 2.0 * kPi * (4000.0 * frame / 192000.0) + 0.05 * channel;
            // A peak of 8000 with a noise deviation of 200 stays far inside the 16-bit range, so
            // the cast does not wrap.
            const auto value = std::int16_t(std::lround(8000.0 * std::sin(phase) + noise(random)));
            samples[i++] = std::uint8_t(std::uint16_t(value));
            samples[i++] = std::uint8_t(std::uint16_t(value) >> 8);
        }
    return samples;
}

} // namespace

AcousticPicture fullAcousticPicture(const AcousticPictureOptions &options)
{
    std::mt19937 random(options.seed);
    AcousticPicture picture;

    JpegFixtureOptions jpeg;
    jpeg.width = 64;
    jpeg.height = 48;
    jpeg.exifThumbnail = options.exifThumbnail;
    jpeg.padding = options.jpegPadding;
    jpeg.seed = options.seed;
    picture.acousticJpeg = makeJpeg(jpeg);
    if (options.visibleJpeg) {
        jpeg.exifThumbnail = false;
        jpeg.seed = options.seed + 1;
        picture.visibleJpeg = makeJpeg(jpeg);
    }

    picture.data = options.rawData ? AcousticPicture::Data::Raw : AcousticPicture::Data::Pcm;
    picture.dataHeader = randomBytes(random, options.rawData ? 40 : 88);
    if (!options.rawData) {
        picture.dataHeader[1] = 16;
        // The channel count goes low byte first: 4 is stored as 4, 0 and 300 would be 44, 1.
        picture.dataHeader[4] = std::uint8_t(options.channels);
        picture.dataHeader[5] = std::uint8_t(options.channels >> 8);
    }
    picture.samples = recording(random, options.channels, options.frames);

    picture.acousticCfg = randomBytes(random, 1652);
    picture.deviceInfo = randomBytes(random, 124);
    picture.fusion = randomBytes(random, 376);
    picture.textRemark = AcousticPicture::Remark{randomBytes(random, 16), {}};
    const std::string text = "Leak at the flange, 4 bar";
    picture.textRemark->file.assign(text.begin(), text.end());
    // Braces evaluate left to right, so the 16 info bytes are drawn before the 333 file bytes.
    picture.voiceRemark = AcousticPicture::Remark{randomBytes(random, 16), randomBytes(random, 333)};

    AcousticPicture::Extend extend;
    extend.acousticCfgEx = randomBytes(random, 84);
    extend.sensitivityTable = randomBytes(random, 16);
    AcousticPicture::GasLeak gas;
    gas.levels = randomBytes(random, 44);
    gas.calibrationSwitch = 1;
    // Gives {0, 100, 8388608}, {100, 200, 10485760} and {200, 300, 12582912}, so each item begins
    // with the second value of the one before.
    for (std::uint32_t k = 0; k < 3; ++k)
        gas.calibration.push_back({100 * k, 100 * (k + 1), std::uint32_t(8388608 * (1.0 + 0.25 * k))});
    extend.gasLeak = gas;
    const std::string annotation = u8"{\"Fields\":[{\"name\":\"Zone\",\"value\":\"Hall 3 – Süd\"}]}";
    extend.annotation = AcousticPicture::Annotation{2, Bytes(annotation.begin(), annotation.end())};
    extend.gasLeakRecording = AcousticPicture::GasLeakRecording{randomBytes(random, 80), recording(random, 1, 96)};
    picture.extend = extend;

    picture.prpd = AcousticPicture::Prpd{randomBytes(random, 16), randomBytes(random, 120)};
    picture.imageCfg = randomBytes(random, 228);
    picture.detectResult = randomBytes(random, 40);
    // The variable-size data is drawn last, so changing algorithmDataBytes leaves the other blocks
    // as they were.
    picture.algorithm =
        AcousticPicture::Algorithm{randomBytes(random, 80), randomBytes(random, options.algorithmDataBytes)};
    return picture;
}

// Resets optionals only; the JPEGs, the samples with their header and the trailer flag stay.
void dropOptionalBlocks(AcousticPicture &picture)
{
    picture.fusion.reset();
    picture.textRemark.reset();
    picture.voiceRemark.reset();
    picture.extend.reset();
    picture.prpd.reset();
    picture.imageCfg.reset();
    picture.detectResult.reset();
    picture.algorithm.reset();
}

} // namespace keldratest
