// The token reader of sound-event model images: every token kind at its limits, and never a read
// past the image's end (the sanitizer builds hold it to that).

#include "engines/sed/sed_token_reader.h"
#include "support/SedModelWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace enginetest {
namespace {

// The image in a buffer of exactly its size, so that a read past its end is an overflow.
struct Image {
    // The parameter hides the member in the initializer, but data() and size() read the member,
    // which is filled by then. The reader gets a pointer into that buffer, so bytes must not be
    // changed afterwards.
    explicit Image(std::vector<uint8_t> bytes) : bytes(std::move(bytes)) { sed_reader_open(&reader, data(), size()); }
    const uint8_t *data() const { return bytes.empty() ? nullptr : bytes.data(); }
    uint32_t size() const { return static_cast<uint32_t>(bytes.size()); }
    std::vector<uint8_t> bytes;
    SED_TOKEN_READER reader{};
};

TEST(SedTokenReader, WordsAndInts)
{
    int32_t value = 0;
    char word[kSedWordBytes];
    // An integer is the marker byte 0x04 and then four bytes, lowest first. Here the marker is
    // wrong though the length is right; the next image has the right marker but one byte too few.
    Image marker5({0x05, 1, 0, 0, 0});
    EXPECT_EQ(sed_read_int(&marker5.reader, &value), TLV_SED_ERR_MODEL_TOKEN);
    Image cut({' ', 0x04, 1, 0, 0});
    EXPECT_EQ(sed_read_int(&cut.reader, &value), TLV_SED_ERR_MODEL_TOKEN);
    Image good(testsupport::SedTokenWriter().intField(-7).bytes());
    EXPECT_EQ(sed_read_int(&good.reader, &value), TLV_SED_OK);
    EXPECT_EQ(value, -7);

    // 127 letters is the longest word accepted, and the result must end in a zero for the
    // std::string comparison to work. One letter more is refused.
    Image w127(testsupport::SedTokenWriter().word(std::string(127, 'a')).bytes());
    EXPECT_EQ(sed_read_word(&w127.reader, word), TLV_SED_OK);
    EXPECT_EQ(std::string(word), std::string(127, 'a'));
    Image w128(testsupport::SedTokenWriter().word(std::string(128, 'a')).bytes());
    EXPECT_EQ(sed_read_word(&w128.reader, word), TLV_SED_ERR_MODEL_TOKEN);
    Image toEnd({'a', 'b'});
    EXPECT_EQ(sed_read_word(&toEnd.reader, word), TLV_SED_ERR_MODEL_TOKEN) << "a word must end in a blank";

    // After the tag only blanks are left: both readers must stop at the end of the image and
    // report an error, also when one follows the other's failure.
    Image trailing(testsupport::SedTokenWriter().word("<Tag>").raw({' ', '\n', '\t'}).bytes());
    EXPECT_EQ(sed_expect_tag(&trailing.reader, "<Tag>"), TLV_SED_OK);
    EXPECT_EQ(sed_read_word(&trailing.reader, word), TLV_SED_ERR_MODEL_TOKEN);
    EXPECT_EQ(sed_read_int(&trailing.reader, &value), TLV_SED_ERR_MODEL_TOKEN);
    // Same length and only one letter different, so the comparison has to cover the whole tag.
    Image other(testsupport::SedTokenWriter().word("<Tog>").bytes());
    EXPECT_EQ(sed_expect_tag(&other.reader, "<Tag>"), TLV_SED_ERR_MODEL_TOKEN);
    Image empty({});
    EXPECT_EQ(sed_read_word(&empty.reader, word), TLV_SED_ERR_MODEL_TOKEN);
}

TEST(SedTokenReader, IntVectorsAndTheBinaryMarker)
{
    SED_INT_VECTOR v{};
    // 32 values is the limit; the next image goes one over it.
    Image thirtyTwo(testsupport::SedTokenWriter().intVector(std::vector<int32_t>(32, 3)).bytes());
    EXPECT_EQ(sed_read_int_vector(&thirtyTwo.reader, &v), TLV_SED_OK);
    EXPECT_EQ(v.count, 32);
    Image thirtyThree(testsupport::SedTokenWriter().intVector(std::vector<int32_t>(33, 3)).bytes());
    EXPECT_EQ(sed_read_int_vector(&thirtyThree.reader, &v), 0) << "a vector beyond 32 values is refused";
    std::vector<uint8_t> lying = testsupport::SedTokenWriter().intVector({1, 2}).bytes();
    // Byte 1 is the low byte of the count. It now claims 3 values where only 2 follow, so a reader
    // that believed it would run past the end.
    lying[1] = 3;
    Image liar(lying);
    EXPECT_EQ(sed_read_int_vector(&liar.reader, &v), 0);
    // A lone integer field stands where the count belongs, which makes the count -1.
    Image negative(testsupport::SedTokenWriter().intField(-1).bytes());
    EXPECT_EQ(sed_read_int_vector(&negative.reader, &v), 0);

    Image one({' ', 'B'});
    EXPECT_EQ(sed_begin_binary(&one.reader), TLV_SED_ERR_MODEL_TOKEN) << "two marker bytes must remain";
    // The marker is two bytes after the blank, 0 and 'B'. Reading it switches the reader to binary
    // mode, which the array readers require.
    Image two({' ', 0, 'B'});
    EXPECT_EQ(sed_begin_binary(&two.reader), TLV_SED_OK);
    EXPECT_EQ(two.reader.binary, 1);
}

// A single tensor with its own memory, whose shape sets the room a read may fill.
struct Tensor {
    Tensor(SED_SHAPE shape, int32_t elemSize) : storage(1 << 12)
    {
        // The arena can be local: the tensor it hands out lives in storage, which lasts as long as
        // this struct.
        SED_ARENA arena;
        sed_arena_open(&arena, storage.data() + (128 - reinterpret_cast<uintptr_t>(storage.data()) % 128) % 128,
                       storage.size() - 128);
        EXPECT_EQ(sed_tensor_create(&arena, shape, elemSize, true, &t), TLV_SED_OK);
    }
    std::vector<uint8_t> storage;
    SED_TENSOR *t = nullptr;
};

// Values run from 1 to n, so each gives its position, and none can be mistaken for zeroed padding.
std::vector<float> counting(int n)
{
    std::vector<float> v;
    for (int i = 0; i < n; ++i)
        v.push_back(static_cast<float>(i + 1));
    return v;
}

// Puts the binary marker before the tokens and reads it, so the reader stands at the first array
// token. Returning the image is fine because moving a vector keeps its heap buffer, and the
// reader's pointer stays valid.
Image binary(testsupport::SedTokenWriter w)
{
    Image image(testsupport::SedTokenWriter().binaryMarker().raw(w.bytes()).bytes());
    EXPECT_EQ(sed_begin_binary(&image.reader), TLV_SED_OK);
    return image;
}

TEST(SedTokenReader, MatricesAndVectors)
{
    // The tensor offers 4 by 8 and the read shrinks its dims to 3 by 5. Rows still start every 8
    // floats, so the sixth value lands at index 8 and the eleventh at 16.
    Tensor m(sed_shape(4, 8), 4);
    Image fm35 = binary(testsupport::SedTokenWriter().matrix(3, 5, counting(15)));
    ASSERT_EQ(sed_read_matrix(&fm35.reader, m.t), TLV_SED_OK);
    EXPECT_EQ(m.t->dims[0], 3);
    EXPECT_EQ(m.t->dims[1], 5);
    EXPECT_EQ(sed_f32(m.t)[0], 1.0f);
    EXPECT_EQ(sed_f32(m.t)[8], 6.0f);
    EXPECT_EQ(sed_f32(m.t)[16], 11.0f);
    EXPECT_EQ(sed_f32(m.t)[5], 0.0f) << "padding stays zero";

    Tensor big(sed_shape(4, 8), 4);
    // Five rows don't fit the four that the tensor has.
    Image fm55 = binary(testsupport::SedTokenWriter().matrix(5, 5, counting(25)));
    EXPECT_EQ(sed_read_matrix(&fm55.reader, big.t), 0);
    EXPECT_EQ(big.t->dims[0], 4) << "a refused read leaves the dims";

    // Q8V data has one byte per element, so a tensor of 4-byte elements must be refused. The same
    // bytes are accepted by the 1-byte tensor below.
    Image q8v = binary(testsupport::SedTokenWriter().word("Q8V").intField(1).intField(4).raw({1, 2, 3, 4}));
    EXPECT_EQ(sed_read_matrix(&q8v.reader, big.t), TLV_SED_ERR_MODEL_TOKEN);
    Tensor bytes(sed_shape(2, 4), 1);
    Image q8vBytes = binary(testsupport::SedTokenWriter().word("Q8V").intField(1).intField(4).raw({1, 2, 3, 4}));
    EXPECT_EQ(sed_read_matrix(&q8vBytes.reader, bytes.t), TLV_SED_OK);
    EXPECT_EQ(static_cast<uint8_t *>(bytes.t->data)[3], 4);

    std::vector<uint8_t> shortData = testsupport::SedTokenWriter().matrix(2, 2, counting(4)).bytes();
    // Drops the last byte of the last float: the sizes still promise four values, but the data
    // ends early.
    shortData.resize(shortData.size() - 1);
    Image cut = binary(testsupport::SedTokenWriter().raw(shortData));
    EXPECT_EQ(sed_read_matrix(&cut.reader, big.t), 0);

    // A matrix may be smaller than its tensor, but 4 values are refused for a vector of 3.
    Tensor v(sed_shape(3), 4);
    Image fv = binary(testsupport::SedTokenWriter().vector(counting(3)));
    EXPECT_EQ(sed_read_vector(&fv.reader, v.t), TLV_SED_OK);
    EXPECT_EQ(sed_f32(v.t)[2], 3.0f);
    Image fv4 = binary(testsupport::SedTokenWriter().vector(counting(4)));
    EXPECT_EQ(sed_read_vector(&fv4.reader, v.t), 0) << "a vector of another length";
    // The same bytes that were read above, only without the marker in front.
    Image textMode(testsupport::SedTokenWriter().vector(counting(3)).bytes());
    EXPECT_EQ(sed_read_vector(&textMode.reader, v.t), 0) << "arrays need binary mode";
}

} // namespace
} // namespace enginetest
