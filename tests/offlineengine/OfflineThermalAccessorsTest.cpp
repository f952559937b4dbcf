// Accessors of a thermal file held in memory: the additional information by kind, the
// temperatures behind the raw pixels (against a numpy computation of the same words), the no-op
// exports.

#include "OfflineTestSupport.h"
#include "support/AcousticPictureBuilder.h"
#include "support/ThermalPicture.h"

#include <cstdio>
#include <cstring>
#include <sstream>

using namespace offlinetest;
using keldratest::BuiltThermal;
using keldratest::ThermalPicture;
using keldratest::ThermalPictureOptions;

namespace {

// Builds the full picture 16 pixels wide. The change runs before the file is laid out, so the
// builder's offsets fit the changed picture; the raw offsets used below rely on this width.
BuiltThermal wideFile(std::function<void(ThermalPicture &)> change = nullptr)
{
    ThermalPictureOptions options;
    options.width = 16;
    ThermalPicture picture = keldratest::fullThermalPicture(options);
    if (change)
        change(picture);
    return keldratest::buildThermalPicture(picture);
}

// Output of kinds 1 and 2 as the library writes it. On a 64-bit platform the four bytes of
// untouched are the gap that would align the pointer anyway, so naming them lets the test see a
// write there.
struct RemarkOut {
    uint8_t info[16];
    uint32_t length;
    uint32_t untouched;
    const char *address;
};

// Returns the code alone and drops the log. The buffer dies on return, so an address left in
// output must not be followed afterwards, just compared with null; tests that read through an
// address keep their own ExactBuffer.
int additional(const Bytes &bytes, int kind, void *output)
{
    ExactBuffer buffer(bytes);
    int code = -1;
    captureLog([&] { code = Offline_Pic_Get_Additional_Info(buffer.data(), buffer.size(), kind, output); });
    return code;
}

TEST(OfflineThermalAccessors, AdditionalInformationByKind)
{
    const ThermalPicture picture = [] {
        ThermalPictureOptions options;
        options.width = 16;
        return keldratest::fullThermalPicture(options);
    }();
    const BuiltThermal file = keldratest::buildThermalPicture(picture);
    // Outlives the calls below, whose remark addresses point into it.
    ExactBuffer buffer(file.bytes);
    RemarkOut remark{};
    remark.untouched = 0x5A5A5A5A;
    ASSERT_EQ(Offline_Pic_Get_Additional_Info(buffer.data(), buffer.size(), 1, &remark), 0);
    EXPECT_EQ(std::memcmp(remark.info, picture.voiceRemark->info.data(), 16), 0);
    EXPECT_EQ(bytesAt(remark.address, remark.length), picture.voiceRemark->file);
    EXPECT_EQ(remark.untouched, 0x5A5A5A5Au);
    ASSERT_EQ(Offline_Pic_Get_Additional_Info(buffer.data(), buffer.size(), 2, &remark), 0);
    EXPECT_EQ(bytesAt(remark.address, remark.length), picture.textRemark->file);
    uint8_t device[124] = {};
    ASSERT_EQ(Offline_Pic_Get_Additional_Info(buffer.data(), buffer.size(), 3, device), 0);
    EXPECT_EQ(std::memcmp(device, picture.deviceInfo->data(), 124), 0);
    OFFLINE_TEMP_PARAM temp{};
    ASSERT_EQ(Offline_Pic_Get_Additional_Info(buffer.data(), buffer.size(), 4, &temp), 0);
    EXPECT_EQ(temp.emission_ratio, 0.95f);

    // The fill value shows the difference between an absent block, where the call succeeds and
    // writes nothing, and a block of an older version, where it succeeds and clears the output.
    uint8_t untouched[32];
    std::memset(untouched, 0x77, sizeof untouched);
    EXPECT_EQ(additional(wideFile([](ThermalPicture &p) { p.voiceRemark.reset(); }).bytes, 1, untouched), 0);
    EXPECT_EQ(untouched[0], 0x77) << "an absent voice remark leaves the output alone";
    BuiltThermal textV1 = file;
    textV1.putU32(file.blocks.at("IRET") + 8, 1);
    // The length is preset to 5 and the address is still set from the earlier text remark, so 0
    // and null can come just from this call.
    remark.length = 5;
    EXPECT_EQ(additional(textV1.bytes, 2, &remark), 0);
    EXPECT_EQ(remark.length, 0u);
    EXPECT_EQ(remark.address, nullptr);
    BuiltThermal wrongType = file;
    // The first byte of a directory entry is its type. A mismatch gives 102, apart from the 42 for
    // a file without usable thermal data.
    wrongType.bytes[file.entry(1)] = 3;
    EXPECT_EQ(additional(wrongType.bytes, 3, device), 102);
    EXPECT_EQ(additional(file.bytes, 5, device), 41);
    // The same unknown kind gives 41 on the whole file but 42 on its JPEG part, so the file is
    // judged before the kind.
    EXPECT_EQ(additional(Bytes(file.bytes.begin(), file.bytes.begin() + std::ptrdiff_t(file.raw)), 5, device), 42);
    const Bytes acoustic = keldratest::AcousticPictureBuilder(keldratest::fullAcousticPicture()).build().bytes;
    for (int kind = 1; kind <= 4; ++kind)
        EXPECT_EQ(additional(acoustic, kind, device), 42) << kind;
    EXPECT_EQ(additional(file.bytes, 1, nullptr), 32);
    EXPECT_EQ(captureLog([&] { EXPECT_EQ(Offline_Pic_Get_Additional_Info(buffer.data(), 0, 1, device), 33); }).size(),
              1u);
}

// The words behind the pixels and what numpy makes of them.
std::vector<float> numpyValues(const std::vector<uint32_t> &environment, const std::vector<uint16_t> &magnitudes)
{
    // Has a Python process do the arithmetic in numpy, so the expected values don't come from C++
    // code that could share a mistake with the library. Results come back in the order given,
    // environment words first, then magnitudes.
    std::ostringstream script;
    script << "import numpy as np\n"
           << "for u in [";
    for (uint32_t u : environment)
        script << u << ",";
    script << "]: print(repr(float(np.float32(u) / np.float32(1000))))\n"
           << "for w in [";
    for (uint16_t w : magnitudes)
        script << w << ",";
    // The low 13 bits are fiftieths and bit 0x2000 is the sign; higher bits are ignored. So 0x2064
    // is -100 / 50 = -2, 0xC064 is 2, and 0x2000 is negative zero, which compares equal to 0.
    script << "]:\n"
           << "    v = np.float32(w & 0x1FFF) / np.float32(50)\n"
           << "    print(repr(float(-v if w & 0x2000 else v)))\n";
    // The script stands in single quotes for the shell, so it must not contain one itself.
    const std::string command = "/usr/bin/python3 -c '" + script.str() + "'";
    FILE *pipe = popen(command.c_str(), "r");
    std::vector<float> values;
    double v;
    // repr prints enough digits to get the same float back. Reading stops at the first thing that
    // is no number, so a failed script gives a short list, which the size check in the caller
    // catches.
    while (pipe && std::fscanf(pipe, "%lf", &v) == 1)
        values.push_back(float(v));
    EXPECT_EQ(pipe ? pclose(pipe) : -1, 0);
    return values;
}

TEST(OfflineThermalAccessors, RawAdditionalTemperatures)
{
    const std::vector<uint32_t> environment = {25300, 0, 999, 123456789, 4294967295u};
    const std::vector<uint16_t> words = {0x2064, 0x0064, 0xC064, 0x3FFF, 0x1FFF, 0x2000, 0, 0x8001};
    const std::vector<float> expected = numpyValues(environment, words);
    ASSERT_EQ(expected.size(), environment.size() + words.size());
    // 16 * 6 pixels of two bytes make 192 bytes, and the additional rows follow them.
    const std::size_t pixels = 16 * 6 * 2;
    std::size_t e = 0;
    for (uint32_t u : environment) {
        BuiltThermal file = wideFile();
        // One row of 16 words is 32 bytes, so this is byte 16 of the second additional row, 284
        // bytes after file.raw.
        file.putU32(file.raw + 44 + pixels + 32 + 16, u);
        ExactBuffer buffer(file.bytes);
        float value = -7.0f;
        ASSERT_EQ(Offline_Pic_Get_Raw_Adddata(buffer.data(), buffer.size(), 1, &value), 0);
        EXPECT_EQ(value, expected[e++]) << "ENVIRTEMP " << u;
    }
    for (uint16_t w : words) {
        BuiltThermal file = wideFile();
        for (int kind : {2, 3}) {
            // Kind 2 takes the second word of the first additional row and kind 3 the first. Both
            // are stored low byte first, and both must give the same expected value, so e moves on
            // after the inner loop.
            const std::size_t at = file.raw + 44 + pixels + (kind == 2 ? 2 : 0);
            file.bytes[at] = uint8_t(w);
            file.bytes[at + 1] = uint8_t(w >> 8);
            ExactBuffer buffer(file.bytes);
            float value = -7.0f;
            ASSERT_EQ(Offline_Pic_Get_Raw_Adddata(buffer.data(), buffer.size(), kind, &value), 0);
            EXPECT_EQ(value, expected[e]) << "word " << w << " kind " << kind;
        }
        ++e;
    }
    const BuiltThermal file = wideFile();
    ExactBuffer buffer(file.bytes);
    float value = -7.0f;
    EXPECT_EQ(Offline_Pic_Get_Raw_Adddata(buffer.data(), buffer.size(), 4, &value), 0);
    EXPECT_EQ(value, 0.0f) << "LENTEMP";
    captureLog([&] {
        EXPECT_EQ(Offline_Pic_Get_Raw_Adddata(buffer.data(), buffer.size(), 0, &value), 41);
        EXPECT_EQ(Offline_Pic_Get_Raw_Adddata(nullptr, buffer.size(), 1, &value), 32);
        EXPECT_EQ(Offline_Pic_Get_Raw_Adddata(buffer.data(), 0, 1, &value), 33);
        BuiltThermal lying = file;
        // Sets two size fields of the raw header to their maximum, which puts the additional rows
        // far outside the file; the call must refuse instead of reading there.
        lying.putU32(file.raw + 4 + 8, 0xFFFFFFFFu);
        lying.putU32(file.raw + 4 + 12, 0xFFFFFFFFu);
        ExactBuffer lyingBuffer(lying.bytes);
        EXPECT_EQ(Offline_Pic_Get_Raw_Adddata(lyingBuffer.data(), lyingBuffer.size(), 3, &value), 42)
            << "additional rows past the raw data";
        const Bytes jpegOnly(file.bytes.begin(), file.bytes.begin() + std::ptrdiff_t(file.raw));
        ExactBuffer jpegBuffer(jpegOnly);
        EXPECT_EQ(Offline_Pic_Get_Raw_Adddata(jpegBuffer.data(), jpegBuffer.size(), 3, &value), 42);
    });
}

// Every prefix of a file: the accessors answer a code and read nothing outside the prefix.
TEST(OfflineThermalAccessors, TruncatedAtEveryLength)
{
    ThermalPicture picture = [] {
        ThermalPictureOptions options;
        options.width = 16;
        return keldratest::fullThermalPicture(options);
    }();
    // Each length copies and reads its prefix anew, so the work grows with the square of the file
    // size; dropping the extend block keeps the file short.
    picture.extend.reset();
    const BuiltThermal file = keldratest::buildThermalPicture(picture);
    unsigned char output[124];
    for (std::size_t length = 1; length <= file.bytes.size(); ++length) {
        ExactBuffer buffer(Bytes(file.bytes.begin(), file.bytes.begin() + std::ptrdiff_t(length)));
        captureLog([&] {
            for (int kind = 1; kind <= 4; ++kind) {
                const int info = Offline_Pic_Get_Additional_Info(buffer.data(), buffer.size(), kind, output);
                // ASSERT_TRUE leaves just the lambda, so the loop over lengths goes on after a
                // failure. Code 0 is allowed because a block may lie wholly inside the prefix.
                ASSERT_TRUE(info == 0 || info == 42 || info == 102) << length << " kind " << kind << ": " << info;
                float value = 0.0f;
                const int raw = Offline_Pic_Get_Raw_Adddata(buffer.data(), buffer.size(), kind, &value);
                ASSERT_TRUE(raw == 0 || raw == 42) << length << " kind " << kind << ": " << raw;
            }
        });
    }
}

TEST(OfflineThermalAccessors, NoOperationExportsAnswerZero)
{
    // One array serves as input and output of all eight calls, so a write by an earlier call would
    // still be there at the end.
    char bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(Offline_Pic_Get_CalibrationInfo(bytes, 8, bytes), 0);
    EXPECT_EQ(Offline_Pic_Get_CoordinateInfo(bytes, 8, bytes), 0);
    EXPECT_EQ(Offline_Pic_Get_RawData(bytes, 8, bytes), 0);
    EXPECT_EQ(Offline_Pic_Get_TempParamInfo(bytes, 8, bytes), 0);
    EXPECT_EQ(Offline_Pic_Get_ThmJPEG(bytes, 8, bytes), 0);
    EXPECT_EQ(Offline_Pic_Get_VisJPEG(bytes, 8, bytes), 0);
    EXPECT_EQ(Offline_Pic_Set_ThmJPEG(bytes, 8, bytes, bytes), 0);
    EXPECT_EQ(Offline_Pic_Set_VisJPEG(bytes, 8, bytes, bytes), 0);
    EXPECT_EQ(bytes[7], 8) << "nothing touched";
}

} // namespace
