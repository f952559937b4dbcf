// Writes the loader's seed corpus into the folder given: sample pictures with a short recording
// (every block the loader reads, but an imaging run that stops early, so that the fuzzer stays
// fast), one whose recording header asks for more than 64 bits can count, and one full sample of
// each array (the corpus keeps the 64-channel one, which loads and so is shown and saved).
#include "support/AcousticPictureBuilder.h"
#include "support/SamplePictures.h"

#include <QFile>
#include <QGuiApplication>

#include <cstdio>

namespace {

bool writeFile(const QString &path, const keldratest::Bytes &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly)
           && file.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size())) == qint64(bytes.size());
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    int written = 0;
    for (int mode = 0; mode < 2; ++mode) {
        for (bool raw : {false, true}) {
            keldratest::SamplePictureOptions o;
            o.detectMode = mode;
            o.rawData = raw;
            o.seed = std::uint32_t(10 + 2 * mode + raw);
            keldratest::AcousticPicture picture = keldratest::samplePicture(o);
            // 64 frames of the recording and 4096 bytes of calibration only.
            keldratest::putU32(picture.dataHeader, 12, 64);
            picture.samples.resize(std::size_t(o.channels) * 64 * 2 + (raw ? 4096 : 0));
            picture.algorithm->data.resize(4096);
            const QString name =
                QString("%1/short_%2_%3.jpeg").arg(folder).arg(mode ? "gas" : "pd").arg(raw ? "raw" : "pcm");
            written += writeFile(name, keldratest::AcousticPictureBuilder(picture).build().bytes);
        }
    }
    // A header whose size wraps: 2^31 x 2^31 samples of 4 bytes are 0 bytes in 64 bits.
    {
        keldratest::AcousticPicture picture = keldratest::samplePicture({});
        picture.dataHeader[1] = 32;
        keldratest::putU32(picture.dataHeader, 12, 0x80000000u);
        keldratest::putU32(picture.dataHeader, 16, 0x80000000u);
        picture.samples.resize(4096);
        picture.algorithm->data.resize(4096);
        written += writeFile(folder + "/refused_wrapping_recording_size.jpeg",
                             keldratest::AcousticPictureBuilder(picture).build().bytes);
    }
    // Counts whose product with the 2-byte samples wraps past 2^64 to exactly the length of the whole
    // recording the block holds: a plain multiply would take the file as whole.
    {
        keldratest::AcousticPicture picture = keldratest::samplePicture({});
        keldratest::putU32(picture.dataHeader, 12, 2931542417u);
        keldratest::putU32(picture.dataHeader, 16, 3146252288u);
        static_assert(2931542417ull * 3146252288ull * 2u == 64u * keldratest::SampleFacts::frames * 2u,
                      "wraps to the block's length");
        written += writeFile(folder + "/refused_recording_size_wrapping_to_its_length.jpeg",
                             keldratest::AcousticPictureBuilder(picture).build().bytes);
    }
    for (int channels : {64, 136}) {
        keldratest::SamplePictureOptions o;
        o.channels = channels;
        written += writeFile(QString("%1/full_%2ch.jpeg").arg(folder).arg(channels), keldratest::samplePictureFile(o));
    }
    return written == 8 ? 0 : 1;
}
