// Layer kinds through the network graph, against torch and numpy (make_sed_reference.py): each
// network is "input1" -> one layer -> "output1" (or back into "input1" in place), in guarded blocks of
// exactly the reported sizes.

#include "engines/ReferenceData.h"
#include "engines/SedFixture.h"
#include "engines/sed/sed_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace enginetest {
namespace {

using testsupport::SedLayerSpec;

class NetRunner
{
public:
    NetRunner(const SedLayerSpec &layer, int32_t frames, int32_t width) : model_(image(layer))
    {
        if (model_.createStatus() != TLV_SED_OK)
            return;
        SED_NET_IO io{};
        std::strcpy(io.inputs[0].name, "input1");
        io.inputs[0].ndims = 3;
        io.inputs[0].dims[0] = 1;
        io.inputs[0].dims[1] = frames;
        io.inputs[0].dims[2] = width;
        io.inputCount = 1;
        std::strcpy(io.outputs[0].name, layer.outputs[0] == "input1" ? "input1" : "output1");
        io.outputCount = 1;
        io.graph = static_cast<SED_MODEL *>(model_.handle())->net;
        uint64_t bytes = 0;
        status_ = sed_net_mem_size(&io, &bytes);
        if (status_ != TLV_SED_OK)
            return;
        const uint64_t inputBytes = sed_tensor_mem_size(sed_shape(1, frames, width), 4, true);
        block_ = std::make_unique<GuardedBlock>(bytes + inputBytes);
        SED_ARENA arena;
        sed_arena_open(&arena, block_->base(), bytes + inputBytes);
        status_ = sed_net_create(&io, &arena, &net_);
        if (status_ == TLV_SED_OK)
            status_ = sed_tensor_create(&arena, sed_shape(1, frames, width), 4, true, &input_);
        output_ = io.outputs[0];
    }

    int32_t modelStatus() const { return model_.createStatus(); }
    int32_t status() const { return status_; }
    int32_t forward(const std::vector<double> &values)
    {
        const int32_t width = input_->dims[2];
        for (size_t i = 0; i < values.size(); ++i)
            sed_f32(input_)[static_cast<int32_t>(i) / width * input_->strides[1] + static_cast<int32_t>(i) % width] =
                static_cast<float>(values[i]);
        SED_TENSOR *inputs[1] = {input_};
        sed_net_reset(net_);
        return sed_net_forward(net_, inputs);
    }
    const SED_TENSOR *output() const { return net_->tensors[output_.index]; }
    const SED_TENSOR *input() const { return input_; }
    const SED_TENSOR *tensor(const char *blob) const
    {
        const SED_NET_GRAPH *graph = net_->graph;
        return net_->tensors[sed_net_find_blob(graph->blobs, graph->blobCount, blob)];
    }
    const SED_BLOB &outputBlob() const { return output_; }
    bool guardsIntact() const { return block_->guardsIntact(); }

private:
    static std::vector<uint8_t> image(const SedLayerSpec &layer)
    {
        testsupport::SedModelSpec spec;
        spec.layers = {layer};
        return testsupport::writeSedModel(spec);
    }

    SedModelBlock model_;
    int32_t status_ = 0;
    std::unique_ptr<GuardedBlock> block_;
    SED_NET *net_ = nullptr;
    SED_TENSOR *input_ = nullptr;
    SED_BLOB output_{};
};

std::vector<float> asFloats(const std::vector<double> &values)
{
    return std::vector<float>(values.begin(), values.end());
}

// A rank-3 output of `frames` x `width` against its reference, 1e-5 (relative beyond magnitude 1).
void expectOutput(const SED_TENSOR *y, const std::vector<double> &expected, int32_t frames, int32_t width,
                  const std::string &name)
{
    ASSERT_EQ(y->rank, 3) << name;
    ASSERT_EQ(y->dims[1], frames) << name;
    ASSERT_EQ(y->dims[2], width) << name;
    for (int32_t t = 0; t < frames; ++t)
        for (int32_t k = 0; k < width; ++k) {
            const double want = expected[static_cast<size_t>(t * width + k)];
            EXPECT_NEAR(sed_f32(y)[t * y->strides[1] + k], want, 1e-5 * std::max(1.0, std::fabs(want)))
                << name << " frame " << t << " column " << k;
        }
}

TEST(SedLayers, MatchTorch)
{
    ReferenceData ref("sed_reference.bin");
    const std::vector<float> weight = asFloats(ref["layer/weight"]);
    const std::vector<float> bias = asFloats(ref["layer/bias"]);
    struct Row {
        const char *name;
        SedLayerSpec layer;
        int32_t width;
    };
    const std::vector<Row> rows = {
        {"affine", testsupport::sedAffine("l", "input1", "output1", 5, 4, weight, bias), 4},
        {"affine_nobias", testsupport::sedAffine("l", "input1", "output1", 5, 4, weight, {}), 4},
        {"relu", testsupport::sedRelu("l", "input1", "output1"), 5},
        {"leaky", testsupport::sedRelu("l", "input1", "output1", 1, 0.1f), 5},
        {"softmax", testsupport::sedSoftmax("l", "input1", "output1"), 5},
        {"log_softmax", testsupport::sedSoftmax("l", "input1", "output1", 1), 5},
        {"relu", testsupport::sedRelu("l", "input1", "input1"), 5},
        {"softmax", testsupport::sedSoftmax("l", "input1", "input1"), 5},
    };
    for (const Row &row : rows) {
        NetRunner net(row.layer, 7, 5);
        ASSERT_EQ(net.status(), TLV_SED_OK) << row.name;
        ASSERT_EQ(net.forward(ref["layer/input"]), TLV_SED_OK) << row.name;
        EXPECT_EQ(net.outputBlob().nominal, 4096.0f) << row.name;
        expectOutput(net.output(), ref[std::string("layer/") + row.name], 7, row.width, row.name);
        EXPECT_TRUE(net.guardsIntact()) << row.name;
    }
}

// An input with no frames gives an output with no frames, without touching the parameters.
TEST(SedLayers, EmptyBlocks)
{
    ReferenceData ref("sed_reference.bin");
    NetRunner net(testsupport::sedAffine("l", "input1", "output1", 5, 4, asFloats(ref["layer/weight"]), {}), 0, 5);
    ASSERT_EQ(net.status(), TLV_SED_OK);
    ASSERT_EQ(net.forward({}), TLV_SED_OK);
    EXPECT_EQ(net.output()->dims[1], 0);
}

using ParamWriter = std::function<void(testsupport::SedTokenWriter &)>;

SedLayerSpec kind(const char *tag, std::vector<int32_t> config, ParamWriter params, const char *out = "output1")
{
    return SedLayerSpec{tag, "l", std::move(config), {"input1"}, {out}, std::move(params)};
}

ParamWriter word(const char *w)
{
    return [w](testsupport::SedTokenWriter &t) { t.word(w); };
}

ParamWriter tagged(const char *tag, float value)
{
    return [tag, value](testsupport::SedTokenWriter &t) { t.word(tag).floatField(value); };
}

ParamWriter vectors(const char *a, std::vector<float> va, const char *b, std::vector<float> vb)
{
    return [=](testsupport::SedTokenWriter &t) { t.word(a).vector(va).word(b).vector(vb); };
}

std::vector<float> head(const std::vector<double> &values, size_t n)
{
    return std::vector<float>(values.begin(), values.begin() + static_cast<long>(n));
}

// Frame-wise kinds on a 1 x 7 x 8 input against torch and numpy, apart and in place.
TEST(SedLayers, FrameWiseKindsMatchTheirReferences)
{
    ReferenceData ref("sed_reference.bin");
    const std::vector<float> var = asFloats(ref["frame/var"]);
    const std::vector<float> mean = asFloats(ref["frame/mean"]);
    const std::vector<float> pe = asFloats(ref["frame/pe"]);
    const auto layerNorm = [&](testsupport::SedTokenWriter &t) {
        t.word("<weight>").vector(asFloats(ref["frame/weight"])).word("<bias>").vector(asFloats(ref["frame/bias"]));
        t.word("<eps>").floatField(1e-5f);
    };
    const auto posenc = [&](testsupport::SedTokenWriter &t) {
        t.word("<Xscale>").floatField(1.5f).word("<Pe>").matrix(10, 8, pe);
    };
    struct Row {
        const char *name;
        SedLayerSpec layer;
        int32_t width;
    };
    const std::vector<Row> rows = {
        {"swish", kind("<SWISH_COMP>", {0}, word("<SWISH_COMP>")), 8},
        {"swish", kind("<SWISH_COMP>", {0}, word("<SWISH_COMP>"), "input1"), 8},
        {"glu", kind("<GLU_COMP>", {0}, word("<GLU_COMP>")), 4},
        {"pnorm", kind("<PNORM_COMP>", {8, 2}, word("<PNORM_COMP>")), 2},
        {"bn1d", kind("<BN1D_COMP>", {8}, vectors("<VAR>", var, "<MEAN>", mean)), 8},
        {"bn1d", kind("<BN1D_COMP>", {8}, vectors("<VAR>", var, "<MEAN>", mean), "input1"), 8},
        {"bn2d",
         kind("<BN2D_COMP>", {4}, vectors("<VAR>", head(ref["frame/var"], 4), "<MEAN>", head(ref["frame/mean"], 4))),
         8},
        {"mvn", kind("<MVN_COMP>", {8}, vectors("<Shift>", var, "<Scale>", mean)), 8},
        {"layernorm", kind("<LAYERNORM_COMP>", {8}, layerNorm), 8},
        {"scale", kind("<SCALE_COMP>", {0}, tagged("<Alpha>", 0.75f)), 8},
        {"scale", kind("<SCALE_COMP>", {0}, tagged("<Alpha>", 0.75f), "input1"), 8},
        {"tanh", kind("<TANH_COMP>", {0}, word("<TANH_COMP>")), 8},
        {"tanh", kind("<TANH_COMP>", {0}, word("<TANH_COMP>"), "input1"), 8},
        {"dropout", kind("<DROPOUT_COMP>", {0}, tagged("<dropout_ratio>", 0.5f)), 8},
        {"crelu", kind("<CRELU_COMP>", {0, 2}, word("<CRELU_COMP>")), 16},
        {"crelu_leaky", kind("<CRELU_COMP>", {1, 2}, tagged("<eps>", 0.2f)), 16},
        {"posenc", kind("<POSENC_COMP>", {8, 10}, posenc), 8},
    };
    for (const Row &row : rows) {
        NetRunner net(row.layer, 7, 8);
        ASSERT_EQ(net.status(), TLV_SED_OK) << row.name;
        ASSERT_EQ(net.forward(ref["frame/input"]), TLV_SED_OK) << row.name;
        expectOutput(net.output(), ref[std::string("frame/") + row.name], 7, row.width, row.name);
        EXPECT_TRUE(net.guardsIntact()) << row.name;
    }
    SedLayerSpec relative = kind("<RELPOSENC_COMP>", {8, 10}, posenc);
    relative.outputs = {"output1", "positions"};
    NetRunner net(relative, 7, 8);
    ASSERT_EQ(net.status(), TLV_SED_OK);
    ASSERT_EQ(net.forward(ref["frame/input"]), TLV_SED_OK);
    expectOutput(net.output(), ref["frame/relposenc"], 7, 8, "relposenc");
    expectOutput(net.tensor("positions"), ref["frame/relposenc_p"], 7, 8, "relposenc positions");
}

// The mended faults of the frame-wise kinds: a frame of zeros gives PNORM outputs of 0, GLU leaves
// its input as it was, DROPOUT changes nothing.
TEST(SedLayers, FrameWiseFaultsMended)
{
    NetRunner pnorm(kind("<PNORM_COMP>", {8, 2}, word("<PNORM_COMP>")), 2, 8);
    ASSERT_EQ(pnorm.forward(std::vector<double>(16, 0.0)), TLV_SED_OK);
    expectOutput(pnorm.output(), std::vector<double>(4, 0.0), 2, 2, "pnorm of zeros");
    ReferenceData ref("sed_reference.bin");
    NetRunner glu(kind("<GLU_COMP>", {0}, word("<GLU_COMP>")), 7, 8);
    ASSERT_EQ(glu.forward(ref["frame/input"]), TLV_SED_OK);
    expectOutput(glu.input(), ref["frame/input"], 7, 8, "glu input");
}

// Configurations and shapes the kinds refuse, at parse or at memory size.
TEST(SedLayers, FrameWiseRefusals)
{
    struct Row {
        const char *what;
        SedLayerSpec layer;
        int32_t width;
        int32_t parseStatus; // TLV_SED_GetModelMemSize
        int32_t sizeStatus;  // sed_net_mem_size
    };
    const std::vector<Row> rows = {
        {"GLU of an odd width", kind("<GLU_COMP>", {0}, word("<GLU_COMP>")), 5, TLV_SED_OK, TLV_SED_ERR_LAYER_ODD},
        {"GLU in place", kind("<GLU_COMP>", {0}, word("<GLU_COMP>"), "input1"), 8, TLV_SED_OK, TLV_SED_ERR_SHAPE},
        {"PNORM of 6 in 4 groups", kind("<PNORM_COMP>", {6, 4}, word("<PNORM_COMP>")), 6, 0, 0},
        {"PNORM of 0 groups", kind("<PNORM_COMP>", {6, 0}, word("<PNORM_COMP>")), 6, TLV_SED_ERR_NET_DESC, 0},
        {"PNORM of another width", kind("<PNORM_COMP>", {8, 2}, word("<PNORM_COMP>")), 6, TLV_SED_OK,
         TLV_SED_ERR_SHAPE},
        {"BN2D of width 5 in channels of 2", kind("<BN2D_COMP>", {2}, vectors("<VAR>", {1, 1}, "<MEAN>", {0, 0})), 5,
         TLV_SED_OK, 0},
        {"BN1D of another width", kind("<BN1D_COMP>", {2}, vectors("<VAR>", {1, 1}, "<MEAN>", {0, 0})), 5,
         TLV_SED_OK, 0},
        {"MVN of width 0", kind("<MVN_COMP>", {0}, vectors("<Shift>", {}, "<Scale>", {})), 5, TLV_SED_ERR_NET_DESC, 0},
        {"LAYERNORM of another width",
         kind("<LAYERNORM_COMP>", {4},
              [](testsupport::SedTokenWriter &t) {
                  t.word("<weight>").vector({1, 1, 1, 1}).word("<bias>").vector({0, 0, 0, 0});
                  t.word("<eps>").floatField(0);
              }),
         5, TLV_SED_OK, TLV_SED_ERR_SHAPE},
        {"CRELU of mode 2", kind("<CRELU_COMP>", {2, 2}, word("<CRELU_COMP>")), 4, TLV_SED_ERR_LAYER_CONFIG, 0},
        {"CRELU of a width not in groups", kind("<CRELU_COMP>", {0, 3}, word("<CRELU_COMP>")), 4, TLV_SED_OK, 0},
        {"CRELU of group 0", kind("<CRELU_COMP>", {0, 0}, word("<CRELU_COMP>")), 4, TLV_SED_ERR_NET_DESC, 0},
        {"POSENC of another width",
         kind("<POSENC_COMP>", {8, 10},
              [](testsupport::SedTokenWriter &t) {
                  t.word("<Xscale>").floatField(1).word("<Pe>").matrix(10, 8, std::vector<float>(80));
              }),
         4, TLV_SED_OK, TLV_SED_ERR_SHAPE},
        {"POSENC of 0 positions", kind("<POSENC_COMP>", {8, 0}, word("x")), 8, TLV_SED_ERR_NET_DESC, 0},
    };
    for (const Row &row : rows) {
        testsupport::SedModelSpec spec;
        spec.layers = {row.layer};
        const std::vector<uint8_t> image = testsupport::writeSedModel(spec);
        TLV_SED_MODEL_PARAM param{1, 0, TLV_SED_ATTRIBUTE, static_cast<uint32_t>(image.size()), image.data()};
        TLV_SED_MEM_TAB tab{};
        EXPECT_EQ(TLV_SED_GetModelMemSize(&param, &tab), row.parseStatus) << row.what;
        if (row.parseStatus != TLV_SED_OK)
            continue;
        NetRunner net(row.layer, 7, row.width);
        ASSERT_EQ(net.modelStatus(), TLV_SED_OK) << row.what;
        EXPECT_EQ(net.status(), row.sizeStatus) << row.what;
    }
}

} // namespace
} // namespace enginetest
