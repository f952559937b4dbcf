// Writes valid sound-event model images of every feature kind, front-end and layer kind into the
// folder given: the fuzz seed corpus.
#include "support/SedModelWriter.h"

#include <fstream>
#include <iostream>
#include <string>

using namespace testsupport;

namespace {

SedModelSpec network(SedModelSpec spec, int32_t width, int32_t classes)
{
    spec.eventNum = classes;
    spec.layers = {sedAffine("fc1", "input1", "hidden", width, 8, std::vector<float>(size_t(8 * width), 0.01f),
                             std::vector<float>(8, 0.1f)),
                   sedRelu("act", "hidden", "hidden", 1, 0.1f),
                   sedAffine("fc2", "hidden", "logits", 8, classes, std::vector<float>(size_t(8 * classes), 0.2f), {}),
                   sedSoftmax("prob", "logits", "output1")};
    return spec;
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
    lfbank.feat = {1024, 512, 100, 20000, 32, 0, 48000, 32, 0, 1, 0};
    lfbank.netOutProcess = 2;
    SedModelSpec fft;
    fft.featWord = "FFT";
    fft.procSize = 2048;
    fft.frameNum = 15;
    fft.feat = {256, 128, 0, 0, 129, 0, 8000, 16, 0, 0, 0};
    SedModelSpec array = fbank;
    array.bfType = 1;
    array.featProcess = 2;
    SedModelSpec siren = fbank;
    siren.name = "siren";
    SedModelSpec prpd;
    prpd.featWord = "PRPD";
    prpd.procSize = 192000;
    prpd.frameNum = 360;
    prpd.feat = {4096, 1920, 0, 0, 128, 0, 192000, 16, 0, 0, 0};
    const struct {
        const char *name;
        SedModelSpec spec;
    } seeds[] = {
        {"fbank", network(fbank, 40, 3)},
        {"lfbank-history", network(lfbank, 32, 2)},
        {"fft", network(fft, 129, 4)},
        {"subarray", network(array, 40, 3)},
        {"siren", network(siren, 40, 6)},
        {"prpd", network(prpd, 128, 5)},
    };
    for (const auto &seed : seeds) {
        const std::vector<uint8_t> bytes = writeSedModel(seed.spec);
        std::ofstream(std::string(argv[1]) + "/" + seed.name + ".bin", std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    }
    return 0;
}
