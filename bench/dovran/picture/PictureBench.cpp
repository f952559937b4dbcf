/*
 * Times turning a small level map into a large cloud image, beside a floor that does only the
 * scaling and pixel reading, and separately the drawing of one spectrum chart. Both cloud
 * benchmarks take their input from sampleMap, so their times compare directly. Inputs are built
 * before the timed loops, which leaves only image work on the clock.
 */
#include "dovran/picture/EnergyCloud.h"
#include "dovran/picture/PaletteId.h"
#include "dovran/picture/chart/FFTChartRenderer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int kMapWidth = 40;
constexpr int kMapHeight = 32;

std::vector<std::uint8_t> sampleMap()
{
    // The fixed seed gives both cloud benchmarks the same levels, run after run.
    std::mt19937 random(7);
    // Drawn as int because the standard distribution does not accept 8-bit types.
    std::uniform_int_distribution<int> level(0, 255);
    std::vector<std::uint8_t> map(kMapWidth * kMapHeight);
    for (auto &v : map)
        v = std::uint8_t(level(random));
    return map;
}

} // namespace

// The cloud of a 40 x 32 map: 1280 x 1024 pixels, coloured in bands.
static void BM_EnergyCloud(benchmark::State &state)
{
    const std::vector<std::uint8_t> map = sampleMap();
    for (auto _ : state) {
        const QImage cloud = Orlune::EnergyCloud::cloudImage(map, kMapWidth, kMapHeight, 20,
                                                             Orlune::PaletteCaihong, 70);
        benchmark::DoNotOptimize(cloud.constBits());
    }
}
// Wall time, since Qt may scale on pool threads that the main thread's processor time misses.
BENCHMARK(BM_EnergyCloud)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the cloud cannot do without: its two smooth scalings and one pass over the pixels.
static void BM_EnergyCloudFloor(benchmark::State &state)
{
    const std::vector<std::uint8_t> map = sampleMap();
    for (auto _ : state) {
        // Wraps the map's bytes without copying, so map must outlive grey.
        const QImage grey(map.data(), kMapWidth, kMapHeight, kMapWidth, QImage::Format_Grayscale8);
        // Enlarges 4 times, then 8 times below: 40 to 160 to 1280. The 32-bit format lets rows be
        // read as QRgb.
        const QImage small = grey.scaled(160, 128, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                 .convertToFormat(QImage::Format_ARGB32);
        const QImage large = small.scaled(1280, 1024, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        unsigned sum = 0;
        for (int y = 0; y < large.height(); ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(large.constScanLine(y));
            for (int x = 0; x < large.width(); ++x)
                sum += unsigned(Orlune::EnergyCloud::grayLevel(line[x]));
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_EnergyCloudFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

// One spectrum chart of 1024 bins rendered to an image, as the composition and the reports take it.
static void BM_SpectrumChartImage(benchmark::State &state)
{
    Orlune::ChartStyle style;
    style.width = 400;
    style.height = 300;
    style.xAxis.maximum = 96000;
    Orlune::FFTChartData data;
    data.extent = {0, 96000};
    data.spectrum.resize(1024);
    // A falling curve with a ripple: bin 0 gives 30, bin 100 about 15 - 5.4 = 9.6.
    for (std::size_t i = 0; i < data.spectrum.size(); ++i)
        data.spectrum[i] = float(30.0 / (1 + i * 0.01) + 10 * std::sin(i * 0.1));
    for (auto _ : state) {
        const QImage image = Orlune::FFTChartRenderer::render(data, style);
        benchmark::DoNotOptimize(image.cacheKey());
    }
}
BENCHMARK(BM_SpectrumChartImage)->Unit(benchmark::kMillisecond);
