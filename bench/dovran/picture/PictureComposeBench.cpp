#include "dovran/picture/AudioImageCreator.h"
#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/picture/CompositionFixture.h"
#include "dovran/picture/PaletteId.h"
#include "dovran/picture/PictureFileWriter.h"
#include "dovran/picture/PictureSaveJob.h"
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

#include <memory>
#include <vector>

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

// A whole save as the workspace asks for it (PictureSaveJob, as the save button and the batch save
// run it) of a loaded 64-channel sample picture, in the cases a person meets: the first save after
// the load (nothing composed for it yet, its visible image not decoded), a save after an edit (the
// palette changed: the imaging at the same limit is kept, the cloud is coloured anew) and the save
// of an unchanged picture (its composition kept); beside the JPEG encoding of the same composed
// image and its composition from scratch, in interleaved rounds of the process's processor time (every
// thread: parts of a save may run on other threads). What stands in the way of the aim is timed in
// the same rounds: making the visible image of a picture not shown yet (decoding its JPEG into
// memory the picture keeps), the imaging at the picture's limit, writing the file, and filling new
// memory for an image of the display's size (which a picture keeps for its cloud and composition).
static void BM_SaveLoadedPicture(benchmark::State &state)
{
    constexpr int kRounds = 15;
    constexpr int kRepeats = 3;
    QTemporaryDir folder;
    const keldratest::Bytes bytes = keldratest::samplePictureFile({});
    const QString source = folder.filePath(QStringLiteral("sample.jpeg"));
    QFile file(source);
    file.open(QIODevice::WriteOnly);
    file.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()));
    file.close();
    // A freshly loaded picture for every first save of the rounds and the warm-up.
    std::vector<std::unique_ptr<Orlune::AudioPicture>> fresh;
    for (int i = 0; i < (kRounds + 1) * kRepeats + 1; ++i) {
        fresh.push_back(std::make_unique<Orlune::AudioPicture>());
        if (!Orlune::AudioPubicFunc::loadPictureFile(source, fresh.back().get())) {
            state.SkipWithError("the sample does not load");
            return;
        }
    }
    const std::unique_ptr<Orlune::AudioPicture> editedPicture = std::move(fresh.back());
    fresh.pop_back();
    Orlune::AudioPicture &edited = *editedPicture;
    Orlune::AudioPicture picture;
    Orlune::AudioPubicFunc::loadPictureFile(source, &picture);
    const QString target = folder.filePath(QStringLiteral("saved.jpeg"));
    const QImage composed = Orlune::AudioImageCreator().composeImage(picture);
    bool saved = true;
    const auto save = [&saved, &target](Orlune::AudioPicture &one) {
        Orlune::PictureSaveJob job = Orlune::PictureSaveJob::prepare(one, target);
        saved = job.run() && saved;
        job.finish(one);
    };
    // The visible images made apart are kept, as a picture keeps them; so are the images of the
    // display's size filled apart, new memory as a picture's cloud and composition are.
    std::vector<Orlune::AudioPicture::VisibleImages> visible;
    std::vector<QImage> kept;
    Orlune::AudioPicture unseen;
    Orlune::AudioPubicFunc::loadPictureFile(source, &unseen);
    const Orlune::EnergyMapRequest imaging = Orlune::AudioPubicFunc::energyMapRequest(&picture, picture.fileLowerLimit());
    QByteArray savedFile;
    std::size_t next = 0;
    bool otherPalette = false;
    std::vector<double> medians;
    for (auto _ : state)
        medians = keldrabench::interleavedMedians(
            {[&] { save(*fresh.at(next++)); },
             [&] {
                 Orlune::AudioImgCfg edit = edited.curImgCfg();
                 edit.paletteChanged = 1;
                 edit.palette = (otherPalette = !otherPalette) ? Orlune::PaletteBairen : Orlune::PaletteTiehong2;
                 edited.setCurImgCfg(edit);
                 save(edited);
             },
             [&] { save(picture); },
             [&] { benchmark::DoNotOptimize(Orlune::PictureSaver::encodeJpeg(composed).constData()); },
             [&] {
                 Orlune::PictureSnapshot snapshot = Orlune::PictureSnapshot::of(picture);
                 benchmark::DoNotOptimize(Orlune::AudioImageCreator().composeImage(snapshot).constBits());
             },
             [&] {
                 visible.push_back(unseen.visibleImagesToMake());
                 Orlune::AudioPicture::makeVisibleImages(visible.back());
             },
             [&] {
                 Orlune::AicAlgorithmCalcInfo fresh;
                 saved = Orlune::AudioPubicFunc::runEnergyMap(imaging, fresh) && saved;
             },
             [&] {
                 if (savedFile.isEmpty()) {
                     QFile written(target);
                     written.open(QIODevice::ReadOnly);
                     savedFile = written.readAll();
                 }
                 saved = Orlune::PictureFileWriter::replace(target, savedFile.constData(),
                                                            std::size_t(savedFile.size()), nullptr)
                         && saved;
             },
             [&] {
                 kept.emplace_back(composed.size(), QImage::Format_RGB32);
                 kept.back().fill(Qt::black);
             }},
            kRounds, kRepeats, keldrabench::CpuClock::Process);
    if (!saved)
        state.SkipWithError("save failed");
    state.counters["first_save_ms"] = medians[0];
    state.counters["save_after_edit_ms"] = medians[1];
    state.counters["unchanged_save_ms"] = medians[2];
    state.counters["jpeg_encode_ms"] = medians[3];
    state.counters["composition_ms"] = medians[4];
    state.counters["visible_image_ms"] = medians[5];
    state.counters["imaging_ms"] = medians[6];
    state.counters["file_write_ms"] = medians[7];
    state.counters["new_image_memory_ms"] = medians[8];
    state.counters["x_jpeg_encode_first"] = medians[0] / medians[3];
    state.counters["x_jpeg_encode_edited"] = medians[1] / medians[3];
    state.SetLabel(QStringLiteral("%1 KiB").arg(QFileInfo(target).size() / 1024).toStdString());
    keldrabench::addRatioLine(keldrabench::format(
        "save of a loaded picture / the JPEG encode of the same composed image: first save %.1fx, after an edit "
        "%.1fx, unchanged %.1fx (%.1f, %.1f, %.1f / %.2f ms processor time, all threads; a composition from scratch "
        "%.1f ms; aim at most 3x)",
        medians[0] / medians[3], medians[1] / medians[3], medians[2] / medians[3], medians[0], medians[1], medians[2],
        medians[3], medians[4]));
    if (medians[0] > 3 * medians[3] || medians[1] > 3 * medians[3])
        keldrabench::addRatioLine(keldrabench::format(
            "in the way of the save's aim, each / the JPEG encode: the visible image of a picture not shown yet %.1fx "
            "(first save only; its pixels are new memory the picture keeps), the imaging at the picture's limit "
            "%.1fx (first save only: a save after an edit that leaves the limit keeps its map), writing the file "
            "%.1fx (every save), and filling new memory for an image of the display's size %.1fx (%.2f ms; the "
            "picture keeps its cloud and its composition in new memory after every save that composes)",
            medians[5] / medians[3], medians[6] / medians[3], medians[7] / medians[3], medians[8] / medians[3],
            medians[8]));
}
BENCHMARK(BM_SaveLoadedPicture)->Iterations(1)->Unit(benchmark::kMillisecond);
