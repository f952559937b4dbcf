#ifndef KELDRA_ENGINES_TLV_SF_H
#define KELDRA_ENGINES_TLV_SF_H

/*
 * Sound filter: a one-channel high-pass or low-pass IIR filter that streams frame by frame and
 * keeps its history between frames. Designed from a Butterworth or Bessel analog prototype of
 * order 1..8 by the bilinear transform with pre-warped cut-off, or as a cascade of one to four
 * second-order sections with fixed quality factors. Runs in double precision.
 *
 * Memory: the caller allocates one block of the size TLV_SF_GetMemSize reports (1,313,664 bytes),
 * aligned to 128 bytes, and frees it when the stream ends; there is no release function. The
 * engine never allocates, reads files or starts threads. One handle is used by one thread at a
 * time; separate handles are independent.
 *
 * Calling order: TLV_SF_GetMemSize, allocate, TLV_SF_Create, any TLV_SF_SetConfig,
 * TLV_SF_Process once per frame, free. All functions return TLV_OK or a TLV_ERR_* code.
 */

#include "engines/common/tlv_common.h"

#ifdef __cplusplus
extern "C" {
#endif

#define TLV_SF_MEM_SIZE 1313664u

/* Stream format, input of TLV_SF_GetMemSize and TLV_SF_Create. */
typedef struct TLV_SF_PARAM {
    uint32_t channels;    /* must be 1 */
    uint32_t sample_rate; /* Hz: 8000, 16000, 32000, 48000, 96000, 144000 or 192000 */
    uint32_t bits;        /* 16: signed 16-bit integers; 32: 32-bit floats, full scale 1.0 */
    uint32_t frame_length; /* samples: the rate times 4, 8, 10, 16, 20, 24, 30, 32 or 40 ms */
} TLV_SF_PARAM;

/* SetConfig command and keys. */
#define TLV_SF_CMD_SET_KEY 1u
#define TLV_SF_SET_LIB_ENABLE 4096u  /* 0: pass samples through unchanged, 1: filter */
#define TLV_SF_SET_FILTER_PASS 4097u /* TLV_SF_PASS_HIGH or TLV_SF_PASS_LOW */
#define TLV_SF_SET_FILTER_TYPE 4098u /* TLV_SF_TYPE_BUTTERWORTH, _BESSEL or _FIXED_Q */
#define TLV_SF_SET_ORDER 4099u       /* 1..8; with TLV_SF_TYPE_FIXED_Q only 2, 4, 6, 8 */
#define TLV_SF_SET_FREQUENCY 4100u   /* cut-off in Hz, 1 .. rate/2 - 1 */

#define TLV_SF_PASS_HIGH 1
#define TLV_SF_PASS_LOW 2
#define TLV_SF_TYPE_BUTTERWORTH 1
#define TLV_SF_TYPE_BESSEL 5 /* reverse Bessel polynomial, unit delay: not -3 dB at the cut-off */
#define TLV_SF_TYPE_FIXED_Q 6 /* order/2 second-order sections with fixed quality factors */

/* Argument of TLV_SF_SetConfig: one key and its value. */
typedef struct TLV_SF_CONFIG {
    uint32_t key;
    int32_t value;
} TLV_SF_CONFIG;

/* One frame of samples for TLV_SF_Process. */
typedef struct TLV_SF_PROC_IO {
    void *samples;  /* int16_t when the format has 16 bits, float when 32 */
    uint32_t count; /* input: must be the frame length; output: set to the frame length */
    uint8_t reserved[20];
} TLV_SF_PROC_IO;

/*
 * Checks the format and writes size TLV_SF_MEM_SIZE and alignment 128 into *mem.
 * Order of checks: null pointers (TLV_ERR_NULL), channels (TLV_ERR_CHANNELS), bits (TLV_ERR_BITS),
 * rate (TLV_ERR_RATE), frame length for the rate (TLV_ERR_LENGTH).
 */
int32_t TLV_SF_GetMemSize(const TLV_SF_PARAM *format, TLV_MEM_INFO *mem);

/*
 * Takes the state from mem->base, zeroes it (histories start at 0), stores the format and sets the
 * defaults: enabled, high-pass Butterworth of order 2 at 1000 Hz; then writes the handle (the base).
 * Order of checks: format, mem or handle null, then base null (TLV_ERR_NULL); alignment field not
 * 128 or base not 128-byte aligned (TLV_ERR_SIZE); size not TLV_SF_MEM_SIZE (TLV_ERR_MEMORY); then the
 * format checks of TLV_SF_GetMemSize.
 */
int32_t TLV_SF_Create(const TLV_SF_PARAM *format, const TLV_MEM_INFO *mem, void **handle);

/*
 * Sets one key. Order of checks: handle null (TLV_ERR_NULL), command not TLV_SF_CMD_SET_KEY
 * (TLV_ERR_CONFIG), config null (TLV_ERR_NULL), size not sizeof(TLV_SF_CONFIG), unknown key or value
 * out of range (TLV_ERR_CONFIG). A value out of range changes nothing. An accepted pass, type,
 * order or frequency is stored and the filter is redesigned; the redesign does not clear the
 * histories. Setting the fixed-Q type while the order is odd stores the type but answers
 * TLV_ERR_CONFIG and keeps the previous coefficients.
 */
int32_t TLV_SF_SetConfig(void *handle, uint32_t command, const TLV_SF_CONFIG *config, uint32_t size);

/*
 * Filters one frame; input and output may share their samples buffer.
 * Order of checks: handle, input or output null (TLV_ERR_NULL); a size not sizeof(TLV_SF_PROC_IO)
 * (TLV_ERR_SIZE); input samples, then output samples null (TLV_ERR_NULL); input count not the frame
 * length (TLV_ERR_LENGTH); enabled with the fixed-Q type and an odd order, for which no section set
 * exists (TLV_ERR_CONFIG, output untouched). On success the output count is the frame length.
 * Disabled, the samples are copied unchanged. 16-bit output saturates to -32768..32767 and
 * truncates toward zero; float output is y / 32768, saturated to -1.0..1.0.
 */
int32_t TLV_SF_Process(void *handle, const TLV_SF_PROC_IO *input, uint32_t input_size, TLV_SF_PROC_IO *output,
                       uint32_t output_size);

#ifdef __cplusplus
}
static_assert(sizeof(TLV_SF_PARAM) == 16, "TLV_SF_PARAM is 16 bytes");
static_assert(offsetof(TLV_SF_PARAM, frame_length) == 12, "TLV_SF_PARAM layout");
static_assert(sizeof(TLV_SF_CONFIG) == 8, "TLV_SF_CONFIG is 8 bytes");
static_assert(sizeof(TLV_SF_PROC_IO) == 32, "TLV_SF_PROC_IO is 32 bytes");
static_assert(offsetof(TLV_SF_PROC_IO, count) == 8, "TLV_SF_PROC_IO layout");
#endif

#endif
