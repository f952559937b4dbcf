#ifndef KELDRA_ENGINES_SED_NET_H
#define KELDRA_ENGINES_SED_NET_H

// The network of the sound-event engine: the graph parsed into model memory (layers joined by named
// blobs), the instance an engine builds in its own memory, and the functions that size, create,
// reset and run it. Every record comes from caller arenas; nothing here allocates or reads files.

#include "engines/sed/sed_arena.h"
#include "engines/sed/sed_tensor.h"
#include "engines/sed/sed_token_reader.h"

constexpr int kSedBlobNameBytes = 512;
constexpr int kSedLayerBlobs = 3; // inputs or outputs one layer may name
constexpr int kSedNetBindings = 6;
constexpr uint64_t kSedLayerRecordBytes = 640;
constexpr float kSedNominalInputLength = 4096.0f;

struct SED_BLOB {
    char name[kSedBlobNameBytes];
    int32_t index;
    int32_t dims[kSedMaxRank];
    int32_t ndims; // 0 until a binding or a layer shapes the blob
    float nominal; // frame count carried through the graph by shape inference
};

struct SED_LAYER {
    int32_t type;
    char name[kSedWordBytes];
    uint32_t inPlace;
    int32_t dim0;
    int32_t dim1;
    int32_t leftContext;
    int32_t rightContext;
    int32_t contextSpan;
    int32_t inputs[kSedLayerBlobs];
    int32_t outputs[kSedLayerBlobs];
    int32_t inputCount;
    int32_t outputCount;
    int32_t loaded; // parameters read (each layer exactly once)
    SED_INT_VECTOR config;
    void *params;
};

struct SED_MEM_STATS {
    uint64_t activations; // data of the blob tensors
    uint64_t persistent;  // tensor records, layer states, the instance and its tables
    uint64_t scratch;     // the largest temporary need of one layer
};

struct SED_NET_GRAPH {
    SED_LAYER **layers;
    SED_BLOB **blobs;
    int32_t layerCount;
    int32_t blobCount;
    int32_t blobCapacity;
    int32_t skipFrames;
    int32_t frameReduction;
    SED_MEM_STATS stats;
};

struct SED_NET_IO {
    SED_BLOB inputs[kSedNetBindings];
    int32_t inputCount;
    SED_BLOB outputs[kSedNetBindings];
    int32_t outputCount;
    SED_NET_GRAPH *graph;
};

struct SED_NET_ARENAS {
    SED_ARENA persistent;
    SED_ARENA activations;
    SED_ARENA scratch;
};

// Run flags handed to the kinds with histories.
enum { kSedFirstBlock = 0, kSedLastBlock = 1 };

struct SED_NET {
    SED_NET_GRAPH *graph;
    int32_t *flags;
    SED_TENSOR **tensors; // one per blob
    void **states;        // one per layer, null for stateless kinds
    SED_TENSOR *outputs[kSedNetBindings];
    int32_t inputIndex[kSedNetBindings];
    int32_t inputCount;
    int32_t outputIndex[kSedNetBindings];
    int32_t outputCount;
    SED_NET_ARENAS arenas;
};

// Model memory the network section takes; the reader stands after the header. Reads the layer list
// only.
int32_t sed_net_parse_size(SED_TOKEN_READER *reader, uint64_t *bytes);
// Parses the section into the model arena and loads the parameters.
int32_t sed_net_parse(SED_TOKEN_READER *reader, SED_ARENA *arena, SED_NET_GRAPH **graph);
int32_t sed_net_load_params(SED_TOKEN_READER *reader, SED_NET_GRAPH *graph);
int32_t sed_net_find_blob(SED_BLOB *const *blobs, int32_t count, const char *name);

// Engine memory of one instance for the binding; stores shapes, in-place flags and the figures in
// the graph and the output shapes in the binding.
int32_t sed_net_mem_size(SED_NET_IO *io, uint64_t *bytes);
// Builds an instance with the figures of the last sed_net_mem_size on the same graph.
int32_t sed_net_create(SED_NET_IO *io, SED_ARENA *engine, SED_NET **net);
int32_t sed_net_reset(SED_NET *net);
// Runs every layer on the bound inputs (one tensor per input binding).
int32_t sed_net_forward(SED_NET *net, SED_TENSOR *const *inputs);

#endif
