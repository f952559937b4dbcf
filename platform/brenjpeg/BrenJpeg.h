#pragma once

#include <stddef.h>

/* Stand-in for BrenJPEG, the maker's library that prepares the acoustic JPEG of a picture file.
 * The caller owns a zeroed work record of BRENJPEG_WORK_SIZE bytes, hands it to initStructs with
 * the three areas inside it, fills the JPEG fields and calls setAudioDataStream. The result is the
 * same JPEG with an EXIF block whose DateTimeOriginal is the record's capture time, which is where
 * a picture's loader takes the capture time from. Plain C, no allocation except mallocDataSpace,
 * any thread (each call touches only the memory it is given). */

#ifdef __cplusplus
extern "C" {
#endif

/* Work record layout, byte offsets. */
enum {
    BRENJPEG_WORK_SIZE = 4480,
    BRENJPEG_EXIF_AREA = 1776,   /* 400 bytes: the EXIF block being built */
    BRENJPEG_SCAN_AREA = 2176,   /* 656 bytes: private to the library */
    BRENJPEG_STREAM_AREA = 2832, /* 1648 bytes: private to the library */
    BRENJPEG_JPEG_DATA = 88,     /* pointer to the JPEG bytes, memory from mallocDataSpace */
    BRENJPEG_JPEG_LENGTH = 96,   /* u32, the JPEG byte length */
    BRENJPEG_TIME_TEXT = 104,    /* 14 characters "yyyyMMddhhmmss", local capture time */
    BRENJPEG_TIME_TEXT_LENGTH = 14
};

/* Status codes: 0 is success. */
enum {
    BRENJPEG_OK = 0,
    BRENJPEG_ERR_NULL = 1,         /* a pointer argument is null */
    BRENJPEG_ERR_AREAS = 2,        /* the areas are not the ones inside the work record */
    BRENJPEG_ERR_NOT_PREPARED = 3, /* initStructs has not prepared this record */
    BRENJPEG_ERR_NOT_JPEG = 4,     /* the JPEG bytes are missing, truncated or not a JPEG */
    BRENJPEG_ERR_TIME = 5,         /* the time text is not a valid "yyyyMMddhhmmss" */
    BRENJPEG_ERR_CAPACITY = 6      /* the output buffer is too small; nothing was written */
};

/* Prepares a zeroed work record. The areas must be work + BRENJPEG_STREAM_AREA,
 * work + BRENJPEG_EXIF_AREA and work + BRENJPEG_SCAN_AREA, in this order. Clears the areas. */
int initStructs(void *work, void *streamArea, void *exifArea, void *scanArea);

/* Zeroed memory for the JPEG bytes of a work record; null for a length of 0 or when memory is
 * short. Released with freeDataSpace. */
unsigned char *mallocDataSpace(unsigned int length);
void freeDataSpace(unsigned char *data);

/* Writes the record's JPEG with the capture-time EXIF block into output. *size holds the output
 * capacity on entry and the written length on success. The JPEG's own EXIF blocks are replaced,
 * every other segment and the image data are copied unchanged. Never writes past the capacity;
 * on failure *size is left as it was. Answers a BRENJPEG_ status. */
int setAudioDataStream(unsigned char *output, int *size, void *work);

#ifdef __cplusplus
}
#endif
