/* Picture file library: what both picture kinds share. Result codes, picture types, the identify
 * forms and the identification of a buffer. Plain C interface, includable from C11 and C++. */
#ifndef OFFLINE_PIC_H
#define OFFLINE_PIC_H

#include <stdint.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

#if defined(__GNUC__)
#define OFFLINE_API __attribute__((visibility("default")))
#else
#define OFFLINE_API
#endif

#ifdef __cplusplus
#define OFFLINE_STATIC_ASSERT(condition, message) static_assert(condition, message)
extern "C" {
#else
#define OFFLINE_STATIC_ASSERT(condition, message) _Static_assert(condition, message)
#endif

/* Results of the library's functions: 0 for success, else one of these. */
enum OFFLINE_PIC_RESULT {
    OFFLINE_PIC_SUCCESS = 0,
    OFFLINE_PIC_BUF_ERR = 32,                 /* null buffer or destination */
    OFFLINE_PIC_LENGTH_ERR = 33,              /* length 0 (or a capacity that is not positive) */
    OFFLINE_PIC_INPUT_PIC_INFO_ERR = 36,      /* null or unusable input record */
    OFFLINE_PIC_OUTPUT_PIC_INFO_ERR = 37,     /* null output record */
    OFFLINE_PIC_BUF_OUT_OF_MEMORY_ERR = 40,   /* destination too small, or no identify form */
    OFFLINE_PIC_THM_JPEG_ERR = 50,            /* no complete first JPEG */
    OFFLINE_PIC_THM_VIS_RAW_ERR = 53,         /* JPEGs or data block not found or malformed */
    OFFLINE_PIC_RAW_DATA_INFO_ERR = 64,       /* block directory or a block malformed */
    OFFLINE_PIC_GAS_LEAK_PARAM_EX_ERR = 113,  /* gas-leak extension cannot be written */
    OFFLINE_PIC_EXTEND_SUB_BLOCK_ERR = 114    /* annotation template or gas-leak recording cannot be written */
};

/* Picture types (OFFLINE_PIC_TYPE), as Sub_Pic_Type_Identification tells them apart. */
enum OFFLINE_PIC_TYPE {
    OFFLINE_PIC_TYPE_NONE = 0,
    OFFLINE_PIC_TYPE_BINARY_FORM = 2,  /* the binary identify form at the end */
    OFFLINE_PIC_TYPE_NO_TAG = 3,       /* no form at the end, but JPEG(s) and a raw block "HDRI" */
    OFFLINE_PIC_TYPE_RADIOMETRIC = 4,  /* "RADIOMETRICIMAGE" at the end: thermal picture */
    OFFLINE_PIC_TYPE_ACOUSTIC = 5      /* "ACOUSTICDEVIMAGE" at the end: acoustic picture */
};

#define OFFLINE_PIC_IDENTIFY_FORM_SIZE 16

/* The 16-byte identify form of a picture type (2, 4 or 5), stored without a terminating zero;
 * null for any other type. The table is constant: any thread, no allocation. */
OFFLINE_API const unsigned char *get_offine_pic_identify_form_table(int type);

/* Whether the length bytes at buffer hold a picture file of this family: true for types 3, 4 and
 * 5, false for type 2, for anything else and for a null buffer or a length below 16. Reads
 * nothing outside the buffer; any thread; error lines go to standard output. */
OFFLINE_API bool Offline_Pic_Identification(const char *buffer, int length);

#ifdef __cplusplus
}
#endif

#endif
