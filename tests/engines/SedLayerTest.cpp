// Layer kinds through the network graph, against torch (make_sed_reference.py): each network is
// "input1" -> one layer -> "output1" on a 1 x 7 x 5 input, in guarded blocks of exactly the
// reported sizes.

#include "engines/ReferenceData.h"
#include "engines/SedFixture.h"
#include "engines/sed/sed_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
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
        EXPECT_EQ(model_.createStatus(), TLV_SED_OK);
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
        const SED_TENSOR *y = net.output();
        ASSERT_EQ(y->rank, 3);
        ASSERT_EQ(y->dims[1], 7);
        ASSERT_EQ(y->dims[2], row.width);
        EXPECT_EQ(net.outputBlob().nominal, 4096.0f) << row.name;
        const std::vector<double> &expected = ref[std::string("layer/") + row.name];
        for (int32_t t = 0; t < 7; ++t)
            for (int32_t k = 0; k < row.width; ++k) {
                const double want = expected[static_cast<size_t>(t * row.width + k)];
                EXPECT_NEAR(sed_f32(y)[t * y->strides[1] + k], want, 1e-5 * std::max(1.0, std::fabs(want)))
                    << row.name << " frame " << t;
            }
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

} // namespace
} // namespace enginetest
