/*
 * Serializes a model description into a byte stream that mixes space-terminated words with binary
 * little-endian numbers. writeSedModel writes the header, then the description of each layer, and
 * in a second pass the parameters. The sed helper functions return layer specs whose stored
 * callbacks write those parameters when the second pass reaches them.
 */
#include "support/SedModelWriter.h"

#include <cstring>

namespace testsupport {
namespace {

uint32_t floatBits(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    return bits;
}

} // namespace

SedTokenWriter &SedTokenWriter::word(const std::string &w)
{
    bytes_.insert(bytes_.end(), w.begin(), w.end());
    bytes_.push_back(' ');
    return *this;
}

void SedTokenWriter::le32(uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The marker byte 0x04 precedes the four value bytes, so 1 becomes 04 01 00 00 00.
SedTokenWriter &SedTokenWriter::intField(int32_t value)
{
    bytes_.push_back(0x04);
    le32(static_cast<uint32_t>(value));
    return *this;
}

// One marker covers the count, and the elements follow without markers: {3, 4} takes 1 + 4 + 2 * 4
// = 13 bytes.
SedTokenWriter &SedTokenWriter::intVector(const std::vector<int32_t> &values)
{
    bytes_.push_back(0x04);
    le32(static_cast<uint32_t>(values.size()));
    for (int32_t v : values)
        le32(static_cast<uint32_t>(v));
    return *this;
}

SedTokenWriter &SedTokenWriter::binaryMarker()
{
    bytes_.push_back(0x00);
    bytes_.push_back('B');
    return *this;
}

// Stores the bit pattern of the float, not its rounded value, behind the same marker as an
// integer.
SedTokenWriter &SedTokenWriter::floatField(float value)
{
    return intField(static_cast<int32_t>(floatBits(value)));
}

// The values are written in the given order and their number is not compared with rows * cols, so
// the caller has to keep them consistent.
SedTokenWriter &SedTokenWriter::matrix(int32_t rows, int32_t cols, const std::vector<float> &values)
{
    word("FM").intField(rows).intField(cols);
    for (float v : values)
        le32(floatBits(v));
    return *this;
}

SedTokenWriter &SedTokenWriter::vector(const std::vector<float> &values)
{
    word("FV").intField(static_cast<int32_t>(values.size()));
    for (float v : values)
        le32(floatBits(v));
    return *this;
}

SedTokenWriter &SedTokenWriter::raw(const std::vector<uint8_t> &bytes)
{
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

// The layer count is derived from the list, but numBlobs is written as given and must be set to
// suit the layers.
std::vector<uint8_t> writeSedModel(const SedModelSpec &spec)
{
    SedTokenWriter w;
    w.word("<ModelName>").word(spec.name);
    w.word("<ProcSize>").intField(spec.procSize);
    w.word("<FrameNum>").intField(spec.frameNum);
    w.word("<EventNum>").intField(spec.eventNum);
    w.word("<ModelVersion>").intField(spec.version);
    w.word("<ModelNum>").intField(spec.modelNum);
    w.word("<BFType>").intField(spec.bfType);
    w.word("<FeatType>").word(spec.featWord).intVector(spec.feat);
    w.word("<FeatProcess>").intField(spec.featProcess);
    w.word("<NetOutProcess>").intField(spec.netOutProcess);
    w.word("<ModelType>").intVector(spec.modelType);
    w.binaryMarker();
    w.word("<NumLayers>").intField(static_cast<int32_t>(spec.layers.size()));
    w.word("<NumBlobs>").intField(spec.numBlobs);
    w.word("<SkipFrameCount>").intField(spec.skipFrames);
    for (const SedLayerSpec &layer : spec.layers) {
        w.word(layer.tag).word(layer.name).intVector(layer.config);
        w.intField(static_cast<int32_t>(layer.inputs.size())).intField(static_cast<int32_t>(layer.outputs.size()));
        for (const std::string &b : layer.inputs)
            w.word(b);
        for (const std::string &b : layer.outputs)
            w.word(b);
    }
    // An empty order means the order of the layers. Otherwise each entry must be a valid layer
    // index, since it is used unchecked; layers left out get no parameter block.
    std::vector<int> order = spec.paramOrder;
    if (order.empty())
        for (size_t i = 0; i < spec.layers.size(); ++i)
            order.push_back(static_cast<int>(i));
    for (int i : order) {
        const SedLayerSpec &layer = spec.layers[static_cast<size_t>(i)];
        w.word(layer.paramName.empty() ? layer.name : layer.paramName);
        if (layer.params)
            layer.params(w);
    }
    std::vector<uint8_t> bytes = w.bytes();
    bytes.push_back('\n');
    return bytes;
}

// The weights have one row per output. An empty bias sets the third config value to 0 and omits
// the bias block. The callback copies its arguments because it runs after this function has
// returned.
SedLayerSpec sedAffine(const std::string &name, const std::string &in, const std::string &out, int32_t inWidth,
                       int32_t outWidth, const std::vector<float> &weights, const std::vector<float> &bias)
{
    return SedLayerSpec{"<AFFINE_COMP>", name, {inWidth, outWidth, bias.empty() ? 0 : 1}, {in}, {out},
                        [=](SedTokenWriter &w) {
                            w.word("<LinearParams>").matrix(outWidth, inWidth, weights);
                            if (!bias.empty())
                                w.word("<BiasParams>").vector(bias);
                        }};
}

// Mode 0 repeats the layer tag as its parameter block and ignores the slope; other modes write the
// slope.
SedLayerSpec sedRelu(const std::string &name, const std::string &in, const std::string &out, int32_t mode, float slope)
{
    return SedLayerSpec{"<RELU_COMP>", name, {mode}, {in}, {out}, [=](SedTokenWriter &w) {
                            if (mode == 0)
                                w.word("<RELU_COMP>");
                            else
                                w.word("<eps>").floatField(slope);
                        }};
}

SedLayerSpec sedSoftmax(const std::string &name, const std::string &in, const std::string &out, int32_t mode)
{
    return SedLayerSpec{"<SOFTMAX_COMP>", name, {mode}, {in}, {out},
                        [](SedTokenWriter &w) { w.word("<SOFTMAX_COMP>"); }};
}

} // namespace testsupport
