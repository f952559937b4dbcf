/*
 * Checks how a buffer is recognised as one of the known picture types. A 16-byte form at the very
 * end decides the type first; without one, the structure counts, meaning an HDRI block directly
 * behind the leading JPEG data. Small buffers are pieced together from JPEGs, marker texts and
 * filler, then passed to the type function, the yes-or-no function built on its result, and the
 * structure test. The forms used as trailers are also compared with the engine's own table.
 */
#include "OfflinePicIdentification.h"
#include "OfflineTestSupport.h"
#include "support/JpegFixture.h"

#include <cstring>

using namespace offlinetest;
using keldratest::JpegFixtureOptions;
using keldratest::makeJpeg;

namespace {

const Bytes kBinaryForm = {0x37, 0x66, 0x07, 0x1a, 0x12, 0x3a, 0x4c, 0x9f,
                           0xa9, 0x5d, 0x21, 0xd2, 0xda, 0x7d, 0x26, 0xbc};

// Stops before the terminating zero, so the 16-letter forms become exactly 16 bytes.
Bytes text(const char *value) { return Bytes(value, value + std::strlen(value)); }

// Takes the left side by value and appends to that copy, so chains such as jpeg() + raw +
// kBinaryForm leave their operands unchanged.
Bytes operator+(Bytes a, const Bytes &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes jpeg(bool exifThumbnail = false)
{
    JpegFixtureOptions options;
    options.exifThumbnail = exifThumbnail;
    return makeJpeg(options);
}

// The type and the yes-or-no answer are listed separately because they are not the same test: type
// 2 is recognised, yet it is not accepted as a picture.
struct TypeCase {
    const char *name;
    Bytes buffer;
    int type;
    bool picture;
};

TEST(OfflinePicIdentification, FormTableHoldsTypes245Only)
{
    // The two ends of the range come from separate calls, so the function has to return the same
    // address each time for one type.
    EXPECT_EQ(Bytes(get_offine_pic_identify_form_table(2), get_offine_pic_identify_form_table(2) + 16), kBinaryForm);
    EXPECT_EQ(Bytes(get_offine_pic_identify_form_table(4), get_offine_pic_identify_form_table(4) + 16),
              text("RADIOMETRICIMAGE"));
    EXPECT_EQ(Bytes(get_offine_pic_identify_form_table(5), get_offine_pic_identify_form_table(5) + 16),
              text("ACOUSTICDEVIMAGE"));
    for (int type : {-1, 0, 1, 3, 6, 255})
        EXPECT_EQ(get_offine_pic_identify_form_table(type), nullptr) << type;
}

TEST(OfflinePicIdentification, TellsTheTypesApart)
{
    // The zeros after HDRI fill the last 16 bytes, so no form matches there and the structure has
    // to decide.
    const Bytes raw = text("HDRI") + Bytes(40, 0);
    const TypeCase cases[] = {
        {"acoustic form at the end, whatever the rest", text("garbage") + text("ACOUSTICDEVIMAGE"), 5, true},
        {"thermal form at the end", jpeg() + text("RADIOMETRICIMAGE"), 4, true},
        {"binary form: known, but not a picture", jpeg() + raw + kBinaryForm, 2, false},
        {"exactly 16 bytes of a form", text("ACOUSTICDEVIMAGE"), 5, true},
        {"JPEG and HDRI without a trailer", jpeg() + raw, 3, true},
        {"two JPEGs and HDRI without a trailer", jpeg() + jpeg() + raw, 3, true},
        {"plain JPEG", jpeg(), 0, false},
        {"EXIF thumbnail ends the first JPEG early, so HDRI is not behind it", jpeg(true) + raw, 0, false},
        {"second FF D8 without FF D9: the magic is read at that FF D8", jpeg() + Bytes{0xFF, 0xD8} + raw, 0, false},
        {"JPEG and IDRA: the PCM block does not count", jpeg() + text("IDRA") + Bytes(88, 0), 0, false},
        {"no JPEG at all", Bytes(64, 0x11), 0, false},
    };
    for (const TypeCase &c : cases) {
        // The buffer is given its exact size, so the search for a trailer starts from the true end
        // of the data.
        const ExactBuffer buffer(c.buffer);
        int type = -1;
        captureLog([&] { type = Sub_Pic_Type_Identification(buffer.data(), buffer.size()); });
        EXPECT_EQ(type, c.type) << c.name;
        // Preset to the opposite of the expected answer, so the check cannot pass unless the call
        // sets it.
        bool picture = !c.picture;
        const auto log = captureLog([&] { picture = Offline_Pic_Identification(buffer.data(), buffer.size()); });
        EXPECT_EQ(picture, c.picture) << c.name;
        if (!c.picture) {
            // Only the last line is compared, as the structure test may have logged before it. The
            // number in it is the type found, so a binary form gives err_num=[2].
            EXPECT_EQ(log.back(), (LogLine{"Offline_Pic_Identification",
                                           "err_num=[" + std::to_string(c.type) +
                                               "]! = <Sub_Pic_Type_Identification ERR>.\n"}))
                << c.name;
        }
    }
}

TEST(OfflinePicIdentification, RefusesMissingAndShortBuffers)
{
    const char bytes[16] = {};
    const char identification[] = "Offline_Pic_Identification";
    EXPECT_EQ(captureLog([&] { EXPECT_FALSE(Offline_Pic_Identification(nullptr, 100)); }),
              (std::vector<LogLine>{{identification, "Input parameters error = <OFFLINE_PIC_BUF_ERR>.\n"}}));
    EXPECT_EQ(captureLog([&] { EXPECT_FALSE(Offline_Pic_Identification(bytes, 0)); }),
              (std::vector<LogLine>{{identification, "Input parameters error = <OFFLINE_PIC_LENGTH_ERR>.\n"}}));
    // A length below 16 cannot hold a form and is refused, negative values included. The buffer
    // itself is a JPEG followed by HDRI, so the refusal comes from the length argument and not
    // from the content.
    for (int length : {-16, -1, 1, 8, 15}) {
        const ExactBuffer shortBuffer(jpeg() + text("HDRI"));
        int type = 0;
        captureLog([&] { type = Sub_Pic_Type_Identification(shortBuffer.data(), length); });
        EXPECT_EQ(type, OFFLINE_PIC_LENGTH_ERR) << length;
        captureLog([&] { EXPECT_FALSE(Offline_Pic_Identification(shortBuffer.data(), length)) << length; });
    }
    captureLog([&] {
        // A length of 20 would pass the length check, which leaves the null buffer as the reason.
        EXPECT_EQ(Sub_Pic_Type_Identification(nullptr, 20), OFFLINE_PIC_BUF_ERR);
        EXPECT_EQ(Sub_Offline_Pic_No_Tag_Identify(nullptr, 20), OFFLINE_PIC_BUF_ERR);
        EXPECT_EQ(Sub_Offline_Pic_No_Tag_Identify(bytes, 0), OFFLINE_PIC_LENGTH_ERR);
    });
}

TEST(OfflinePicIdentification, StructureTestCodes)
{
    // These codes are finer than the types above: a plain JPEG gives 64 here but type 0 there. A
    // null line means that nothing may be logged, which separates three bytes behind the JPEG from
    // none at all, although both return 64.
    const struct {
        const char *name;
        Bytes buffer;
        int code;
        const char *line;
    } cases[] = {
        {"no FF D8", Bytes(40, 0), 50, "Input parameters error = <OFFLINE_PIC_THM_JPEG_ERR>.\n"},
        {"no FF D9", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 2}, 50, "Input parameters error = <OFFLINE_PIC_THM_JPEG_ERR>.\n"},
        {"FF D9 split by the end", Bytes{0xFF, 0xD8, 0, 0xFF}, 50,
         "Input parameters error = <OFFLINE_PIC_THM_JPEG_ERR>.\n"},
        {"nothing behind the JPEG", jpeg(), 64, "Normal JPEG file, do not have any useful thermal infomations!\n"},
        {"three bytes behind the JPEG", jpeg() + text("HDR"), 64, nullptr},
        {"HDRI behind the JPEG", jpeg() + text("HDRI"), 3, nullptr},
    };
    for (const auto &c : cases) {
        // In the split FF D9 case the last byte is FF, so looking for its partner would read
        // beyond the data.
        const ExactBuffer buffer(c.buffer);
        int code = 0;
        const auto log = captureLog([&] { code = Sub_Offline_Pic_No_Tag_Identify(buffer.data(), buffer.size()); });
        EXPECT_EQ(code, c.code) << c.name;
        if (c.line)
            EXPECT_EQ(log, (std::vector<LogLine>{{"Sub_Offline_Pic_No_Tag_Identify", c.line}})) << c.name;
        else
            EXPECT_TRUE(log.empty()) << c.name;
    }
}

} // namespace
