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
#include <cstring>
#include <fstream>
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

// 300 files made of 30 distinct samples of both modes, both arrays and both data blocks.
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
        }
    }

    const std::vector<QString> &paths() const { return m_paths; }

private:
    QTemporaryDir m_dir;
    std::vector<QString> m_paths;
};

const ImportFolder &folder()
{
    static const ImportFolder instance;
    return instance;
}

double g_loadMs = 0;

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

// The steps of a load, one after another over the 300 files as an import meets them, each timed on
// its own; what a load does besides them (copies, the display image, settings) is the rest.
void BM_ImportSteps(benchmark::State &state)
{
    enum Step { Read, Decompose, JpegDecode, Filter, Imaging, StepCount };
    static const char *names[StepCount] = {"read", "decompose", "jpeg_decode", "filter", "imaging"};
    double seconds[StepCount] = {};
    using Clock = std::chrono::steady_clock;
    const auto since = [](Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); };
    for (auto _ : state) {
        double iteration = 0;
        std::vector<std::unique_ptr<Orlune::AudioPicture>> kept;
        for (const QString &path : folder().paths()) {
            auto start = Clock::now();
            const std::vector<char> file = readFile(path);
            double t = since(start);
            seconds[Read] += t;
            iteration += t;

            start = Clock::now();
            auto record = std::make_unique<OFFLINE_AIC_PIC_INFO>();
            Offline_Aic_Pic_Decompose(file.data(), int(file.size()), record.get());
            t = since(start);
            seconds[Decompose] += t;
            iteration += t;

            start = Clock::now();
            const QImage acoustic = QImage::fromData(
                reinterpret_cast<const uchar *>(record->aic_JPEG.jpeg_address), int(record->aic_JPEG.jpeg_len));
            const QImage visible = QImage::fromData(
                reinterpret_cast<const uchar *>(record->visible_JPEG.jpeg_address), int(record->visible_JPEG.jpeg_len));
            t = since(start);
            seconds[JpegDecode] += t;
            iteration += t;

            // The recording as the loader takes it: channel 0, the PCM and the calibration.
            const bool pcmBlock = record->pcm_data.pcm_data_len != 0;
            const char *data = pcmBlock ? record->pcm_data.pcm_data_address : record->rawData.raw_data_address;
            const std::size_t dataLength = pcmBlock ? record->pcm_data.pcm_data_len : record->rawData.raw_data_len;
            const auto *header = static_cast<const std::uint8_t *>(
                pcmBlock ? static_cast<const void *>(&record->pcm_data.pcm_pack_header)
                         : static_cast<const void *>(&record->rawData.ifr_raw_pack_header));
            const std::size_t channels = std::size_t(header[4] | (header[5] << 8));
            const std::size_t pcmBytes = channels * keldratest::SampleFacts::frames * 2;
            Orlune::AicPcmInfo pcm;
            pcm.channels = std::uint16_t(channels);
            pcm.channel0->resize(keldratest::SampleFacts::frames);
            for (std::size_t i = 0; i < pcm.channel0->size(); ++i)
                std::memcpy(&(*pcm.channel0)[i], data + i * channels * 2, 2);
            pcm.pcm = std::make_shared<std::vector<std::uint8_t>>(data, data + pcmBytes);
            const char *calibration = pcmBlock ? record->acc_alg_cfg.acc_data_address : data + pcmBytes;
            const std::size_t calibrationBytes = pcmBlock ? record->acc_alg_cfg.acc_data_len : dataLength - pcmBytes;
            pcm.calibration = std::make_shared<std::vector<std::uint8_t>>(calibration, calibration + calibrationBytes);

            start = Clock::now();
            std::vector<std::int16_t> filtered;
            Orlune::AudioPubicFunc::filterSound(*pcm.channel0, filtered);
            t = since(start);
            seconds[Filter] += t;
            iteration += t;

            auto picture = std::make_unique<Orlune::AudioPicture>();
            picture->setPcmInfo(pcm);
            start = Clock::now();
            Orlune::AicAlgorithmCalcInfo result;
            if (!Orlune::AudioPubicFunc::preProcessEnergyMap(result, picture.get()))
                state.SkipWithError("imaging failed");
            t = since(start);
            seconds[Imaging] += t;
            iteration += t;
            picture->setAlgorithmCalcInfo(result);
            kept.push_back(std::move(picture));
            benchmark::DoNotOptimize(acoustic.constBits());
            benchmark::DoNotOptimize(visible.constBits());
        }
        state.SetIterationTime(iteration);
    }
    const double pictures = double(state.iterations()) * pictureCount;
    for (int step = 0; step < StepCount; ++step) {
        const double ms = seconds[step] * 1000 / pictures;
        state.counters[std::string(names[step]) + "_ms"] = ms;
        if (g_loadMs > 0)
            state.counters[std::string(names[step]) + "_share"] = ms / g_loadMs;
    }
}

BENCHMARK(BM_Import)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ImportSteps)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
