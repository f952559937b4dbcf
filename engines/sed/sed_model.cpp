/*
 * Turns a model image into a SED_MODEL record in two passes that share one header reader.
 * sed_model_size works out the bytes needed, and the caller then supplies an arena to
 * sed_model_parse, which reads the header again, copies it into the record and builds the network.
 * Header tokens are read in a fixed order, because the network functions continue from where the
 * same reader stopped. The passes differ in some of their error codes and checks: only sizing
 * insists on model type 0, and only parsing checks the feature word.
 */
#include "engines/sed/sed_model.h"

#include <cstring>

namespace {

static_assert(sizeof(SED_MODEL) <= kSedModelRecordBytes, "the model record fits its 256 bytes");

// fill reads the feature vector up to index 10, so anything shorter than 11 values is refused
// first.
constexpr int kFeatVectorMin = 11;

// The position of each word is its SED_FEAT_TYPE value, so the order must follow that enum.
const char *const kFeatWords[] = {"MFCC", "FBANK", "LFBANK", "FFT", "PRPD"};

// What the two passes read of the header, and the codes they answer.
struct Header {
    char name[kSedWordBytes];
    int32_t procSize, frameNum, eventNum, version, modelNum, bfType;
    char featWord[kSedWordBytes];
    SED_INT_VECTOR feat;
    int32_t featProcess, netOutProcess;
    SED_INT_VECTOR modelType;
};

// A tag and its int. While sizing, a wrong tag answers TLV_SED_ERR_MODEL_HEADER instead of the
// reader's TLV_SED_ERR_MODEL_TOKEN.
int32_t tagged(SED_TOKEN_READER *r, const char *tag, int32_t *value, bool sizing)
{
    int32_t status = sed_expect_tag(r, tag);
    if (status != 1)
        return sizing ? TLV_SED_ERR_MODEL_HEADER : status;
    // Only a failed tag is translated while sizing; a failure to read the int keeps the reader's
    // own code in both passes.
    return sed_read_int(r, value);
}

int32_t readHeader(SED_TOKEN_READER *r, uint32_t modelCount, bool sizing, Header *h)
{
    int32_t status = sed_expect_tag(r, "<ModelName>");
    if (status != 1)
        return sizing ? TLV_SED_ERR_MODEL_HEADER : status;
    if ((status = sed_read_word(r, h->name)) != 1 || (status = tagged(r, "<ProcSize>", &h->procSize, sizing)) != 1 ||
        (status = tagged(r, "<FrameNum>", &h->frameNum, sizing)) != 1 ||
        (status = tagged(r, "<EventNum>", &h->eventNum, sizing)) != 1 ||
        (status = tagged(r, "<ModelVersion>", &h->version, sizing)) != 1 ||
        (status = tagged(r, "<ModelNum>", &h->modelNum, sizing)) != 1)
        return status;
    // In the unsigned comparison a negative count becomes at least 2147483648, so it cannot match
    // an ordinary small modelCount.
    if (static_cast<uint32_t>(h->modelNum) != modelCount)
        return TLV_SED_ERR_MODEL_NUM;
    if ((status = tagged(r, "<BFType>", &h->bfType, sizing)) != 1)
        return status;
    if ((status = sed_expect_tag(r, "<FeatType>")) != 1)
        return sizing ? TLV_SED_ERR_MODEL_HEADER : status;
    if ((status = sed_read_word(r, h->featWord)) != 1)
        return status;
    status = sed_read_int_vector(r, &h->feat);
    if (status != 1)
        return sizing ? TLV_SED_ERR_MODEL_HEADER : status;
    if (h->feat.count < kFeatVectorMin)
        return TLV_SED_ERR_MODEL_HEADER;
    // From here on, both passes give the same header error for any failure. An empty model type
    // vector is refused because both passes go on to read its first value.
    if (sed_expect_tag(r, "<FeatProcess>") != 1 || sed_read_int(r, &h->featProcess) != 1 ||
        sed_expect_tag(r, "<NetOutProcess>") != 1 || sed_read_int(r, &h->netOutProcess) != 1 ||
        sed_expect_tag(r, "<ModelType>") != 1 || sed_read_int_vector(r, &h->modelType) != 1 || h->modelType.count < 1)
        return TLV_SED_ERR_MODEL_HEADER;
    return 1;
}

int32_t featType(const char *word)
{
    for (int32_t i = 0; i < 5; ++i)
        if (std::strcmp(word, kFeatWords[i]) == 0)
            return i;
    return -1;
}

// Called only after readHeader has succeeded, which guarantees the indexes used here. Value 4
// fills both bins and featBins, and value 8 is not stored.
void fill(SED_MODEL *m, const Header &h, int32_t type)
{
    std::memcpy(m->name, h.name, kSedModelNameBytes);
    m->modelType = h.modelType.values[0];
    m->procSize = h.procSize;
    m->frameNum = h.frameNum;
    m->eventNum = h.eventNum;
    m->featType = type;
    const int32_t *v = h.feat.values;
    m->window = v[0];
    m->hop = v[1];
    m->lowEdge = static_cast<float>(v[2]);
    m->highEdge = static_cast<float>(v[3]);
    m->bins = v[4];
    m->featBins = v[4];
    m->featUnused = v[5];
    m->sampleRate = v[6];
    m->bits = v[7];
    m->history = v[9];
    m->transpose = v[10];
    m->featProcess = h.featProcess;
    m->bfType = h.bfType;
    m->netOutProcess = h.netOutProcess;
}

} // namespace

int32_t sed_model_size(const uint8_t *image, uint32_t length, uint32_t modelCount, uint64_t *bytes)
{
    SED_TOKEN_READER reader;
    sed_reader_open(&reader, image, length);
    Header h{};
    int32_t status = readHeader(&reader, modelCount, true, &h);
    if (status != 1)
        return status;
    // Only the first value of the model type vector decides, and sizing stops before the network
    // section for anything but 0.
    if (h.modelType.values[0] != 0)
        return TLV_SED_ERR_PROCESS;
    uint64_t net = 0;
    if ((status = sed_net_parse_size(&reader, &net)) != 1)
        return status;
    *bytes = net + kSedModelRecordBytes;
    return 1;
}

int32_t sed_model_parse(const uint8_t *image, uint32_t length, uint32_t modelCount, SED_ARENA *arena,
                        SED_MODEL **model)
{
    // The record is taken from the arena before the image is read, so a later failure leaves that
    // space used. The caller's pointer is written only on success.
    auto *m = static_cast<SED_MODEL *>(sed_arena_alloc(arena, kSedModelRecordBytes));
    if (!m)
        return TLV_SED_ERR_SIZE;
    SED_TOKEN_READER reader;
    sed_reader_open(&reader, image, length);
    Header h{};
    int32_t status = readHeader(&reader, modelCount, false, &h);
    if (status != 1)
        return status;
    const int32_t type = featType(h.featWord);
    if (type < 0)
        return TLV_SED_ERR_PROCESS;
    fill(m, h, type);
    // The network is read only for model type 0. Any failure inside it is reported as a header
    // error, so the detailed status is lost.
    if (m->modelType == 0 && sed_net_parse(&reader, arena, &m->net) != 1)
        return TLV_SED_ERR_MODEL_HEADER;
    *model = m;
    return 1;
}

bool sed_model_is_siren(const SED_MODEL *model)
{
    return std::strcmp(model->name, "siren") == 0;
}
