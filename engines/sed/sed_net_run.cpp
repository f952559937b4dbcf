// Sizing, creation and running of a network instance on an engine's memory.

#include "engines/sed/sed_layer.h"

#include <cstring>

namespace {

constexpr uint64_t kInstanceBytes = 6912; // the instance record and its run flags

// The record takes all but the last kSedAlign bytes in sed_net_create; that remainder is the share
// of the run flags, a separate allocation.
static_assert(sizeof(SED_NET) <= kInstanceBytes - kSedAlign, "the instance fits its share");

// Looks the bound blob up and gives it the binding's shape.
int32_t bindInput(SED_NET_GRAPH *graph, SED_BLOB *binding)
{
    const int32_t index = sed_net_find_blob(graph->blobs, graph->blobCount, binding->name);
    if (index < 0 || binding->ndims < 1 || binding->ndims > kSedMaxRank)
        return TLV_SED_ERR_SHAPE;
    SED_BLOB *blob = graph->blobs[index];
    std::memcpy(blob->dims, binding->dims, sizeof(blob->dims));
    blob->ndims = binding->ndims;
    blob->nominal = kSedNominalInputLength;
    binding->index = index;
    return 1;
}

// The reverse of bindInput: shape, nominal length and index go back to the caller's binding. It
// has to run after the layer loop, which settles the output shapes.
int32_t reportOutput(SED_NET_GRAPH *graph, SED_BLOB *binding)
{
    const int32_t index = sed_net_find_blob(graph->blobs, graph->blobCount, binding->name);
    if (index < 0)
        return TLV_SED_ERR_SHAPE;
    const SED_BLOB *blob = graph->blobs[index];
    std::memcpy(binding->dims, blob->dims, sizeof(binding->dims));
    binding->ndims = blob->ndims;
    binding->nominal = blob->nominal;
    binding->index = index;
    return 1;
}

// The blob records a layer reads and writes; every input must already have a shape.
int32_t layerBlobs(SED_NET_GRAPH *graph, const SED_LAYER *layer, SED_BLOB **in, SED_BLOB **out)
{
    // An ndims of 0 marks a blob that has no shape yet, so a layer listed before the producer of
    // its input is refused while sizing. The layer's counts must fit the kSedLayerBlobs entries of
    // the callers' arrays.
    for (int32_t k = 0; k < layer->inputCount; ++k) {
        in[k] = graph->blobs[layer->inputs[k]];
        if (in[k]->ndims < 1)
            return TLV_SED_ERR_SHAPE;
    }
    for (int32_t k = 0; k < layer->outputCount; ++k)
        out[k] = graph->blobs[layer->outputs[k]];
    return 1;
}

int32_t checkBindings(const SED_NET_IO *io)
{
    if (!io->graph || io->inputCount < 0 || io->inputCount > kSedNetBindings || io->outputCount < 0 ||
        io->outputCount > kSedNetBindings)
        return TLV_SED_ERR_SHAPE;
    return 1;
}

uint64_t tableBytes(int32_t entries)
{
    return sed_round128(8ull * static_cast<uint64_t>(entries));
}

int32_t allocArenas(const SED_MEM_STATS &stats, SED_ARENA *engine, SED_NET_ARENAS *arenas)
{
    // A failed allocation leaves null for the ones after it, so testing scratch covers all three.
    // The arenas are opened only when each of them has its memory.
    void *persistent = sed_arena_alloc(engine, stats.persistent);
    void *activations = persistent ? sed_arena_alloc(engine, stats.activations) : nullptr;
    void *scratch = activations ? sed_arena_alloc(engine, stats.scratch) : nullptr;
    if (!scratch)
        return TLV_SED_ERR_NO_MEMORY;
    sed_arena_open(&arenas->persistent, persistent, stats.persistent);
    sed_arena_open(&arenas->activations, activations, stats.activations);
    sed_arena_open(&arenas->scratch, scratch, stats.scratch);
    return 1;
}

} // namespace

// Settles the blob shapes and memory totals by walking the layers in graph order, with one stats
// record handed to each memSize. It must succeed before sed_net_create, which takes its arena
// sizes from graph->stats.
int32_t sed_net_mem_size(SED_NET_IO *io, uint64_t *bytes)
{
    int32_t status = checkBindings(io);
    if (status != 1)
        return status;
    SED_NET_GRAPH *graph = io->graph;
    // Clearing the ranks drops shapes left by an earlier sizing, which layerBlobs would otherwise
    // accept as known.
    for (int32_t b = 0; b < graph->blobCount; ++b)
        graph->blobs[b]->ndims = 0;
    SED_MEM_STATS stats{0, kInstanceBytes + tableBytes(graph->layerCount) + tableBytes(graph->blobCount), 0};
    for (int32_t i = 0; i < io->inputCount; ++i)
        if ((status = bindInput(graph, &io->inputs[i])) != 1)
            return status;
    for (int32_t i = 0; i < graph->layerCount; ++i) {
        SED_LAYER *layer = graph->layers[i];
        const SED_LAYER_KIND *kind = sed_layer_kind_by_type(layer->type);
        SED_BLOB *in[kSedLayerBlobs] = {};
        SED_BLOB *out[kSedLayerBlobs] = {};
        if (!kind)
            return 0;
        if ((status = layerBlobs(graph, layer, in, out)) != 1 || (status = kind->memSize(layer, in, out, &stats)) != 1)
            return status;
    }
    for (int32_t i = 0; i < io->outputCount; ++i)
        if ((status = reportOutput(graph, &io->outputs[i])) != 1)
            return status;
    // Without blobs the index blobCount - 1 would be -1. The reduction comes from the first and
    // last blob of the table, whatever the bindings name.
    if (graph->blobCount > 0) {
        const float last = graph->blobs[graph->blobCount - 1]->nominal;
        graph->frameReduction = sed_nominal_frames(graph->blobs[0]->nominal - last);
    }
    // Stored only after the whole walk succeeded, so a failed sizing keeps the earlier totals.
    graph->stats = stats;
    *bytes = stats.activations + stats.persistent + stats.scratch;
    return 1;
}

// Carves three arenas from the engine's memory, places the record and its tables in the persistent
// one, then lets each layer create its state and output tensors. *out is written only on success.
int32_t sed_net_create(SED_NET_IO *io, SED_ARENA *engine, SED_NET **out)
{
    int32_t status = checkBindings(io);
    if (status != 1)
        return status;
    SED_NET_GRAPH *graph = io->graph;
    SED_NET_ARENAS arenas{};
    if ((status = allocArenas(graph->stats, engine, &arenas)) != 1)
        return status;
    // These four allocations are what the starting persistent total in sed_net_mem_size pays for,
    // so the sizes must change together.
    auto *net = static_cast<SED_NET *>(sed_arena_alloc(&arenas.persistent, kInstanceBytes - kSedAlign));
    auto *flags = net ? static_cast<int32_t *>(sed_arena_alloc(&arenas.persistent, 2 * sizeof(int32_t))) : nullptr;
    auto *states =
        flags ? static_cast<void **>(sed_arena_alloc(&arenas.persistent, 8ull * graph->layerCount)) : nullptr;
    auto *tensors =
        states ? static_cast<SED_TENSOR **>(sed_arena_alloc(&arenas.persistent, 8ull * graph->blobCount)) : nullptr;
    if (!tensors)
        return TLV_SED_ERR_NO_MEMORY;
    net->graph = graph;
    net->flags = flags;
    net->states = states;
    net->tensors = tensors;
    for (int32_t i = 0; i < io->inputCount; ++i) {
        if ((status = bindInput(graph, &io->inputs[i])) != 1)
            return status;
        net->inputIndex[i] = io->inputs[i].index;
    }
    net->inputCount = io->inputCount;
    for (int32_t i = 0; i < graph->layerCount; ++i) {
        SED_LAYER *layer = graph->layers[i];
        const SED_LAYER_KIND *kind = sed_layer_kind_by_type(layer->type);
        SED_BLOB *in[kSedLayerBlobs] = {};
        SED_BLOB *outBlobs[kSedLayerBlobs] = {};
        SED_TENSOR **slots[kSedLayerBlobs] = {};
        if (!kind)
            return 0;
        if ((status = layerBlobs(graph, layer, in, outBlobs)) != 1)
            return status;
        // Each slot is the address of an entry in net->tensors, so a layer's create can enter its
        // output tensor where sed_net_forward looks it up.
        for (int32_t k = 0; k < layer->outputCount; ++k)
            slots[k] = &tensors[layer->outputs[k]];
        // Rewinding after each create, failed or not, hands the same scratch memory to the next
        // layer, so scratch contents cannot carry over between layers.
        const uintptr_t scratchStart = arenas.scratch.current;
        status = kind->create(&arenas, layer, in, outBlobs, &states[i], slots);
        arenas.scratch.current = scratchStart;
        if (status != 1)
            return status;
    }
    // Comes after the layer loop because the tensor pointer is copied out of its slot here, and
    // sed_net_forward does not refresh net->outputs.
    for (int32_t i = 0; i < io->outputCount; ++i) {
        if ((status = reportOutput(graph, &io->outputs[i])) != 1)
            return status;
        net->outputIndex[i] = io->outputs[i].index;
        net->outputs[i] = tensors[io->outputs[i].index];
    }
    net->outputCount = io->outputCount;
    net->arenas = arenas;
    flags[kSedFirstBlock] = 1;
    flags[kSedLastBlock] = 0;
    *out = net;
    return 1;
}

// Changes the two run flags alone; layer states and tensors stay as they are, and the layers are
// handed the flags at the next sed_net_forward.
int32_t sed_net_reset(SED_NET *net)
{
    net->flags[kSedFirstBlock] = 1;
    net->flags[kSedLastBlock] = 1;
    return 1;
}

// Runs the layers in graph order on tensors found through the slot table. The caller's input
// tensors are entered by pointer, so they must stay valid while the layers run.
int32_t sed_net_forward(SED_NET *net, SED_TENSOR *const *inputs)
{
    SED_NET_GRAPH *graph = net->graph;
    for (int32_t i = 0; i < net->inputCount; ++i)
        net->tensors[net->inputIndex[i]] = inputs[i];
    for (int32_t i = 0; i < graph->layerCount; ++i) {
        SED_LAYER *layer = graph->layers[i];
        const SED_LAYER_KIND *kind = sed_layer_kind_by_type(layer->type);
        SED_TENSOR *in[kSedLayerBlobs] = {};
        SED_TENSOR *out[kSedLayerBlobs] = {};
        if (!kind)
            return 0;
        for (int32_t k = 0; k < layer->inputCount; ++k)
            if (!(in[k] = net->tensors[layer->inputs[k]]))
                return TLV_SED_ERR_NULL_TENSOR;
        for (int32_t k = 0; k < layer->outputCount; ++k)
            if (!(out[k] = net->tensors[layer->outputs[k]]))
                return TLV_SED_ERR_NULL_TENSOR;
        const int32_t status = kind->forward(layer, net->states[i], net->flags, in, out);
        if (status != 1)
            return status;
    }
    // Reached only when each layer returned 1, so after a failed first block the next call still
    // counts as the first.
    net->flags[kSedFirstBlock] = 0;
    return 1;
}
