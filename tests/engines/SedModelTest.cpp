// Model files of the sound-event engine: the header in both passes, the network section and its
// layer checklist, and images cut at every byte.

#include "engines/SedFixture.h"
#include "engines/sed/sed_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace enginetest {
namespace {

using testsupport::SedLayerSpec;
using testsupport::SedModelSpec;
using testsupport::writeSedModel;

// Cuts the 11 characters of "<ModelName>" off the front of a written image and puts the given tag
// there; the bytes after it stay as they were. The cut goes by length alone, so it holds only
// while an image begins with that tag. "<ModelNam>" has 10 characters, so that image ends up one
// byte shorter.
std::vector<uint8_t> withFirstTag(const std::string &tag)
{
    std::vector<uint8_t> image = writeSedModel(sedSmallModel());
    const std::string good = "<ModelName>";
    image.erase(image.begin(), image.begin() + static_cast<long>(good.size()));
    image.insert(image.begin(), tag.begin(), tag.end());
    return image;
}

// Each row changes one header field and gives the codes of the sizing pass and the creation pass,
// which do not check the same things: the lower-case feature word passes sizing and fails
// creation, while model type 1 does the reverse.
TEST(SedModel, HeaderCodesOfBothPasses)
{
    struct Row {
        const char *what;
        std::function<std::vector<uint8_t>()> image;
        int32_t sizeStatus;
        int32_t createStatus;
    };
    // Returns a builder that keeps its own copy of the edit, so it still works after the lambda
    // passed in is gone. Nothing is written until the builder is called, and each call starts from
    // a fresh small model.
    const auto spec = [](std::function<void(SedModelSpec &)> edit) {
        return [edit] {
            SedModelSpec s = sedSmallModel();
            edit(s);
            return writeSedModel(s);
        };
    };
    const std::vector<Row> rows = {
        {"misspelt first tag", [] { return withFirstTag("<ModelNam>"); }, TLV_SED_ERR_MODEL_HEADER,
         TLV_SED_ERR_MODEL_TOKEN},
        {"<ModelNum> 2 for a count of 1", spec([](SedModelSpec &s) { s.modelNum = 2; }), TLV_SED_ERR_MODEL_NUM,
         TLV_SED_ERR_MODEL_NUM},
        {"feature word in lower case", spec([](SedModelSpec &s) { s.featWord = "fbank"; }), TLV_SED_OK,
         TLV_SED_ERR_PROCESS},
        {"model type 1: no network", spec([](SedModelSpec &s) { s.modelType = {1}; }), TLV_SED_ERR_PROCESS,
         TLV_SED_OK},
        {"feature vector of 10 values", spec([](SedModelSpec &s) { s.feat.pop_back(); }),
         TLV_SED_ERR_MODEL_HEADER, TLV_SED_ERR_MODEL_HEADER},
        {"feature vector of 33 values", spec([](SedModelSpec &s) { s.feat.resize(33); }),
         TLV_SED_ERR_MODEL_HEADER, 0},
    };
    for (const Row &row : rows) {
        SedModelBlock model(row.image());
        EXPECT_EQ(model.sizeStatus(), row.sizeStatus) << row.what;
        if (row.sizeStatus == TLV_SED_OK) {
            EXPECT_EQ(model.createStatus(), row.createStatus) << row.what;
            EXPECT_TRUE(model.guardsIntact()) << row.what;
        } else {
            // Creation on a generous block gives its own code for the same defect.
            const std::vector<uint8_t> image = row.image();
            TLV_SED_MODEL_PARAM param{1, 0, TLV_SED_ATTRIBUTE, static_cast<uint32_t>(image.size()), image.data()};
            GuardedBlock block(1 << 16);
            TLV_SED_MEM_TAB tab{};
            // These rows failed at sizing, so the descriptor is filled in by hand with the whole
            // 65536 bytes of the guarded block.
            tab.desc[0] = TLV_SED_MEM_DESC{1 << 16, 128, 15, 1, 0, block.base(), 0, 0, 0};
            void *handle = nullptr;
            EXPECT_EQ(TLV_SED_CreateModel(&param, &tab, &handle), row.createStatus) << row.what;
            EXPECT_TRUE(block.guardsIntact()) << row.what;
            if (row.createStatus == TLV_SED_OK) {
                // Of the rows in this branch only model type 1 expects success. Its model exists
                // but has a null net, so code that takes the network from a handle has to allow
                // for that.
                EXPECT_EQ(static_cast<SED_MODEL *>(handle)->net, nullptr) << row.what;
            }
        }
    }
}

// Takes each network through model sizing, model creation and engine sizing. Parameters that
// disagree with the layer list are refused at creation, while a wrong input width or an unwritten
// blob shows up only at engine sizing.
TEST(SedModel, NetworkSectionAndLayerChecklist)
{
    const int32_t bins = 40;
    const std::vector<float> w(3 * bins, 0.0f);
    const std::vector<float> b(3, 0.0f);
    // The layers are replaced before the edit runs, so an edit can reach into them, as the ones
    // that set layers[0].params do. The null default has to be tested because calling an empty
    // std::function throws.
    const auto with = [&](std::vector<SedLayerSpec> layers, std::function<void(SedModelSpec &)> edit = nullptr) {
        SedModelSpec s = sedSmallModel();
        s.layers = std::move(layers);
        if (edit)
            edit(s);
        return s;
    };
    SedLayerSpec fourInputs = testsupport::sedAffine("fc", "input1", "output1", bins, 3, w, b);
    fourInputs.inputs = {"input1", "a", "b", "c"};
    SedLayerSpec shortConfig = testsupport::sedAffine("fc", "input1", "output1", bins, 3, w, b);
    shortConfig.config.resize(2);
    SedLayerSpec unknownTag = testsupport::sedRelu("r", "input1", "output1");
    unknownTag.tag = "<NOPE_COMP>";
    SedLayerSpec longConfig = testsupport::sedRelu("r", "input1", "output1");
    longConfig.config.resize(33);
    struct Row {
        const char *what;
        SedModelSpec spec;
        // The three stages run in this order and a row ends at the first one that does not return
        // TLV_SED_OK, so the codes to the right of a failing stage are not compared.
        int32_t sizeStatus;   // TLV_SED_GetModelMemSize
        int32_t createStatus; // TLV_SED_CreateModel
        int32_t engineStatus; // TLV_SED_GetMemSize
    };
    const std::vector<Row> rows = {
        {"no layers: no blob input1", with({}), TLV_SED_OK, TLV_SED_OK, TLV_SED_ERR_SHAPE},
        {"parameters in another order",
         with(sedSmallModel().layers, [](SedModelSpec &s) { s.paramOrder = {1, 0}; }), TLV_SED_OK, TLV_SED_OK,
         TLV_SED_OK},
        {"a parameter entry naming no layer",
         with(sedSmallModel().layers, [](SedModelSpec &s) { s.layers[1].paramName = "other"; }),
         TLV_SED_OK, TLV_SED_ERR_MODEL_HEADER, TLV_SED_OK},
        {"more blob names than <NumBlobs>", with(sedSmallModel().layers, [](SedModelSpec &s) { s.numBlobs = 2; }),
         TLV_SED_OK, TLV_SED_ERR_MODEL_HEADER, TLV_SED_OK},
        {"four inputs to one layer", with({fourInputs}), TLV_SED_ERR_NET_DESC, TLV_SED_ERR_MODEL_HEADER, TLV_SED_OK},
        {"configuration shorter than the kind reads", with({shortConfig}), 0, TLV_SED_ERR_MODEL_HEADER, TLV_SED_OK},
        {"configuration of 33 ints", with({longConfig}), 0, TLV_SED_ERR_MODEL_HEADER, TLV_SED_OK},
        {"unknown component tag", with({unknownTag}), 0, TLV_SED_ERR_MODEL_HEADER, TLV_SED_OK},
        {"RELU mode 2 refused at parse", with({testsupport::sedRelu("r", "input1", "output1", 2)}),
         TLV_SED_ERR_LAYER_CONFIG, TLV_SED_ERR_MODEL_HEADER, TLV_SED_OK},
        {"AFFINE of output width 0",
         with({testsupport::sedAffine("fc", "input1", "output1", bins, 0, {}, {})}), TLV_SED_ERR_NET_DESC,
         TLV_SED_ERR_MODEL_HEADER, TLV_SED_OK},
        {"AFFINE weights smaller than configured",
         with({testsupport::sedAffine("fc", "input1", "output1", bins, 3, w, b)},
              [&](SedModelSpec &s) {
                  // The matrix has 2 x 40 = 80 values where the configuration asks for 3 x 40 =
                  // 120. This callback is stored in the spec and used when the image is written in
                  // the loop below, so b, held by reference, must outlive the rows.
                  s.layers[0].params = [&](testsupport::SedTokenWriter &t) {
                      t.word("<LinearParams>").matrix(2, bins, std::vector<float>(2 * bins, 0.0f));
                      t.word("<BiasParams>").vector(b);
                  };
              }),
         TLV_SED_OK, TLV_SED_ERR_MODEL_HEADER, TLV_SED_OK},
        {"AFFINE input width other than the features'",
         with({testsupport::sedAffine("fc", "input1", "output1", 39, 3, std::vector<float>(3 * 39), b)}),
         TLV_SED_OK, TLV_SED_OK, TLV_SED_ERR_SHAPE},
        {"AFFINE in place", with({testsupport::sedAffine("fc", "input1", "input1", bins, bins, {}, {})},
                                 [&](SedModelSpec &s) {
                                     // The weights are the 40 x 40 the configuration calls for, so
                                     // creation accepts them and the row gets as far as engine
                                     // sizing. There an AFFINE layer is refused for writing to its
                                     // own input blob, which RELU may do.
                                     s.layers[0].params = [&](testsupport::SedTokenWriter &t) {
                                         t.word("<LinearParams>").matrix(bins, bins, std::vector<float>(bins * bins));
                                     };
                                 }),
         TLV_SED_OK, TLV_SED_OK, TLV_SED_ERR_SHAPE},
        {"a layer reading a blob nothing wrote",
         with({testsupport::sedRelu("r", "nowhere", "output1")}), TLV_SED_OK, TLV_SED_OK, TLV_SED_ERR_SHAPE},
        {"a layer listed twice among the parameters",
         with(sedSmallModel().layers, [](SedModelSpec &s) { s.paramOrder = {0, 0}; }), TLV_SED_OK,
         TLV_SED_ERR_MODEL_HEADER, TLV_SED_OK},
    };
    for (const Row &row : rows) {
        SedModelBlock model(writeSedModel(row.spec));
        EXPECT_EQ(model.sizeStatus(), row.sizeStatus) << row.what;
        if (model.sizeStatus() != TLV_SED_OK)
            continue;
        EXPECT_EQ(model.createStatus(), row.createStatus) << row.what;
        EXPECT_TRUE(model.guardsIntact()) << row.what;
        if (model.createStatus() != TLV_SED_OK)
            continue;
        SedEngineBlock engine(model.handle(), 1, 16000, 16, 16000);
        EXPECT_EQ(engine.sizeStatus(), row.engineStatus) << row.what;
    }
}

// Blobs are named once: a second mention reuses the record. A layer whose output blob is its input
// blob runs in place and is given no output tensor.
TEST(SedModel, BlobsAndInPlaceLayers)
{
    // Both variants put a RELU after the first layer. Here it writes a new blob and the last layer
    // is pointed at that blob; in the other it overwrites "logits", which the last layer already
    // reads. The networks compute the same result and differ by one blob, 4 against 3.
    SedModelSpec apart = sedSmallModel();
    apart.layers.insert(apart.layers.begin() + 1, testsupport::sedRelu("act", "logits", "rectified"));
    apart.layers.back().inputs = {"rectified"};
    SedModelSpec inPlace = sedSmallModel();
    inPlace.layers.insert(inPlace.layers.begin() + 1, testsupport::sedRelu("act", "logits", "logits"));
    SedModelBlock a(writeSedModel(apart));
    SedModelBlock b(writeSedModel(inPlace));
    ASSERT_EQ(a.createStatus(), TLV_SED_OK);
    ASSERT_EQ(b.createStatus(), TLV_SED_OK);
    const SED_NET_GRAPH *ga = static_cast<SED_MODEL *>(a.handle())->net;
    const SED_NET_GRAPH *gb = static_cast<SED_MODEL *>(b.handle())->net;
    EXPECT_EQ(ga->blobCount, 4);
    EXPECT_EQ(gb->blobCount, 3);
    SedEngineBlock ea(a.handle(), 1, 16000, 16, 16000);
    SedEngineBlock eb(b.handle(), 1, 16000, 16, 16000);
    ASSERT_EQ(eb.createStatus(), TLV_SED_OK);
    EXPECT_EQ(gb->layers[1]->inPlace, 1u);
    EXPECT_EQ(ga->layers[1]->inPlace, 0u);
    // One output record and its data (1 x 98 x 3 floats, rows padded to 4) fewer.
    EXPECT_EQ(ea.size() - eb.size(), 128u + 1664u);
    std::vector<int16_t> samples(16000);
    // A repeatable signal between -1000 and 1000. The arithmetic is unsigned, so small remainders
    // wrap on the subtraction and the cast to int16_t brings the negative value back: i = 0 gives
    // -1000, i = 1 gives 916.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>((i * 7919) % 2001 - 1000);
    TLV_SED_PROC_OUTPUT oa{};
    TLV_SED_PROC_OUTPUT ob{};
    ASSERT_EQ(ea.process(samples.data(), 16000, &oa), TLV_SED_OK);
    ASSERT_EQ(eb.process(samples.data(), 16000, &ob), TLV_SED_OK);
    // Compared without a tolerance, because running in place must change where values are stored
    // and not the values.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(oa.scores[k], ob.scores[k]);
}

// Every proper prefix of a model image is refused by creation without a read past its end (the
// sanitizer builds check that) and without a write past the block.
TEST(SedModel, EveryTruncationIsRefused)
{
    const std::vector<uint8_t> image = writeSedModel(sedSmallModel());
    GuardedBlock block(1 << 16);
    // The final newline is the one byte an image may lose: the blank after its last word remains.
    for (size_t length = 0; length + 1 < image.size(); ++length) {
        // The prefix gets a vector of its own instead of a shorter length on the full image, so a
        // read past the cut leaves the allocation and a sanitizer can see it.
        std::vector<uint8_t> cut(image.begin(), image.begin() + static_cast<long>(length));
        TLV_SED_MODEL_PARAM param{1, 0, TLV_SED_ATTRIBUTE, static_cast<uint32_t>(length), cut.data()};
        TLV_SED_MEM_TAB tab{};
        // Sizing also has to survive every cut, but its code goes only into the failure message:
        // the claim tested is that creation refuses. The descriptor is set after this call because
        // sizing is handed the same table.
        const int32_t sized = TLV_SED_GetModelMemSize(&param, &tab);
        tab.desc[0] = TLV_SED_MEM_DESC{1 << 16, 128, 15, 1, 0, block.base(), 0, 0, 0};
        void *handle = nullptr;
        EXPECT_NE(TLV_SED_CreateModel(&param, &tab, &handle), TLV_SED_OK) << "length " << length << " sized " << sized;
        EXPECT_EQ(handle, nullptr);
    }
    EXPECT_TRUE(block.guardsIntact());
}

} // namespace
} // namespace enginetest
