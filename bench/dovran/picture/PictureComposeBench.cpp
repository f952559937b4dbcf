#include "dovran/picture/AudioImageCreator.h"
#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/picture/CompositionFixture.h"
#include "dovran/picture/PictureSaver.h"
#include "dovran/picture/PictureSnapshot.h"
#include "support/AcousticPictureBuilder.h"
#include "support/InterleavedRounds.h"
#include "support/RatioLines.h"
#include "support/SamplePictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// The displayed image of a 664 x 480 picture: cloud, overlay and marker.
static void BM_CreateImage(benchmark::State &state)
{
    Orlune::PictureSnapshot picture = compositionfixture::gasLeak();
    Orlune::AudioImageCreator creator;
    for (auto _ : state) {
        const QImage image = creator.createImage(picture);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_CreateImage)->Unit(benchmark::kMillisecond)->UseRealTime();

// The saved picture's image: the above with labels, colour bar, logo and texts (gas leak), and
// with the partial-discharge inset drawn by the chart kit.
static void BM_ComposeImage(benchmark::State &state)
{
    Orlune::PictureSnapshot picture =
        state.range(0) ? compositionfixture::partialDischarge() : compositionfixture::gasLeak();
    Orlune::AudioImageCreator creator;
    for (auto _ : state) {
        const QImage image = creator.composeImage(picture);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel(state.range(0) ? "partial discharge" : "gas leak");
}
BENCHMARK(BM_ComposeImage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

namespace {

// A camera-sized file: 64 channels of 0.1 s at 192 kHz and the full imaging calibration.
QString benchPictureFile()
{
    keldratest::AcousticPictureOptions options;
    options.channels = 64;
    options.frames = 19200;
    options.algorithmDataBytes = 176548;
    options.jpegPadding = 120000;
    const keldratest::BuiltPicture built =
        keldratest::AcousticPictureBuilder(keldratest::fullAcousticPicture(options)).build();
    const QString path = QDir::temp().filePath(QStringLiteral("keldra-bench-save-source.jpeg"));
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(reinterpret_cast<const char *>(built.bytes.data()), qint64(built.bytes.size()));
    return path;
}

} // namespace

// A whole save of a 664 x 480 picture: read and split the file, encode the composed image, add
// the EXIF block, edit the record, build the file and replace the target.
static void BM_SavePicture(benchmark::State &state)
{
    Orlune::PictureSnapshot picture = compositionfixture::gasLeak();
    Orlune::AudioImageCreator creator;
    Orlune::PictureSaveInput input;
    input.sourcePath = benchPictureFile();
    input.image = creator.composeImage(picture);
    input.captureTime = 1700000000;
    const QString target = QDir::temp().filePath(QStringLiteral("keldra-bench-save-target.jpeg"));
    for (auto _ : state)
        if (!Orlune::PictureSaver::save(input, target))
            state.SkipWithError("save failed");
    state.SetLabel(QStringLiteral("%1 KiB").arg(QFileInfo(target).size() / 1024).toStdString());
    QFile::remove(target);
    QFile::remove(input.sourcePath);
}
BENCHMARK(BM_SavePicture)->Unit(benchmark::kMillisecond)->UseRealTime();

// The JPEG encoding inside a save (quality 100, 664 x 480), to compare with the whole save.
static void BM_SaveJpegEncoding(benchmark::State &state)
{
    Orlune::PictureSnapshot picture = compositionfixture::gasLeak();
    Orlune::AudioImageCreator creator;
    const QImage image = creator.composeImage(picture);
    for (auto _ : state) {
        const QByteArray jpeg = Orlune::PictureSaver::encodeJpeg(image);
        benchmark::DoNotOptimize(jpeg.constData());
    }
}
BENCHMARK(BM_SaveJpegEncoding)->Unit(benchmark::kMillisecond)->UseRealTime();

// A whole save as the workspace asks for it (a loaded 64-channel sample picture saved), beside the
// JPEG encoding of the same composed image and its composition alone, in interleaved rounds of the
// process's processor time (every thread: parts of a save may run on other threads).
static void BM_SaveLoadedPicture(benchmark::State &state)
{
    QTemporaryDir folder;
    const keldratest::Bytes bytes = keldratest::samplePictureFile({});
    const QString source = folder.filePath(QStringLiteral("sample.jpeg"));
    QFile file(source);
    file.open(QIODevice::WriteOnly);
    file.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()));
    file.close();
    Orlune::AudioPicture picture;
    if (!Orlune::AudioPubicFunc::loadPictureFile(source, &picture)) {
        state.SkipWithError("the sample does not load");
        return;
    }
    const QString target = folder.filePath(QStringLiteral("saved.jpeg"));
    const QImage composed = Orlune::AudioImageCreator().composeImage(picture);
    bool saved = true;
    std::vector<double> medians;
    for (auto _ : state)
        medians = keldrabench::interleavedMedians(
            {[&] { saved = Orlune::AudioPubicFunc::savePicture(&picture, target) && saved; },
             [&] { benchmark::DoNotOptimize(Orlune::PictureSaver::encodeJpeg(composed).constData()); },
             [&] { benchmark::DoNotOptimize(Orlune::AudioImageCreator().composeImage(picture).constBits()); }},
            15, 3, keldrabench::CpuClock::Process);
    if (!saved)
        state.SkipWithError("save failed");
    state.counters["save_ms"] = medians[0];
    state.counters["jpeg_encode_ms"] = medians[1];
    state.counters["composition_ms"] = medians[2];
    state.counters["x_jpeg_encode"] = medians[0] / medians[1];
    state.SetLabel(QStringLiteral("%1 KiB").arg(QFileInfo(target).size() / 1024).toStdString());
    keldrabench::addRatioLine(keldrabench::format(
        "save of a loaded picture / the JPEG encode of the same composed image: %.1fx (%.1f / %.2f ms processor "
        "time, all threads; a composition alone %.1f ms; aim at most 3x)",
        medians[0] / medians[1], medians[0], medians[1], medians[2]));
}
BENCHMARK(BM_SaveLoadedPicture)->Iterations(1)->Unit(benchmark::kMillisecond);
