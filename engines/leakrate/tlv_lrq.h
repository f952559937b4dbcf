#ifndef KELDRA_ENGINES_TLV_LRQ_H
#define KELDRA_ENGINES_TLV_LRQ_H

/*
 * Leak-rate quantification engine: estimates the rate of a gas leak, in sccm, from one frame of a
 * single-channel 16-bit recording at 192,000 Hz, given the leak type, the distance to the leak and
 * the line pressure. Per frame it takes a time-domain RMS, a mean spectral magnitude and a
 * spectral centroid, corrects them for distance and pressure, runs the small sigmoid network of
 * the leak type's model, applies a correction factor chosen by distance and pressure intervals,
 * classifies the rate into five levels and keeps a moving average over the last 100 frames.
 *
 * Memory: the caller asks TLV_LRQ_GetMemSize for two blocks (a 768-byte context and a work area
 * of 56 x F + 240,384 bytes for frame length F), allocates them aligned to 128 bytes (with
 * TLV_LRQ_AllocMem, or its own) and frees them when done; there is no release function. Apart
 * from TLV_LRQ_AllocMem, which lives in its own library (engine_leakrate_alloc), the engine never
 * allocates, reads files or starts threads. Model blobs are read by the caller and copied in.
 *
 * Threads: a handle is used by one thread at a time; separate handles are independent.
 *
 * Calling order: TLV_LRQ_GetMemSize, allocate, TLV_LRQ_Create, TLV_LRQ_LoadModel for each leak-type
 * group to process, optional direct writes to the parameter block, TLV_LRQ_SetParamList /
 * TLV_LRQ_SetParam, TLV_LRQ_GetDefaultLevelParam and TLV_LRQ_SetLevelParam, TLV_LRQ_Process once
 * per frame, free both blocks. Every function answers TLV_LRQ_OK (0) or a negative code below; a
 * failed call leaves the stored keys, gains and models as they were.
 */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Status codes. */
#define TLV_LRQ_OK 0
#define TLV_LRQ_ERR_PARAM (-1)     /* blob of 260 bytes or less or with a leak type outside 0..3; sample count not a
                                      power of two; TLV_LRQ_AllocMem could not allocate */
#define TLV_LRQ_ERR_FRAME_LEN (-2) /* frame length below 4096, negative or not a multiple of 4096 */
#define TLV_LRQ_ERR_MEM_SIZE (-5)  /* a block smaller than required, or its base not aligned to 128 bytes */
#define TLV_LRQ_ERR_INPUT (-9)     /* TLV_LRQ_PROC_INPUT invalid: sample count, or a format word not 1 */
#define TLV_LRQ_ERR_NETWORK (-10)  /* the network output stayed at or below 0 for TLV_LRQ_MAX_NUDGES rounds */
#define TLV_LRQ_ERR_KEY (-18)      /* a key other than 0..3 */
#define TLV_LRQ_ERR_VALUE (-19)    /* key value, distance, pressure, leak type or level gain out of range */
#define TLV_LRQ_ERR_COUNT (-20)    /* key-list count outside 1..256, or level count outside 1..20 */
#define TLV_LRQ_ERR_NULL (-21)     /* a required pointer is null; a model that breaks the limits below; no model
                                      loaded for the leak type */
#define TLV_LRQ_ERR_MEM_LIMIT (-22) /* the work area would exceed TLV_LRQ_MAX_WORK_BYTES */

#define TLV_LRQ_ALIGNMENT 128u
#define TLV_LRQ_CONTEXT_BYTES 768u
#define TLV_LRQ_MIN_FRAME 4096
#define TLV_LRQ_MAX_WORK_BYTES 2147482622LL
#define TLV_LRQ_SAMPLE_RATE 192000
#define TLV_LRQ_HISTORY 100
#define TLV_LRQ_RESULT_TAG 0x04423174u

/* Model limits (see TLV_LRQ_LoadModel). */
#define TLV_LRQ_MODEL_HEADER_BYTES 260
#define TLV_LRQ_MODEL_SLOT_BYTES 40064
#define TLV_LRQ_MAX_DISTANCE_INTERVALS 5
#define TLV_LRQ_MAX_PRESSURE_INTERVALS 7
#define TLV_LRQ_MAX_LAYERS 10
#define TLV_LRQ_MAX_UNITS 30
#define TLV_LRQ_MAX_INPUTS 5 /* the engine computes five network inputs */
#define TLV_LRQ_MAX_WEIGHTS 9008
#define TLV_LRQ_MAX_BIASES 304
/* Rounds of "raise the first two inputs by 0.001 and run again" while the network output is <= 0. */
#define TLV_LRQ_MAX_NUDGES 10000

/* One memory descriptor: base (set by TLV_LRQ_AllocMem or the caller), size and alignment in
 * bytes (written by TLV_LRQ_GetMemSize), the word 2, and 1 in the first descriptor. */
typedef struct TLV_LRQ_MEM_DESC {
    void *base;
    uint32_t size;
    uint32_t alignment;
    uint32_t kind;
    uint32_t first;
} TLV_LRQ_MEM_DESC;

/* Descriptor 0: the context block (TLV_LRQ_CONTEXT_BYTES); descriptor 1: the work area. */
typedef struct TLV_LRQ_MEM_TAB {
    TLV_LRQ_MEM_DESC desc[2];
} TLV_LRQ_MEM_TAB;

/* The parameter block at the start of the context (the handle points at it). A caller may write it
 * directly after TLV_LRQ_Create; the keys below write the same fields after validation. */
typedef struct TLV_LRQ_PARAM_BLOCK {
    int32_t frame_length;  /* F, written by TLV_LRQ_Create */
    uint8_t band_limit;    /* key 0 */
    uint8_t reserved_key;  /* key 1 */
    uint8_t pad[2];
    int32_t band_low_khz;  /* key 2 */
    int32_t band_high_khz; /* key 3 */
    float level_gains[20]; /* gains 0..4 belong to the five rate levels */
} TLV_LRQ_PARAM_BLOCK;

/* Keys of TLV_LRQ_SetParam; values are compared unsigned. */
#define TLV_LRQ_KEY_BAND_LIMIT 0u /* 0 or 1: band-limit the spectrum before the time-domain feature */
#define TLV_LRQ_KEY_RESERVED 1u   /* 0 only; copied into the detail record */
#define TLV_LRQ_KEY_BAND_LOW 2u   /* 10..35: low band edge, kHz */
#define TLV_LRQ_KEY_BAND_HIGH 3u  /* 40..80: high band edge, kHz */

typedef struct TLV_LRQ_KEY_VALUE {
    uint32_t key;
    uint32_t value;
} TLV_LRQ_KEY_VALUE;

typedef struct TLV_LRQ_KEY_LIST {
    int32_t count; /* 1..256 */
    TLV_LRQ_KEY_VALUE pairs[256];
} TLV_LRQ_KEY_LIST;

/* Level gains. Only the count and the gains take effect: the edges describe the levels for the
 * caller, while the engine's own rate levels are fixed at 5000, 10000, 20000 and 50000 sccm. */
typedef struct TLV_LRQ_LEVEL_PARAM {
    uint8_t count; /* 1..20 */
    uint8_t reserved[3];
    int32_t edges[21]; /* sccm; edge 0 is the lower bound of level 0 */
    float gains[20];   /* each 0..10 */
} TLV_LRQ_LEVEL_PARAM;

/* Leak types: 0 and 3 use model slot 0, 1 slot 1, 2 slot 2. */
typedef struct TLV_LRQ_PROC_PARAM {
    uint8_t leak_type; /* 0..3 */
    uint8_t reserved[3];
    float distance; /* metres, 0.3..150 */
    float pressure; /* 5..2000, in the unit of the model's pressure edges */
} TLV_LRQ_PROC_PARAM;

typedef struct TLV_LRQ_PROC_INPUT {
    int32_t unused;       /* not read (the workstation passes 12) */
    int32_t sample_count; /* n: at least 4096, a multiple of 4096, at most F; processing needs a power of two */
    int32_t format0;      /* must be 1 */
    int32_t format1;      /* must be 1 */
    const int16_t *samples;
    uint8_t reserved[16];
} TLV_LRQ_PROC_INPUT;

typedef struct TLV_LRQ_OUTPUT {
    float average_rate;       /* moving average over the last up to 100 frames, sccm */
    float average_rate_gain;  /* that average times the gain of its level */
    float frame_rate;         /* this frame's rate, sccm */
    float frame_rate_gain;    /* this frame's rate times the gain of its level */
    uint8_t average_level;    /* 0..4 */
    uint8_t frame_level;      /* 0..4 */
    uint8_t reserved[2];
} TLV_LRQ_OUTPUT;

/* The detail record of the last frame; it lives in the work area. */
typedef struct TLV_LRQ_RESULT {
    uint32_t tag; /* TLV_LRQ_RESULT_TAG */
    int32_t frame_length;
    uint8_t band_limit;
    uint8_t reserved_key;
    uint8_t leak_type;
    uint8_t average_level;
    int32_t band_low_khz;
    int32_t band_high_khz;
    float level_gains[5];
    uint8_t zero0[60];
    int32_t sample_count;
    float distance;
    float effective_distance;
    float pressure;
    uint8_t zero1[4];
    double rms;
    double corrected_rms;
    double mean_magnitude;
    double corrected_mean_magnitude;
    double centroid_hz;
    double scaled_output;
    int32_t distance_index;
    int32_t pressure_index;
    float correction_factor;
    uint8_t history_full;
    uint8_t frame_level;
    uint16_t history_slot;
    double moving_sum;
    float rates[4]; /* the four rates of TLV_LRQ_OUTPUT, in its order */
} TLV_LRQ_RESULT;

/*
 * Sizes both blocks for frame length *frame_length. Null -> ERR_NULL; invalid F -> ERR_FRAME_LEN;
 * a work area above TLV_LRQ_MAX_WORK_BYTES (F above 38,342,656) -> ERR_MEM_LIMIT. Writes null bases,
 * sizes 768 and 56 F + 240,384, alignment 128, kind 2, and first = 1 in descriptor 0 only.
 */
int32_t TLV_LRQ_GetMemSize(const int32_t *frame_length, TLV_LRQ_MEM_TAB *mem);

/*
 * Allocates both blocks: size + alignment + 8 bytes each, base at the first multiple of the
 * alignment at or above 8 bytes past the start, the allocation's own address kept in the 8 bytes in
 * front of the base. The blocks are not zeroed; the caller frees each by freeing the address kept
 * in front of its base. Null -> ERR_NULL; an alignment of 0, a request that does not fit in 32 bits
 * or a failed allocation -> ERR_PARAM, with nothing left allocated and both bases null.
 */
int32_t TLV_LRQ_AllocMem(TLV_LRQ_MEM_TAB *mem);

/*
 * Creates the engine in the two blocks and writes *handle (the context's base) last.
 * Null arguments or bases -> ERR_NULL; invalid F -> ERR_FRAME_LEN; a descriptor size below what
 * GetMemSize reports, or a base not aligned to 128 -> ERR_MEM_SIZE. Zeroes the context (every key,
 * gain and model slot starts empty).
 */
int32_t TLV_LRQ_Create(const int32_t *frame_length, const TLV_LRQ_MEM_TAB *mem, void **handle);

/*
 * Loads one model blob (read by the caller; the engine copies what it keeps) into the slot its
 * leak type selects. The blob is a 260-byte header and a network part (see lrq_model.h for the
 * layout). Checks, in order: null handle or blob -> ERR_NULL; size <= 260 or a leak type outside
 * 0..3 -> ERR_PARAM; more than 5 distance or 7 pressure intervals, a network part above 40,064
 * bytes, layer sizes that do not fit the bytes present, a layer count outside 1..10, a layer size
 * outside 0..30, a first layer with more than 5 inputs, more than 9,008 weights or 304 biases, or
 * layers needing more weights or biases than declared -> ERR_NULL. A refused blob changes nothing.
 * The new network takes effect at the next model selection (the first frame, or a change of leak
 * type); the slot's header values (intervals, factors, maxima, coefficients) at the next frame.
 */
int32_t TLV_LRQ_LoadModel(void *handle, const uint8_t *blob, int32_t size);

/* Sets one key: null -> ERR_NULL; key other than 0..3 -> ERR_KEY; value out of range -> ERR_VALUE. */
int32_t TLV_LRQ_SetParam(void *handle, const TLV_LRQ_KEY_VALUE *pair);

/* Sets a list of keys: null -> ERR_NULL; count outside 1..256 -> ERR_COUNT; every pair is validated
 * in order first (the first failure is answered, nothing stored), then all are stored in order. */
int32_t TLV_LRQ_SetParamList(void *handle, const TLV_LRQ_KEY_LIST *list);

/* Writes count 5, edges 0, 5000, 10000, 20000, 50000, 100000, gains 1.0 for levels 0..4 and zero
 * elsewhere. Null -> ERR_NULL. */
int32_t TLV_LRQ_GetDefaultLevelParam(void *handle, TLV_LRQ_LEVEL_PARAM *level);

/* Null -> ERR_NULL; count outside 1..20 -> ERR_COUNT; a gain i < count outside 0..10 -> ERR_VALUE
 * before any is stored; then gains 0..count-1 replace the handle's, the others keep their values. */
int32_t TLV_LRQ_SetLevelParam(void *handle, const TLV_LRQ_LEVEL_PARAM *level);

/*
 * Processes one frame. Checks, in order: null pointers (handle, param, input, its samples, output,
 * detail, detail_size) -> ERR_NULL; then the output is zeroed; sample count or format words ->
 * ERR_INPUT; distance outside 0.3..150 (or not a number) -> ERR_VALUE; leak type above 3 ->
 * ERR_VALUE; pressure outside 5..2000 (or not a number) -> ERR_VALUE; sample count not a power of
 * two -> ERR_PARAM; no model loaded for the leak type -> ERR_NULL; a network whose output stays at or
 * below 0 -> ERR_NETWORK (the output then holds zeros and the history is unchanged). On success fills
 * the output and the detail record, sets *detail to it (valid until the next call on the handle)
 * and *detail_size to 208, and answers TLV_LRQ_OK. A change of leak type restarts the average.
 */
int32_t TLV_LRQ_Process(void *handle, const TLV_LRQ_PROC_PARAM *param, const TLV_LRQ_PROC_INPUT *input,
                        TLV_LRQ_OUTPUT *output, const TLV_LRQ_RESULT **detail, int32_t *detail_size);

#ifdef __cplusplus
}
static_assert(sizeof(TLV_LRQ_MEM_DESC) == 24, "TLV_LRQ_MEM_DESC is 24 bytes");
static_assert(sizeof(TLV_LRQ_MEM_TAB) == 48, "TLV_LRQ_MEM_TAB is 48 bytes");
static_assert(offsetof(TLV_LRQ_MEM_DESC, size) == 8 && offsetof(TLV_LRQ_MEM_DESC, first) == 20, "descriptor layout");
static_assert(sizeof(TLV_LRQ_PARAM_BLOCK) == 96, "TLV_LRQ_PARAM_BLOCK is 96 bytes");
static_assert(offsetof(TLV_LRQ_PARAM_BLOCK, band_low_khz) == 8 && offsetof(TLV_LRQ_PARAM_BLOCK, level_gains) == 16,
              "parameter block layout");
static_assert(sizeof(TLV_LRQ_KEY_VALUE) == 8, "TLV_LRQ_KEY_VALUE is 8 bytes");
static_assert(offsetof(TLV_LRQ_KEY_LIST, pairs) == 4, "TLV_LRQ_KEY_LIST layout");
static_assert(sizeof(TLV_LRQ_LEVEL_PARAM) == 168, "TLV_LRQ_LEVEL_PARAM is 168 bytes");
static_assert(offsetof(TLV_LRQ_LEVEL_PARAM, edges) == 4 && offsetof(TLV_LRQ_LEVEL_PARAM, gains) == 88,
              "level record layout");
static_assert(sizeof(TLV_LRQ_PROC_PARAM) == 12 && offsetof(TLV_LRQ_PROC_PARAM, distance) == 4,
              "TLV_LRQ_PROC_PARAM layout");
static_assert(sizeof(TLV_LRQ_PROC_INPUT) == 40 && offsetof(TLV_LRQ_PROC_INPUT, samples) == 16,
              "TLV_LRQ_PROC_INPUT layout");
static_assert(sizeof(TLV_LRQ_OUTPUT) == 20 && offsetof(TLV_LRQ_OUTPUT, average_level) == 16,
              "TLV_LRQ_OUTPUT layout");
static_assert(sizeof(TLV_LRQ_RESULT) == 208, "TLV_LRQ_RESULT is 208 bytes");
static_assert(offsetof(TLV_LRQ_RESULT, level_gains) == 20 && offsetof(TLV_LRQ_RESULT, sample_count) == 100 &&
                  offsetof(TLV_LRQ_RESULT, rms) == 120 && offsetof(TLV_LRQ_RESULT, scaled_output) == 160 &&
                  offsetof(TLV_LRQ_RESULT, distance_index) == 168 && offsetof(TLV_LRQ_RESULT, history_full) == 180 &&
                  offsetof(TLV_LRQ_RESULT, history_slot) == 182 && offsetof(TLV_LRQ_RESULT, moving_sum) == 184 &&
                  offsetof(TLV_LRQ_RESULT, rates) == 192,
              "TLV_LRQ_RESULT layout");
#endif

#endif
