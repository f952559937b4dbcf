#ifndef KELDRA_ENGINES_TLV_COMMON_H
#define KELDRA_ENGINES_TLV_COMMON_H

/*
 * Records and status codes shared by the acoustic imaging engine (TLV_DCACCAM_*) and the sound
 * filter (TLV_SF_*). Both engines work only on memory the caller provides: the caller asks for the
 * size, allocates one block aligned to TLV_MEM_ALIGNMENT bytes, passes its base in TLV_MEM_INFO and
 * frees it when done. Neither engine allocates, reads files or starts threads.
 */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Status codes. Callers compare with TLV_OK. */
#define TLV_OK 1
#define TLV_ERR_SIZE ((int32_t)0x81f00001)     /* record size or byte count wrong; alignment field not 128 */
#define TLV_ERR_NULL ((int32_t)0x81f00002)     /* a required pointer is null */
#define TLV_ERR_CONFIG ((int32_t)0x81f00003)   /* bad command, key, value, or calling order */
#define TLV_ERR_BITS ((int32_t)0x81f00005)     /* bits per sample not supported */
#define TLV_ERR_CHANNELS ((int32_t)0x81f00006) /* channel count not supported */
#define TLV_ERR_RATE ((int32_t)0x81f00007)     /* sample rate not supported */
#define TLV_ERR_LENGTH ((int32_t)0x81f00008)   /* frame or block length not supported */
#define TLV_ERR_MEMORY ((int32_t)0x81f00009)   /* memory size wrong or base not aligned */

#define TLV_MEM_ALIGNMENT 128u

/*
 * Memory record. The caller zeroes all 32 bytes, lets GetMemSize fill size and alignment,
 * allocates `size` bytes aligned to `alignment` and stores the block's base before Create.
 */
typedef struct TLV_MEM_INFO {
    uint32_t size;      /* bytes, written by GetMemSize, checked by Create */
    uint32_t alignment; /* written as 128, checked by Create */
    uint8_t reserved0[8];
    void *base;         /* caller's block, 128-byte aligned */
    uint8_t reserved1[8];
} TLV_MEM_INFO;

#ifdef __cplusplus
}
static_assert(sizeof(TLV_MEM_INFO) == 32, "TLV_MEM_INFO is 32 bytes");
static_assert(offsetof(TLV_MEM_INFO, size) == 0, "TLV_MEM_INFO layout");
static_assert(offsetof(TLV_MEM_INFO, alignment) == 4, "TLV_MEM_INFO layout");
static_assert(offsetof(TLV_MEM_INFO, base) == 16, "TLV_MEM_INFO layout");
#endif

#endif
