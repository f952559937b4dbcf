#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// Writes the token stream of a sound-event model file: words (followed by a blank), int fields
// (byte 4 and a little-endian int32), int vectors, the binary marker and tagged float arrays.
class SedTokenWriter
{
public:
    SedTokenWriter &word(const std::string &w);
    SedTokenWriter &intField(int32_t value);
    SedTokenWriter &intVector(const std::vector<int32_t> &values);
    SedTokenWriter &binaryMarker();
    // "FM" rows cols, then the values row after row.
    SedTokenWriter &matrix(int32_t rows, int32_t cols, const std::vector<float> &values);
    // "FV" count, then the values.
    SedTokenWriter &vector(const std::vector<float> &values);
    // A float as the four bytes of an int field.
    SedTokenWriter &floatField(float value);
    SedTokenWriter &raw(const std::vector<uint8_t> &bytes);

    const std::vector<uint8_t> &bytes() const { return bytes_; }

private:
    void le32(uint32_t v);
    std::vector<uint8_t> bytes_;
};

struct SedLayerSpec {
    std::string tag;
    std::string name;
    std::vector<int32_t> config;
    std::vector<std::string> inputs;
    std::vector<std::string> outputs;
    // Writes the layer's parameters after its name in the parameter section.
    std::function<void(SedTokenWriter &)> params;
    // The name its parameter entry bears; empty: `name`.
    std::string paramName = {};
};

// A whole model file. The defaults describe a one-channel 16-bit FBANK model at 16 kHz.
struct SedModelSpec {
    std::string name = "test";
    int32_t procSize = 16000;
    int32_t frameNum = 98;
    int32_t eventNum = 3;
    int32_t version = 1;
    int32_t modelNum = 1;
    int32_t bfType = 0;
    std::string featWord = "FBANK";
    // window, hop, low edge, high edge, bins, unused, rate, bits, unused, history, transpose
    std::vector<int32_t> feat = {400, 160, 20, 0, 40, 0, 16000, 16, 0, 0, 0};
    int32_t featProcess = 0;
    int32_t netOutProcess = 1;
    std::vector<int32_t> modelType = {0};
    int32_t numBlobs = 16;
    int32_t skipFrames = 0;
    std::vector<SedLayerSpec> layers;
    // Parameter entries in this order of layer indexes; empty: file order.
    std::vector<int> paramOrder;
};

std::vector<uint8_t> writeSedModel(const SedModelSpec &spec);

// Layer entries of the kinds the tests use.
SedLayerSpec sedAffine(const std::string &name, const std::string &in, const std::string &out, int32_t inWidth,
                       int32_t outWidth, const std::vector<float> &weights, const std::vector<float> &bias);
SedLayerSpec sedRelu(const std::string &name, const std::string &in, const std::string &out, int32_t mode = 0,
                     float slope = 0.0f);
SedLayerSpec sedSoftmax(const std::string &name, const std::string &in, const std::string &out, int32_t mode = 0);

} // namespace testsupport
