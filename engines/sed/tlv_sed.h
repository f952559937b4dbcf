#ifndef KELDRA_ENGINES_TLV_SED_H
#define KELDRA_ENGINES_TLV_SED_H

/*
 * Sound-event engine: classifies blocks of audio with a small neural network described by a model
 * file image. A model image is parsed once into a model block (the model handle); any number of
 * engines are then created on it, each in its own engine block (the engine handle). An engine takes
 * one block of samples per call and answers class scores, an event decision and a level.
 *
 * Memory: every block belongs to the caller. The size functions fill descriptor 0 of a
 * TLV_SED_MEM_TAB (the other nine are zeroed and unused); the caller allocates that many bytes at a
 * 128-byte aligned base, stores the base in descriptor 0 and passes the table to the create
 * function. The engine never allocates, reads files or starts threads; its matrix products go to
 * OpenBLAS, which the process's first product loads and keeps on the calling thread (plain loops
 * where it cannot be loaded).
 *
 * Threads: no function locks anything. One engine is driven by one thread at a time. Engines on one
 * model share the model's network graph, into which TLV_SED_GetMemSize writes the shapes and memory
 * figures that TLV_SED_Create then relies on: a caller that sizes and creates engines on one model
 * from several threads must hold one lock over each GetMemSize + Create pair.
 *
 * Status: every function answers TLV_SED_OK (1) or a code below; 0 means a runtime step refused its
 * operands. Callers compare with TLV_SED_OK.
 *
 * Calling order: read the model file whole; TLV_SED_GetModelMemSize; allocate; TLV_SED_CreateModel
 * (the image may be freed afterwards). Per engine: TLV_SED_GetMemSize; allocate; TLV_SED_Create with
 * the same create record; TLV_SED_SetConfig as needed; TLV_SED_Process once per block;
 * TLV_SED_SetConfig(TLV_SED_CMD_RESET) to start a new stream; TLV_SED_Release and free. The model
 * block must outlive its engines.
 */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TLV_SED_OK 1
#define TLV_SED_ERR_NO_MEMORY ((int32_t)0x81f10001)    /* descriptor 0's block cannot hold an allocation */
#define TLV_SED_ERR_NULL_TENSOR ((int32_t)0x81f10002)  /* a tensor or its data is missing */
#define TLV_SED_ERR_MODEL_TOKEN ((int32_t)0x81f10013)  /* malformed token in the model image */
#define TLV_SED_ERR_MODEL_NUM ((int32_t)0x81f10014)    /* <ModelNum> differs from the model count */
#define TLV_SED_ERR_NET_DESC ((int32_t)0x81f10018)     /* inconsistent network description */
#define TLV_SED_ERR_LAYER_ODD ((int32_t)0x81f10020)    /* a layer value that must be even is odd */
#define TLV_SED_ERR_LAYER_RANK ((int32_t)0x81f10021)   /* a layer's input rank is not 3 */
#define TLV_SED_ERR_CONFIG_SIZE ((int32_t)0x81f10100)  /* SetConfig buffer size wrong */
#define TLV_SED_ERR_LAYER_CONFIG ((int32_t)0x81f10101) /* a layer configuration value not supported */
#define TLV_SED_ERR_SHAPE ((int32_t)0x81f10113)        /* shapes or blob names do not fit a layer */
#define TLV_SED_ERR_PROCESS ((int32_t)0x81f10400)      /* unknown feature or model type; a block step failed */
#define TLV_SED_ERR_SIZE ((int32_t)0x81f10401)         /* record size wrong; block too small for a record */
#define TLV_SED_ERR_NULL_PTR ((int32_t)0x81f10402)     /* a required pointer is null */
#define TLV_SED_ERR_MEM_TAB ((int32_t)0x81f10403)      /* descriptor 0 malformed; unknown SetConfig command */
#define TLV_SED_ERR_KEY ((int32_t)0x81f10404)          /* unknown key, value out of range, list too long */
#define TLV_SED_ERR_BITS ((int32_t)0x81f10405)         /* bits per sample differ from the model's */
#define TLV_SED_ERR_RATE ((int32_t)0x81f10407)         /* sample rate differs from the model's */
#define TLV_SED_ERR_LENGTH ((int32_t)0x81f10408)       /* block length or samples per call not allowed */
#define TLV_SED_ERR_ATTRIBUTE ((int32_t)0x81f1040d)    /* model attribute not 15 */
#define TLV_SED_ERR_MODEL_HEADER ((int32_t)0x81f1040f) /* header tag missing or network unreadable */

#define TLV_SED_ALIGNMENT 128u
#define TLV_SED_ATTRIBUTE 15u
#define TLV_SED_MEM_KIND 1u
#define TLV_SED_MEM_DESCRIPTORS 10

/* One memory descriptor. The size functions write size, alignment 128, attribute 15 and kind 1;
 * the caller writes base. Reserved words must stay 0 for the create functions. */
typedef struct TLV_SED_MEM_DESC {
    uint64_t size;
    uint32_t alignment;
    uint32_t attribute;
    uint32_t kind;
    uint32_t reserved0;
    void *base;
    uint64_t reserved1;
    uint32_t reserved2;
    uint32_t reserved3;
} TLV_SED_MEM_DESC;

typedef struct TLV_SED_MEM_TAB {
    TLV_SED_MEM_DESC desc[TLV_SED_MEM_DESCRIPTORS];
} TLV_SED_MEM_TAB;

/* The model file image. */
typedef struct TLV_SED_MODEL_PARAM {
    uint32_t model_count; /* must equal the model's <ModelNum> */
    uint32_t reserved;
    uint32_t attribute;   /* must be 15 */
    uint32_t length;      /* bytes of the image */
    const uint8_t *image; /* the whole model file; read only, never past length */
} TLV_SED_MODEL_PARAM;

/* An engine's stream; zero it first. */
typedef struct TLV_SED_CREATE_PARAM {
    uint32_t channels;
    uint32_t sample_rate;      /* Hz; must equal the model's */
    uint32_t bits;             /* 16 (int16 samples) or 32 (float samples); must equal the model's */
    uint32_t samples_per_call; /* per channel */
    uint8_t reserved0[16];
    void *model;               /* handle from TLV_SED_CreateModel */
    uint8_t reserved1[40];
} TLV_SED_CREATE_PARAM;

/* Source directions for the delay-and-sum front-ends. */
typedef struct TLV_SED_DIRECTION {
    float *elevation; /* radians */
    float *azimuth;   /* radians */
    float *weight;
    int32_t count;    /* 0: no direction; else 1..20 entries in each array */
    uint32_t reserved;
} TLV_SED_DIRECTION;

typedef struct TLV_SED_PROC_INPUT {
    void *samples;     /* int16 or float by the model's bits; several channels as the front-end expects */
    int32_t count;     /* samples over all channels; set to the expected count when padded */
    uint32_t pad_flag; /* 1: a shorter block is zero-padded in place up to the expected count */
    int64_t timestamp_us; /* block time for the siren tracker */
    TLV_SED_DIRECTION direction;
    uint8_t reserved[8];
} TLV_SED_PROC_INPUT;

/* The result of one block; its pointers point into the engine block and stay valid until the next
 * call on that engine. */
typedef struct TLV_SED_PROC_OUTPUT {
    int32_t event;       /* 0 none; 1..score_count-1 the class; score_count: gated by the level */
    int32_t candidate;   /* the best class when its score exceeds the threshold less 0.15, else 0 */
    float *scores;       /* score_count smoothed class scores */
    float level;
    int32_t score_count; /* <EventNum>; 6 for a siren model */
    float *features;     /* the feature matrix that entered the network, rows padded to 4 floats */
    float *frontend;     /* front-end output samples, only when the model has a front-end */
    int32_t feature_rows;
    int32_t feature_cols;
    int64_t siren_start_us; /* siren models: the reported episode */
    int64_t siren_end_us;
    uint8_t reserved[8];
} TLV_SED_PROC_OUTPUT;

typedef struct TLV_SED_KEY_VALUE {
    uint32_t key;
    int32_t value;
} TLV_SED_KEY_VALUE;

#define TLV_SED_KEY_LIST_ENTRIES 50
#define TLV_SED_KEY_LIST_APPLIED 6
typedef struct TLV_SED_KEY_LIST {
    uint32_t count; /* at most 6 */
    TLV_SED_KEY_VALUE pairs[TLV_SED_KEY_LIST_ENTRIES];
} TLV_SED_KEY_LIST;

/* Option keys: API range, stored form. */
#define TLV_SED_KEY_AVG_BLOCKS 0u      /* 1..5 blocks averaged by the score smoothing (create: 2) */
#define TLV_SED_KEY_SCORE_THRESHOLD 1u /* 0..100, stored / 100 (create: 0.3) */
#define TLV_SED_KEY_LEVEL_GATE 2u      /* 0..1: suppress events below the level threshold (create: 0) */
#define TLV_SED_KEY_LEVEL_THRESHOLD 3u /* 0..4000 (create: 200) */
#define TLV_SED_KEY_DISTANCE 4u        /* 0..1500, stored / 10 in metres (create: 10 m) */
#define TLV_SED_KEY_MAINS_FREQ 5u      /* 20..300 Hz, for PRPD features (create: 50) */

/* SetConfig commands. */
#define TLV_SED_CMD_SET_KEY 1u      /* buffer: one TLV_SED_KEY_VALUE, size 8 */
#define TLV_SED_CMD_SET_KEY_LIST 2u /* buffer: a TLV_SED_KEY_LIST, applied pair by pair */
#define TLV_SED_CMD_SET_DEFAULTS 3u /* buffer: any, size 404; applies the default list (distance 1 m) */
#define TLV_SED_CMD_RESET 4u        /* buffer: any non-null; starts a new stream */

/* Size-only pass over the model image. Zeroes the table and fills descriptor 0 with the model
 * block's size. Null record, table or image: TLV_SED_ERR_NULL_PTR; attribute: TLV_SED_ERR_ATTRIBUTE;
 * then the image's own codes (a wrong header tag answers TLV_SED_ERR_MODEL_HEADER here). */
int32_t TLV_SED_GetModelMemSize(const TLV_SED_MODEL_PARAM *param, TLV_SED_MEM_TAB *tab);

/* Parses the image into descriptor 0's block and stores the model handle. Null pointers:
 * TLV_SED_ERR_NULL_PTR; attribute: TLV_SED_ERR_ATTRIBUTE; descriptor 0 malformed: TLV_SED_ERR_MEM_TAB;
 * then the image's codes (a wrong header tag answers TLV_SED_ERR_MODEL_TOKEN here). The handle place
 * is written only on success. */
int32_t TLV_SED_CreateModel(const TLV_SED_MODEL_PARAM *param, const TLV_SED_MEM_TAB *tab, void **model);

/* Bytes that hold a copy of one result: round128(EventNum x 4) + 72 + round128(FrameNum x bins x 4).
 * Null arguments: TLV_SED_ERR_NULL_PTR. */
int32_t TLV_SED_GetResultSize(const void *model, uint64_t *size);

/* Sizes an engine for the stream and stores the network's shapes and figures in the model. Null
 * record, model or table: TLV_SED_ERR_NULL_PTR; rate, bits, then the block-length checks. */
int32_t TLV_SED_GetMemSize(const TLV_SED_CREATE_PARAM *param, TLV_SED_MEM_TAB *tab);

/* Builds an engine in descriptor 0's block with the figures of the last TLV_SED_GetMemSize on the
 * same model (same create record), sets the default options and resets the stream. */
int32_t TLV_SED_Create(const TLV_SED_CREATE_PARAM *param, const TLV_SED_MEM_TAB *tab, void **engine);

/* Applies a TLV_SED_CMD_* command. See the key list above for ranges; a bad pair changes nothing
 * and answers TLV_SED_ERR_KEY, pairs of a list before it stay applied. */
int32_t TLV_SED_SetConfig(void *engine, uint32_t command, const void *buffer, uint32_t size);

/* Processes one block. Sizes must be 64 and 72. With pad_flag 1 a shorter block is zeroed in the
 * caller's buffer up to channels x samples_per_call (the buffer must have room). */
int32_t TLV_SED_Process(void *engine, TLV_SED_PROC_INPUT *input, uint32_t input_size, TLV_SED_PROC_OUTPUT *output,
                        uint32_t output_size);

/* Ends the use of an engine or model handle; touches nothing. Null: TLV_SED_ERR_NULL_PTR. */
int32_t TLV_SED_Release(void *handle);

#ifdef __cplusplus
}
static_assert(sizeof(TLV_SED_MEM_DESC) == 48, "TLV_SED_MEM_DESC is 48 bytes");
static_assert(offsetof(TLV_SED_MEM_DESC, base) == 24, "TLV_SED_MEM_DESC layout");
static_assert(offsetof(TLV_SED_MEM_DESC, reserved2) == 40, "TLV_SED_MEM_DESC layout");
static_assert(sizeof(TLV_SED_MEM_TAB) == 480, "TLV_SED_MEM_TAB is 480 bytes");
static_assert(sizeof(TLV_SED_MODEL_PARAM) == 24, "TLV_SED_MODEL_PARAM is 24 bytes");
static_assert(offsetof(TLV_SED_MODEL_PARAM, image) == 16, "TLV_SED_MODEL_PARAM layout");
static_assert(sizeof(TLV_SED_CREATE_PARAM) == 80, "TLV_SED_CREATE_PARAM is 80 bytes");
static_assert(offsetof(TLV_SED_CREATE_PARAM, model) == 32, "TLV_SED_CREATE_PARAM layout");
static_assert(sizeof(TLV_SED_DIRECTION) == 32, "TLV_SED_DIRECTION is 32 bytes");
static_assert(sizeof(TLV_SED_PROC_INPUT) == 64, "TLV_SED_PROC_INPUT is 64 bytes");
static_assert(offsetof(TLV_SED_PROC_INPUT, timestamp_us) == 16, "TLV_SED_PROC_INPUT layout");
static_assert(offsetof(TLV_SED_PROC_INPUT, direction) == 24, "TLV_SED_PROC_INPUT layout");
static_assert(sizeof(TLV_SED_PROC_OUTPUT) == 72, "TLV_SED_PROC_OUTPUT is 72 bytes");
static_assert(offsetof(TLV_SED_PROC_OUTPUT, level) == 16, "TLV_SED_PROC_OUTPUT layout");
static_assert(offsetof(TLV_SED_PROC_OUTPUT, features) == 24, "TLV_SED_PROC_OUTPUT layout");
static_assert(offsetof(TLV_SED_PROC_OUTPUT, feature_rows) == 40, "TLV_SED_PROC_OUTPUT layout");
static_assert(offsetof(TLV_SED_PROC_OUTPUT, siren_start_us) == 48, "TLV_SED_PROC_OUTPUT layout");
static_assert(sizeof(TLV_SED_KEY_VALUE) == 8, "TLV_SED_KEY_VALUE is 8 bytes");
static_assert(sizeof(TLV_SED_KEY_LIST) == 404, "TLV_SED_KEY_LIST is 404 bytes");
#endif

#endif
