#include "dovran/picture/AudioImageCreator.h"
#include "dovran/picture/PictureSnapshot.h"
#include "dovran/picture/CompositionFixture.h"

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
