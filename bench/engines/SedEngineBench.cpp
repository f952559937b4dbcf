// The sound-event engine on the workstation's stream: one channel of 32-bit samples at 192 kHz,
// one block of 192000 per call, FBANK features of 64 bins (3840-sample windows every 1920, 99
// frames) into a network of four AFFINE layers (64 -> 256 -> 256 -> 256 -> 2) with RELU between
// them and a softmax. Beside the whole block: the same block with a network of one small AFFINE
// layer (64 -> 2, about the features alone) and the big network's four matrix products alone, whose
// share of the block is the counter gemm_share. Run with OPENBLAS_NUM_THREADS=1: blocks of 99 rows
// gain nothing from OpenBLAS's threads and lose much to them on a busy machine.
#include "engines/sed/sed_blas.h"
#include "engines/sed/tlv_sed.h"
#include "support/SedModelWriter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace testsupport;

constexpr int32_t kRate = 192000;
constexpr int32_t kFrames = 99;
constexpr int32_t kBins = 64;
constexpr int32_t kHidden = 256;
const int32_t kWidths[] = {kBins, kHidden, kHidden, kHidden, 2};

struct Free {
    void operator()(void *p) const { std::free(p); }
};
using Block = std::unique_ptr<void, Free>;

Block place(TLV_SED_MEM_TAB *tab)
{
    Block block(std::aligned_alloc(TLV_SED_ALIGNMENT, (tab->desc[0].size + 127) / 128 * 128));
    tab->desc[0].base = block.get();
    return block;
}

std::vector<float> pseudoRandom(size_t n, float scale)
{
    std::vector<float> v(n);
    uint32_t s = 7;
    for (auto &x : v) {
        s = s * 1664525u + 1013904223u;
        x = scale * (static_cast<float>(s >> 8) / 16777216.0f - 0.5f);
    }
    return v;
}

SedModelSpec workstationModel(bool withNetwork)
{
    SedModelSpec spec;
    spec.procSize = kRate;
    spec.frameNum = kFrames;
    spec.eventNum = 2;
    spec.feat = {3840, 1920, 100, 0, kBins, 0, kRate, 32, 0, 0, 0};
    spec.featProcess = 2;
    if (!withNetwork) {
        spec.layers = {sedAffine("fc", "input1", "output1", kBins, 2, pseudoRandom(size_t(2 * kBins), 0.1f), {})};
        return spec;
    }
    std::string in = "input1";
    for (int layer = 0; layer < 4; ++layer) {
        const int32_t d = kWidths[layer];
        const int32_t m = kWidths[layer + 1];
        const std::string out = "h" + std::to_string(layer);
        spec.layers.push_back(sedAffine("fc" + std::to_string(layer), in, out, d, m,
                                        pseudoRandom(size_t(d * m), 2.0f / std::sqrt(float(d))),
                                        pseudoRandom(size_t(m), 0.1f)));
        if (layer < 3)
            spec.layers.push_back(sedRelu("act" + std::to_string(layer), out, out));
        in = out;
    }
    spec.layers.push_back(sedSoftmax("prob", in, "output1"));
    return spec;
}

// A model and an engine on the workstation's stream.
struct Engine {
    explicit Engine(bool withNetwork) : image(writeSedModel(workstationModel(withNetwork)))
    {
        TLV_SED_MODEL_PARAM mp{1, 0, TLV_SED_ATTRIBUTE, static_cast<uint32_t>(image.size()), image.data()};
        TLV_SED_MEM_TAB tab{};
        TLV_SED_GetModelMemSize(&mp, &tab);
        modelBlock = place(&tab);
        TLV_SED_CreateModel(&mp, &tab, &model);
        TLV_SED_CREATE_PARAM cp{};
        cp.channels = 1;
        cp.sample_rate = kRate;
        cp.bits = 32;
        cp.samples_per_call = kRate;
        cp.model = model;
        TLV_SED_GetMemSize(&cp, &tab);
        engineBytes = tab.desc[0].size;
        engineBlock = place(&tab);
        TLV_SED_Create(&cp, &tab, &engine);
    }
    std::vector<uint8_t> image;
    Block modelBlock;
    Block engineBlock;
    uint64_t engineBytes = 0;
    void *model = nullptr;
    void *engine = nullptr;
};

double secondsPerBlock(Engine &e, std::vector<float> &samples, int blocks)
{
    TLV_SED_PROC_INPUT in{};
    in.samples = samples.data();
    in.count = kRate;
    TLV_SED_PROC_OUTPUT out{};
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < blocks; ++i)
        TLV_SED_Process(e.engine, &in, sizeof(in), &out, sizeof(out));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / blocks;
}

// The four products of the network on their block shapes, in plain tensors.
double secondsOfProducts(int repeats)
{
    std::vector<std::vector<float>> data;
    std::vector<SED_TENSOR> x, w, y;
    for (int layer = 0; layer < 4; ++layer) {
        const int32_t d = kWidths[layer];
        const int32_t m = kWidths[layer + 1];
        const auto padded = [](int32_t n) { return (n + 3) / 4 * 4; };
        data.push_back(pseudoRandom(size_t(kFrames * padded(d)), 1.0f));
        data.push_back(pseudoRandom(size_t(m * padded(d)), 1.0f));
        data.push_back(std::vector<float>(size_t(kFrames * padded(m))));
        x.push_back(SED_TENSOR{{kFrames, d}, {padded(d), 1}, 2, -1, 4, nullptr});
        w.push_back(SED_TENSOR{{m, d}, {padded(d), 1}, 2, -1, 4, nullptr});
        y.push_back(SED_TENSOR{{kFrames, m}, {padded(m), 1}, 2, -1, 4, nullptr});
    }
    for (int layer = 0; layer < 4; ++layer) {
        x[size_t(layer)].data = data[size_t(3 * layer)].data();
        w[size_t(layer)].data = data[size_t(3 * layer + 1)].data();
        y[size_t(layer)].data = data[size_t(3 * layer + 2)].data();
    }
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < repeats; ++r)
        for (size_t layer = 0; layer < 4; ++layer)
            sed_tensor_gemm(&x[layer], false, &w[layer], true, 1.0f, &y[layer]);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / repeats;
}

void BM_SedBlock(benchmark::State &state)
{
    const bool withNetwork = state.range(0) != 0;
    Engine e(withNetwork);
    std::vector<float> samples = pseudoRandom(kRate, 0.5f);
    double total = 0.0;
    int64_t blocks = 0;
    for (auto _ : state) {
        total += secondsPerBlock(e, samples, 1);
        ++blocks;
    }
    state.counters["engine_MB"] = static_cast<double>(e.engineBytes) / 1e6;
    if (withNetwork) {
        const double products = secondsOfProducts(50);
        state.counters["gemm_ms"] = products * 1e3;
        state.counters["gemm_share"] = products / (total / static_cast<double>(blocks));
    }
}
BENCHMARK(BM_SedBlock)->ArgName("network")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
