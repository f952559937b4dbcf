#ifndef KELDRA_ENGINES_TLV_AACDEC_H
#define KELDRA_ENGINES_TLV_AACDEC_H

/*
 * AAC decoder: MPEG-2 / MPEG-4 AAC Low Complexity, one or two channels, from an ADTS or an ADIF
 * stream, to interleaved signed 16-bit PCM, 1024 samples per channel and raw data block. Reads
 * and dequantises in 32-bit fixed point; the inverse transform and the windowing run in single
 * precision with SSE2 vectors.
 *
 * Memory: the caller allocates one block of TLV_AACDEC_MEM_SIZE (20,680) bytes aligned to 128 and
 * frees it when the stream ends; there is no release function. The decoder never allocates, reads
 * files, starts threads or keeps global state; its constant tables (about 110 KB) are computed on
 * the first use of each, safely from any thread. About 24 KB of stack. One handle is used by one
 * thread at a time; separate handles are independent.
 *
 * Calling order: TLV_AACDEC_GetMemSize, allocate, TLV_AACDEC_Create, then TLV_AACDEC_DecodeFrame
 * once per raw data block, each time on the input that follows the bytes the previous call
 * consumed, in stream order (the overlap of one block carries into the next). A new stream needs
 * a new TLV_AACDEC_Create.
 *
 * Every function returns TLV_AACDEC_OK or one of the codes below.
 */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TLV_AACDEC_MEM_SIZE 20680u
#define TLV_AACDEC_MEM_ALIGNMENT 128u

#define TLV_AACDEC_OK 1
#define TLV_AACDEC_ERR_NULL_ARG ((int32_t)0x80000000)   /* a required argument is null */
#define TLV_AACDEC_ERR_NULL_MEM ((int32_t)0x80000002)   /* the memory record has no base */
/* Not enough input: fewer than 4 bytes at the first call, no ADTS sync word, or the bits ran out
 * inside a header or an element. At the end of the data this is the normal last answer. */
#define TLV_AACDEC_ERR_UNDERFLOW ((int32_t)0x81000000)
#define TLV_AACDEC_ERR_NULL_HANDLE ((int32_t)0x81000001) /* null handle */
#define TLV_AACDEC_ERR_ADTS_HEADER ((int32_t)0x81000002) /* layer not 0, profile not LC, bad rate */
#define TLV_AACDEC_ERR_ADIF_HEADER ((int32_t)0x81000003) /* not LC, coupling, rates differ or bad */
#define TLV_AACDEC_ERR_CHANNEL_MAP ((int32_t)0x81000006) /* configuration 0, no channel in block */
#define TLV_AACDEC_ERR_ELEMENT ((int32_t)0x81000007)     /* a syntax element cannot be read */
#define TLV_AACDEC_ERR_DEQUANT ((int32_t)0x81000008)
#define TLV_AACDEC_ERR_STEREO ((int32_t)0x81000009)
#define TLV_AACDEC_ERR_PNS ((int32_t)0x8100000a)
#define TLV_AACDEC_ERR_SHORT_BLOCK ((int32_t)0x8100000b) /* reserved: never answered */
#define TLV_AACDEC_ERR_TNS ((int32_t)0x8100000c)
#define TLV_AACDEC_ERR_IMDCT ((int32_t)0x8100000d)
#define TLV_AACDEC_ERR_CHANNELS ((int32_t)0x8100000e)  /* not 1 or 2 channels, or too many in a block */
#define TLV_AACDEC_ERR_BAND_DATA ((int32_t)0x81000017) /* sections, bands, pulses or spectrum inconsistent */

/* The caller's block. GetMemSize writes a null base, the size and the alignment; the caller stores
 * the base of its block before Create. */
typedef struct TLV_AACDEC_MEM {
    void *base;
    uint32_t size;      /* bytes */
    uint32_t alignment; /* bytes */
} TLV_AACDEC_MEM;

/* One call of TLV_AACDEC_DecodeFrame. */
typedef struct TLV_AACDEC_FRAME_IO {
    const uint8_t *input;     /* the next frame, or the stream start at the first call */
    int16_t *output;          /* room for channels x 1024 interleaved samples (at most 2048) */
    uint32_t input_bytes;     /* bytes available at input */
    uint32_t consumed_bytes;  /* out: bytes of this block, with any skipped bytes and headers; 0 on failure */
    uint32_t output_bytes;    /* out: channels x 2048; 0 on failure */
    uint32_t channels;        /* out: 1 or 2 */
    uint32_t sample_rate;     /* out: Hz */
    uint32_t profile;         /* out: the header's profile / object type, 1 for Low Complexity */
} TLV_AACDEC_FRAME_IO;

/* Writes base null, size TLV_AACDEC_MEM_SIZE and alignment 128. The parameter record must be
 * present; its content is not read. */
int32_t TLV_AACDEC_GetMemSize(const void *parameters, TLV_AACDEC_MEM *mem);

/* Zeroes mem->size bytes at mem->base (at least TLV_AACDEC_MEM_SIZE, aligned to 128) and writes
 * the handle. A fresh handle knows no stream format yet. */
int32_t TLV_AACDEC_Create(const void *parameters, const TLV_AACDEC_MEM *mem, void **handle);

/* Decodes one raw data block. Sets consumed_bytes and output_bytes to 0 on entry; on success sets
 * every output field. */
int32_t TLV_AACDEC_DecodeFrame(void *handle, TLV_AACDEC_FRAME_IO *io);

#ifdef __cplusplus
}
static_assert(sizeof(TLV_AACDEC_MEM) == 16, "TLV_AACDEC_MEM is 16 bytes");
static_assert(sizeof(TLV_AACDEC_FRAME_IO) == 40, "TLV_AACDEC_FRAME_IO is 40 bytes");
static_assert(offsetof(TLV_AACDEC_FRAME_IO, input_bytes) == 16, "TLV_AACDEC_FRAME_IO layout");
static_assert(offsetof(TLV_AACDEC_FRAME_IO, profile) == 36, "TLV_AACDEC_FRAME_IO layout");
#endif

#endif
