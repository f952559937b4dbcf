// Thermal generation: decomposition then generation gives the file back byte for byte, the size
// query agrees with what the writer writes, the capacity rule, the rule rebuild from the
// inter-temperature rules and the extension-2 writer's fields.

#include "OfflineImageInternal.h"
#include "OfflineTestSupport.h"
#include "support/ThermalPicture.h"

#include <cstring>
#include <functional>

using namespace offlinetest;
using keldratest::BuiltThermal;
using keldratest::ThermalPicture;
using keldratest::ThermalPictureOptions;

namespace {

// Function name that the captured log lines must carry. The log is compared as exact name and
// message pairs, so a change to either one fails the test.
const char kGenerate[] = "Offline_Pic_Generate_V2";

// Outcome of one generation call. The code starts at -1 so that a call that never ran cannot pass
// for success, which is 0. The file is filled only on success, while length holds whatever the
// call left there.
struct Written {
    int code = -1;
    int length = 0;
    Bytes file;
    bool guardsIntact = false;
    std::vector<LogLine> log;
};

// Generation into capacity bytes followed by guard bytes.
Written generateThermal(OFFLINE_PIC_INFO &info, int capacity)
{
    // An overrun is noticed only within these 64 bytes after the capacity.
    constexpr std::size_t kGuard = 64;
    Bytes buffer(std::size_t(capacity) + kGuard, 0xA5);
    Written w;
    // The length goes both ways: the call reads the capacity from it and, on success, leaves the
    // number of bytes written.
    w.length = capacity;
    w.log = captureLog(
        [&] { w.code = Offline_Pic_Generate_V2(&info, reinterpret_cast<char *>(buffer.data()), &w.length); });
    w.guardsIntact = true;
    // The check starts at capacity, not at the returned length, because the writer may use all the
    // room it was told about.
    for (std::size_t i = std::size_t(capacity); i < buffer.size(); ++i)
        w.guardsIntact = w.guardsIntact && buffer[i] == 0xA5;
    // After a failure the length is still the capacity and the buffer may be partly written, so
    // the file stays empty.
    if (w.code == 0)
        w.file.assign(buffer.begin(), buffer.begin() + w.length);
    return w;
}

// Uses EXPECT because a gtest ASSERT cannot return from a function with a result. If the query
// refuses and leaves the length alone, the caller gets 0.
int thermalSize(const OFFLINE_PIC_INFO &info)
{
    int length = 0;
    EXPECT_EQ(Offline_Pic_Get_Size(&info, &length), 0);
    return length;
}

// The generator rebuilds the rule arrays from the inter-temperature rules, so tests that need
// exact bytes or exact sizes take them out first. The picture must still have its extend block and
// extension 2, as both are dereferenced here.
ThermalPicture withoutInterRules(ThermalPicture picture)
{
    picture.extend->extension2->interTemp.reset();
    return picture;
}

// The picture is a function, so each one is built only when the loop reaches it, under that
// variant's trace name.
struct Variant {
    const char *name;
    std::function<ThermalPicture()> picture;
};

// Files the writer is expected to reproduce exactly. None of them carries inter-temperature rules,
// either because they were removed directly or because the block holding them was.
const Variant kCanonical[] = {
    {"every block but the inter-temperature rules", [] { return withoutInterRules(keldratest::fullThermalPicture()); }},
    {"one JPEG",
     [] {
         ThermalPictureOptions options;
         options.visibleJpeg = false;
         return withoutInterRules(keldratest::fullThermalPicture(options));
     }},
    {"no extension 2",
     [] {
         ThermalPicture p = keldratest::fullThermalPicture();
         // The inter-temperature rules live inside extension 2 and go with it. Calling
         // withoutInterRules after this would dereference the block just removed.
         p.extend->extension2.reset();
         return p;
     }},
    {"remarks without images or define label",
     [] {
         ThermalPicture p = withoutInterRules(keldratest::fullThermalPicture());
         p.extend->extension2->generalEx2->images.clear();
         p.extend->extension2->generalEx2->defineLabel.reset();
         return p;
     }},
    {"mandatory blocks only",
     [] {
         ThermalPicture p = keldratest::fullThermalPicture();
         // Dropping the extend block takes extension 2 and the inter-temperature rules along, so
         // withoutInterRules is not needed here.
         p.extend.reset();
         p.fusion.reset();
         p.textRemark.reset();
         p.voiceRemark.reset();
         p.bodyParams.reset();
         p.bios.reset();
         // The temperature block itself stays and only its rules are emptied.
         p.temp->rules = {};
         return p;
     }},
};

TEST(OfflineThermalGenerate, CanonicalFilesComeBackByteForByte)
{
    for (const Variant &v : kCanonical) {
        SCOPED_TRACE(v.name);
        const BuiltThermal file = keldratest::buildThermalPicture(v.picture());
        auto decomposed = decomposeThermal(file.bytes);
        ASSERT_EQ(decomposed->code, 0);
        const int size = thermalSize(decomposed->info);
        EXPECT_EQ(size, int(file.bytes.size())) << "the size query counts what the writer writes";
        // The capacity is exactly the queried size, so a query that counts too little shows up as
        // a failed call, and a writer that goes one byte too far shows up in the guards.
        const Written w = generateThermal(decomposed->info, size);
        ASSERT_EQ(w.code, 0);
        EXPECT_TRUE(w.guardsIntact);
        // This has to stop the test on a mismatch, because the loop below indexes both files with
        // the same i.
        ASSERT_EQ(w.file.size(), file.bytes.size());
        // Comparing byte by byte gives the offset of the first difference instead of a dump of two
        // whole files.
        for (std::size_t i = 0; i < file.bytes.size(); ++i)
            ASSERT_EQ(w.file[i], file.bytes[i]) << "first difference at " << i;
    }
}

TEST(OfflineThermalGenerate, EveryCapacityTooSmallFailsWithoutWritingPastIt)
{
    const BuiltThermal file = keldratest::buildThermalPicture(withoutInterRules(keldratest::fullThermalPicture()));
    auto decomposed = decomposeThermal(file.bytes);
    ASSERT_EQ(decomposed->code, 0);
    const int size = int(file.bytes.size());
    // Starts at 1 because a length of 0 is refused by a different check, with code 33. The step of
    // 97 samples 1, 98, 195 and so on, which keeps the run short.
    for (int capacity = 1; capacity < size; capacity += 97) {
        const Written w = generateThermal(decomposed->info, capacity);
        ASSERT_EQ(w.code, 40) << capacity;
        EXPECT_EQ(w.length, capacity) << "the length stays";
        EXPECT_TRUE(w.guardsIntact) << capacity;
        EXPECT_EQ(w.log, (std::vector<LogLine>{{kGenerate, "Input parameters error = <buf out of memmory>.\n"}}));
    }
    // The step can jump over the boundary, so the last failing capacity and the first sufficient
    // one are tested by themselves.
    EXPECT_EQ(generateThermal(decomposed->info, size - 1).code, 40);
    EXPECT_EQ(generateThermal(decomposed->info, size).code, 0);
}

TEST(OfflineThermalGenerate, ArgumentChecksAndSizeQueryRefusals)
{
    // Zero-initialised, so every presence flag is off until the test sets it.
    OFFLINE_PIC_INFO *info = new OFFLINE_PIC_INFO{};
    char buffer[16];
    int length = 16;
    captureLog([&] {
        EXPECT_EQ(Offline_Pic_Generate_V2(info, nullptr, &length), 32);
        // Each call has one wrong argument. The length is set to 0 for this call and restored to
        // 16 afterwards, so the next refusal comes from the null record and not from the length.
        length = 0;
        EXPECT_EQ(Offline_Pic_Generate_V2(info, buffer, &length), 33);
        length = 16;
        EXPECT_EQ(Offline_Pic_Generate_V2(nullptr, buffer, &length), 36);
        EXPECT_EQ(Offline_Pic_Get_Size(nullptr, &length), 36);
        EXPECT_EQ(Offline_Pic_Get_Size(info, nullptr), 36);
    });
    info->has_extend_info_flag = 1;
    info->offline_extend_info.has_extend_param_ex2_flag = 1;
    info->has_inter_temp_param_flag = 1;
    // A recognisable value that shows whether a refused query touched its output.
    length = 123;
    EXPECT_EQ(Offline_Pic_Get_Size(info, &length), 9);
    EXPECT_EQ(length, 123) << "nothing written";
    info->has_thermal_JPEG_flag = 1;
    info->thermal_JPEG.length = 10;
    length = 1000;
    // The inner check takes the return code and the outer one requires exactly one log line for
    // the refusal.
    EXPECT_EQ(captureLog([&] { EXPECT_EQ(Offline_Pic_Generate_V2(info, buffer, &length), 36); }).size(), 1u)
        << "a JPEG flagged without its bytes";
    // The test uses only EXPECT, so this line is reached even when a check fails.
    delete info;
}

// The size query's own figures beside what the writer writes: a client file of length 0 is counted
// as 28 bytes and not written; a presence flag counts only when it is 1, so a visible JPEG flagged 2
// is neither counted nor written.
TEST(OfflineThermalGenerate, SizeQueryFigures)
{
    // The change edits the decomposed record and returns how many bytes the written file loses.
    // The last field is how far the size query then exceeds the written length.
    struct Case {
        const char *what;
        std::function<int(OFFLINE_PIC_INFO &)> change; // the bytes it takes out of the file
        int countedBeyondWritten;
    };
    const Case cases[] = {
        {"a client fusion file of length 0",
         [](OFFLINE_PIC_INFO &info) {
             // The length must be read before it is cleared. For a client file of L bytes the
             // written file loses L + 28, while the query drops by only L, which leaves the 28
             // expected below.
             const int length = int(info.extend_info.client_fusion_bin.length);
             info.extend_info.client_fusion_bin.length = 0;
             return length + 28;
         },
         28},
        {"a visible JPEG flagged 2",
         [](OFFLINE_PIC_INFO &info) {
             info.has_visible_JPEG_flag = 2;
             return int(info.visible_JPEG.length);
         },
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Built and decomposed afresh for each case, since the change modifies the record.
        const BuiltThermal file = keldratest::buildThermalPicture(withoutInterRules(keldratest::fullThermalPicture()));
        auto decomposed = decomposeThermal(file.bytes);
        ASSERT_EQ(decomposed->code, 0);
        OFFLINE_PIC_INFO &info = decomposed->info;
        const int full = thermalSize(info);
        const int removed = c.change(info);
        // Makes sure the change removed real content. An already empty client file would give
        // exactly 28 and an absent JPEG 0, and the case would then prove nothing.
        ASSERT_GT(removed, 28);
        EXPECT_EQ(thermalSize(info), full - removed + c.countedBeyondWritten);
        // The capacity is larger than needed here, so the returned length has to be the bytes
        // written and not the capacity passed in.
        const Written w = generateThermal(info, full);
        ASSERT_EQ(w.code, 0);
        EXPECT_EQ(w.length, full - removed);
    }
}

TEST(OfflineThermalGenerate, RuleArraysAreRebuiltFromTheInterTemperatureRules)
{
    const BuiltThermal file = keldratest::buildThermalPicture(keldratest::fullThermalPicture());
    auto decomposed = decomposeThermal(file.bytes);
    ASSERT_EQ(decomposed->code, 0);
    OFFLINE_PIC_INFO &info = decomposed->info;
    const int size = thermalSize(info);
    // Generation also modifies the record it is given: the counts and rule arrays checked below
    // are read from info after this call.
    const Written first = generateThermal(info, size);
    ASSERT_EQ(first.code, 0);
    // The size was queried before the arrays were rebuilt, so it is only required to be large
    // enough, not exact.
    EXPECT_LE(first.length, size);
    EXPECT_EQ((std::vector<uint32_t>{info.point_rule_cnt, info.line_rule_cnt, info.polygon_rule_cnt,
                                     info.ellipse_rule_cnt}),
              (std::vector<uint32_t>{1, 1, 1, 1}));
    const OFFLINE_TEMP_RULE &spot = info.point_rules[0];
    EXPECT_STREQ(spot.name, "Spot");
    // Dividing by 8192, a power of two, is exact in float, so plain equality works here.
    EXPECT_EQ(spot.emissivity, 0.949951171875f) << "7782 / 8192";
    EXPECT_EQ(spot.distance, 3.0f);
    EXPECT_EQ(spot.reflect_temp, 20.0f);
    // The expected point goes through the conversion function itself, with mode 1 turning pixels
    // into normalised units. This checks that the rebuild applies the conversion with an 8 x 6
    // size; NormalisationOfRulePoints checks the arithmetic.
    OFFLINE_POINT expected{100, 200};
    ASSERT_EQ(off_coord_normal_raw_point(&expected, 8, 6, 1), 0);
    EXPECT_EQ(spot.points[0].x, expected.x) << "pixel points normalised for the arrays";
    EXPECT_EQ(spot.points[0].y, expected.y);
    EXPECT_STREQ(info.line_rules[0].name, "Line");
    EXPECT_STREQ(info.polygon_rules[0].name, "Area");
    EXPECT_STREQ(info.ellipse_rules[0].name, "Oval");

    // The written file reads back into the same record and writes the same bytes again.
    auto again = decomposeThermal(first.file);
    ASSERT_EQ(again->code, 0);
    // The size is queried again from the new record, because the rebuilt rules may change it.
    const Written second = generateThermal(again->info, thermalSize(again->info));
    ASSERT_EQ(second.code, 0);
    EXPECT_EQ(second.file, first.file);
}

TEST(OfflineThermalGenerate, ExtensionTwoFields)
{
    ThermalPicture picture = keldratest::fullThermalPicture();
    // Without images the payload is the 560 bytes in front of the label plus the label itself,
    // which makes the 570 below predictable.
    picture.extend->extension2->generalEx2->images.clear();
    picture.extend->extension2->generalEx2->defineLabel = Bytes(10, 'x');
    auto &rules = picture.extend->extension2->interTemp->rules;
    // The second value of each rule is its enable flag, so "abc" is written and "off" is dropped.
    rules = {{0x30, 1, 2, 0x0D, "abc", 8192, 8192, 0, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
             {0x31, 0, 2, 0, "off", 8192, 8192, 0, {{1, 1}}}};
    const BuiltThermal file = keldratest::buildThermalPicture(picture);
    auto decomposed = decomposeThermal(file.bytes);
    ASSERT_EQ(decomposed->code, 0);
    const Written w = generateThermal(decomposed->info, thermalSize(decomposed->info));
    ASSERT_EQ(w.code, 0);
    auto written = decomposeThermal(w.file);
    ASSERT_EQ(written->code, 0);
    const OFFLINE_PIC_INFO &info = written->info;
    EXPECT_EQ(info.general_info_ex2.uTextAnnotationSize, 10u);
    const unsigned char *text = reinterpret_cast<const unsigned char *>(info.general_info_ex2.define_label_text);
    // Steps back from the label to the start of the payload. This works only because the
    // decomposed pointer refers to the file bytes, so the object called written must stay alive
    // while it is used.
    const unsigned char *payload = text - 560;
    uint32_t v;
    // Copied with memcpy because the fields need not be aligned in the file. Offset 440 holds the
    // label's size and 444 its position in the payload.
    std::memcpy(&v, payload + 440, 4);
    EXPECT_EQ(v, 10u);
    std::memcpy(&v, payload + 444, 4);
    EXPECT_EQ(v, 560u);
    // The 28-byte block header sits directly before the payload, with its length field 4 bytes in.
    // The length is 560 + 10 = 570.
    std::memcpy(&v, payload - 28 + 4, 4);
    EXPECT_EQ(v, 570u) << "the header's length field";
    EXPECT_EQ(info.inter_temp_param.uRuleCount, 1) << "the disabled rule is not written, nor counted";
    const OFFLINE_INTER_TEMP_RULE &rule = info.inter_temp_param.rules[0];
    EXPECT_STREQ(rule.name, "abc");
    EXPECT_EQ(rule.point_count, 4u);
}
TEST(OfflineThermalGenerate, WriteInfoChangesTheDiagnosisResultInPlace)
{
    const BuiltThermal file = keldratest::buildThermalPicture(withoutInterRules(keldratest::fullThermalPicture()));
    Bytes buffer = file.bytes;
    int length = int(buffer.size());
    const int value = 0x1234567;
    captureLog([&] {
        // Selector 0 addresses the diagnosis result. The buffer serves as both input and output,
        // hence the working copy.
        EXPECT_EQ(Offline_Pic_Write_info(reinterpret_cast<char *>(buffer.data()), &length, 0, &value), 0);
    });
    EXPECT_EQ(length, int(file.bytes.size()));
    Bytes expected = file.bytes;
    // The block's start, plus its 28-byte header, plus the field's offset of 2432 in the payload.
    const std::size_t diag = file.blocks.at("HPRG") + 28 + 2432;
    std::memcpy(expected.data() + diag, &value, 4);
    EXPECT_EQ(buffer, expected) << "only diag_result changed";

    // Another selector rewrites the file unchanged; without the diagnosis block the value goes nowhere.
    length = int(buffer.size());
    EXPECT_EQ(Offline_Pic_Write_info(reinterpret_cast<char *>(buffer.data()), &length, 3, &value), 0);
    // Compared with expected and not with the original file, because the buffer still holds the
    // value from the first call.
    EXPECT_EQ(buffer, expected);
    ThermalPicture noDiagnosis = withoutInterRules(keldratest::fullThermalPicture());
    noDiagnosis.extend->diagnosis.reset();
    const Bytes plain = keldratest::buildThermalPicture(noDiagnosis).bytes;
    buffer = plain;
    length = int(buffer.size());
    captureLog([&] {
        // The call reports success although there is no block to take the value, so the return
        // code does not prove that anything was stored.
        EXPECT_EQ(Offline_Pic_Write_info(reinterpret_cast<char *>(buffer.data()), &length, 0, &value), 0);
    });
    EXPECT_EQ(buffer, plain);
}

TEST(OfflineThermalGenerate, WriteInfoLeavesTheBufferAloneWhenTheNewFileIsLonger)
{
    ThermalPicture picture = withoutInterRules(keldratest::fullThermalPicture());
    picture.trailer = false; // the writer always adds the trailer
    const Bytes original = keldratest::buildThermalPicture(picture).bytes;
    Bytes buffer = original;
    // The length is the size of the input and also the room for the result, so a rewritten file
    // that needs more bytes is refused with 6.
    int length = int(buffer.size());
    const int value = 1;
    captureLog([&] {
        EXPECT_EQ(Offline_Pic_Write_info(reinterpret_cast<char *>(buffer.data()), &length, 0, &value), 6);
    });
    EXPECT_EQ(length, int(original.size()));
    EXPECT_EQ(buffer, original);
    // Filler that cannot be read as a picture, which gives a different code from the one for lack
    // of room.
    Bytes garbage(100, 0x11);
    length = 100;
    captureLog([&] {
        EXPECT_EQ(Offline_Pic_Write_info(reinterpret_cast<char *>(garbage.data()), &length, 0, &value), 5);
    });
    EXPECT_EQ(captureLog([&] { EXPECT_EQ(Offline_Pic_Write_info(nullptr, &length, 0, &value), 32); }).size(), 1u);
}

} // namespace
