// Layer kinds through the network graph, against torch and numpy (make_sed_reference.py): each
// network is "input1" -> one layer -> "output1" (or back into "input1" in place), in guarded blocks of
// exactly the reported sizes.

#include "engines/ReferenceData.h"
#include "engines/SedFixture.h"
#include "engines/sed/sed_model.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace enginetest {
namespace {

using testsupport::SedLayerSpec;

// Runs a small network outside the engine. The constructor writes the layers into a model image,
// parses it, sizes the network for one input "input1" of 1 x frames x width and takes the network
// and that input from a single guarded block. Each stage keeps its status and stops the rest on
// failure, so a test has to see TLV_SED_OK from status() before it uses forward(), the tensors or
// guardsIntact().
class NetRunner
{
public:
    NetRunner(const SedLayerSpec &layer, int32_t frames, int32_t width)
        : NetRunner(std::vector<SedLayerSpec>{layer}, frames, width)
    {
    }

    // Layers in order; the network's output is the last layer's first output.
    NetRunner(const std::vector<SedLayerSpec> &layers, int32_t frames, int32_t width) : model_(image(layers))
    {
        // Leaves the status at 0 and the block, network and input null, so after a refused model
        // modelStatus() is the one to read.
        if (model_.createStatus() != TLV_SED_OK)
            return;
        SED_NET_IO io{};
        std::strcpy(io.inputs[0].name, "input1");
        io.inputs[0].ndims = 3;
        io.inputs[0].dims[0] = 1;
        // The frame count is the largest block the runner is built for; forward() can lower it
        // call by call.
        io.inputs[0].dims[1] = frames;
        io.inputs[0].dims[2] = width;
        io.inputCount = 1;
        // A layer that writes back into "input1" has no blob "output1", so the network's output is
        // then the input blob itself.
        std::strcpy(io.outputs[0].name, layers.back().outputs[0] == "input1" ? "input1" : "output1");
        io.outputCount = 1;
        io.graph = static_cast<SED_MODEL *>(model_.handle())->net;
        uint64_t bytes = 0;
        // Shapes that do not fit the layers are refused here, before memory is taken; the refusal
        // tests read this status.
        status_ = sed_net_mem_size(&io, &bytes);
        if (status_ != TLV_SED_OK)
            return;
        // The network's own size does not cover its input tensor, so the input's bytes are added
        // to the block.
        const uint64_t inputBytes = sed_tensor_mem_size(sed_shape(1, frames, width), 4, true);
        block_ = std::make_unique<GuardedBlock>(bytes + inputBytes);
        // The arena is only the allocator and may go out of scope. What it hands out lies in the
        // block, which lives as long as the runner.
        SED_ARENA arena;
        sed_arena_open(&arena, block_->base(), bytes + inputBytes);
        status_ = sed_net_create(&io, &arena, &net_);
        if (status_ == TLV_SED_OK)
            status_ = sed_tensor_create(&arena, sed_shape(1, frames, width), 4, true, &input_);
        // Copied after the calls, since just the name was set above: the index and the nominal
        // value that tests read are filled in by the network functions.
        output_ = io.outputs[0];
    }

    int32_t modelStatus() const { return model_.createStatus(); }
    int32_t status() const { return status_; }
    // One block with the given run flags (by default a whole sequence: first and last block).
    int32_t forward(const std::vector<double> &values, int32_t first = 1, int32_t last = 1)
    {
        // The frame count follows from the number of values: 20 values at width 4 make 5 frames,
        // and none make an empty block. A count the tensor does not accept ends the call with 0.
        const int32_t width = input_->dims[2];
        if (sed_tensor_set_dim(input_, 1, static_cast<int32_t>(values.size()) / width) != 1)
            return 0;
        // The values are packed, while the tensor's rows lie strides[1] apart. At width 4, value 9
        // goes to row 2, column 1.
        for (size_t i = 0; i < values.size(); ++i)
            sed_f32(input_)[static_cast<int32_t>(i) / width * input_->strides[1] + static_cast<int32_t>(i) % width] =
                static_cast<float>(values[i]);
        SED_TENSOR *inputs[1] = {input_};
        // The flags live in the network between calls, so both are set every time. A first block
        // restarts the history, a last block gets its right context padded.
        net_->flags[kSedFirstBlock] = first;
        net_->flags[kSedLastBlock] = last;
        return sed_net_forward(net_, inputs);
    }
    // The tensor belongs to the network and is reused by the next forward(), so results of several
    // blocks have to be copied in between.
    const SED_TENSOR *output() const { return net_->tensors[output_.index]; }
    const SED_TENSOR *input() const { return input_; }
    // Gives access to a blob other than the output, such as a second output or a state. The name
    // has to exist in the graph, as the lookup result is used as an index unchecked.
    const SED_TENSOR *tensor(const char *blob) const
    {
        const SED_NET_GRAPH *graph = net_->graph;
        return net_->tensors[sed_net_find_blob(graph->blobs, graph->blobCount, blob)];
    }
    const SED_BLOB &outputBlob() const { return output_; }
    bool guardsIntact() const { return block_->guardsIntact(); }

private:
    // Static because it runs in the constructor's initialiser list, before the other members
    // exist. Just the layers of the default specification are replaced.
    static std::vector<uint8_t> image(const std::vector<SedLayerSpec> &layers)
    {
        testsupport::SedModelSpec spec;
        spec.layers = layers;
        return testsupport::writeSedModel(spec);
    }

    // Declared first and so destroyed last: the network works on the graph inside this model.
    SedModelBlock model_;
    int32_t status_ = 0;
    std::unique_ptr<GuardedBlock> block_;
    SED_NET *net_ = nullptr;
    SED_TENSOR *input_ = nullptr;
    SED_BLOB output_{};
};

// The reference file is read as doubles, while the model image takes single-precision parameters.
std::vector<float> asFloats(const std::vector<double> &values)
{
    return std::vector<float>(values.begin(), values.end());
}

// A rank-3 output of `frames` x `width` against its reference, 1e-5 (relative beyond magnitude 1).
void expectOutput(const SED_TENSOR *y, const std::vector<double> &expected, int32_t frames, int32_t width,
                  const std::string &name)
{
    // These ASSERTs return from this helper alone; the test that called it carries on.
    ASSERT_EQ(y->rank, 3) << name;
    ASSERT_EQ(y->dims[1], frames) << name;
    ASSERT_EQ(y->dims[2], width) << name;
    for (int32_t t = 0; t < frames; ++t)
        for (int32_t k = 0; k < width; ++k) {
            // The reference is packed, frame after frame, whereas the tensor is read through its
            // own stride.
            const double want = expected[static_cast<size_t>(t * width + k)];
            // Up to magnitude 1 the tolerance is absolute, beyond it relative: an expected 200
            // allows a difference of 0.002.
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
        // Width of the output; the input has 5 columns throughout, which the AFFINE rows turn into
        // 4.
        int32_t width;
    };
    // The last two rows repeat relu and softmax in place against the same references, so
    // overwriting the input while reading it must not change the result.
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
    // The network is sized for 0 frames as well as run with none, so both steps have to cope with
    // an empty dimension.
    NetRunner net(testsupport::sedAffine("l", "input1", "output1", 5, 4, asFloats(ref["layer/weight"]), {}), 0, 5);
    ASSERT_EQ(net.status(), TLV_SED_OK);
    ASSERT_EQ(net.forward({}), TLV_SED_OK);
    EXPECT_EQ(net.output()->dims[1], 0);
}

using ParamWriter = std::function<void(testsupport::SedTokenWriter &)>;

// A layer "l" from "input1" to one output; passing "input1" as `out` makes it work in place. Tests
// with more inputs, outputs or layers change those fields afterwards.
SedLayerSpec kind(const char *tag, std::vector<int32_t> config, ParamWriter params, const char *out = "output1")
{
    return SedLayerSpec{tag, "l", std::move(config), {"input1"}, {out}, std::move(params)};
}

// For kinds whose parameter section is a single token. Rows that expect the configuration to be
// refused pass a dummy such as "x". The writer keeps the pointer and runs later, when the image is
// written, so the text has to outlive it; the callers pass literals.
ParamWriter word(const char *w)
{
    return [w](testsupport::SedTokenWriter &t) { t.word(w); };
}

ParamWriter tagged(const char *tag, float value)
{
    return [tag, value](testsupport::SedTokenWriter &t) { t.word(tag).floatField(value); };
}

// The arrays are copied into the writer because it runs after this function has returned.
ParamWriter vectors(const char *a, std::vector<float> va, const char *b, std::vector<float> vb)
{
    return [=](testsupport::SedTokenWriter &t) { t.word(a).vector(va).word(b).vector(vb); };
}

// The first n values, of which there must be at least n.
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
    // Captures by reference and reads the parameters when the image is written. That works because
    // the rows are used within this test, while `ref` is alive.
    const auto layerNorm = [&](testsupport::SedTokenWriter &t) {
        t.word("<weight>").vector(asFloats(ref["frame/weight"])).word("<bias>").vector(asFloats(ref["frame/bias"]));
        t.word("<eps>").floatField(1e-5f);
    };
    // The table has 10 positions of width 8, which is enough for the 7 frames of the test.
    const auto posenc = [&](testsupport::SedTokenWriter &t) {
        t.word("<Xscale>").floatField(1.5f).word("<Pe>").matrix(10, 8, pe);
    };
    struct Row {
        const char *name;
        SedLayerSpec layer;
        // Output width for an input of 8: GLU halves it to 4, PNORM reduces it to its 2 groups and
        // CRELU doubles it to 16.
        int32_t width;
    };
    // The MVN row writes `var` as its shift and `mean` as its scale, so the arrays' names do not
    // tell their role there. BN2D is configured for 4 and takes the first 4 of the 8 values.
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
    // Shares the parameters of POSENC but has a second output for the positions, which is not the
    // network's output and is therefore fetched by name.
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
    // A comparison with NaN fails as well, so dividing a frame of zeros by its norm of 0 would
    // show up here.
    expectOutput(pnorm.output(), std::vector<double>(4, 0.0), 2, 2, "pnorm of zeros");
    ReferenceData ref("sed_reference.bin");
    NetRunner glu(kind("<GLU_COMP>", {0}, word("<GLU_COMP>")), 7, 8);
    ASSERT_EQ(glu.forward(ref["frame/input"]), TLV_SED_OK);
    // Compares the input tensor after the run with the values that went in.
    expectOutput(glu.input(), ref["frame/input"], 7, 8, "glu input");
}

// Configurations and shapes the kinds refuse, at parse or at memory size.
TEST(SedLayers, FrameWiseRefusals)
{
    // A layer can be refused when the model is parsed or when the network is sized for an input. A
    // status of 0 is a refusal too, not success. Where parsing is expected to fail, `sizeStatus`
    // is not looked at.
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
                  // The parameters fit the configured width of 4, so the model loads. The input of
                  // width 5 does not, which first shows when the network is sized.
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
                  // 80 values fill the configured 10 x 8 table, so again the refusal is left to
                  // the sizing with an input of width 4.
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
        // There is no network to size without a parsed model.
        if (row.parseStatus != TLV_SED_OK)
            continue;
        NetRunner net(row.layer, 7, row.width);
        ASSERT_EQ(net.modelStatus(), TLV_SED_OK) << row.what;
        EXPECT_EQ(net.status(), row.sizeStatus) << row.what;
    }
}

std::function<void(testsupport::SedTokenWriter &)> matrixParams(const char *tag, const ReferenceData &ref,
                                                                const std::string &key, int32_t rows,
                                                                const char *biasTag = nullptr,
                                                                const std::string &biasKey = "")
{
    // The values are read now and copied into the writer, which then no longer needs `ref`. The
    // caller gives the rows and the columns follow from the size: an FSMN filter of 12 values in 3
    // rows has 4 columns.
    const std::vector<float> m = asFloats(ref[key]);
    const std::vector<float> b = biasTag ? asFloats(ref[biasKey]) : std::vector<float>{};
    return [=](testsupport::SedTokenWriter &t) {
        t.word(tag).matrix(rows, static_cast<int32_t>(m.size()) / rows, m);
        if (biasTag)
            t.word(biasTag).vector(b);
    };
}

SedLayerSpec tdnn(const ReferenceData &ref, std::vector<int32_t> config, std::vector<int32_t> offsets,
                  const std::string &weightKey, const std::string &biasKey)
{
    const std::vector<float> w = asFloats(ref[weightKey]);
    const std::vector<float> b = biasKey.empty() ? std::vector<float>{} : asFloats(ref[biasKey]);
    // Writes the TDNN parameters in the order offsets, weights, bias, and leaves the bias out when
    // no key was given.
    return kind("<TDNN_COMP>", std::move(config), [=](testsupport::SedTokenWriter &t) {
        t.word("<TimeOffsets>").intField(static_cast<int32_t>(offsets.size()));
        // Each offset goes out as four bytes, lowest first. Shifting a negative number keeps its
        // sign bits, so -2 becomes FE FF FF FF.
        for (int32_t o : offsets)
            t.raw({static_cast<uint8_t>(o), static_cast<uint8_t>(o >> 8), static_cast<uint8_t>(o >> 16),
                   static_cast<uint8_t>(o >> 24)});
        // The fixed shape limits this helper to 3 outputs and 3 offsets on 4 input columns: 3 x 4
        // = 12 weights per output.
        t.word("<LinearParams>").matrix(3, 12, w);
        if (!b.empty())
            t.word("<BiasParams>").vector(b);
    });
}

// One layer with the name of its reference and the size of the output it gives for a whole input
// of 8 frames by 4 columns.
struct TimeRow {
    const char *name;
    SedLayerSpec layer;
    int32_t frames;
    int32_t width;
};

// Tests pick rows by index too, so new ones belong at the end. The output frames follow from the
// configuration: conv_strided gives (8 + 2 x 2 - 2 x 2 - 1) / 2 + 1 = 4. The two transposed rows
// differ in their last number alone, which lengthens (8 - 1) x 2 - 2 + 2 + 1 = 15 frames to 16.
std::vector<TimeRow> timeRows(const ReferenceData &ref)
{
    return {
        {"tdnn", tdnn(ref, {4, 3, 1, 3, 1, 1}, {-2, 0, 2}, "time/tdnn_weight", "time/tdnn_bias"), 8, 3},
        {"tdnn2", tdnn(ref, {4, 3, 0, 3, 2, 0}, {-1, 0, 1}, "time/tdnn2_weight", ""), 4, 3},
        {"fsmn", kind("<FSMN_COMP>", {4, 2, 1, 1, 1}, matrixParams("<Filter>", ref, "time/fsmn_filter", 3)), 8, 4},
        {"fsmn2", kind("<FSMN_COMP>", {4, 3, 2, 2, 1}, matrixParams("<Filter>", ref, "time/fsmn2_filter", 5)), 8, 4},
        {"conv_same",
         kind("<CONV1D_COMP>", {1, 4, 3, 3, 1, 1, 1, 1, 1},
              matrixParams("<Weight>", ref, "time/conv_same_weight", 3, "<Bias>", "time/conv_same_bias")),
         8, 3},
        {"conv_strided",
         kind("<CONV1D_COMP>", {0, 4, 6, 3, 2, 2, 2, 1, 2},
              matrixParams("<Weight>", ref, "time/conv_strided_weight", 6)),
         4, 6},
        {"conv_depthwise",
         kind("<CONV1D_COMP>", {1, 4, 4, 3, 1, 1, 1, 1, 4},
              matrixParams("<Weight>", ref, "time/conv_depthwise_weight", 4, "<Bias>", "time/conv_depthwise_bias")),
         8, 4},
        {"conv2d_same",
         kind("<CONV2D_COMP>", {1, 2, 3, 3, 3, 1, 1, 1, 1, 1, 1, 1},
              matrixParams("<Weight>", ref, "time/conv2d_same_weight", 18, "<Bias>", "time/conv2d_same_bias")),
         8, 6},
        {"conv2d_strided",
         kind("<CONV2D_COMP>", {0, 2, 4, 2, 3, 1, 2, 2, 1, 1, 2, 2},
              matrixParams("<Weight>", ref, "time/conv2d_strided_weight", 6)),
         5, 8},
        {"istft",
         kind("<CONV_ISTFT_COMP>", {4, 2, 4},
              [&ref](testsupport::SedTokenWriter &t) {
                  // This writer holds `ref` by reference, unlike the other rows, so the table may
                  // be used only while the caller's reference data exists.
                  t.word("<CONV_ISTFT_WEIGHT>").matrix(4, 4, asFloats(ref["time/istft_weight"]));
                  t.word("<SCALE>").vector(asFloats(ref["time/istft_scale"]));
              }),
         14, 1},
        {"transp",
         kind("<CONV1D_TRANSP_COMP>", {1, 4, 3, 3, 1, 2, 1, 1, 1, 0},
              matrixParams("<Weight>", ref, "time/transp_weight", 3, "<Bias>", "time/transp_bias")),
         15, 3},
        {"transp_pad",
         kind("<CONV1D_TRANSP_COMP>", {1, 4, 3, 3, 1, 2, 1, 1, 1, 1},
              matrixParams("<Weight>", ref, "time/transp_weight", 3, "<Bias>", "time/transp_bias")),
         16, 3},
    };
}

// Time-context kinds on one whole block (history restarted, right context padded) against torch and
// numpy.
TEST(SedLayers, TimeContextKindsMatchTheirReferences)
{
    ReferenceData ref("sed_reference.bin");
    for (const TimeRow &row : timeRows(ref)) {
        NetRunner net(row.layer, 8, 4);
        ASSERT_EQ(net.status(), TLV_SED_OK) << row.name;
        ASSERT_EQ(net.forward(ref["time/input"]), TLV_SED_OK) << row.name;
        expectOutput(net.output(), ref[std::string("time/") + row.name], row.frames, row.width, row.name);
        EXPECT_TRUE(net.guardsIntact()) << row.name;
    }
}

// Streaming: the first block (history restarted, no right padding) and the last block (padded)
// together give the frames of one whole block.
TEST(SedLayers, TwoBlocksGiveTheWholeSequence)
{
    ReferenceData ref("sed_reference.bin");
    const std::vector<double> &all = ref["time/input"];
    // Five frames and then three. The odd cut makes the kinds with stride 2 carry their position
    // within the stride from one block to the next.
    const std::vector<double> first(all.begin(), all.begin() + 5 * 4);
    const std::vector<double> second(all.begin() + 5 * 4, all.end());
    for (const TimeRow &row : timeRows(ref)) {
        NetRunner net(row.layer, 8, 4);
        ASSERT_EQ(net.status(), TLV_SED_OK) << row.name;
        std::vector<double> streamed;
        // The pairs are the first and last flags: the opening block restarts the history and gets
        // no padding, the closing one keeps the history and is padded.
        for (const auto &[block, flags] : {std::make_pair(first, std::array<int32_t, 2>{1, 0}),
                                           std::make_pair(second, std::array<int32_t, 2>{0, 1})}) {
            ASSERT_EQ(net.forward(block, flags[0], flags[1]), TLV_SED_OK) << row.name;
            const SED_TENSOR *y = net.output();
            // A block may give fewer frames than it received when a layer waits for right context,
            // so no count is checked per block. The frames are collected before the next run
            // overwrites the tensor.
            for (int32_t t = 0; t < y->dims[1]; ++t)
                for (int32_t k = 0; k < row.width; ++k)
                    streamed.push_back(sed_f32(y)[t * y->strides[1] + k]);
        }
        const std::vector<double> &expected = ref[std::string("time/") + row.name];
        // The total must match before the values are compared, since the loop indexes both lists.
        ASSERT_EQ(streamed.size(), expected.size()) << row.name;
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(streamed[i], expected[i], 1e-5 * std::max(1.0, std::fabs(expected[i]))) << row.name << " " << i;
    }
}

TEST(SedLayers, TimeContextRefusals)
{
    struct Row {
        const char *what;
        SedLayerSpec layer;
        int32_t parseStatus;
        int32_t loadStatus; // TLV_SED_CreateModel
    };
    // The parameters are a dummy: these configurations have to be refused when the model is sized,
    // so no real weights are supplied.
    const auto conv = [](std::vector<int32_t> config) {
        return kind("<CONV1D_COMP>", std::move(config), word("x"));
    };
    const auto fsmn = [](std::vector<int32_t> config) { return kind("<FSMN_COMP>", std::move(config), word("x")); };
    ReferenceData ref("sed_reference.bin");
    // The row with offsets out of order is the exception among these. Its configuration is valid,
    // so it needs real parameters, and the refusal comes when the model is created.
    const std::vector<Row> rows = {
        {"TDNN of 4 ints", kind("<TDNN_COMP>", {4, 3, 0, 3}, word("x")), 0, 0},
        {"TDNN of stride 0", kind("<TDNN_COMP>", {4, 3, 0, 3, 0}, word("x")), TLV_SED_ERR_NET_DESC, 0},
        {"TDNN padding mode 2", kind("<TDNN_COMP>", {4, 3, 0, 3, 1, 2}, word("x")), TLV_SED_ERR_LAYER_CONFIG, 0},
        {"TDNN offsets not ascending", tdnn(ref, {4, 3, 0, 3, 1}, {0, -2, 2}, "time/tdnn2_weight", ""), TLV_SED_OK,
         TLV_SED_ERR_MODEL_HEADER},
        {"FSMN of step 0", fsmn({4, 2, 1, 0, 1}), TLV_SED_ERR_NET_DESC, 0},
        {"FSMN without a past tap", fsmn({4, 0, 1, 1, 1}), TLV_SED_ERR_NET_DESC, 0},
        {"CONV1D of stride 0", conv({0, 4, 3, 3, 1, 0, 1, 1}), TLV_SED_ERR_NET_DESC, 0},
        {"CONV1D groups that do not divide", conv({0, 4, 3, 3, 1, 1, 1, 1, 2}), TLV_SED_ERR_LAYER_CONFIG, 0},
        {"CONV1D of 7 ints", conv({0, 4, 3, 3, 1, 1, 1}), 0, 0},
        {"CONV1D of negative padding", conv({0, 4, 3, 3, 1, 1, -1, 1}), TLV_SED_ERR_LAYER_CONFIG, 0},
    };
    for (const Row &row : rows) {
        testsupport::SedModelSpec spec;
        spec.layers = {row.layer};
        const std::vector<uint8_t> image = testsupport::writeSedModel(spec);
        TLV_SED_MODEL_PARAM param{1, 0, TLV_SED_ATTRIBUTE, static_cast<uint32_t>(image.size()), image.data()};
        TLV_SED_MEM_TAB tab{};
        EXPECT_EQ(TLV_SED_GetModelMemSize(&param, &tab), row.parseStatus) << row.what;
        // Creation is tried only where sizing succeeded; elsewhere `loadStatus` is not looked at.
        if (row.parseStatus == TLV_SED_OK) {
            EXPECT_EQ(SedModelBlock(image).createStatus(), row.loadStatus) << row.what;
        }
    }
    // An input narrower than the configured channels is refused when the network is sized.
    NetRunner narrow(timeRows(ref)[4].layer, 8, 3);
    // Index 4 of timeRows() is conv_same, which is configured for 4 input channels and gets 3
    // here. Reordering that table would point this check at another kind.
    ASSERT_EQ(narrow.modelStatus(), TLV_SED_OK);
    EXPECT_EQ(narrow.status(), TLV_SED_ERR_SHAPE);
}

// EMBED reads its input as 32-bit integers, while the runner takes numbers and stores them as
// floats. This returns the number whose float has the index's bits. For small non-negative indices
// the way through double and back is exact.
double bitsOf(int32_t index)
{
    float f = 0.0f;
    std::memcpy(&f, &index, sizeof(f));
    return f;
}

// Small known answers of the shape, lookup and pooling kinds.
TEST(SedLayers, ShapeLookupAndPoolingKinds)
{
    // A negative offset counts from the end, and the length is cut to what is left: of 10 frames,
    // offset -2 with length 5 gives frames 8 and 9.
    const auto sliceOf = [](int32_t offset, int32_t length) {
        return kind("<SLICE_COMP>", {0}, [=](testsupport::SedTokenWriter &t) {
            t.word("<offset>").intField(offset).word("<len>").intField(length);
        });
    };
    std::vector<double> ten;
    // Frame i is {i, -i}, so the output itself shows which frames were taken.
    for (int i = 0; i < 10; ++i)
        ten.insert(ten.end(), {double(i), double(-i)});
    // Row i holds 10(i + 1) and the number after it, so indices 2 and 0 look up {30, 31} and {10,
    // 11}.
    const auto table = [](testsupport::SedTokenWriter &t) {
        t.word("<Weight>").matrix(3, 2, {10, 11, 20, 21, 30, 31});
    };
    struct Row {
        const char *what;
        SedLayerSpec layer;
        int32_t frames;
        int32_t width;
        std::vector<double> input;
        int32_t status;
        int32_t outFrames;
        int32_t outWidth;
        std::vector<double> output;
    };
    // Pooling puts the means first and then the deviations. For 1 and 3 the mean is 2 and the
    // variance, divided by n - 1, is 2, with 1e-7 added under the root. A single frame leaves just
    // the root of 1e-7. Pooling one feature column gives deviations of exactly 0, since that root
    // would lie outside the tolerance.
    const std::vector<Row> rows = {
        {"transpose", kind("<TRANSPOSE_COMP>", {0}, word("<TRANSPOSE_COMP>")), 3, 2, {1, 2, 3, 4, 5, 6}, 1, 2, 3,
         {1, 3, 5, 2, 4, 6}},
        {"slice from the end", sliceOf(-2, 5), 10, 2, ten, 1, 2, 2, {8, -8, 9, -9}},
        {"slice inside", sliceOf(3, 2), 10, 2, ten, 1, 2, 2, {3, -3, 4, -4}},
        {"slice past the frames", sliceOf(12, 2), 10, 2, ten, 0, 0, 0, {}},
        {"embed", kind("<EMBED_COMP>", {3, 2}, table), 1, 2, {bitsOf(2), bitsOf(0)}, 1, 2, 2, {30, 31, 10, 11}},
        {"embed of an index past the table", kind("<EMBED_COMP>", {3, 2}, table), 1, 2, {bitsOf(3), bitsOf(0)}, 0,
         0, 0, {}},
        {"mean over frames", kind("<MEAN_COMP>", {0}, [](testsupport::SedTokenWriter &t) {
             // Dimension 1 is the frames: the columns average to (1 + 2 + 3 + 6) / 4 = 3 and 100 /
             // 4 = 25.
             t.word("<dim>").intField(1);
         }),
         4, 2, {1, 10, 2, 20, 3, 30, 6, 40}, 1, 1, 2, {3, 25}},
        {"pooling over frames", kind("<TS_POOLING_COMP>", {0, 0}, word("<TS_POOLING_COMP>")), 2, 2, {1, 3, 3, 5}, 1,
         1, 4, {2, 4, std::sqrt(2 + 1e-7), std::sqrt(2 + 1e-7)}},
        {"pooling over one frame", kind("<TS_POOLING_COMP>", {0, 0}, word("<TS_POOLING_COMP>")), 1, 2, {1, 3}, 1, 1,
         4, {1, 3, std::sqrt(1e-7), std::sqrt(1e-7)}},
        {"pooling over features", kind("<TS_POOLING_COMP>", {0, 1}, word("<TS_POOLING_COMP>")), 2, 1, {4, 7}, 1, 1,
         4, {4, 7, 0, 0}},
    };
    for (const Row &row : rows) {
        NetRunner net(row.layer, row.frames, row.width);
        // The rows that fail are sized without complaint as well; a slice past the frames or an
        // index past the table is refused in the run.
        ASSERT_EQ(net.status(), TLV_SED_OK) << row.what;
        ASSERT_EQ(net.forward(row.input), row.status) << row.what;
        if (row.status == TLV_SED_OK) {
            expectOutput(net.output(), row.output, row.outFrames, row.outWidth, row.what);
        }
        // Checked after the refused runs too, where a wrong offset or index could have led outside
        // the block.
        EXPECT_TRUE(net.guardsIntact()) << row.what;
    }
}

// ELTWISE: a broadcast row, and a sum with a later input (through FSMN's right context) that holds
// the earlier input's frames across blocks.
TEST(SedLayers, ElementWiseJoins)
{
    // Joins the 4-frame input with "row", the single frame of column means made by the layer
    // below, which has to be repeated for each frame.
    SedLayerSpec broadcast = kind("<ELTWISE_COMP>", {0}, word("<ELTWISE_COMP>"));
    broadcast.inputs = {"input1", "row"};
    SedLayerSpec mean = kind("<MEAN_COMP>", {0}, [](testsupport::SedTokenWriter &t) { t.word("<dim>").intField(1); },
                             "row");
    // kind() names each layer "l", so further layers in the same network are given names of their
    // own.
    mean.name = "m";
    ReferenceData ref("sed_reference.bin");
    const std::vector<float> filter = asFloats(ref["time/fsmn_filter"]);
    // This filter needs one frame of right context, so without padding its output runs one frame
    // behind the input that the sum adds to it.
    SedLayerSpec late = kind("<FSMN_COMP>", {4, 2, 1, 1, 1}, [=](testsupport::SedTokenWriter &t) {
        t.word("<Filter>").matrix(3, 4, filter);
    }, "late");
    late.name = "f";
    SedLayerSpec sum = kind("<ELTWISE_COMP>", {0}, word("<ELTWISE_COMP>"));
    sum.inputs = {"input1", "late"};
    const std::vector<double> &x = ref["time/input"];
    const std::vector<double> &filtered = ref["time/fsmn"];
    std::vector<double> expected;
    for (size_t i = 0; i < x.size(); ++i)
        expected.push_back(x[i] + filtered[i]);
    // The layer that makes "late" stands before the one that reads it, and the sum comes last
    // because the runner takes the last layer's output.
    NetRunner whole({late, sum}, 8, 4);
    ASSERT_EQ(whole.status(), TLV_SED_OK);
    ASSERT_EQ(whole.forward(x), TLV_SED_OK);
    expectOutput(whole.output(), expected, 8, 4, "eltwise whole");
    // The same network is used again; the first-block flag has to clear what the whole run left
    // behind.
    const std::vector<double> first(x.begin(), x.begin() + 5 * 4);
    const std::vector<double> second(x.begin() + 5 * 4, x.end());
    ASSERT_EQ(whole.forward(first, 1, 0), TLV_SED_OK);
    // Five frames go in, but the filter can finish only four, so the sum waits with the fifth.
    ASSERT_EQ(whole.output()->dims[1], 4) << "one frame of a held for the next block";
    ASSERT_EQ(whole.forward(second, 0, 1), TLV_SED_OK);
    // Three new frames and the held one make four, which are frames 4 to 7 of the whole result.
    expectOutput(whole.output(), std::vector<double>(expected.begin() + 4 * 4, expected.end()), 4, 4, "second block");

    NetRunner rows({mean, broadcast}, 4, 2);
    ASSERT_EQ(rows.status(), TLV_SED_OK);
    ASSERT_EQ(rows.forward({1, 10, 2, 20, 3, 30, 6, 40}), TLV_SED_OK);
    // The row of means is {3, 25}, so the first frame {1, 10} becomes {4, 35}.
    expectOutput(rows.output(), {4, 35, 5, 45, 6, 55, 9, 65}, 4, 2, "eltwise broadcast");
}

// Reads a recurrent layer's arrays by torch's parameter names and returns a writer for them.
// `rows` is the number of gates times the hidden size: 4 x 5 = 20 for the LSTM and 3 x 3 = 9 for
// the GRU. The column counts follow from the array sizes.
ParamWriter recurrentParams(const ReferenceData &ref, const std::string &prefix, int32_t rows, bool reverse)
{
    const auto m = [&](const char *name) { return asFloats(ref[prefix + name]); };
    const std::vector<std::vector<float>> arrays = {m("weight_ih_l0"), m("weight_hh_l0"), m("bias_ih_l0"),
                                                    m("bias_hh_l0")};
    const std::vector<std::vector<float>> reversed =
        reverse ? std::vector<std::vector<float>>{m("weight_ih_l0_reverse"), m("weight_hh_l0_reverse"),
                                                  m("bias_ih_l0_reverse"), m("bias_hh_l0_reverse")}
                : std::vector<std::vector<float>>{};
    // The arrays are captured by value, so the writer stays usable after the local reader `m` is
    // gone.
    return [=](testsupport::SedTokenWriter &t) {
        // Writes one direction as input weights, hidden weights and then the two biases. The
        // reverse direction uses the same order with a suffix in each tag.
        const auto set = [&](const std::vector<std::vector<float>> &a, const std::string &suffix) {
            t.word("<IH_WEIGHT" + suffix + ">").matrix(rows, static_cast<int32_t>(a[0].size()) / rows, a[0]);
            t.word("<HH_WEIGHT" + suffix + ">").matrix(rows, static_cast<int32_t>(a[1].size()) / rows, a[1]);
            t.word("<IH_BIAS" + suffix + ">").vector(a[2]);
            t.word("<HH_BIAS" + suffix + ">").vector(a[3]);
        };
        set(arrays, "");
        if (!reversed.empty())
            set(reversed, "_REVERSE");
    };
}

// The kinds that run in one direction and can therefore be cut into blocks. The LSTM has to stay
// first, because the width check of the test below takes row 0.
std::vector<TimeRow> recurrentRows(const ReferenceData &ref)
{
    const std::vector<float> w = asFloats(ref["rnn/sgru_weight"]);
    const std::vector<float> b = asFloats(ref["rnn/sgru_bias"]);
    return {
        {"lstm", kind("<LSTM_COMP>", {4, 5}, recurrentParams(ref, "rnn/lstm_", 20, false)), 8, 5},
        {"gru_forward", kind("<GRU_COMP>", {4, 3, 0}, recurrentParams(ref, "rnn/gru_", 9, false)), 8, 3},
        {"sgru", kind("<SGRU_COMP>", {4, 4}, [=](testsupport::SedTokenWriter &t) {
             t.word("<Weight>").matrix(12, 4, w).word("<Bias>").vector(b);
         }), 8, 4},
    };
}

// Recurrent kinds against torch (LSTM, GRU) and numpy (SGRU); every state carries over to a block
// that is not a first block, so two blocks equal one.
TEST(SedLayers, RecurrentKindsMatchTheirReferences)
{
    ReferenceData ref("sed_reference.bin");
    std::vector<TimeRow> rows = recurrentRows(ref);
    // The two-direction GRU gives 3 forward and 3 reverse columns, 6 together. gru_forward uses
    // the same forward arrays with the third number at 0.
    rows.push_back({"gru", kind("<GRU_COMP>", {4, 3, 1}, recurrentParams(ref, "rnn/gru_", 9, true)), 8, 6});
    const std::vector<double> &x = ref["time/input"];
    for (const TimeRow &row : rows) {
        NetRunner net(row.layer, 8, 4);
        ASSERT_EQ(net.status(), TLV_SED_OK) << row.name;
        ASSERT_EQ(net.forward(x), TLV_SED_OK) << row.name;
        const std::vector<double> &expected = ref[std::string("rnn/") + row.name];
        expectOutput(net.output(), expected, 8, row.width, row.name);
        if (std::string(row.name) == "gru")
            continue; // the reverse pass restarts in every block
        // Twelve values are 3 frames of 4 columns. The flags restart the state for this block and
        // carry it into the next.
        ASSERT_EQ(net.forward(std::vector<double>(x.begin(), x.begin() + 12), 1, 0), TLV_SED_OK);
        ASSERT_EQ(net.forward(std::vector<double>(x.begin() + 12, x.end()), 0, 1), TLV_SED_OK);
        // Compares frames 3 to 7, the ones that depend on the state handed over. A state lost at
        // the cut would already show in the first of them.
        expectOutput(net.output(), std::vector<double>(expected.begin() + 3 * row.width, expected.end()), 5,
                     row.width, std::string(row.name) + " second block");
    }
    struct Refusal {
        const char *what;
        SedLayerSpec layer;
        int32_t status;
    };
    const std::vector<Refusal> refusals = {
        {"LSTM of a third int other than 15", kind("<LSTM_COMP>", {4, 5, 16}, word("x")), TLV_SED_ERR_LAYER_CONFIG},
        {"GRU of hidden size 0", kind("<GRU_COMP>", {4, 0, 0}, word("x")), TLV_SED_ERR_NET_DESC},
        {"SGRU of widths that differ", kind("<SGRU_COMP>", {4, 5}, word("x")), TLV_SED_ERR_NET_DESC},
    };
    for (const Refusal &r : refusals) {
        testsupport::SedModelSpec spec;
        spec.layers = {r.layer};
        const std::vector<uint8_t> image = testsupport::writeSedModel(spec);
        TLV_SED_MODEL_PARAM param{1, 0, TLV_SED_ATTRIBUTE, static_cast<uint32_t>(image.size()), image.data()};
        TLV_SED_MEM_TAB tab{};
        EXPECT_EQ(TLV_SED_GetModelMemSize(&param, &tab), r.status) << r.what;
    }
    NetRunner wide(recurrentRows(ref)[0].layer, 8, 5);
    EXPECT_EQ(wide.status(), TLV_SED_ERR_SHAPE) << "an input wider than the configured one";
}

// Joins and reshapes of Part-sized known answers, through small networks that split one input.
TEST(SedLayers, JoinsAndReshapes)
{
    // Cuts the columns into two halves: {1, 2, 3, 4} gives a = {1, 2} and b = {3, 4}. Most rows
    // below join the two again.
    SedLayerSpec halves{"<CHUNK_COMP>", "split", {2}, {"input1"}, {"a", "b"}, word("<CHUNK_COMP>")};
    const auto join = [](const char *tag, std::vector<int32_t> config, ParamWriter params) {
        return SedLayerSpec{tag, "join", std::move(config), {"a", "b"}, {"output1"}, std::move(params)};
    };
    // Dimension 1 joins frames and 2 joins features; 0, the batch, is refused further down.
    const auto dim = [](int32_t d) {
        return [d](testsupport::SedTokenWriter &t) { t.word("<dim>").intField(d); };
    };
    struct Row {
        const char *what;
        std::vector<SedLayerSpec> layers;
        int32_t frames;
        int32_t width;
        std::vector<double> input;
        int32_t outFrames;
        int32_t outWidth;
        std::vector<double> output;
    };
    // Joining frames puts the frames of a before those of b: {1, 2}, {5, 6}, {3, 4}, {7, 8}.
    // Groups of one take a column from each in turn, which gives {1, 3, 2, 4}. Halves of 4 columns
    // make two groups of two but four groups of one, so that row has no pairing. Channel 0 of 3
    // interleaved channels is columns 0 and 3.
    const std::vector<Row> rows = {
        {"chunk and concat features", {halves, join("<CONCAT_COMP>", {0}, dim(2))}, 1, 4, {1, 2, 3, 4}, 1, 4,
         {1, 2, 3, 4}},
        {"chunk and concat frames", {halves, join("<CONCAT_COMP>", {0}, dim(1))}, 2, 4, {1, 2, 3, 4, 5, 6, 7, 8}, 4, 2,
         {1, 2, 5, 6, 3, 4, 7, 8}},
        {"cat in groups of one", {halves, join("<CAT_COMP>", {3, 1, 1}, word("<CAT_COMP>"))}, 1, 4, {1, 2, 3, 4}, 1,
         4, {1, 3, 2, 4}},
        {"cat in groups of two and one",
         {SedLayerSpec{"<CHUNK_COMP>", "split", {2}, {"input1"}, {"a", "b"}, word("<CHUNK_COMP>")},
          join("<CAT_COMP>", {3, 2, 1}, word("<CAT_COMP>"))},
         1, 8, {1, 2, 3, 4, 9, 8, 0, 0}, 0, 0, {}},
        {"cat of frames", {halves, join("<CAT_COMP>", {1, 0, 0}, word("<CAT_COMP>"))}, 1, 4, {1, 2, 3, 4}, 2, 2,
         {1, 2, 3, 4}},
        {"insert zeros", {kind("<INSERT_ZERO_COMP>", {2, 0, 1, 2}, word("<INSERT_ZERO_COMP>"))}, 1, 4, {1, 2, 3, 4}, 1,
         6, {1, 2, 0, 0, 3, 4}},
        {"insert zero frames", {kind("<INSERT_ZERO_COMP>", {1, 0, 2, 1}, word("<INSERT_ZERO_COMP>"))}, 2, 1, {5, 6}, 3,
         1, {5, 6, 0}},
        {"extract channels", {kind("<CHN_EXTRACT_COMP>", {3, 0}, word("<CHN_EXTRACT_COMP>"))}, 1, 6,
         {1, 2, 3, 4, 5, 6}, 1, 2, {1, 4}},
        {"spec shape of one channel", {kind("<SPECSHAPE_COMP>", {0}, word("<SPECSHAPE_COMP>"))}, 2, 2, {1, 2, 5, 6},
         2, 2, {1, 2, 5, 6}},
    };
    for (const Row &row : rows) {
        NetRunner net(row.layers, row.frames, row.width);
        // An empty output marks a row that must be refused when the network is sized, so there is
        // nothing to run.
        if (row.output.empty()) {
            EXPECT_EQ(net.status(), TLV_SED_ERR_SHAPE) << row.what << ": groups that do not pair up";
            continue;
        }
        ASSERT_EQ(net.status(), TLV_SED_OK) << row.what;
        ASSERT_EQ(net.forward(row.input), TLV_SED_OK) << row.what;
        expectOutput(net.output(), row.output, row.outFrames, row.outWidth, row.what);
        EXPECT_TRUE(net.guardsIntact()) << row.what;
    }
    struct Refusal {
        const char *what;
        SedLayerSpec layer;
        int32_t width;
        int32_t modelStatus; // 0 when sizing the model already refuses it
        int32_t sizeStatus;
    };
    // One output of each chunk is called "output1" because the runner asks for that name. The
    // batch join differs from the bad modes: its dimension stands in the parameters, not in the
    // configuration, and the refusal comes when the model is created.
    const std::vector<Refusal> refusals = {
        {"chunk of an odd width", {"<CHUNK_COMP>", "s", {2}, {"input1"}, {"a", "output1"}, word("<CHUNK_COMP>")}, 5,
         TLV_SED_OK, 0},
        {"chunk of mode 3", {"<CHUNK_COMP>", "s", {3}, {"input1"}, {"a", "output1"}, word("<CHUNK_COMP>")}, 4, 0, 0},
        {"concat along the batch", {"<CONCAT_COMP>", "c", {0}, {"input1", "input1"}, {"output1"}, dim(0)}, 4,
         TLV_SED_ERR_MODEL_HEADER, 0},
        {"cat of mode 4", {"<CAT_COMP>", "c", {4, 1, 1}, {"input1", "input1"}, {"output1"}, word("<CAT_COMP>")}, 4,
         0, 0},
    };
    for (const Refusal &r : refusals) {
        NetRunner net(r.layer, 1, r.width);
        EXPECT_EQ(net.modelStatus(), r.modelStatus) << r.what;
        // Without a model no network was sized, so the second status says nothing.
        if (r.modelStatus == TLV_SED_OK) {
            EXPECT_EQ(net.status(), r.sizeStatus) << r.what;
        }
    }
}

// Multi-head attention against torch (plain and masked) and its definition (relative positions), with
// x = y = one input of 8 frames.
TEST(SedLayers, AttentionMatchesItsReferences)
{
    ReferenceData ref("sed_reference.bin");
    const auto m = [&](const char *name) { return asFloats(ref[std::string("attn/") + name]); };
    // The writer reads its matrices through `m`, which refers to `ref`, so images have to be
    // written while `ref` is alive. Two heads of 4 make up the width of 8.
    const auto params = [=](bool relative) {
        return [=](testsupport::SedTokenWriter &t) {
            t.word("<q_len>").intField(8).word("<heads>").intField(2).word("<heads_dim>").intField(4);
            t.word("<MultiheadAttention>");
            t.word("<Q_weight>").matrix(8, 8, m("wq")).word("<Q_bias>").vector(m("bq"));
            t.word("<K_weight>").matrix(8, 8, m("wk")).word("<K_bias>").vector(m("bk"));
            t.word("<V_weight>").matrix(8, 8, m("wv")).word("<V_bias>").vector(m("bv"));
            t.word("<Linearout_weight>").matrix(8, 8, m("wo")).word("<Linearout_Bias>").vector(m("bo"));
            // Relative positions need a projection of their own and two bias matrices with one row
            // per head, 2 x 4 each.
            if (relative) {
                t.word("<P_weight>").matrix(8, 8, m("wp")).word("<P_bias>").vector(m("bp"));
                t.word("<Pos_bias_u_weight>").matrix(2, 4, m("u")).word("<Pos_bias_v_weight>").matrix(2, 4, m("v"));
            }
        };
    };
    // Both inputs name the same blob, which makes this self-attention.
    const auto layer = [&](std::vector<int32_t> config, bool relative) {
        SedLayerSpec spec = kind("<MULTIHEAD_ATTENTION>", std::move(config), params(relative));
        spec.inputs = {"input1", "input1"};
        return spec;
    };
    struct Row {
        const char *name;
        SedLayerSpec layer;
    };
    // The tenth number selects the mask. Leaving it out gives the plain result and 1 the masked
    // one; 2 is expected to match the plain reference on this block.
    const std::vector<Row> rows = {
        {"plain", layer({8, 8, 1, 0, 0, 0, 0, 0, 0}, false)},
        {"masked", layer({8, 8, 1, 0, 0, 0, 0, 0, 0, 1}, false)},
        {"plain", layer({8, 8, 1, 0, 0, 0, 0, 0, 0, 2}, false)},
        {"relative", layer({8, 8, 1, 2, 8, 8, 1, 2, 4}, true)},
    };
    for (const Row &row : rows) {
        NetRunner net(row.layer, 8, 8);
        ASSERT_EQ(net.status(), TLV_SED_OK) << row.name;
        ASSERT_EQ(net.forward(ref["attn/input"]), TLV_SED_OK) << row.name;
        expectOutput(net.output(), ref[std::string("attn/") + row.name], 8, 8, row.name);
        EXPECT_TRUE(net.guardsIntact()) << row.name;
    }
    // The network is sized for 8 frames and then run with none. Attention refuses that, whereas
    // AFFINE accepts an empty block in the test above.
    NetRunner empty(rows[0].layer, 8, 8);
    ASSERT_EQ(empty.status(), TLV_SED_OK);
    EXPECT_EQ(empty.forward({}), TLV_SED_ERR_SHAPE) << "a block without frames";
    SedLayerSpec threeHeads = layer({8, 8, 1, 0, 0, 0, 0, 0, 0}, false);
    // Three heads of 4 would need a width of 12, but the layer has 8.
    threeHeads.params = [=](testsupport::SedTokenWriter &t) {
        t.word("<q_len>").intField(8).word("<heads>").intField(3).word("<heads_dim>").intField(4);
    };
    EXPECT_EQ(NetRunner(threeHeads, 8, 8).modelStatus(), TLV_SED_ERR_MODEL_HEADER) << "heads that do not split D";
}

// DECONV2D writes every frame (torch's conv_transpose1d per frame); CRF decodes the best path
// (numpy's Viterbi), and its tie and constraint rules.
TEST(SedLayers, DeconvolutionAndDecoding)
{
    ReferenceData ref("sed_reference.bin");
    // The frames stay 8 while the 4 columns of each grow to 15, so the deconvolution widens the
    // feature axis and leaves time alone.
    NetRunner deconv(kind("<DECONV2D_COMP>", {1, 2, 3, 1, 3, 1, 2},
                          matrixParams("<Weight>", ref, "dec/deconv_weight", 2, "<Bias>", "dec/deconv_bias")),
                     8, 4);
    ASSERT_EQ(deconv.status(), TLV_SED_OK);
    ASSERT_EQ(deconv.forward(ref["time/input"]), TLV_SED_OK);
    expectOutput(deconv.output(), ref["dec/deconv"], 8, 15, "deconv2d");

    // Four tags have 4 x 4 transitions, but the constraints are 6 x 6 because they have rows and
    // columns beyond the tags. The row is the tag a step leaves and the column the one it enters;
    // row 4 is the start.
    const auto crf = [](std::vector<float> transitions, std::vector<float> constraints) {
        return kind("<CRF_COMP>", {4}, [=](testsupport::SedTokenWriter &t) {
            t.word("<Weight_Trans>").matrix(4, 4, transitions).word("<Weight_Constrain>").matrix(6, 6, constraints);
        });
    };
    const auto decode = [](const SedLayerSpec &layer, const std::vector<double> &emissions) {
        // The result is copied into a vector because the runner, and with it the tensor, ends with
        // this call.
        NetRunner net(layer, static_cast<int32_t>(emissions.size()) / 4, 4);
        EXPECT_EQ(net.status(), TLV_SED_OK);
        EXPECT_EQ(net.forward(emissions), TLV_SED_OK);
        const SED_TENSOR *y = net.output();
        EXPECT_EQ(y->rank, 2);
        std::vector<double> path;
        // The path is stored as 32-bit integers in a rank-2 tensor, so expectOutput(), which wants
        // rank 3 and floats, does not apply.
        for (int32_t t = 0; t < y->dims[1]; ++t)
            path.push_back(reinterpret_cast<const int32_t *>(y->data)[t]);
        return path;
    };
    EXPECT_EQ(decode(crf(asFloats(ref["dec/crf_transitions"]), asFloats(ref["dec/crf_constraints"])),
                     ref["time/input"]),
              ref["dec/crf"]);
    // With transitions of 0 the emissions alone decide, which leaves the tie rule to be seen.
    // Frame 0 ties tags 1 and 2 at 3 and gives 2; frame 1 ties tags 0, 1 and 3 at 5 and gives 3.
    const std::vector<float> zeros(16, 0.0f);
    std::vector<float> noStart(36, 0.0f);
    EXPECT_EQ(decode(crf(zeros, noStart), {1, 3, 3, 0, 5, 5, 2, 5}), (std::vector<double>{2, 3}))
        << "each frame's best emission, the higher tag on ties";
    // Tag 3 has the best emission, 4, but may no longer start a path. Tags 1 and 2 tie at 3, and
    // the higher one wins.
    noStart[4 * 6 + 3] = -1e9f;
    EXPECT_EQ(decode(crf(zeros, noStart), {1, 3, 3, 4}), (std::vector<double>{2})) << "the start row bars tag 3";
    std::vector<float> barred(36, 0.0f);
    // Starting at tag 2 is worth 5 and ending at tag 3 is worth 2. Going from 2 straight to 3 is
    // barred, so the middle frame must use another tag. Tags 0 and 1 both lead to a total of 7,
    // and 1 is the higher.
    barred[2 * 6 + 3] = -1e9f;
    EXPECT_EQ(decode(crf(zeros, barred), {0, 0, 5, 0, 0, 0, 0, 1, 0, 0, 0, 2}), (std::vector<double>{2, 1, 3}))
        << "the step from tag 2 to tag 3 is barred: the path detours through the higher of two equal tags";
}

// The spectral kinds against their definitions: the complex projection's magnitude, the mask on
// spectra of both layouts (through two AFFINE layers that make the spectrum and the mask).
TEST(SedLayers, SpectralKinds)
{
    ReferenceData ref("sed_reference.bin");
    const auto m = [&](const char *name) { return asFloats(ref[std::string("spec/") + name]); };
    NetRunner clproj(kind("<CLPROJ_COMP>", {8, 2}, [=](testsupport::SedTokenWriter &t) {
                         t.word("<RealWeight>").matrix(2, 3, m("clproj_real"));
                         t.word("<ImagWeight>").matrix(2, 3, m("clproj_imag"));
                     }),
                     8, 8);
    ASSERT_EQ(clproj.status(), TLV_SED_OK);
    ASSERT_EQ(clproj.forward(ref["attn/input"]), TLV_SED_OK);
    expectOutput(clproj.output(), ref["spec/clproj"], 8, 2, "clproj");
    // The masks of 4 and 6 columns have half widths of 2 and 3, one even and one odd, which are
    // the two layouts. Both must give back the 6 columns of the spectrum.
    for (const auto &[name, width] : std::vector<std::pair<std::string, int32_t>>{{"mask_even", 4}, {"mask_odd", 6}}) {
        const SedLayerSpec spectrum =
            testsupport::sedAffine("s", "input1", "spectrum", 8, 6, m("spectrum_weight"), m("spectrum_bias"));
        const SedLayerSpec mask = testsupport::sedAffine("m", "input1", "mask", 8, width, m((name + "_weight").c_str()),
                                                         {});
        SedLayerSpec apply = kind("<MASK_SPEC_COMP>", {0, 0, 0}, word("<MASK_SPEC_COMP>"));
        apply.inputs = {"spectrum", "mask"};
        // The two AFFINE layers come first because the mask layer reads what they make; its output
        // is the network's.
        NetRunner net({spectrum, mask, apply}, 8, 8);
        ASSERT_EQ(net.status(), TLV_SED_OK) << name;
        ASSERT_EQ(net.forward(ref["attn/input"]), TLV_SED_OK) << name;
        expectOutput(net.output(), ref["spec/" + name], 8, 6, name);
    }
    // Here the input itself serves as the spectrum. The refusal comes with the sizing, so nothing
    // is run and the weights can be zeros.
    SedLayerSpec wide = kind("<MASK_SPEC_COMP>", {0, 0, 0}, word("<MASK_SPEC_COMP>"));
    wide.inputs = {"input1", "narrow"};
    NetRunner refused({testsupport::sedAffine("n", "input1", "narrow", 8, 4, std::vector<float>(32), {}), wide}, 8, 8);
    EXPECT_EQ(refused.status(), 0) << "a spectrum of 8 beside a mask of 4";
    SedLayerSpec odd = kind("<MASK_SPEC_COMP>", {0, 0, 0}, word("<MASK_SPEC_COMP>"));
    odd.inputs = {"input1", "six"};
    NetRunner uncovered({testsupport::sedAffine("n", "input1", "six", 8, 6, std::vector<float>(48), {}), odd}, 8, 8);
    EXPECT_EQ(uncovered.status(), 0) << "a spectrum of 8 in halves of 4 beside a mask of 6 (h = 3): 2 columns short";
}

// A spectrum as wide as its mask under an even half width: bin 0's parts (columns 0 and 2) are skipped,
// bin 1 (columns 1 and 3) is multiplied by the mask's columns 0 and 1 as complex numbers. The two
// AFFINE layers pick input columns 0 to 3 as the spectrum and 4 to 7 as the mask.
TEST(SedLayers, MaskOnASpectrumAsWideAsTheMaskWithAnEvenHalfWidth)
{
    ReferenceData ref("sed_reference.bin");
    std::vector<float> spectrumPick(32, 0.0f);
    std::vector<float> maskPick(32, 0.0f);
    // Both matrices have 4 rows of 8, one row per output column. Row j has a single 1 at input
    // column j for the spectrum and at 4 + j for the mask; row 2 therefore picks columns 2 and 6.
    for (int j = 0; j < 4; ++j) {
        spectrumPick[size_t(j * 8 + j)] = 1.0f;
        maskPick[size_t(j * 8 + 4 + j)] = 1.0f;
    }
    SedLayerSpec apply = kind("<MASK_SPEC_COMP>", {0, 0, 0}, word("<MASK_SPEC_COMP>"));
    apply.inputs = {"spectrum", "mask"};
    NetRunner net({testsupport::sedAffine("s", "input1", "spectrum", 8, 4, spectrumPick, {}),
                   testsupport::sedAffine("m", "input1", "mask", 8, 4, maskPick, {}), apply},
                  8, 8);
    ASSERT_EQ(net.status(), TLV_SED_OK);
    const std::vector<double> &x = ref["attn/input"];
    ASSERT_EQ(net.forward(x), TLV_SED_OK);
    // Starts from zeros, so columns 0 and 2, the parts of the skipped bin, are expected to be 0 in
    // the output.
    std::vector<double> expected(8 * 4, 0.0);
    for (size_t t = 0; t < 8; ++t) {
        // The real part sits in column 1 and the imaginary part in column 3. Written out, the
        // expected real part is x1 * x4 - x3 * x5 and the imaginary part x1 * x5 + x3 * x4.
        const std::complex<double> bin1(x[t * 8 + 1], x[t * 8 + 3]);
        const std::complex<double> mask(x[t * 8 + 4], x[t * 8 + 5]);
        expected[t * 4 + 1] = (bin1 * mask).real();
        expected[t * 4 + 3] = (bin1 * mask).imag();
    }
    expectOutput(net.output(), expected, 8, 4, "equal widths, even h");
}

// The LSTM cell: one step per frame from the state rows of its second and third inputs (made here by
// two AFFINE layers), which take the new state, against torch's nn.LSTMCell.
TEST(SedLayers, LstmCellStepsFromItsStateInputs)
{
    ReferenceData ref("sed_reference.bin");
    const auto m = [&](const char *name) { return asFloats(ref[std::string("rnn/") + name]); };
    // Uses the same weights as the LSTM sequence test; what differs is where the state comes from.
    SedLayerSpec cell = kind("<LSTMCELL_COMP>", {4, 5, 43}, recurrentParams(ref, "rnn/lstm_", 20, false));
    cell.inputs = {"input1", "hidden", "state"};
    // Each frame gets its own hidden and cell state from the input, so the 8 frames are 8 separate
    // steps and not a sequence.
    const std::vector<SedLayerSpec> layers = {
        testsupport::sedAffine("h", "input1", "hidden", 4, 5, m("cell_hidden_weight"), {}),
        testsupport::sedAffine("c", "input1", "state", 4, 5, m("cell_state_weight"), {}), cell};
    NetRunner net(layers, 8, 4);
    ASSERT_EQ(net.status(), TLV_SED_OK);
    ASSERT_EQ(net.forward(ref["time/input"]), TLV_SED_OK);
    expectOutput(net.output(), ref["rnn/cell"], 8, 5, "lstm cell");
    // The cell overwrites the state blobs it was given. After the run they no longer hold what the
    // AFFINE layers made: "hidden" equals the output and "state" holds the new cell state.
    expectOutput(net.tensor("hidden"), ref["rnn/cell"], 8, 5, "new hidden state in the second input");
    expectOutput(net.tensor("state"), ref["rnn/cell_state"], 8, 5, "new cell state in the third input");
    // The configuration and weights stay valid; the missing state inputs are noticed when the
    // network is sized.
    SedLayerSpec alone = cell;
    alone.inputs = {"input1"};
    EXPECT_EQ(NetRunner(alone, 8, 4).status(), TLV_SED_ERR_NET_DESC) << "a cell without its state inputs";
}

} // namespace
} // namespace enginetest
