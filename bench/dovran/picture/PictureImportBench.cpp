// Loading 300 pictures as an import does, one after another on one thread: pictures per second,
// and the time of each step of a load (read, split, JPEG decoding, filter, imaging) per picture
// and as its share of the whole load. BM_Import runs first and sets the whole load's time; the
// 300 files are written when it starts.
#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "OfflineImageAic.h"
#include "support/SamplePictures.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

namespace {

const int pictureCount = 300;
const int distinctPictures = 30;

std::vector<char> readFile(const QString &path)
{
    std::ifstream file(QFile::encodeName(path).toStdString(), std::ios::binary | std::ios::ate);
    std::vector<char> buffer(std::size_t(file.tellg()));
    file.seekg(0);
    file.read(buffer.data(), std::streamsize(buffer.size()));
    return buffer;
}

// 300 files made of 30 distinct samples of both modes, both arrays and both data blocks, and the
// 30 distinct ones loaded once, for the steps.
class ImportFolder
{
public:
    ImportFolder()
    {
        for (int k = 0; k < distinctPictures; ++k) {
            keldratest::SamplePictureOptions o;
            o.detectMode = k % 3 == 0 ? 0 : 1;
            o.channels = k % 3 == 2 ? 136 : 64;
            o.rawData = k % 5 == 4;
            o.sourceRow = (7 * k) % 32;
            o.sourceColumn = (11 * k) % 40;
            o.seed = std::uint32_t(k + 1);
            const keldratest::Bytes bytes = keldratest::samplePictureFile(o);
            for (int copy = k; copy < pictureCount; copy += distinctPictures) {
                QFile file(m_dir.filePath(QString("picture_%1.jpeg").arg(copy, 3, 10, QChar('0'))));
                file.open(QIODevice::WriteOnly);
                file.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()));
                m_paths.push_back(file.fileName());
            }
            m_distinct.push_back(m_paths.back());
            auto picture = std::make_unique<Orlune::AudioPicture>();
            Orlune::AudioPubicFunc::loadPictureFile(m_paths.back(), picture.get());
            m_loaded.push_back(std::move(picture));
            m_files.push_back(readFile(m_paths.back()));
        }
    }

    const std::vector<QString> &paths() const { return m_paths; }
    const std::vector<QString> &distinct() const { return m_distinct; }
    const std::vector<std::unique_ptr<Orlune::AudioPicture>> &loaded() const { return m_loaded; }
    const std::vector<std::vector<char>> &files() const { return m_files; }

private:
    QTemporaryDir m_dir;
    std::vector<QString> m_paths;
    std::vector<QString> m_distinct;
    std::vector<std::unique_ptr<Orlune::AudioPicture>> m_loaded;
    std::vector<std::vector<char>> m_files;
};

const ImportFolder &folder()
{
    static const ImportFolder instance;
    return instance;
}

double g_loadMs = 0;

// Runs one step over each distinct picture per iteration and reports its time per picture.
void runStep(benchmark::State &state, const std::function<void(std::size_t)> &step)
{
    const std::size_t count = folder().distinct().size();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (std::size_t k = 0; k < count; ++k)
            step(k);
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed);
        seconds += elapsed;
    }
    const double perPictureMs = seconds * 1000 / double(state.iterations() * count);
    state.counters["ms_per_picture"] = perPictureMs;
    if (g_loadMs > 0)
        state.counters["share_of_load"] = perPictureMs / g_loadMs;
}

void BM_Import(benchmark::State &state)
{
    const auto &paths = folder().paths();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::unique_ptr<Orlune::AudioPicture>> loaded;
        for (const QString &path : paths) {
            auto picture = std::make_unique<Orlune::AudioPicture>();
            if (!Orlune::AudioPubicFunc::loadPictureFile(path, picture.get()))
                state.SkipWithError("a sample did not load");
            loaded.push_back(std::move(picture));
        }
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed);
        seconds += elapsed;
    }
    g_loadMs = seconds * 1000 / double(state.iterations() * pictureCount);
    state.counters["pictures_per_s"] = 1000 / g_loadMs;
    state.counters["ms_per_picture"] = g_loadMs;
}

void BM_StepRead(benchmark::State &state)
{
    runStep(state, [](std::size_t k) { benchmark::DoNotOptimize(readFile(folder().distinct()[k]).data()); });
}

void BM_StepDecompose(benchmark::State &state)
{
    runStep(state, [](std::size_t k) {
        const std::vector<char> &file = folder().files()[k];
        auto record = std::make_unique<OFFLINE_AIC_PIC_INFO>();
        benchmark::DoNotOptimize(Offline_Aic_Pic_Decompose(file.data(), int(file.size()), record.get()));
    });
}

void BM_StepJpegDecode(benchmark::State &state)
{
    runStep(state, [](std::size_t k) {
        const std::vector<char> &file = folder().files()[k];
        OFFLINE_AIC_PIC_INFO record{};
        Offline_Aic_Pic_Decompose(file.data(), int(file.size()), &record);
        const QImage acoustic = QImage::fromData(reinterpret_cast<const uchar *>(record.aic_JPEG.jpeg_address),
                                                 int(record.aic_JPEG.jpeg_len));
        const QImage visible = QImage::fromData(reinterpret_cast<const uchar *>(record.visible_JPEG.jpeg_address),
                                                int(record.visible_JPEG.jpeg_len));
        benchmark::DoNotOptimize(acoustic.constBits());
        benchmark::DoNotOptimize(visible.constBits());
    });
}

void BM_StepFilter(benchmark::State &state)
{
    runStep(state, [](std::size_t k) {
        std::vector<std::int16_t> filtered;
        Orlune::AudioPubicFunc::filterSound(*folder().loaded()[k]->pcmInfo()->channel0, filtered);
        benchmark::DoNotOptimize(filtered.data());
    });
}

void BM_StepImaging(benchmark::State &state)
{
    runStep(state, [](std::size_t k) {
        Orlune::AicAlgorithmCalcInfo result;
        Orlune::AudioPubicFunc::preProcessEnergyMap(result, folder().loaded()[k].get());
        benchmark::DoNotOptimize(result.maxDb);
    });
}

BENCHMARK(BM_Import)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_StepRead)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepDecompose)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepJpegDecode)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepFilter)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepImaging)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
