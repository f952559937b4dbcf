// The network section of a model image: the layer list, the blob table and the parameters.

#include "engines/sed/sed_layer.h"

#include <cstring>

namespace {

struct SectionHead {
    int32_t layers;
    int32_t blobs;
    int32_t skipFrames;
};

// Shared by both passes so that each leaves the reader at the first layer entry. Every step runs
// only if the one before returned 1, and the first failing status is returned.
int32_t readHead(SED_TOKEN_READER *reader, SectionHead *head)
{
    int32_t status = sed_begin_binary(reader);
    if (status == 1)
        status = sed_expect_tag(reader, "<NumLayers>");
    if (status == 1)
        status = sed_read_int(reader, &head->layers);
    if (status == 1)
        status = sed_expect_tag(reader, "<NumBlobs>");
    if (status == 1)
        status = sed_read_int(reader, &head->blobs);
    if (status == 1)
        status = sed_expect_tag(reader, "<SkipFrameCount>");
    if (status == 1)
        status = sed_read_int(reader, &head->skipFrames);
    // A negative blob count must stop here, since the callers multiply it as unsigned and would
    // get a huge size. A negative layer count passes, and both callers treat it as 0.
    if (status == 1 && head->blobs < 0)
        status = TLV_SED_ERR_NET_DESC;
    return status;
}

// Reads a layer's blob counts and checks them against its kind and the three slots of a record.
int32_t readBlobCounts(SED_TOKEN_READER *reader, const SED_LAYER_KIND &kind, int32_t *inputs, int32_t *outputs)
{
    int32_t status = sed_read_int(reader, inputs);
    if (status == 1)
        status = sed_read_int(reader, outputs);
    if (status != 1)
        return status;
    // The kind's figures are minimums, so a layer may name more blobs than its kind requires. The
    // upper limit keeps later writes inside the inputs and outputs arrays of the record.
    if (*inputs < kind.inputs || *inputs > kSedLayerBlobs || *outputs < kind.outputs || *outputs > kSedLayerBlobs)
        return TLV_SED_ERR_NET_DESC;
    return 1;
}

// Reads the tag, name and configuration of a layer entry and finds its kind.
int32_t readEntry(SED_TOKEN_READER *reader, char *name, SED_INT_VECTOR *config, const SED_LAYER_KIND **kind)
{
    char tag[kSedWordBytes];
    int32_t status = sed_read_word(reader, tag);
    if (status == 1)
        status = sed_read_word(reader, name);
    if (status == 1)
        status = sed_read_int_vector(reader, config);
    if (status != 1)
        return status;
    *kind = sed_layer_kind_by_tag(tag);
    // An unknown tag answers 0 rather than a TLV_SED_ERR code; callers treat anything but 1 as
    // failure.
    return *kind ? 1 : 0;
}

// The index of a blob name, a new blob when the name is new.
int32_t blobIndex(SED_NET_GRAPH *graph, const char *name, int32_t *index)
{
    // This lookup is what connects layers: when one layer's output and another's input bear the
    // same name, both slots get the same index.
    int32_t found = sed_net_find_blob(graph->blobs, graph->blobCount, name);
    if (found < 0) {
        // Capacity is the blob count declared in the section head. With 4 declared, a fifth
        // distinct name fails, while repeated names use no further record.
        if (graph->blobCount >= graph->blobCapacity)
            return TLV_SED_ERR_NET_DESC;
        found = graph->blobCount++;
        SED_BLOB *blob = graph->blobs[found];
        std::strncpy(blob->name, name, kSedBlobNameBytes - 1);
        blob->index = found;
    }
    *index = found;
    return 1;
}

} // namespace

// Names are compared in full and the first match wins; -1 means no match, which is also the answer
// for an empty table.
int32_t sed_net_find_blob(SED_BLOB *const *blobs, int32_t count, const char *name)
{
    for (int32_t i = 0; i < count; ++i)
        if (std::strcmp(blobs[i]->name, name) == 0)
            return i;
    return -1;
}

int32_t sed_net_parse_size(SED_TOKEN_READER *reader, uint64_t *bytes)
{
    SectionHead head{};
    int32_t status = readHead(reader, &head);
    if (status != 1)
        return status;
    const uint64_t blobs = static_cast<uint64_t>(head.blobs);
    const uint64_t layers = head.layers > 0 ? static_cast<uint64_t>(head.layers) : 0;
    // The blob and layer tables take 8 bytes per pointer and the blob records 540 bytes each, the
    // same figures sed_net_parse requests. Changing SED_BLOB means changing 540 in both places.
    uint64_t total = kSedAlign + sed_round128(blobs * 8) + sed_round128(layers * 8) + sed_round128(blobs * 540);
    for (uint64_t i = 0; i < layers; ++i) {
        char name[kSedWordBytes];
        SED_INT_VECTOR config{};
        const SED_LAYER_KIND *kind = nullptr;
        uint64_t layerBytes = 0;
        int32_t inputs = 0;
        int32_t outputs = 0;
        // The entry must be consumed in the same order as in sed_net_parse. The kind sizes itself
        // from the configuration alone, without touching the reader.
        if ((status = readEntry(reader, name, &config, &kind)) != 1 ||
            (status = kind->parseSize(&config, &layerBytes)) != 1 ||
            (status = readBlobCounts(reader, *kind, &inputs, &outputs)) != 1)
            return status;
        // Blob names are read only to reach the next entry, overwriting the layer name, which is
        // no longer needed. Too many distinct names are therefore noticed only by the parse.
        for (int32_t b = 0; b < inputs + outputs; ++b)
            if ((status = sed_read_word(reader, name)) != 1)
                return status;
        total += layerBytes;
    }
    *bytes = total;
    return 1;
}

// Builds the graph in the order sized by sed_net_parse_size: tables, blob records, then each
// layer, and finally the parameters. The output pointer is set only when all of it succeeded; what
// a failed parse took from the arena is not given back.
int32_t sed_net_parse(SED_TOKEN_READER *reader, SED_ARENA *arena, SED_NET_GRAPH **out)
{
    SectionHead head{};
    int32_t status = readHead(reader, &head);
    if (status != 1)
        return status;
    const int32_t layers = head.layers > 0 ? head.layers : 0;
    auto *graph = static_cast<SED_NET_GRAPH *>(sed_arena_alloc(arena, sizeof(SED_NET_GRAPH)));
    if (!graph || !(graph->layers = static_cast<SED_LAYER **>(sed_arena_alloc(arena, 8ull * layers))) ||
        !(graph->blobs = static_cast<SED_BLOB **>(sed_arena_alloc(arena, 8ull * head.blobs))))
        return TLV_SED_ERR_NO_MEMORY;
    auto *records = static_cast<SED_BLOB *>(sed_arena_alloc(arena, 540ull * head.blobs));
    if (!records)
        return TLV_SED_ERR_NO_MEMORY;
    // The records form one contiguous run, and the table points at them in order, so a blob's
    // index is its position in both.
    for (int32_t b = 0; b < head.blobs; ++b)
        graph->blobs[b] = records + b;
    // blobIndex checks against this limit, so it has to be set before the first layer is read.
    graph->blobCapacity = head.blobs;
    for (int32_t i = 0; i < layers; ++i) {
        char name[kSedWordBytes];
        char blobName[kSedWordBytes];
        SED_INT_VECTOR config{};
        const SED_LAYER_KIND *kind = nullptr;
        SED_LAYER *layer = nullptr;
        int32_t inputs = 0;
        int32_t outputs = 0;
        if ((status = readEntry(reader, name, &config, &kind)) != 1 ||
            (status = kind->parse(arena, &config, &layer)) != 1 ||
            (status = readBlobCounts(reader, *kind, &inputs, &outputs)) != 1)
            return status;
        layer->inputCount = inputs;
        layer->outputCount = outputs;
        for (int32_t b = 0; b < inputs + outputs; ++b) {
            // Names arrive with inputs first, then outputs. With 2 inputs and 1 output, the third
            // name (b = 2) goes to outputs[0].
            int32_t *slot = b < inputs ? &layer->inputs[b] : &layer->outputs[b - inputs];
            if ((status = sed_read_word(reader, blobName)) != 1 || (status = blobIndex(graph, blobName, slot)) != 1)
                return status;
        }
        // The stored name is the key by which sed_net_load_params finds the layer again.
        std::memcpy(layer->name, name, kSedWordBytes);
        graph->layers[i] = layer;
    }
    // Set only once every table entry is filled, because the parameter loader walks layers up to
    // this count.
    graph->layerCount = layers;
    graph->skipFrames = head.skipFrames;
    if ((status = sed_net_load_params(reader, graph)) != 1)
        return status;
    *out = graph;
    return 1;
}

int32_t sed_net_load_params(SED_TOKEN_READER *reader, SED_NET_GRAPH *graph)
{
    // One parameter block is read per layer. As a layer cannot be loaded twice, finishing all
    // rounds means each has its parameters.
    for (int32_t i = 0; i < graph->layerCount; ++i) {
        char name[kSedWordBytes];
        int32_t status = sed_read_word(reader, name);
        if (status != 1)
            return status;
        SED_LAYER *layer = nullptr;
        // Blocks are matched by name, so they may come in a different order from the layer list.
        // If two layers share a name, the first is found both times and the second block fails.
        for (int32_t k = 0; k < graph->layerCount && !layer; ++k)
            if (std::strcmp(graph->layers[k]->name, name) == 0)
                layer = graph->layers[k];
        // A name no layer bears, or a layer listed twice (another would keep empty parameters).
        if (!layer || layer->loaded)
            return 0;
        const SED_LAYER_KIND *kind = sed_layer_kind_by_type(layer->type);
        // An unknown kind answers 0, while a failed load keeps its own status. The layer is marked
        // loaded only after its reader has succeeded.
        if (!kind || (status = kind->loadParams(reader, layer)) != 1)
            return kind ? status : 0;
        layer->loaded = 1;
    }
    return 1;
}
