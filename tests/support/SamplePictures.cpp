/*
 * Builds synthetic acoustic pictures whose images, sound and metadata agree with each other. One
 * map cell from the options fixes the source: it decides where the pipes and the colour cloud are
 * drawn and with which delays the tones reach the microphones. samplePicture renders both JPEGs,
 * synthesizes the recording once, hands those same bytes to the extension blocks and then adds the
 * binary blocks for the chosen mode. The calibration record repeats the focal length, pixel pitch
 * and tone bins used by the synthesis, so both sides have to change together. The random draws
 * come from generators seeded by the options.
 */
#include "support/SamplePictures.h"

#include "dovran/picture/PictureRecordLayout.h"
#include "engines/imaging/dcaccam_tables.h"
#include "support/AcousticPictureBuilder.h"
#include "support/ExifBuilder.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>
#include <cstring>
#include <random>
#include <stdexcept>

namespace keldratest {
namespace {

constexpr double pi = 3.14159265358979323846;
// The headers in samplePicture and the leak parameters in extendBlocks write this rate again as
// the integer 192000, so a new rate has to be entered there too.
constexpr double sampleRate = 192000.0;
constexpr double soundSpeed = 343.0;

// The camera of the samples: a 640 x 512 sensor of 17 um pixels behind a 4 mm lens, the array on
// the optical axis and not turned.
constexpr float focalMm = 4.0f;
// This and focalMm enter both sourceDirection and sampleCalibration. If they differed between the
// two, the calibration would describe another camera than the one the delays were made for.
constexpr float pitchUm = 17.0f;

namespace layout = Orlune::PictureRecordLayout;

// The part of the visible image that the camera's display shows: the centre, cut by the zoom, as
// the loader cuts it.
QRect displayedCut()
{
    // With a 1.25 zoom the cut is 640 / 1.25 = 512 wide and 512 / 1.25 = 409.6 high. The casts
    // truncate, which gives the rectangle at (64, 51) with size 512 x 409.
    const double width = SampleFacts::imageWidth / SampleFacts::cutScale;
    const double height = SampleFacts::imageHeight / SampleFacts::cutScale;
    return QRect(int((SampleFacts::imageWidth - width) * 0.5), int((SampleFacts::imageHeight - height) * 0.5),
                 int(width), int(height));
}

// Where the display shows the centre of the source's map cell: the energy map covers the imaging
// region, given in thousandths of the display.
QPointF sourceOnDisplay(const SamplePictureOptions &o)
{
    // For the default cell (row 9, column 27) the region starts at (66.4, 57.6) and measures 531.2
    // x 364.8. The added half cell gives the centre: x = 66.4 + 531.2 * 27.5 / 40 = 431.6 and y =
    // 57.6 + 364.8 * 9.5 / 32 = 165.9.
    const double left = SampleFacts::regionLeft * SampleFacts::displayWidth / 1000.0;
    const double top = SampleFacts::regionTop * SampleFacts::displayHeight / 1000.0;
    const double width = SampleFacts::regionWidth * SampleFacts::displayWidth / 1000.0;
    const double height = SampleFacts::regionHeight * SampleFacts::displayHeight / 1000.0;
    return QPointF(left + width * (o.sourceColumn + 0.5) / 40.0, top + height * (o.sourceRow + 0.5) / 32.0);
}

// The visible image's point that the display shows there.
QPointF sourceInVisible(const SamplePictureOptions &o)
{
    // Undoes the zoom of acousticScene by scaling display pixels back to the size of the cut and
    // adding its corner. The default cell's (431.6, 165.9) becomes about (396.8, 192.4) in the 640
    // x 512 image.
    const QRect cut = displayedCut();
    const QPointF shown = sourceOnDisplay(o);
    return QPointF(cut.left() + shown.x() * cut.width() / SampleFacts::displayWidth,
                   cut.top() + shown.y() * cut.height() / SampleFacts::displayHeight);
}

// Unit vector (in the array's plane) toward a source 3 m out on the camera ray through the map
// cell: the pinhole camera sees the scene inverted, and the 64-microphone board is mounted a
// quarter turn round.
void sourceDirection(int channels, int row, int column, double &ux, double &uy)
{
    // A map cell spans 640 / 40 = 16 by 512 / 32 = 16 pixels, so column 27 and row 9 give pixel
    // (432, 144). Its offset from the image centre, in millimetres on the sensor, is (-1.904,
    // 1.904) after the inversion.
    const double px = std::trunc(column * (SampleFacts::imageWidth / 40.0));
    const double py = std::trunc(row * (SampleFacts::imageHeight / 32.0));
    const double rayX = (SampleFacts::imageWidth / 2 - px) * pitchUm * 1e-3;
    const double rayY = (SampleFacts::imageHeight / 2 - py) * pitchUm * 1e-3;
    const double length = std::sqrt(rayX * rayX + rayY * rayY + double(focalMm) * focalMm);
    // The quarter turn maps (x, y) to (-y, x). For the default cell the length is about 4.822, so
    // the 64-channel board gets (-0.395, -0.395), where the 136-channel board would get (-0.395,
    // 0.395).
    const double turn = channels == 64 ? pi / 2 : 0.0;
    ux = (rayX * std::cos(turn) - rayY * std::sin(turn)) / length;
    uy = (rayX * std::sin(turn) + rayY * std::cos(turn)) / length;
}

// Interleaved 16-bit recording: tones at the three band centres arriving from the source, a
// 500 Hz hum that reaches every microphone at once, and sensor noise.
Bytes recording(const SamplePictureOptions &o)
{
    double ux, uy;
    sourceDirection(o.channels, o.sourceRow, o.sourceColumn, ux, uy);
    const dcaccam::MicPosition *mics = o.channels == 64 ? dcaccam::kMics64 : dcaccam::kMics136;
    // The noise is drawn frame by frame and, within a frame, channel by channel. Swapping the
    // loops or adding a draw changes the recording for a given seed.
    std::mt19937 random(o.seed);
    std::normal_distribution<double> noise(0.0, 40.0);
    Bytes pcm(std::size_t(o.channels) * SampleFacts::frames * 2);
    std::vector<double> delay(std::size_t(o.channels));
    // The delay is relative to the array's origin. A microphone displaced toward the source gets a
    // negative value, because the wave front reaches it earlier.
    for (int m = 0; m < o.channels; ++m)
        delay[std::size_t(m)] = -(ux * mics[m].x + uy * mics[m].y) / soundSpeed;
    std::size_t at = 0;
    for (int i = 0; i < SampleFacts::frames; ++i) {
        const double t = i / sampleRate;
        for (int m = 0; m < o.channels; ++m) {
            double v = 2500.0 * std::sin(2 * pi * SampleFacts::humHz * t);
            for (int bin : SampleFacts::bandBins) {
                // One bin is 192000 / 8192 = 23.4375 Hz, so bin 640 is exactly 15000 Hz and bin
                // 427 about 10008 Hz. As the recording has 8192 frames, each tone completes a
                // whole number of cycles in it.
                const double hz = bin * sampleRate / 8192;
                v += 3000.0 * std::cos(2 * pi * hz * (t - delay[std::size_t(m)]));
            }
            // The tones and the hum add up to at most 2500 + 3 * 3000 = 11500, so the limit
            // matters for extreme noise values alone. It has to come before the narrowing to 16
            // bits.
            const double clamped = std::clamp(v + noise(random), -32768.0, 32767.0);
            // Going through the unsigned type keeps the two's complement bits, so the shift below
            // yields the plain high byte of negative samples as well.
            const auto sample = std::uint16_t(std::int16_t(std::lround(clamped)));
            pcm[at++] = std::uint8_t(sample);
            pcm[at++] = std::uint8_t(sample >> 8);
        }
    }
    return pcm;
}

// A plant scene: sky, wall, a pipe run with a flange where the source sits.
QImage visibleScene(const SamplePictureOptions &o)
{
    QImage image(SampleFacts::imageWidth, SampleFacts::imageHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, image.height());
    sky.setColorAt(0, QColor(150, 185, 215));
    sky.setColorAt(0.55, QColor(205, 215, 220));
    // The stop right behind 0.55 makes a nearly hard edge between sky and wall instead of a long
    // blend.
    sky.setColorAt(0.56, QColor(120, 115, 105));
    sky.setColorAt(1, QColor(80, 78, 72));
    p.fillRect(image.rect(), sky);
    const QPointF source = sourceInVisible(o);
    const double sx = source.x();
    const double sy = source.y();
    p.setPen(QPen(QColor(60, 60, 65), 3));
    p.setBrush(QColor(140, 140, 150));
    // Both pipes run through the source point, so they cross where the flange is drawn on top of
    // them.
    p.drawRect(QRectF(0, sy - 14, image.width(), 28));
    p.drawRect(QRectF(sx - 14, 0, 28, image.height()));
    p.setBrush(SampleFacts::flangeColour());
    p.drawEllipse(QPointF(sx, sy), 24, 24);
    p.setPen(QColor(30, 30, 30));
    p.drawText(QRectF(8, image.height() - 24, 300, 20), QStringLiteral("Compressor hall B, line %1").arg(o.seed));
    return image;
}

// What the camera's display showed and stored as the acoustic image: the zoomed scene at the
// display's size with the energy cloud over the source.
QImage acousticScene(const SamplePictureOptions &o)
{
    // The cut is 512 x 409 and the display 664 x 480, so the two axes are stretched by different
    // factors. sourceInVisible uses the same separate factors, which keeps the flange under the
    // cloud.
    QImage image = visibleScene(o).copy(displayedCut()).scaled(SampleFacts::displayWidth, SampleFacts::displayHeight,
                                                               Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter p(&image);
    // Painted after the scaling, so the radius of 60 is in display pixels. The last colour stop is
    // fully transparent and continues beyond the radius, hence filling the whole picture leaves
    // the rest of the scene unchanged.
    QRadialGradient cloud(sourceOnDisplay(o), 60);
    cloud.setColorAt(0, QColor(255, 40, 20, 210));
    cloud.setColorAt(0.5, QColor(255, 200, 0, 140));
    cloud.setColorAt(1, QColor(0, 0, 255, 0));
    p.fillRect(image.rect(), cloud);
    return image;
}

// Encodes the image and, if wanted, inserts an EXIF segment into the finished JPEG. An empty
// capture time suppresses EXIF even when the caller asks for it.
Bytes jpegWithExif(const QImage &image, const SamplePictureOptions &o, bool exif)
{
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    Bytes jpeg(encoded.begin(), encoded.end());
    if (!exif || o.captureTime.empty())
        return jpeg;
    ExifBuilder b(true);
    // Tags 306 and 36867 hold the same capture time. The GPS rationals are degrees, minutes and
    // seconds, for example 1234 / 100 = 12.34 seconds.
    b.text(ExifBuilder::Ifd0, 271, "Brenholt")
        .text(ExifBuilder::Ifd0, 272, o.channels == 64 ? "AC-64" : "AC-136")
        .text(ExifBuilder::Ifd0, 306, o.captureTime)
        .text(ExifBuilder::ExifIfd, 36867, o.captureTime)
        .shortValue(ExifBuilder::ExifIfd, 40962, std::uint16_t(image.width()))
        .shortValue(ExifBuilder::ExifIfd, 40963, std::uint16_t(image.height()))
        .text(ExifBuilder::GpsIfd, 1, "N")
        .rationals(ExifBuilder::GpsIfd, 2, {{52, 1}, {31, 1}, {1234, 100}})
        .text(ExifBuilder::GpsIfd, 3, "E")
        .rationals(ExifBuilder::GpsIfd, 4, {{13, 1}, {24, 1}, {3600, 100}});
    return ExifBuilder::insertIntoJpeg(jpeg, b.app1());
}

// Fills the sections of both modes whatever mode is chosen; byte 1 tells which one applies. Fields
// not set here stay zero.
Bytes acousticConfig(const SamplePictureOptions &o)
{
    Bytes cfg(1652, 0);
    cfg[0] = 12;                      // frequency level: class 1
    cfg[1] = std::uint8_t(o.detectMode);
    cfg[2] = 3;                       // sensitivity
    cfg[3] = 0;                       // the band of the mode, not the whole band
    for (int mode = 0; mode < 2; ++mode) {
        const std::size_t s = layout::modeSection(mode);
        putI32(cfg, s + layout::kUpperFrequency, mode == 0 ? 60000 : 40000);
        putI32(cfg, s + layout::kLowerFrequency, mode == 0 ? 20000 : 8000);
        cfg[s + layout::kLeakTypeCode] = 18; // threaded leak
        cfg[s + layout::kGasModeCode] = 18;  // compressed air
    }
    putF32(cfg, layout::modeSection(0) + layout::kMode0Distance, 4.5f);
    putF32(cfg, layout::modeSection(1) + layout::kMode1Distance, 3.0f);
    // The stored value 640 for 10 kPa means 64 steps per kPa.
    putI32(cfg, layout::modeSection(1) + layout::kMode1Pressure, 640); // 10 kPa
    return cfg;
}

// The serial number includes the seed, so seed 1 gives SN-AC240000001. The name has to end before
// offset 64, where the serial number starts.
Bytes deviceInfo(const SamplePictureOptions &o)
{
    Bytes info(124, 0);
    putText(info, 0, o.channels == 64 ? "Brenholt AC-64 Imager" : "Brenholt AC-136 Imager");
    putText(info, 64, "SN-AC" + std::to_string(240000000 + o.seed));
    return info;
}

// Takes no options: the display settings are the same in each sample, and tests can compare them
// with SampleFacts.
Bytes imageConfig()
{
    Bytes cfg(228, 0);
    cfg[layout::kGrey] = SampleFacts::grey ? 1 : 0;
    cfg[layout::kPaletteCode] = SampleFacts::paletteCode;
    cfg[layout::kOpacity] = SampleFacts::opacity;
    cfg[layout::kCutFlag] = 1; // cut: the visible image is zoomed
    putI32(cfg, layout::kCutScale, std::int32_t(SampleFacts::cutScale * layout::kSixtyFourthsPerUnit));
    putI32(cfg, layout::kDisplayWidth, SampleFacts::displayWidth);
    putI32(cfg, layout::kDisplayHeight, SampleFacts::displayHeight);
    cfg[layout::kRegionMode] = 1; // the cloud covers the imaging region
    putI32(cfg, layout::kRegionWidth, SampleFacts::regionWidth);
    putI32(cfg, layout::kRegionHeight, SampleFacts::regionHeight);
    putI32(cfg, layout::kRegionLeft, SampleFacts::regionLeft);
    putI32(cfg, layout::kRegionTop, SampleFacts::regionTop);
    return cfg;
}

Bytes detectResult(const SamplePictureOptions &o)
{
    Bytes result(40, 0);
    // The branches fill different fields of the same 40-byte block, and those of the other mode
    // stay zero. Mode 0 is tested here but mode 1 in extendBlocks, so detectMode has to be 0 or 1.
    if (o.detectMode == 0) {
        // The largest value, 71, is the second entry, which agrees with the discharge type 2
        // written below.
        const std::uint8_t probabilities[4] = {8, 71, 12, 4};
        std::memcpy(result.data() + layout::kTypeProbabilities, probabilities, 4);
        result[layout::kDischargeType] = 2;  // spire firing
        result[layout::kSeverityLevel] = 12; // severity 3
    } else {
        putI32(result, layout::kLeakRate, 3500); // sccm
        result[layout::kLeakLevel] = 3;
        result[layout::kDetectFlag] = 1;
    }
    return result;
}

// Phase-resolved frames of a surface discharge: clusters near 45 and 225 degrees.
AcousticPicture::Prpd prpdData(const SamplePictureOptions &o)
{
    const std::uint16_t frames = 50;
    const std::uint16_t points = 64;
    AcousticPicture::Prpd prpd;
    prpd.head.assign(16, 0);
    putU16(prpd.head, 0, frames);
    putU16(prpd.head, 2, points);
    prpd.head[4] = 4;
    prpd.head[5] = 4;
    putU16(prpd.head, 6, 50);
    std::mt19937 random(o.seed + 7);
    std::normal_distribution<float> phase(0, 12);
    std::uniform_real_distribution<float> amplitude(0.2f, 1.0f);
    // A frame is an 8-byte head, then room for 64 phases, then room for 64 amplitudes, all as
    // 4-byte floats: 8 + 8 * 64 = 520 bytes, whatever the number of points used.
    const std::size_t stride = 8 + 8 * std::size_t(points);
    prpd.frames.assign(stride * frames, 0);
    for (std::uint16_t f = 0; f < frames; ++f) {
        const std::size_t at = f * stride;
        // Varies from 16 to 63 and so stays below the 64 slots; frame 41 gives 16 + 287 % 48 = 63.
        // Slots beyond the count remain zero.
        const std::uint32_t count = 16 + (f * 7) % 48;
        putU32(prpd.frames, at, count);
        putU32(prpd.frames, at + 4, 20 * f);
        for (std::uint32_t k = 0; k < count; ++k) {
            // Even points belong to the cluster at 45 degrees, odd ones to that at 225. The
            // amplitude with the same index goes 4 * 64 = 256 bytes further on.
            putF32(prpd.frames, at + 8 + 4 * k, (k % 2 ? 225.0f : 45.0f) + phase(random));
            putF32(prpd.frames, at + 8 + 4 * points + 4 * k, amplitude(random));
        }
    }
    return prpd;
}

// The gas blocks are added in mode 1 alone. There pcm has to be the recording made with the same
// options and hold at least 4096 frames, because the leak samples are copied from it using
// o.channels as the frame width.
AcousticPicture::Extend extendBlocks(const SamplePictureOptions &o, const Bytes &pcm)
{
    AcousticPicture::Extend extend;
    Bytes cfgEx(84, 0);
    // 128 stands for 0.25, so the field counts in steps of 1/512.
    putU32(cfgEx, 28, 128); // gas price 0.25
    extend.acousticCfgEx = cfgEx;
    extend.sensitivityTable = Bytes{18, 20, 22, 24, 26, 28, 30, 32, 34, 36, 38, 40, 42, 44, 46, 48};
    if (o.detectMode == 1) {
        AcousticPicture::GasLeak gas;
        gas.levels.assign(44, 0);
        const std::uint32_t bounds[4] = {1000, 5000, 20000, 100000};
        // The number of bounds comes first and the bounds follow from offset 4, so they use 20 of
        // the 44 bytes.
        putU32(gas.levels, 0, 4);
        for (int k = 0; k < 4; ++k)
            putU32(gas.levels, 4 + 4 * std::size_t(k), bounds[k]);
        gas.calibrationSwitch = 0;
        gas.calibration = {{0, 2000, 8388608}, {1, 10000, 9227469}, {2, 100000, 10066330}};
        extend.gasLeak = gas;

        AcousticPicture::GasLeakRecording leak;
        leak.parameters.assign(80, 0);
        putI32(leak.parameters, 0, 192000);
        putI32(leak.parameters, 4, 1);
        putI32(leak.parameters, 8, 16);
        // Equals the number of channel 0 samples copied below; both have to change together.
        putI32(leak.parameters, 12, 4096);
        putText(leak.parameters, 16, "V1.2.3build240601");
        leak.parameters[48] = 1;
        leak.parameters[49] = 2;
        // The seven values occupy offsets 52 to 79 and end exactly with the 80-byte block.
        for (int k = 0; k < 7; ++k)
            putU32(leak.parameters, 52 + 4 * std::size_t(k), std::uint32_t(100 + k));
        // The leak model hears channel 0.
        for (int i = 0; i < 4096; ++i)
            leak.samples.insert(leak.samples.end(), pcm.begin() + std::size_t(i) * o.channels * 2,
                                pcm.begin() + std::size_t(i) * o.channels * 2 + 2);
        extend.gasLeakRecording = leak;
    }
    // In the workstation's annotation form: a zone chosen from two, and the preset severity.
    const std::string annotation =
        u8R"({"Version":0,"Fields":[{"Key":"Zone","CheckType":"single","Values":["Hall A","Hall B"],)"
        u8R"("IndexesOfChecked":[2]},{"Key":"severity","FiledType":"builtin","CheckType":"single","Values":)"
        u8R"(["normal","potential problem","repair required","review next scan","repair immediately"],)"
        u8R"("IndexesOfChecked":[3]}]})";
    // The checked index 2 in a list of two zones shows that counting starts at one. The severity
    // index 3 therefore selects "repair required".
    extend.annotation = AcousticPicture::Annotation{2, Bytes(annotation.begin(), annotation.end())};
    return extend;
}

AcousticPicture::Algorithm algorithmBlock()
{
    AcousticPicture::Algorithm algorithm;
    algorithm.head.assign(80, 0);
    putText(algorithm.head, layout::kVersionText, "V2.1.11build250211");
    algorithm.head[layout::kResultValid] = 1;
    putI32(algorithm.head, layout::kMaxLevelWord, std::int32_t(SampleFacts::maxLevel * layout::kLevelWordOne));
    putI32(algorithm.head, layout::kLowerLimitWord, std::int32_t(SampleFacts::lowerLimit * layout::kLevelWordOne));
    putI32(algorithm.head, layout::kSecondVersionWord, 3 * 65536);
    putI32(algorithm.head, layout::kFirstVersionWord, 7 * 65536);
    // The calibration is stored here in each sample; a raw recording block carries a second copy
    // behind its samples.
    algorithm.data = sampleCalibration();
    return algorithm;
}

} // namespace

// Stores the low byte first. The at() call is there for its range check: it throws before anything
// is written, so a bad offset leaves the block unchanged.
void putU16(Bytes &block, std::size_t at, std::uint16_t value)
{
    block.at(at + 1);
    block[at] = std::uint8_t(value);
    block[at + 1] = std::uint8_t(value >> 8);
}

// Checking the last of the four bytes first covers the whole field, so a store is never half done.
void putU32(Bytes &block, std::size_t at, std::uint32_t value)
{
    block.at(at + 3);
    for (int i = 0; i < 4; ++i)
        block[at + std::size_t(i)] = std::uint8_t(value >> (8 * i));
}

// Needs room for the terminating zero too: a text of 17 characters takes 18 bytes. Bytes behind
// the terminator keep their old content.
void putText(Bytes &block, std::size_t at, const std::string &text)
{
    block.at(at + text.size());
    std::memcpy(block.data() + at, text.data(), text.size());
    block[at + text.size()] = 0;
}

// Writes the head and the three band bins, up to offset 92; the rest of the record stays zero.
Bytes sampleCalibration()
{
    Bytes calib(SampleFacts::calibrationBytes, 0);
    putF32(calib, 0, 12.0f);   // dynamic range
    putF32(calib, 4, 0.0f);    // spectrum offset
    putI32(calib, 8, 85);      // level band
    putI32(calib, 12, 1366);
    putI32(calib, 24, SampleFacts::imageWidth);
    putI32(calib, 28, SampleFacts::imageHeight);
    putF32(calib, 32, focalMm);
    putF32(calib, 36, pitchUm);
    putU32(calib, 52, 0);      // several sources: deconvolution
    // The block index 100 at offset 64 gives 100 % 8 = 4, the window position named below.
    // Changing the length or the index moves that position.
    putI32(calib, 56, 8);      // window length
    putU32(calib, 60, 0);
    // Block 101 of the stream at window position 4: neither the first block nor the camera's own
    // result, so the engine computes the map from the recording.
    putU32(calib, 64, 100);
    putI32(calib, 68, 3);
    putU32(calib, 72, 3);
    putU32(calib, 76, 3);
    for (std::size_t b = 0; b < 3; ++b)
        putI32(calib, 80 + 4 * b, SampleFacts::bandBins[b]);
    return calib;
}

// Synthesizes the whole recording again from the options. The seeded generator yields the same
// bytes as in samplePicture, so the result can be compared with what a loader extracts.
std::vector<std::int16_t> sampleChannel0(const SamplePictureOptions &options)
{
    const Bytes pcm = recording(options);
    std::vector<std::int16_t> channel0(SampleFacts::frames);
    for (int i = 0; i < SampleFacts::frames; ++i)
        std::memcpy(&channel0[std::size_t(i)], pcm.data() + std::size_t(i) * options.channels * 2, 2);
    return channel0;
}

// Assembles the blocks in memory; samplePictureFile turns them into file bytes. Source row and
// column are not checked, while an unsupported channel count throws.
AcousticPicture samplePicture(const SamplePictureOptions &o)
{
    // Has to come before recording, which uses the 136-microphone table for any count but 64 and
    // would read past its end for a larger one.
    if (o.channels != 64 && o.channels != 136)
        throw std::invalid_argument("the arrays have 64 or 136 microphones");
    AcousticPicture picture;
    picture.acousticJpeg = jpegWithExif(acousticScene(o), o, true);
    picture.visibleJpeg = jpegWithExif(visibleScene(o), o, false);
    const Bytes pcm = recording(o);
    if (o.rawData) {
        picture.data = AcousticPicture::Data::Raw;
        picture.dataHeader.assign(40, 0);
        picture.dataHeader[1] = 16;
        putU16(picture.dataHeader, 4, std::uint16_t(o.channels));
        putU32(picture.dataHeader, 8, std::uint32_t(o.channels)); // w: samples per frame
        putU32(picture.dataHeader, 12, SampleFacts::frames);      // h: frames
        // Counts the recording alone, 64 * 8192 * 2 = 1048576 bytes for 64 channels. The
        // calibration appended below is not included.
        putU32(picture.dataHeader, 16, std::uint32_t(pcm.size()));
        picture.samples = pcm;
        const Bytes calib = sampleCalibration();
        picture.samples.insert(picture.samples.end(), calib.begin(), calib.end());
    } else {
        picture.data = AcousticPicture::Data::Pcm;
        picture.dataHeader.assign(88, 0);
        picture.dataHeader[1] = 16;
        putU16(picture.dataHeader, 4, std::uint16_t(o.channels));
        putU32(picture.dataHeader, 8, 192000);
        putU32(picture.dataHeader, 12, SampleFacts::frames);
        putU32(picture.dataHeader, 16, std::uint32_t(o.channels));
        picture.samples = pcm;
    }
    picture.acousticCfg = acousticConfig(o);
    picture.deviceInfo = deviceInfo(o);
    const std::string remark = o.detectMode == 1 ? "Hissing at the flange of line B" : "Corona at the bushing";
    picture.textRemark = AcousticPicture::Remark{Bytes(16, 0), Bytes(remark.begin(), remark.end())};
    picture.extend = extendBlocks(o, pcm);
    if (o.detectMode == 0)
        picture.prpd = prpdData(o);
    picture.imageCfg = imageConfig();
    picture.detectResult = detectResult(o);
    picture.algorithm = algorithmBlock();
    return picture;
}

std::vector<NamedSample> newcomerSamples()
{
    // The inner values are positional and follow the member order of SamplePictureOptions, so
    // reordering its fields changes these samples. The different seeds give each one its own
    // noise, serial number and line label.
    return {
        {"gas_leak_64ch_flange", {1, 64, 9, 27, false, "2024:05:17 09:30:00", 1}},
        {"gas_leak_136ch_valve", {1, 136, 20, 8, false, "2024:05:17 09:42:13", 2}},
        {"gas_leak_64ch_raw_block", {1, 64, 15, 19, true, "2024:05:18 14:05:51", 3}},
        {"partial_discharge_64ch_bushing", {0, 64, 6, 12, false, "2024:06:02 11:17:40", 4}},
        {"partial_discharge_136ch_insulator", {0, 136, 25, 33, false, "2024:06:02 11:20:02", 5}},
    };
}

Bytes samplePictureFile(const SamplePictureOptions &options)
{
    return AcousticPictureBuilder(samplePicture(options)).build().bytes;
}

} // namespace keldratest
