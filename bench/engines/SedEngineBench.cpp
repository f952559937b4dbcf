// The sound-event engine on the workstation's stream: one channel of 32-bit samples at 192 kHz,
// one block of 192000 per call, FBANK features of 64 bins (3840-sample windows every 1920, 99
// frames). BM_SedBlock: a network of four AFFINE layers (64 -> 256 -> 256 -> 256 -> 2) with RELU
// between them and a softmax, beside the same block with a network of one small AFFINE layer (64 -> 2,
// about the features alone); its four matrix products alone give the counter gemm_share.
// BM_SedLayer: one heavy kind between two small AFFINE layers; in the same run, block_ms is a whole
// block and layer_ms the heavy layer's own forward on the tensors that block left (medians), gemm_ms
// the time of the matrix products the kind wraps on the same shapes. All times are processor time
// of the calling thread.
// OpenBLAS runs on the calling thread, as in the program (the first product loads it so): blocks of
// 99 rows gain nothing from its threads and lose much to them on a busy machine.
#include "engines/sed/sed_blas.h"
#include "engines/sed/sed_engine.h"
#include "engines/sed/sed_layer.h"
#include "engines/sed/tlv_sed.h"
#include "support/InterleavedRounds.h"
#include "support/RatioLines.h"
#include "support/SedModelWriter.h"

#include <benchmark/benchmark.h>

#include <cstring>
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

SedLayerSpec affine(const std::string &name, const std::string &in, const std::string &out, int32_t d, int32_t m)
{
    return sedAffine(name, in, out, d, m, pseudoRandom(size_t(d * m), 2.0f / std::sqrt(float(d))),
                     pseudoRandom(size_t(m), 0.1f));
}

SedModelSpec workstationModel(std::vector<SedLayerSpec> layers)
{
    SedModelSpec spec;
    spec.procSize = kRate;
    spec.frameNum = kFrames;
    spec.eventNum = 2;
    spec.feat = {3840, 1920, 100, 0, kBins, 0, kRate, 32, 0, 0, 0};
    spec.featProcess = 2;
    spec.layers = std::move(layers);
    return spec;
}

std::vector<SedLayerSpec> deepNetwork()
{
    std::vector<SedLayerSpec> layers;
    std::string in = "input1";
    for (int layer = 0; layer < 4; ++layer) {
        const std::string out = "h" + std::to_string(layer);
        layers.push_back(affine("fc" + std::to_string(layer), in, out, kWidths[layer], kWidths[layer + 1]));
        if (layer < 3)
            layers.push_back(sedRelu("act" + std::to_string(layer), out, out));
        in = out;
    }
    layers.push_back(sedSoftmax("prob", in, "output1"));
    return layers;
}

std::vector<SedLayerSpec> featuresOnly()
{
    return {affine("fc", "input1", "output1", kBins, 2)};
}

// The heavy kinds of BM_SedLayer, between AFFINE 64 -> width and AFFINE width -> 2.
enum Heavy { kLstm, kConv1d, kConv2d, kAttention };
constexpr int32_t kLstmHidden = 128;
constexpr int32_t kConvOut = 128;
// CONV2D: the 128-wide frame as 16 bins of 8 channels, 3 x 3 kernel, "same" padding.
constexpr int32_t kConv2dChannels = 8;
constexpr int32_t kConv2dBins = 16;
constexpr int32_t kConv2dRows = kConv2dChannels * 3 * 3;
constexpr int32_t kModel = 128;
constexpr int32_t kHeads = 4;

SedLayerSpec heavyLayer(Heavy kind)
{
    const auto floats = [](int32_t n) { return pseudoRandom(size_t(n), 0.1f); };
    if (kind == kLstm) {
        const int32_t rows = 4 * kLstmHidden;
        return {"<LSTM_COMP>", "heavy", {kModel, kLstmHidden}, {"in"}, {"out"}, [=](SedTokenWriter &t) {
                    t.word("<IH_WEIGHT>").matrix(rows, kModel, floats(rows * kModel));
                    t.word("<HH_WEIGHT>").matrix(rows, kLstmHidden, floats(rows * kLstmHidden));
                    t.word("<IH_BIAS>").vector(floats(rows)).word("<HH_BIAS>").vector(floats(rows));
                }};
    }
    if (kind == kConv1d)
        return {"<CONV1D_COMP>", "heavy", {1, kModel, kConvOut, 3, 1, 1, 1, 1, 1}, {"in"}, {"out"},
                [=](SedTokenWriter &t) {
                    t.word("<Weight>").matrix(kConvOut, 3 * kModel, floats(3 * kModel * kConvOut));
                    t.word("<Bias>").vector(floats(kConvOut));
                }};
    if (kind == kConv2d)
        return {"<CONV2D_COMP>", "heavy", {1, kConv2dChannels, kConv2dChannels, 3, 3, 1, 1, 1, 1, 1, 1, 1}, {"in"},
                {"out"}, [=](SedTokenWriter &t) {
                    t.word("<Weight>").matrix(kConv2dRows, kConv2dChannels, floats(kConv2dRows * kConv2dChannels));
                    t.word("<Bias>").vector(floats(kConv2dChannels));
                }};
    return {"<MULTIHEAD_ATTENTION>", "heavy", {kModel, kModel, 1, 0, 0, 0, 0, 0, 0}, {"in", "in"}, {"out"},
            [=](SedTokenWriter &t) {
                t.word("<q_len>").intField(kFrames).word("<heads>").intField(kHeads);
                t.word("<heads_dim>").intField(kModel / kHeads).word("<MultiheadAttention>");
                for (const char *name : {"Q", "K", "V"})
                    t.word(std::string("<") + name + "_weight>").matrix(kModel, kModel, floats(kModel * kModel))
                        .word(std::string("<") + name + "_bias>").vector(floats(kModel));
                t.word("<Linearout_weight>").matrix(kModel, kModel, floats(kModel * kModel));
                t.word("<Linearout_Bias>").vector(floats(kModel));
            }};
}

int32_t heavyWidth(Heavy kind)
{
    return kind == kLstm ? kLstmHidden : kind == kConv1d ? kConvOut : kModel;
}

// A model and an engine on the workstation's stream.
struct Engine {
    explicit Engine(std::vector<SedLayerSpec> layers) : image(writeSedModel(workstationModel(std::move(layers))))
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
    const double start = keldrabench::cpuMs(keldrabench::CpuClock::Thread);
    for (int i = 0; i < blocks; ++i)
        TLV_SED_Process(e.engine, &in, sizeof(in), &out, sizeof(out));
    return (keldrabench::cpuMs(keldrabench::CpuClock::Thread) - start) / 1e3 / blocks;
}

// One product C (m x n) = A (m x k) B^T (n x k), or A B (k x n) without `transposed`; a one-row
// product with B transposed runs as the gemv the layers use for it.
struct Product {
    int32_t m, n, k;
    bool transposed;
    int32_t times; // runs on the same operands, as a recurrence does
};

void multiply(const Product &p, SED_TENSOR *a, SED_TENSOR *b, SED_TENSOR *c)
{
    if (p.m == 1 && p.transposed) {
        SED_TENSOR x{{p.k}, {1}, 1, -1, 4, a->data};
        SED_TENSOR y{{p.n}, {1}, 1, -1, 4, c->data};
        sed_tensor_gemv(&y, 1.0f, b, &x, 1.0f);
    } else {
        sed_tensor_gemm(a, false, b, p.transposed, 1.0f, c);
    }
}

// Seconds of the products in order, on plain padded tensors.
double secondsOfProducts(const std::vector<Product> &products, int repeats)
{
    const auto padded = [](int32_t n) { return (n + 3) / 4 * 4; };
    std::vector<std::vector<float>> data;
    std::vector<SED_TENSOR> a, b, c;
    for (const Product &p : products) {
        const int32_t bRows = p.transposed ? p.n : p.k;
        const int32_t bCols = p.transposed ? p.k : p.n;
        data.push_back(pseudoRandom(size_t(p.m * padded(p.k)), 1.0f));
        data.push_back(pseudoRandom(size_t(bRows * padded(bCols)), 1.0f));
        data.push_back(std::vector<float>(size_t(p.m * padded(p.n))));
        a.push_back(SED_TENSOR{{p.m, p.k}, {padded(p.k), 1}, 2, -1, 4, nullptr});
        b.push_back(SED_TENSOR{{bRows, bCols}, {padded(bCols), 1}, 2, -1, 4, nullptr});
        c.push_back(SED_TENSOR{{p.m, p.n}, {padded(p.n), 1}, 2, -1, 4, nullptr});
    }
    for (size_t i = 0; i < products.size(); ++i) {
        a[i].data = data[3 * i].data();
        b[i].data = data[3 * i + 1].data();
        c[i].data = data[3 * i + 2].data();
    }
    const double start = keldrabench::cpuMs(keldrabench::CpuClock::Thread);
    for (int r = 0; r < repeats; ++r)
        for (size_t i = 0; i < products.size(); ++i)
            for (int32_t time = 0; time < products[i].times; ++time)
                multiply(products[i], &a[i], &b[i], &c[i]);
    return (keldrabench::cpuMs(keldrabench::CpuClock::Thread) - start) / 1e3 / repeats;
}

std::vector<Product> productsOf(Heavy kind)
{
    if (kind == kLstm) {
        // The block's input product, then one hidden product per frame.
        return {{kFrames, 4 * kLstmHidden, kModel, true, 1}, {1, 4 * kLstmHidden, kLstmHidden, true, kFrames}};
    }
    if (kind == kConv1d)
        return {{kFrames, kConvOut, 3 * kModel, true, 1}};
    if (kind == kConv2d) // per output frame: the gathered bins times the weight
        return {{kConv2dBins, kConv2dChannels, kConv2dRows, false, kFrames}};
    // Four projections, then per head the scores and the context.
    return {{kFrames, kModel, kModel, true, 4}, {kFrames, kFrames, kModel / kHeads, true, kHeads},
            {kFrames, kModel / kHeads, kFrames, false, kHeads}};
}

std::vector<SedLayerSpec> heavyNetwork(Heavy kind)
{
    return {affine("fc1", "input1", "in", kBins, kModel), heavyLayer(kind),
            affine("fc2", "out", "output1", heavyWidth(kind), 2)};
}

double averageBlock(Engine &e, std::vector<float> &samples, benchmark::State &state)
{
    double total = 0.0;
    int64_t blocks = 0;
    for (auto _ : state) {
        total += secondsPerBlock(e, samples, 1);
        ++blocks;
    }
    return total / static_cast<double>(blocks);
}

void BM_SedBlock(benchmark::State &state)
{
    const bool deep = state.range(0) != 0;
    Engine e(deep ? deepNetwork() : featuresOnly());
    std::vector<float> samples = pseudoRandom(kRate, 0.5f);
    const double block = averageBlock(e, samples, state);
    state.counters["engine_MB"] = static_cast<double>(e.engineBytes) / 1e6;
    if (deep) {
        std::vector<Product> products;
        for (int layer = 0; layer < 4; ++layer)
            products.push_back({kFrames, kWidths[layer + 1], kWidths[layer], true, 1});
        const double gemm = secondsOfProducts(products, 50);
        state.counters["gemm_ms"] = gemm * 1e3;
        state.counters["gemm_share"] = gemm / block;
    }
}
BENCHMARK(BM_SedBlock)->ArgName("network")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The forward of one layer of an engine's network, as sed_net_forward runs it, on the tensors the
// engine's last block left there.
struct OneLayer {
    OneLayer(Engine &e, const char *name)
    {
        net = static_cast<SED_ENGINE *>(e.engine)->net;
        for (int32_t i = 0; i < net->graph->layerCount; ++i)
            if (std::strcmp(net->graph->layers[i]->name, name) == 0)
                index = i;
        layer = net->graph->layers[index];
        kind = sed_layer_kind_by_type(layer->type);
        for (int32_t k = 0; k < layer->inputCount; ++k)
            in[k] = net->tensors[layer->inputs[k]];
        for (int32_t k = 0; k < layer->outputCount; ++k)
            out[k] = net->tensors[layer->outputs[k]];
    }
    void run()
    {
        if (kind->forward(layer, net->states[index], net->flags, in, out) != 1)
            std::abort();
    }

    SED_NET *net = nullptr;
    int32_t index = 0;
    SED_LAYER *layer = nullptr;
    const SED_LAYER_KIND *kind = nullptr;
    SED_TENSOR *in[kSedLayerBlobs] = {};
    SED_TENSOR *out[kSedLayerBlobs] = {};
};

void BM_SedLayer(benchmark::State &state)
{
    const auto kind = static_cast<Heavy>(state.range(0));
    Engine e(heavyNetwork(kind));
    std::vector<float> samples = pseudoRandom(kRate, 0.5f);
    secondsPerBlock(e, samples, 1);
    OneLayer heavy(e, "heavy");
    std::vector<double> blockMs;
    std::vector<double> layerMs;
    for (auto _ : state) {
        blockMs.push_back(secondsPerBlock(e, samples, 1) * 1e3);
        const double start = keldrabench::cpuMs(keldrabench::CpuClock::Thread);
        heavy.run();
        layerMs.push_back(keldrabench::cpuMs(keldrabench::CpuClock::Thread) - start);
    }
    const double gemm = secondsOfProducts(productsOf(kind), 50);
    state.counters["block_ms"] = keldrabench::median(blockMs);
    state.counters["layer_ms"] = keldrabench::median(layerMs);
    state.counters["gemm_ms"] = gemm * 1e3;
    const char *label = kind == kLstm     ? "LSTM 128 -> 128"
                        : kind == kConv1d ? "CONV1D 128 -> 128, K 3"
                        : kind == kConv2d ? "CONV2D 8 x 16 -> 8 x 16, K 3 x 3"
                                          : "attention 128, 4 heads";
    state.SetLabel(label);
    keldrabench::addRatioLine(keldrabench::format(
        "sound-event layer %s, 99 frames / the matrix products it wraps: %.2fx (%.3f / %.3f ms processor time)",
        label, keldrabench::median(layerMs) / (gemm * 1e3), keldrabench::median(layerMs), gemm * 1e3));
}
BENCHMARK(BM_SedLayer)
    ->ArgName("kind")->Arg(kLstm)->Arg(kConv1d)->Arg(kConv2d)->Arg(kAttention)
    ->Iterations(100)->Unit(benchmark::kMillisecond);

} // namespace
