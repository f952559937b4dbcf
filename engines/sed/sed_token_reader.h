#ifndef KELDRA_ENGINES_SED_TOKEN_READER_H
#define KELDRA_ENGINES_SED_TOKEN_READER_H

// Reader of the token stream of a sound-event model image. It never reads a byte past the image's
// end and never writes into it. Status: 1, TLV_SED_ERR_MODEL_TOKEN for a malformed word, int field
// or array tag, 0 where an array or int vector does not fit.

#include "engines/sed/sed_tensor.h"

#include <cstdint>

constexpr int kSedWordBytes = 128;  // a word holds up to 127 bytes and its terminator
constexpr int kSedIntVectorMax = 32;

struct SED_TOKEN_READER {
    const uint8_t *image;
    uint32_t length;
    uint32_t position;
    int32_t binary;
};

struct SED_INT_VECTOR {
    int32_t values[kSedIntVectorMax];
    int32_t count;
};

void sed_reader_open(SED_TOKEN_READER *reader, const uint8_t *image, uint32_t length);
int32_t sed_read_word(SED_TOKEN_READER *reader, char *word);
// Reads a word; a word other than `tag` answers TLV_SED_ERR_MODEL_TOKEN.
int32_t sed_expect_tag(SED_TOKEN_READER *reader, const char *tag);
int32_t sed_read_int(SED_TOKEN_READER *reader, int32_t *value);
// An int field whose 32 bits are an IEEE-754 single.
int32_t sed_read_float(SED_TOKEN_READER *reader, float *value);
// A tag word followed by such a field.
int32_t sed_read_tagged_float(SED_TOKEN_READER *reader, const char *tag, float *value);
// At most 32 values; more, a negative count or values past the end answer 0.
int32_t sed_read_int_vector(SED_TOKEN_READER *reader, SED_INT_VECTOR *vector);
// Skips the two marker bytes and enters binary mode; fewer than 2 bytes left: TLV_SED_ERR_MODEL_TOKEN.
int32_t sed_begin_binary(SED_TOKEN_READER *reader);
// "FM" (4-byte) or "Q8V" (1-byte) matrix into a rank-2 tensor made for it; may shrink its rows and
// columns, never grows them past its capacity or row stride.
int32_t sed_read_matrix(SED_TOKEN_READER *reader, SED_TENSOR *t);
// "FV" (4-byte) or "Q8V" (1-byte) vector into a rank-1 tensor of that length.
int32_t sed_read_vector(SED_TOKEN_READER *reader, SED_TENSOR *t);
// An int count and that many int32 values into a rank-1 tensor of 4-byte elements.
int32_t sed_read_int_array(SED_TOKEN_READER *reader, SED_TENSOR *t);

#endif
