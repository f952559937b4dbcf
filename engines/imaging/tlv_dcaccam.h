#ifndef KELDRA_ENGINES_TLV_DCACCAM_H
#define KELDRA_ENGINES_TLV_DCACCAM_H

/*
 * Acoustic imaging engine: turns one block of a microphone-array recording (64 or 136 microphones,
 * 192000 Hz, 16-bit, 8192 samples per channel) and the camera's calibration record into a
 * 40 x 32 energy map, a power spectrum, per-channel levels, the map's maximum and minimum level in
 * dB and the position of the maximum.
 *
 * Memory: the caller asks TLV_DCACCAM_GetMemSize for the size (TLV_DCACCAM_MEM_SIZE bytes),
 * allocates one block aligned to 128 bytes, passes its base to TLV_DCACCAM_Create and frees the
 * block to end the engine; there is no release function. The engine never allocates, reads files
 * or starts threads; its only other reads are constant tables. A handle is used by one thread at a
 * time; separate handles are independent.
 *
 * Calling order: GetMemSize, allocate, Create, SetConfig with TLV_DCACCAM_SET_ARRAY_TYPE (creation
 * assumes 64 microphones) and TLV_DCACCAM_SET_BUILD, then any number of PreProcess calls, and, once
 * TLV_DCACCAM_SET_DB_LIMITS (normally with TLV_DCACCAM_SET_DB_RANGE) was set, Process calls.
 *
 * Reuse: a caller that images picture after picture keeps one block (per thread) and starts each
 * picture's engine in it with TLV_DCACCAM_Recreate instead of Create, then sets the keys as after
 * Create. Every output is then the same to the bit as from a fresh block; what it saves is the
 * steering geometry (about a millisecond), which the first processing call builds from the array
 * type and the record's image size, lens, pixel pitch, offsets, rotation and dynamic range, and
 * which stays while those stay the same; one is kept for each array type, so a series alternating
 * between the arrays keeps both. Each band's steering weights, built by the first call
 * that images the band, stay with the geometry for as long as the band's bin stays the same, over
 * the blocks of one engine and over Recreate alike.
 *
 * Every function returns TLV_OK or a TLV_ERR_* code (engines/common/tlv_common.h), or
 * TLV_DCACCAM_ERR_CALIB from Create. Records are little-endian with 64-bit pointers; the calibration
 * record and the PCM block may sit at any address.
 *
 * The map's maximum, minimum and centre levels are 10 log10 of its single-precision powers plus
 * 6 dB; a channel level is 10 log10 of the channel's mean square sample, at least 0 dB.
 *
 * Records from files are not trusted beyond their checks: band bins beyond the checked band
 * count are kept inside 85..4096, a per-call band count above 15 counts as 15, and map values
 * that are not numbers give byte 0.
 */

#include "engines/common/tlv_common.h"

#ifdef __cplusplus
extern "C" {
#endif

#define TLV_DCACCAM_ERR_CALIB ((int32_t)0x81ffffff) /* creation calibration record fails its check */

#define TLV_DCACCAM_MEM_SIZE 42689436u
#define TLV_DCACCAM_CALIB_BYTES 176548u
#define TLV_DCACCAM_MAP_COLUMNS 40
#define TLV_DCACCAM_MAP_ROWS 32
#define TLV_DCACCAM_MAP_BYTES 1280u
#define TLV_DCACCAM_SPECTRUM_BYTES 0x4000u /* 4096 f32 */
#define TLV_DCACCAM_PCM_BYTES_64 0x100000u
#define TLV_DCACCAM_PCM_BYTES_136 0x220000u

/* Array types of TLV_DCACCAM_SET_ARRAY_TYPE. */
#define TLV_DCACCAM_ARRAY_64 0x3000u
#define TLV_DCACCAM_ARRAY_136 0x3001u

/* SetConfig command and keys. */
#define TLV_DCACCAM_CMD_SET_KEY 1u
#define TLV_DCACCAM_SET_DB_LIMITS 8192u    /* f32 maximum, f32 minimum (dB); maximum >= minimum */
#define TLV_DCACCAM_SET_DB_RANGE 8193u     /* f32 upper, f32 lower (dB); after SET_DB_LIMITS, inside them */
#define TLV_DCACCAM_SET_SINGLE_SOURCE 8194u /* u32 0 or 1 */
#define TLV_DCACCAM_SET_MAP_POSTPROC 8195u /* u32 0 or 1 */
#define TLV_DCACCAM_SET_ARRAY_TYPE 8196u   /* u32 TLV_DCACCAM_ARRAY_64 or _136; steers the next processing */
#define TLV_DCACCAM_SET_BUILD 8197u        /* i32 camera build number, not checked */

/* Input of TLV_DCACCAM_GetMemSize. */
typedef struct TLV_DCACCAM_FORMAT {
    uint32_t channels;    /* 64 or 136 */
    uint32_t sample_rate; /* 192000 */
    uint32_t bits;        /* 16 */
    uint32_t samples;     /* per block over all channels: 0x80000 or 0x110000 (either, for both arrays) */
} TLV_DCACCAM_FORMAT;

/* Argument of TLV_DCACCAM_SetConfig. */
typedef struct TLV_DCACCAM_CONFIG {
    uint32_t key;
    uint8_t reserved0[4];
    const void *value; /* two f32 for keys 8192 and 8193, one u32 or i32 for the others; not null */
    uint8_t reserved1[64];
} TLV_DCACCAM_CONFIG;

/*
 * The calibration record, a data block of the picture file. Words 0..34 of the record given to
 * Create are checked there; the tables and stored results are read by every processing call.
 * Tables A and B hold 15 band values per pixel: pixel-major (each pixel's 15 values) for a
 * 64-microphone array and a camera build below 241205, band-major (each band's 1280 pixels)
 * otherwise. FFT bins are 192000 / 8192 = 23.4375 Hz wide.
 */
typedef struct TLV_DCACCAM_CALIB {
    float dynamic_range_db;   /* word 0: > 0 */
    float spectrum_offset_db; /* word 1: 0..10, subtracted from every spectrum value */
    int32_t level_band_first; /* word 2: first FFT bin, >= 85 */
    int32_t level_band_end;   /* word 3: end bin, exclusive, <= 4096, end - first in 1..1281 */
    uint8_t not_read[8];      /* words 4, 5 */
    int32_t image_width;      /* word 6: pixels */
    int32_t image_height;     /* word 7: pixels */
    float focal_length_mm;    /* word 8 */
    float pixel_pitch_um;     /* word 9 */
    int32_t offset_x;         /* word 10: array offset from the optical axis, pixels */
    int32_t offset_y;         /* word 11 */
    float rotation_deg;       /* word 12: rotation of the array */
    uint32_t single_source;   /* word 13: 0 or 1 */
    int32_t window_length;    /* word 14: averaging window in frames, 2..24 */
    uint32_t map_postproc;    /* word 15: 0 or 1 */
    uint32_t frame_counter;   /* word 16: frames before this block, <= 60,000,000 */
    int32_t window_position;  /* word 17: 0..window_length + 1 */
    uint32_t late_band_count; /* word 18: band count used after two windows, 0..15 */
    uint32_t band_count;      /* word 19: 0..15 */
    int32_t band_bins[15];    /* words 20..34: centre bins, the first band_count each 85..4096 */
    float table_a[19200];     /* camera's summed beam power of the current window */
    float table_b[19200];     /* beam power that leaves the window with this block */
    uint32_t stored_found;
    int32_t stored_row;       /* 1-based */
    int32_t stored_column;    /* 1-based */
    float stored_max_db;
    float stored_min_db;
    float stored_centre_db;
    float stored_spectrum[4096]; /* entries 0..3: reference level dB, event frame, state code, hold switch */
    float stored_power_map[1280];
    uint8_t stored_byte_map[1280];
} TLV_DCACCAM_CALIB;

/* Input of both processing calls. */
typedef struct TLV_DCACCAM_PROC_INPUT {
    const int16_t *pcm;              /* 8192 frames, one sample per channel each, channel order */
    const TLV_DCACCAM_CALIB *calib;  /* calibration of this block, checked only for its size */
    uint32_t pcm_bytes;              /* TLV_DCACCAM_PCM_BYTES_64 or _136 for the engine's array */
    uint32_t calib_bytes;            /* TLV_DCACCAM_CALIB_BYTES */
    uint8_t reserved[64];
} TLV_DCACCAM_PROC_INPUT;

/* Output of both processing calls; the caller owns the map and spectrum buffers. */
typedef struct TLV_DCACCAM_PROC_OUTPUT {
    uint8_t *map;            /* 1280 bytes, 32 rows of 40, row 0 first; 0 below the range, 255 its top */
    float *spectrum;         /* 4096 values, dB */
    uint32_t map_bytes;      /* TLV_DCACCAM_MAP_BYTES */
    uint32_t spectrum_bytes; /* TLV_DCACCAM_SPECTRUM_BYTES */
    float centre_db;         /* out: level at row 16, column 20; -100 when that cell holds no power */
    float max_db;            /* out: maximum level of the map */
    float min_db;            /* out: minimum level of the map's range */
    int32_t max_row;         /* out: 1..32 */
    int32_t max_column;      /* out: 1..40 */
    uint32_t found;          /* out: 1 when a map was produced, else the fields above and the map are 0 */
    float channel_levels[256]; /* out: level per channel in dB, the rest 0 */
    uint8_t reserved[64];
} TLV_DCACCAM_PROC_OUTPUT;

/*
 * Checks the format and writes size TLV_DCACCAM_MEM_SIZE and alignment 128 into *mem; touches
 * nothing else. Order of checks: null pointers (TLV_ERR_NULL), channels (TLV_ERR_CHANNELS), rate
 * (TLV_ERR_RATE), bits (TLV_ERR_BITS), samples (TLV_ERR_LENGTH).
 */
int32_t TLV_DCACCAM_GetMemSize(const TLV_DCACCAM_FORMAT *format, TLV_MEM_INFO *mem);

/*
 * Creates the engine in mem->base for a 64-microphone array and camera build 250211.
 * Order of checks: calib or mem null, base or handle null (TLV_ERR_NULL); size not
 * TLV_DCACCAM_MEM_SIZE (TLV_ERR_MEMORY); alignment field not 128 (TLV_ERR_SIZE); base not 128-byte
 * aligned (TLV_ERR_MEMORY). The handle (the base) is then written, and the calibration record is
 * checked (TLV_DCACCAM_ERR_CALIB; the handle must not be used after a failed creation).
 */
int32_t TLV_DCACCAM_Create(const TLV_DCACCAM_CALIB *calib, const TLV_MEM_INFO *mem, void **handle);

/*
 * Starts a new engine for the calibration record calib in the block of a live handle: afterwards
 * the handle is exactly as Create with that record on a fresh block would leave it (64
 * microphones, build 250211, no keys set), except that it keeps its steering geometry for the
 * next processing call to reuse when its key is unchanged. The handle must come from a successful
 * Create or Recreate on the same block, which nothing but this engine has written since (a block
 * of unknown content needs Create). Order of checks: handle or calib null (TLV_ERR_NULL); the
 * calibration record fails its check (TLV_DCACCAM_ERR_CALIB; the handle then stays as it was).
 */
int32_t TLV_DCACCAM_Recreate(void *handle, const TLV_DCACCAM_CALIB *calib);

/*
 * Sets one key. Handle or config null: TLV_ERR_NULL. Command not TLV_DCACCAM_CMD_SET_KEY, size not
 * sizeof(TLV_DCACCAM_CONFIG), value null, unknown key, value out of range, or SET_DB_RANGE before
 * SET_DB_LIMITS: TLV_ERR_CONFIG, and the previous value stays.
 */
int32_t TLV_DCACCAM_SetConfig(void *handle, uint32_t command, const TLV_DCACCAM_CONFIG *config, uint32_t size);

/*
 * Computes the map with the camera's own settings, scaled to the calibration's dynamic range, and
 * keeps a copy of the outputs for Process. Order of checks: handle, input or output null
 * (TLV_ERR_NULL); input_size not sizeof(TLV_DCACCAM_PROC_INPUT) or output_size not
 * sizeof(TLV_DCACCAM_PROC_OUTPUT) (TLV_ERR_SIZE); pcm, calib, map or spectrum null (TLV_ERR_NULL);
 * pcm_bytes not the engine's array size, calib_bytes, map_bytes or spectrum_bytes wrong
 * (TLV_ERR_SIZE).
 */
int32_t TLV_DCACCAM_PreProcess(void *handle, const TLV_DCACCAM_PROC_INPUT *input, uint32_t input_size,
                               TLV_DCACCAM_PROC_OUTPUT *output, uint32_t output_size);

/*
 * Recomputes the map for the display range of SET_DB_RANGE and the switches as the caller left
 * them; answers the last PreProcess outputs unchanged when the range equals their range (to six
 * decimals) and the switches are as at creation. Map values outside the range give byte 0, and
 * so does every value of an empty range (equal bounds). Argument checks as PreProcess, then
 * TLV_ERR_CONFIG when SET_DB_LIMITS was never set.
 */
int32_t TLV_DCACCAM_Process(void *handle, const TLV_DCACCAM_PROC_INPUT *input, uint32_t input_size,
                            TLV_DCACCAM_PROC_OUTPUT *output, uint32_t output_size);

#ifdef __cplusplus
}
static_assert(sizeof(TLV_DCACCAM_FORMAT) == 16, "TLV_DCACCAM_FORMAT is 16 bytes");
static_assert(sizeof(TLV_DCACCAM_CONFIG) == 80, "TLV_DCACCAM_CONFIG is 80 bytes");
static_assert(offsetof(TLV_DCACCAM_CONFIG, value) == 8, "TLV_DCACCAM_CONFIG layout");
static_assert(sizeof(TLV_DCACCAM_PROC_INPUT) == 88, "TLV_DCACCAM_PROC_INPUT is 88 bytes");
static_assert(offsetof(TLV_DCACCAM_PROC_INPUT, pcm_bytes) == 16, "TLV_DCACCAM_PROC_INPUT layout");
static_assert(offsetof(TLV_DCACCAM_PROC_INPUT, calib_bytes) == 20, "TLV_DCACCAM_PROC_INPUT layout");
static_assert(sizeof(TLV_DCACCAM_PROC_OUTPUT) == 1136, "TLV_DCACCAM_PROC_OUTPUT is 1136 bytes");
static_assert(offsetof(TLV_DCACCAM_PROC_OUTPUT, map_bytes) == 16, "TLV_DCACCAM_PROC_OUTPUT layout");
static_assert(offsetof(TLV_DCACCAM_PROC_OUTPUT, centre_db) == 24, "TLV_DCACCAM_PROC_OUTPUT layout");
static_assert(offsetof(TLV_DCACCAM_PROC_OUTPUT, found) == 44, "TLV_DCACCAM_PROC_OUTPUT layout");
static_assert(offsetof(TLV_DCACCAM_PROC_OUTPUT, channel_levels) == 48, "TLV_DCACCAM_PROC_OUTPUT layout");
static_assert(offsetof(TLV_DCACCAM_PROC_OUTPUT, reserved) == 1072, "TLV_DCACCAM_PROC_OUTPUT layout");
static_assert(sizeof(TLV_DCACCAM_CALIB) == TLV_DCACCAM_CALIB_BYTES, "TLV_DCACCAM_CALIB is 176548 bytes");
static_assert(offsetof(TLV_DCACCAM_CALIB, image_width) == 24, "TLV_DCACCAM_CALIB layout");
static_assert(offsetof(TLV_DCACCAM_CALIB, single_source) == 52, "TLV_DCACCAM_CALIB layout");
static_assert(offsetof(TLV_DCACCAM_CALIB, band_count) == 76, "TLV_DCACCAM_CALIB layout");
static_assert(offsetof(TLV_DCACCAM_CALIB, band_bins) == 80, "TLV_DCACCAM_CALIB layout");
static_assert(offsetof(TLV_DCACCAM_CALIB, table_a) == 140, "TLV_DCACCAM_CALIB layout");
static_assert(offsetof(TLV_DCACCAM_CALIB, table_b) == 76940, "TLV_DCACCAM_CALIB layout");
static_assert(offsetof(TLV_DCACCAM_CALIB, stored_found) == 153740, "TLV_DCACCAM_CALIB layout");
static_assert(offsetof(TLV_DCACCAM_CALIB, stored_centre_db) == 153760, "TLV_DCACCAM_CALIB layout");
static_assert(offsetof(TLV_DCACCAM_CALIB, stored_spectrum) == 153764, "TLV_DCACCAM_CALIB layout");
static_assert(offsetof(TLV_DCACCAM_CALIB, stored_power_map) == 170148, "TLV_DCACCAM_CALIB layout");
static_assert(offsetof(TLV_DCACCAM_CALIB, stored_byte_map) == 175268, "TLV_DCACCAM_CALIB layout");
#endif

#endif
