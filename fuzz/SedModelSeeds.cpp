// Writes valid sound-event model images of every feature kind, front-end and layer kind into the
// folder given: the fuzz seed corpus.
#include "support/SedModelWriter.h"

#include <fstream>
#include <functional>
#include <iostream>
#include <string>

using namespace testsupport;

namespace {

using Params = std::function<void(SedTokenWriter &)>;

std::vector<float> values(int32_t n)
{
    return std::vector<float>(size_t(n), 0.05f);
}

SedLayerSpec layer(const std::string &tag, const std::string &name, std::vector<int32_t> config,
                   std::vector<std::string> in, std::vector<std::string> out, Params params)
{
    return SedLayerSpec{tag, name, std::move(config), std::move(in), std::move(out), std::move(params)};
}

// For layers without parameters: the callers pass the layer's own tag, and that is the only token
// written.
Params word(const std::string &w)
{
    // Captured by value, because the function is kept in the layer spec and can run after the
    // caller's string is gone.
    return [w](SedTokenWriter &t) { t.word(w); };
}

// Entries are written in list order. A second number of 0 marks a vector instead of a matrix: {8,
// 0} writes 8 values, {8, 12} writes 96.
Params matrices(std::vector<std::pair<std::string, std::pair<int32_t, int32_t>>> list)
{
    return [list](SedTokenWriter &t) {
        for (const auto &[tag, shape] : list) {
            if (shape.second == 0)
                t.word(tag).vector(values(shape.first));
            else
                t.word(tag).matrix(shape.first, shape.second, values(shape.first * shape.second));
        }
    };
}

// Works on its own copy of the spec and replaces its layers. width has to be the number of values
// in a feature frame, since it sizes the first weights: 40 gives 8 * 40 = 320, and 3 classes give
// 8 * 3 = 24 weights in fc2.
SedModelSpec network(SedModelSpec spec, int32_t width, int32_t classes)
{
    // Set from the same argument as the width of fc2, so the declared events and the outputs
    // agree.
    spec.eventNum = classes;
    spec.layers = {sedAffine("fc1", "input1", "hidden", width, 8, values(8 * width), std::vector<float>(8, 0.1f)),
                   sedRelu("act", "hidden", "hidden", 1, 0.1f),
                   sedAffine("fc2", "hidden", "logits", 8, classes, values(8 * classes), {}),
                   sedSoftmax("prob", "logits", "output1")};
    return spec;
}

// FBANK features of 40 bins into 8 wide hidden frames, the given layers, then 3 classes.
SedModelSpec library(std::vector<SedLayerSpec> middle, const std::string &last)
{
    SedModelSpec spec;
    // 40 * 8 = 320 weights. The middle layers must start from h0 and leave 8 values per frame
    // under the name in last, because the closing layer has 8 * 3 = 24 weights.
    spec.layers = {sedAffine("in", "input1", "h0", 40, 8, values(320), {})};
    spec.layers.insert(spec.layers.end(), middle.begin(), middle.end());
    spec.layers.push_back(sedAffine("out", last, "output1", 8, 3, values(24), {}));
    return spec;
}

SedModelSpec timeContext()
{
    return library({layer("<TDNN_COMP>", "tdnn", {8, 8, 1, 3, 1, 1}, {"h0"}, {"h1"},
                          [](SedTokenWriter &t) {
                              t.word("<TimeOffsets>").intField(3).raw({0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 1, 0, 0, 0});
                              // 24 columns are 3 time offsets times 8 inputs; a fourth offset
                              // would need 8 more columns, so 64 more values.
                              t.word("<LinearParams>").matrix(8, 24, values(192));
                              t.word("<BiasParams>").vector(values(8));
                          }),
                    layer("<FSMN_COMP>", "fsmn", {8, 2, 1, 1, 1}, {"h1"}, {"h2"}, matrices({{"<Filter>", {3, 8}}})),
                    layer("<CONV1D_COMP>", "conv", {1, 8, 8, 3, 1, 1, 1, 1, 2}, {"h2"}, {"h3"},
                          matrices({{"<Weight>", {8, 12}}, {"<Bias>", {8, 0}}})),
                    layer("<CONV2D_COMP>", "conv2", {0, 2, 2, 3, 3, 1, 1, 1, 1, 1, 1, 1}, {"h3"}, {"h4"},
                          matrices({{"<Weight>", {18, 2}}})),
                    layer("<CONV1D_TRANSP_COMP>", "up", {0, 8, 8, 3, 1, 1, 1, 1, 1, 0}, {"h4"}, {"h5"},
                          matrices({{"<Weight>", {8, 24}}}))},
                   "h5");
}

// Each layer hands on 8 values. The LSTM stacks 4 gates of 8 into 32 rows, and the GRU 3 gates of
// 4 into 12; its reverse set adds a second direction, so 4 + 4 = 8 values reach the last layer,
// whose 24 rows are 3 times 8.
SedModelSpec recurrent()
{
    return library({layer("<LSTM_COMP>", "lstm", {8, 8}, {"h0"}, {"h1"},
                          matrices({{"<IH_WEIGHT>", {32, 8}}, {"<HH_WEIGHT>", {32, 8}}, {"<IH_BIAS>", {32, 0}},
                                    {"<HH_BIAS>", {32, 0}}})),
                    layer("<GRU_COMP>", "gru", {8, 4, 1}, {"h1"}, {"h2"},
                          matrices({{"<IH_WEIGHT>", {12, 8}}, {"<HH_WEIGHT>", {12, 4}}, {"<IH_BIAS>", {12, 0}},
                                    {"<HH_BIAS>", {12, 0}}, {"<IH_WEIGHT_REVERSE>", {12, 8}},
                                    {"<HH_WEIGHT_REVERSE>", {12, 4}}, {"<IH_BIAS_REVERSE>", {12, 0}},
                                    {"<HH_BIAS_REVERSE>", {12, 0}}})),
                    layer("<SGRU_COMP>", "sgru", {8, 8}, {"h2"}, {"h3"},
                          matrices({{"<Weight>", {24, 8}}, {"<Bias>", {24, 0}}}))},
                   "h3");
}

// The closing sum reads h3 and also h2, the input of the layer before it, so h2 is still needed
// after its first reader.
SedModelSpec attention()
{
    return library({layer("<MULTIHEAD_ATTENTION>", "mha", {8, 8, 1, 0, 0, 0, 0, 0, 0, 1}, {"h0", "h0"}, {"h1"},
                          [](SedTokenWriter &t) {
                              // 2 heads of 4 make up the width of 8 that also sizes the 8 x 8
                              // matrices below.
                              t.word("<q_len>").intField(98).word("<heads>").intField(2).word("<heads_dim>");
                              t.intField(4).word("<MultiheadAttention>");
                              // Weight then bias for each letter, with the tags built from it.
                              for (const char *w : {"Q", "K", "V"})
                                  t.word(std::string("<") + w + "_weight>").matrix(8, 8, values(64))
                                      .word(std::string("<") + w + "_bias>").vector(values(8));
                              t.word("<Linearout_weight>").matrix(8, 8, values(64));
                              t.word("<Linearout_Bias>").vector(values(8));
                          }),
                    layer("<LAYERNORM_COMP>", "norm", {8}, {"h1"}, {"h2"}, [](SedTokenWriter &t) {
                        t.word("<weight>").vector(values(8)).word("<bias>").vector(values(8));
                        t.word("<eps>").floatField(1e-5f);
                    }),
                    layer("<POSENC_COMP>", "pos", {8, 100}, {"h2"}, {"h3"}, [](SedTokenWriter &t) {
                        // One row of 8 values for each of the 100 positions named in the config,
                        // 800 in all.
                        t.word("<Xscale>").floatField(1.0f).word("<Pe>").matrix(100, 8, values(800));
                    }),
                    layer("<ELTWISE_COMP>", "sum", {0}, {"h3", "h2"}, {"h4"}, word("<ELTWISE_COMP>"))},
                   "h4");
}

// The widths change on the way and must come back to 8: GLU halves 8 to 4, CRELU doubles it to 8,
// PNORM reduces 8 to 4, and joining h4 with itself gives 8 again for the closing layer.
SedModelSpec frameWise()
{
    // Reads and writes h0, so the next layer finds the normalised frames under the same name.
    return library({layer("<BN1D_COMP>", "bn", {8}, {"h0"}, {"h0"}, matrices({{"<VAR>", {8, 0}}, {"<MEAN>", {8, 0}}})),
                    layer("<SWISH_COMP>", "swish", {0}, {"h0"}, {"h1"}, word("<SWISH_COMP>")),
                    layer("<GLU_COMP>", "glu", {0}, {"h1"}, {"h2"}, word("<GLU_COMP>")),
                    layer("<CRELU_COMP>", "crelu", {0, 2}, {"h2"}, {"h3"}, word("<CRELU_COMP>")),
                    layer("<PNORM_COMP>", "pnorm", {8, 4}, {"h3"}, {"h4"}, word("<PNORM_COMP>")),
                    layer("<CONCAT_COMP>", "cat", {0}, {"h4", "h4"}, {"h5"},
                          [](SedTokenWriter &t) { t.word("<dim>").intField(2); })},
                   "h5");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " <corpus folder>\n";
        return 2;
    }
    SedModelSpec fbank;
    SedModelSpec lfbank;
    lfbank.featWord = "LFBANK";
    lfbank.procSize = 12000;
    lfbank.frameNum = 30;
    // The fifth number, 32, is the frame width and has to match the width given to network in the
    // table.
    lfbank.feat = {1024, 512, 100, 20000, 32, 0, 48000, 32, 0, 1, 0};
    lfbank.netOutProcess = 2;
    SedModelSpec fft;
    fft.featWord = "FFT";
    fft.procSize = 2048;
    fft.frameNum = 15;
    // 129 is 256 / 2 + 1, the bins of a 256-point FFT of real samples. The 15 frames fit the block
    // exactly: 256 + 14 * 128 = 2048.
    fft.feat = {256, 128, 0, 0, 129, 0, 8000, 16, 0, 0, 0};
    SedModelSpec array = fbank;
    // With this value SedModelFuzz.cpp runs the engine on 64 channels instead of one.
    array.bfType = 1;
    array.featProcess = 2;
    // Differs from fbank only in its name and, in the table, its 6 classes.
    SedModelSpec siren = fbank;
    siren.name = "siren";
    SedModelSpec prpd;
    prpd.featWord = "PRPD";
    prpd.procSize = 192000;
    prpd.frameNum = 360;
    prpd.feat = {4096, 1920, 0, 0, 128, 0, 192000, 16, 0, 0, 0};
    const struct {
        const char *name;
        // Held by value, as the builders return new specs.
        SedModelSpec spec;
    } seeds[] = {
        {"fbank", network(fbank, 40, 3)},
        {"lfbank-history", network(lfbank, 32, 2)},
        {"fft", network(fft, 129, 4)},
        {"subarray", network(array, 40, 3)},
        {"siren", network(siren, 40, 6)},
        {"prpd", network(prpd, 128, 5)},
        {"time-context", timeContext()},
        {"recurrent", recurrent()},
        {"attention", attention()},
        {"frame-wise", frameWise()},
    };
    for (const auto &seed : seeds) {
        const std::vector<uint8_t> bytes = writeSedModel(seed.spec);
        // The temporary stream closes at the end of the statement, so each file is complete before
        // the next seed is built.
        std::ofstream(std::string(argv[1]) + "/" + seed.name + ".bin", std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    }
    return 0;
}
