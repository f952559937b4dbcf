/*
 * Decodes a model image in memory: words ended by whitespace, 32-bit fields behind a marker byte,
 * and raw arrays. All calls advance one shared cursor, so fields must be read in stored order,
 * after sed_reader_open; the array readers also need sed_begin_binary first. Arrays are copied
 * into tensors that already own storage, once their counts fit both the tensor and the bytes left.
 * A failed call may already have consumed a tag or count, so it cannot simply be repeated.
 */
#include "engines/sed/sed_token_reader.h"

#include <cstring>

namespace {

constexpr uint8_t kIntMarker = 0x04;

// Space, or tab through carriage return, compared by value so that the locale has no influence.
bool isSpace(uint8_t c)
{
    return c == 0x20 || (c >= 0x09 && c <= 0x0D);
}

// True means a byte exists at the cursor, so callers may read it without another bounds check.
bool skipSpace(SED_TOKEN_READER *r)
{
    while (r->position < r->length && isSpace(r->image[r->position]))
        ++r->position;
    return r->position < r->length;
}

// The subtraction cannot wrap, because the readers advance the cursor only after checking that the
// bytes are there.
uint32_t remaining(const SED_TOKEN_READER *r)
{
    return r->length - r->position;
}

// Fields follow marker bytes and words of varying length, so they may be unaligned; memcpy avoids
// an unaligned load. The bytes are taken in host order, which has to be little-endian.
int32_t readLe32(const uint8_t *p)
{
    uint32_t v = 0;
    std::memcpy(&v, p, 4);
    return static_cast<int32_t>(v);
}

// The element size an array tag announces: 4 for `wide`, 1 for "Q8V", 0 for anything else.
int32_t elementSizeOf(const char *word, const char *wide)
{
    if (std::strcmp(word, wide) == 0)
        return 4;
    if (std::strcmp(word, "Q8V") == 0)
        return 1;
    return 0;
}

// Reads an array's tag word and checks its element size against the tensor's; `wide` is the tag of
// 4-byte elements. A failed word read answers the reader's status, a tag that does not fit `badTag`.
int32_t readArrayTag(SED_TOKEN_READER *r, const SED_TENSOR *t, int32_t rank, const char *wide, int32_t badTag)
{
    if (t->rank != rank || !r->binary)
        return 0;
    char word[kSedWordBytes];
    const int32_t status = sed_read_word(r, word);
    if (status != 1)
        return status;
    const int32_t elemSize = elementSizeOf(word, wide);
    return elemSize != 0 && elemSize == t->elemSize ? 1 : badTag;
}

// Reads a count for a rank-1 tensor and checks it against the tensor, as the vector and int-array
// readers share it.
int32_t readCount(SED_TOKEN_READER *r, SED_TENSOR *t, int32_t *count)
{
    const int32_t status = sed_read_int(r, count);
    if (status != 1)
        return status;
    // The count must equal the tensor's length exactly, unlike a matrix, which may be smaller. A
    // view with capacity -1 is refused here for any count.
    if (*count < 0 || *count != t->dims[0] || static_cast<int64_t>(*count) * t->strides[0] > t->capacity)
        return 0;
    return 1;
}

int32_t copyBytes(SED_TOKEN_READER *r, void *dst, uint64_t bytes)
{
    if (bytes > remaining(r))
        return 0;
    std::memcpy(dst, r->image + r->position, bytes);
    r->position += static_cast<uint32_t>(bytes);
    return 1;
}

} // namespace

void sed_reader_open(SED_TOKEN_READER *reader, const uint8_t *image, uint32_t length)
{
    reader->image = image;
    reader->length = length;
    reader->position = 0;
    reader->binary = 0;
}

// The cursor stops on the whitespace after the word, which the next read skips. `word` must have
// room for kSedWordBytes.
int32_t sed_read_word(SED_TOKEN_READER *reader, char *word)
{
    if (!skipSpace(reader))
        return TLV_SED_ERR_MODEL_TOKEN;
    uint32_t n = 0;
    while (reader->position + n < reader->length && !isSpace(reader->image[reader->position + n])) {
        // One byte is kept for the terminator: a 127-byte word passes, and a 128th byte is
        // refused.
        if (n + 1 >= kSedWordBytes)
            return TLV_SED_ERR_MODEL_TOKEN;
        ++n;
    }
    // A word must be followed by whitespace, so one that runs up to the end of the image counts as
    // cut off.
    if (reader->position + n >= reader->length)
        return TLV_SED_ERR_MODEL_TOKEN;
    std::memcpy(word, reader->image + reader->position, n);
    word[n] = '\0';
    reader->position += n;
    return 1;
}

int32_t sed_expect_tag(SED_TOKEN_READER *reader, const char *tag)
{
    char word[kSedWordBytes];
    const int32_t status = sed_read_word(reader, word);
    if (status != 1)
        return status;
    return std::strcmp(word, tag) == 0 ? 1 : TLV_SED_ERR_MODEL_TOKEN;
}

// A field takes 5 bytes, the marker and 4 value bytes, and needs no whitespace before the next
// field. On failure the cursor has moved past leading whitespace at most.
int32_t sed_read_int(SED_TOKEN_READER *reader, int32_t *value)
{
    if (!skipSpace(reader) || reader->image[reader->position] != kIntMarker || remaining(reader) < 5)
        return TLV_SED_ERR_MODEL_TOKEN;
    *value = readLe32(reader->image + reader->position + 1);
    reader->position += 5;
    return 1;
}

int32_t sed_read_float(SED_TOKEN_READER *reader, float *value)
{
    int32_t bits = 0;
    const int32_t status = sed_read_int(reader, &bits);
    if (status == 1)
        std::memcpy(value, &bits, sizeof(float));
    return status;
}

int32_t sed_read_tagged_float(SED_TOKEN_READER *reader, const char *tag, float *value)
{
    const int32_t status = sed_expect_tag(reader, tag);
    return status == 1 ? sed_read_float(reader, value) : status;
}

// One marker covers the whole vector: the count follows it, then bare 4-byte values. Three values
// take 5 + 12 = 17 bytes. The vector is not written unless all of them fit.
int32_t sed_read_int_vector(SED_TOKEN_READER *reader, SED_INT_VECTOR *vector)
{
    if (!skipSpace(reader) || reader->image[reader->position] != kIntMarker || remaining(reader) < 5)
        return 0;
    const int32_t count = readLe32(reader->image + reader->position + 1);
    // The earlier test for 5 remaining bytes keeps the subtraction from wrapping, and the 32-value
    // limit protects the fixed array.
    if (count < 0 || count > kSedIntVectorMax || static_cast<uint64_t>(count) * 4 > remaining(reader) - 5)
        return 0;
    for (int32_t i = 0; i < count; ++i)
        vector->values[i] = readLe32(reader->image + reader->position + 5 + 4 * i);
    vector->count = count;
    reader->position += 5 + 4 * static_cast<uint32_t>(count);
    return 1;
}

int32_t sed_begin_binary(SED_TOKEN_READER *reader)
{
    if (!skipSpace(reader) || remaining(reader) < 2)
        return TLV_SED_ERR_MODEL_TOKEN;
    // The mode stays on until the reader is opened again.
    reader->position += 2;
    reader->binary = 1;
    return 1;
}

int32_t sed_read_matrix(SED_TOKEN_READER *reader, SED_TENSOR *t)
{
    int32_t status = readArrayTag(reader, t, 2, "FM", TLV_SED_ERR_MODEL_TOKEN);
    if (status != 1)
        return status;
    const int32_t elemSize = t->elemSize;
    int32_t rows = 0;
    int32_t cols = 0;
    if ((status = sed_read_int(reader, &rows)) != 1 || (status = sed_read_int(reader, &cols)) != 1)
        return status;
    if (rows < 0 || cols < 0)
        return 0;
    // An empty matrix counts as a malformed stream, whereas a matrix too large for the tensor
    // answers 0.
    if (static_cast<int64_t>(rows) * cols <= 0)
        return TLV_SED_ERR_MODEL_TOKEN;
    // The stride set at creation is kept even when the matrix has fewer columns. Rows are packed
    // in the stream but spaced out in the tensor: 5 float columns with stride 8 read 20 bytes per
    // row and land 32 bytes apart.
    const int32_t stride = t->strides[0];
    if (static_cast<int64_t>(rows) * stride > t->capacity || cols > stride)
        return 0;
    const uint64_t rowBytes = static_cast<uint64_t>(cols) * elemSize;
    if (rowBytes * rows > remaining(reader))
        return 0;
    // The dimensions change only after every check has passed. The total size was compared with
    // the bytes left, so the row copies below cannot fail and their status is not tested.
    t->dims[0] = rows;
    t->dims[1] = cols;
    auto *data = static_cast<uint8_t *>(t->data);
    for (int32_t i = 0; i < rows; ++i)
        copyBytes(reader, data + static_cast<uint64_t>(i) * stride * elemSize, rowBytes);
    return 1;
}

int32_t sed_read_vector(SED_TOKEN_READER *reader, SED_TENSOR *t)
{
    // A tag that does not fit answers 0 here, while sed_read_matrix reports it as a token error.
    int32_t status = readArrayTag(reader, t, 1, "FV", 0);
    int32_t count = 0;
    if (status != 1 || (status = readCount(reader, t, &count)) != 1)
        return status;
    return copyBytes(reader, t->data, static_cast<uint64_t>(count) * t->elemSize);
}

// No tag word precedes the count, so the element size is checked against the tensor alone.
int32_t sed_read_int_array(SED_TOKEN_READER *reader, SED_TENSOR *t)
{
    if (t->elemSize != 4)
        return 0;
    if (!reader->binary)
        return TLV_SED_ERR_MODEL_TOKEN;
    if (t->rank != 1)
        return 0;
    int32_t count = 0;
    const int32_t status = readCount(reader, t, &count);
    if (status != 1)
        return status;
    return copyBytes(reader, t->data, static_cast<uint64_t>(count) * 4);
}
