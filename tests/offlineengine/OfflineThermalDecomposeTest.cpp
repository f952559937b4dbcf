// Thermal decomposition against files laid out by the thermal fixture builder: every part of a full
// picture, the version and presence rules of each block, the temperature-parameter layouts, the
// extend fallbacks, and bad input (lying directories, truncation at every length) refused without
// a read outside the buffer.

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

// The two closing lines go with two codes: kFrontFailed with 53, when the JPEGs or the raw data
// are refused, and kBlocksFailed with 64, when a block behind the raw data is.
const char kDecompose[] = "Offline_Pic_Decompose_V2";
const LogLine kFrontFailed{kDecompose, "Offline_Pic_Decompose_Thm_Vis_Raw ERROR.\n"};
const LogLine kBlocksFailed{kDecompose, "Offline_Pic_Decompose_Raw_Data_Info_Header ERROR.\n"};

BuiltThermal fullFile(const ThermalPictureOptions &options = {})
{
    return keldratest::buildThermalPicture(keldratest::fullThermalPicture(options));
}

// The range must lie inside bytes; nothing here checks it.
Bytes slice(const Bytes &bytes, std::size_t from, std::size_t length)
{
    return Bytes(bytes.begin() + std::ptrdiff_t(from), bytes.begin() + std::ptrdiff_t(from + length));
}

// Overwrites four bytes of the finished file and leaves every offset as it was. memcpy is used
// because the position need not be aligned for a float.
void putF32(BuiltThermal &file, std::size_t position, float value)
{
    std::memcpy(file.bytes.data() + position, &value, 4);
}

// The version is the third 32-bit word of a block header, after the magic and the header length.
// The magic names a block that the builder recorded while laying out the file.
void setVersion(BuiltThermal &file, const char *magic, std::uint32_t version)
{
    file.putU32(file.blocks.at(magic) + 8, version);
}

TEST(OfflineThermalDecompose, ArgumentChecks)
{
    const BuiltThermal file = fullFile();
    OFFLINE_PIC_INFO *info = new OFFLINE_PIC_INFO{};
    const auto *data = reinterpret_cast<const char *>(file.bytes.data());
    // The inner EXPECT checks the code and the outer one the printed lines. Each bad argument has
    // its own code: 32 for the buffer, 33 for the length, 37 for the output.
    EXPECT_EQ(captureLog([&] { EXPECT_EQ(Offline_Pic_Decompose_V2(nullptr, 10, info), 32); }),
              (std::vector<LogLine>{{kDecompose, "Input parameters error = <OFFLINE_PIC_BUF_ERR>.\n"}}));
    EXPECT_EQ(captureLog([&] { EXPECT_EQ(Offline_Pic_Decompose_V2(data, 0, info), 33); }),
              (std::vector<LogLine>{{kDecompose, "Input parameters error = <OFFLINE_PIC_LENGTH_ERR>.\n"}}));
    EXPECT_EQ(captureLog([&] { EXPECT_EQ(Offline_Pic_Decompose_V2(data, int(file.bytes.size()), nullptr), 37); }),
              (std::vector<LogLine>{{kDecompose, "Input parameters error = <OFFLINE_PIC_OUTPUT_PIC_INFO_ERR>.\n"}}));
    // A negative length is not answered like 0: it gets past the 33 check and is refused with 53,
    // the code of the front parts.
    captureLog([&] { EXPECT_EQ(Offline_Pic_Decompose_V2(data, -5, info), 53); });
    delete info;
}

TEST(OfflineThermalDecompose, EveryPartOfAFullPicture)
{
    // The picture is kept next to the file built from it because it is the source of the expected
    // values: each part of the record is compared with what went into the builder.
    const ThermalPicture picture = keldratest::fullThermalPicture();
    const BuiltThermal file = keldratest::buildThermalPicture(picture);
    const auto result = decomposeThermal(file.bytes);
    ASSERT_EQ(result->code, 0);
    EXPECT_TRUE(result->log.empty());
    const OFFLINE_PIC_INFO &info = result->info;
    // The library read the copy inside result, so addresses in the record are compared with this
    // base and not with file.bytes.
    const char *base = result->buffer->data();

    EXPECT_EQ(info.has_thermal_JPEG_flag, 1);
    EXPECT_EQ(info.thermal_JPEG.address, base);
    EXPECT_EQ(info.thermal_JPEG.length, picture.thermalJpeg.size());
    EXPECT_EQ(info.has_visible_JPEG_flag, 1);
    // The visible JPEG starts where the thermal one ends, so its address also proves that the end
    // of the first JPEG was found exactly.
    EXPECT_EQ(info.visible_JPEG.address, base + picture.thermalJpeg.size());
    EXPECT_EQ(info.visible_JPEG.length, picture.visibleJpeg.size());
    EXPECT_EQ(info.has_rawData_flag, 1);
    EXPECT_EQ(info.ifr_raw_pack_header.w, 8u);
    EXPECT_EQ(info.rawData.raw_data_len, picture.raw.size());
    EXPECT_EQ(bytesAt(info.rawData.raw_data_address, info.rawData.raw_data_len), picture.raw);

    EXPECT_EQ(info.has_temp_info_flag, 1);
    EXPECT_EQ(info.version_info.temp_cfg_version, 0x8002);
    EXPECT_EQ(info.temp_param.emission_ratio, 0.95f);
    EXPECT_EQ(info.temp_param.enviro_temp, 23.5f);
    EXPECT_EQ(info.temp_ctrl_cfg.temprange_high_temperature, 150.0f);
    EXPECT_EQ(info.temp_ctrl_cfg.temprange_low_temperature, -20.0f);
    // Comparing raw bytes works because these record members have the layout of the file; a member
    // added or moved inside them would break the comparison.
    EXPECT_EQ(std::memcmp(&info.agc_param, picture.temp->agc.data(), 12), 0);
    EXPECT_EQ(std::memcmp(info.further_bytes, picture.temp->further.data(), 4), 0);
    // The order point, line, polygon, ellipse must match the order of picture.temp->rules, since
    // index a picks from both.
    const OFFLINE_TEMP_RULE *arrays[] = {info.point_rules, info.line_rules, info.polygon_rules, info.ellipse_rules};
    const uint32_t counts[] = {info.point_rule_cnt, info.line_rule_cnt, info.polygon_rule_cnt, info.ellipse_rule_cnt};
    for (int a = 0; a < 4; ++a) {
        // A wrong count stops the test here, before the first rule of an array that may be empty
        // is compared.
        ASSERT_EQ(counts[a], 1u) << a;
        EXPECT_EQ(std::memcmp(&arrays[a][0], picture.temp->rules[std::size_t(a)][0].data(), 92), 0) << a;
    }
    EXPECT_STREQ(info.polygon_rules[0].name, "Box");
    EXPECT_EQ(info.polygon_rules[0].point_count, 4u);

    EXPECT_EQ(info.has_device_info_flag, 1);
    EXPECT_EQ(std::memcmp(info.device_info.data, picture.deviceInfo->data(), 124), 0);
    EXPECT_EQ(info.has_fusion_info_flag, 1);
    EXPECT_EQ(info.version_info.dsp_fusion_params_version, 0x10000);
    // All 376 bytes must be unchanged, among them the two resolution indexes at 188 and 192.
    // Without an extend block these are set to 0, as FusionResolutionWithoutAnExtendBlock checks.
    EXPECT_EQ(std::memcmp(&info.dsp_fusion_params, picture.fusion->data(), 376), 0)
        << "with an extend block the resolution indexes stay";
    EXPECT_EQ(info.has_text_remark_flag, 1);
    EXPECT_EQ(bytesAt(info.text_remark_info.text_file_address, info.text_remark_info.text_file_length),
              picture.textRemark->file);
    EXPECT_EQ(info.has_audio_remark_flag, 1);
    EXPECT_EQ(bytesAt(info.audio_remark_info.audio_file_address, info.audio_remark_info.audio_file_length),
              picture.voiceRemark->file);
    EXPECT_EQ(info.has_calibration_info_flag, 1);
    EXPECT_EQ(info.calibration_file_cnt, 1u);
    EXPECT_EQ(bytesAt(info.calibration_file[0].calibration_file_address,
                      info.calibration_file[0].calibration_file_length),
              *picture.calibration);

    EXPECT_EQ(info.has_extend_info_flag, 1);
    const OFFLINE_EXTEND_FLAGS &flags = info.offline_extend_info;
    // Collects the ten sub-block flags, each of which must be set because the full picture has
    // every sub-block. The list is written out by hand, so a new flag has to be added here.
    for (uint8_t flag : {flags.has_resulotion_fuse_flag, flags.has_diff_param_flag, flags.has_geography_flag,
                         flags.has_rise_param_flag, flags.has_general_info_flag, flags.has_diagnosis_result_info_flag,
                         flags.has_client_fusion_bin_flag, flags.has_client_isp_bin_flag,
                         flags.has_diagnosis_result_info_ex_flag, flags.has_extend_param_ex2_flag})
        EXPECT_EQ(flag, 1);
    const ThermalPicture::Extend &extend = *picture.extend;
    const OFFLINE_EXTEND_INFO &members = info.extend_info;
    // Sub-blocks of fixed size are copied into the record and compared byte by byte, while the two
    // client bins further down are given as address and length into the buffer.
    EXPECT_EQ(std::memcmp(&members.fuse_resolution, extend.fuseResolution->data(), 48), 0);
    EXPECT_EQ(std::memcmp(members.diff_temp_param, extend.diffTemp->data(), 688), 0);
    EXPECT_EQ(std::memcmp(members.geography, extend.geography->data(), 64), 0);
    EXPECT_EQ(std::memcmp(members.temp_rise_param, extend.tempRise->data(), 84), 0);
    EXPECT_EQ(std::memcmp(&members.general_info, extend.general->data(), 656), 0);
    EXPECT_EQ(std::memcmp(members.diagnosis_result, extend.diagnosis->data(), 3640), 0);
    EXPECT_EQ(std::memcmp(members.diagnosis_result_ex, extend.diagnosisEx->data(), 6240), 0);
    EXPECT_EQ(bytesAt(members.client_fusion_bin.address, members.client_fusion_bin.length), *extend.clientFusion);
    EXPECT_EQ(bytesAt(members.client_isp_bin.address, members.client_isp_bin.length), *extend.clientIsp);

    const ThermalPicture::Extension2 &e2 = *extend.extension2;
    EXPECT_EQ(info.has_ssid_info_flag, 1);
    EXPECT_STREQ(info.ssid_info, "thermal-lab");
    EXPECT_EQ(info.has_general_info_ex2_flag, 1);
    const OFFLINE_GENERAL_INFO_EX2 &g = info.general_info_ex2;
    EXPECT_EQ(std::memcmp(g.values, e2.generalEx2->values.data(), 408), 0);
    // The image count is asserted first because the loop below follows two addresses.
    ASSERT_EQ(g.uImgCnt, 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(bytesAt(g.images[i].address, g.images[i].length), e2.generalEx2->images[std::size_t(i)]) << i;
    EXPECT_EQ(g.has_define_label_remarks_flag, 1);
    EXPECT_EQ(bytesAt(g.define_label_text, g.uTextAnnotationSize), *e2.generalEx2->defineLabel);

    EXPECT_EQ(info.has_inter_temp_param_flag, 1);
    const OFFLINE_INTER_TEMP_PARAM &inter = info.inter_temp_param;
    // These rules stay together in one array in file order, unlike the temperature rules above,
    // which are split into four. The four counters say how many of each sort are among them.
    EXPECT_EQ(inter.uRuleCount, 4);
    EXPECT_EQ(inter.word16, 7u);
    EXPECT_EQ(inter.byte20, 3);
    EXPECT_EQ(inter.word24, 1000u);
    EXPECT_EQ(inter.word28, 2000u);
    EXPECT_EQ(inter.point_rule_cnt, 1);
    EXPECT_EQ(inter.line_rule_cnt, 1);
    EXPECT_EQ(inter.polygon_rule_cnt, 1);
    EXPECT_EQ(inter.ellipse_rule_cnt, 1);
    const OFFLINE_INTER_TEMP_RULE &area = inter.rules[2];
    EXPECT_EQ(area.uRuleId, 3);
    EXPECT_EQ(area.uRegionType, 1);
    // The switch byte is kept and also spread into single bits, lowest first: 0xB is binary 1011,
    // so bits 0, 1 and 3 are set and the array reads 1, 1, 0, 1.
    EXPECT_EQ(area.switches, 0xB);
    EXPECT_EQ((std::vector<uint8_t>(area.switch_bits, area.switch_bits + 4)), (std::vector<uint8_t>{1, 1, 0, 1}));
    EXPECT_STREQ(area.name, "Area");
    // Emissivity, distance and the reflected temperature stay the integers of the file here, with
    // no conversion to float.
    EXPECT_EQ(area.emissivity, 8000u);
    EXPECT_EQ(area.distance, 16384u);
    ASSERT_EQ(area.point_count, 4u);
    EXPECT_EQ(area.points[2].x, 500);
    EXPECT_EQ(area.points[2].y, 400);
    EXPECT_EQ(inter.rules[1].reflect_temp, -8192);

    EXPECT_EQ(info.has_body_param_info_flag, 1);
    EXPECT_EQ(std::memcmp(&info.body_param, picture.bodyParams->data(), 88), 0);
    EXPECT_EQ(info.has_bios_info_flag, 1);
    EXPECT_STREQ(info.bios_info, "BIOS 1.0.7");
    EXPECT_EQ(info.has_pic_identify_flag, 1);
    // The identification fills its 16 bytes without a closing zero, so a string comparison would
    // run past it.
    EXPECT_EQ(std::memcmp(info.offine_pic_identify, "RADIOMETRICIMAGE", 16), 0);
    // Version 0 is a valid version; a missing trailer is told by -1.
    EXPECT_EQ(info.version_info.offine_pic_identify_version, 0);
}

TEST(OfflineThermalDecompose, FrontParts)
{
    ThermalPictureOptions options;
    // A missing visible JPEG is no error: the decomposition succeeds and just the flag says so.
    options.visibleJpeg = false;
    const auto single = decomposeThermal(fullFile(options).bytes);
    ASSERT_EQ(single->code, 0);
    EXPECT_EQ(single->info.has_visible_JPEG_flag, 0);

    const BuiltThermal file = fullFile();
    // Each case gives the full log in order: the inner function prints its reason first, then
    // Offline_Pic_Decompose_V2 adds its own line.
    const struct {
        const char *name;
        Bytes bytes;
        std::vector<LogLine> log;
        int code;
    } cases[] = {
        {"no JPEG", Bytes(300, 0x20),
         {{"Offline_Pic_Decompose_Thm_Vis_Raw", "Input parameters error = <OFFLINE_PIC_THM_JPEG_ERR>.\n"},
          kFrontFailed},
         53},
        {"JPEGs only", slice(file.bytes, 0, file.raw),
         {{"Offline_Pic_Decompose_Thm_Vis_Raw", "Normal JPEG file, do not have any useful thermal infomations!\n"},
          kFrontFailed},
         53},
        {"IDRA in place of HDRI",
         [&] {
             // Just the four bytes of the magic are replaced, so the JPEG search still succeeds
             // and the refusal comes from the raw data header.
             Bytes b = file.bytes;
             std::memcpy(b.data() + file.raw, "IDRA", 4);
             return b;
         }(),
         {{"Offline_Pic_Decompose_Thm_Vis_Raw", "IMAGE_RAW_DATA_MAGIC_HEAD != magic\n"}, kFrontFailed},
         53},
        {"raw data up to one byte before the end", slice(file.bytes, 0, file.directory - 1), {kFrontFailed}, 53},
        {"raw data ending at the end of the buffer", slice(file.bytes, 0, file.directory), {kBlocksFailed}, 64},
    };
    for (const auto &c : cases) {
        const auto result = decomposeThermal(c.bytes);
        EXPECT_EQ(result->code, c.code) << c.name;
        EXPECT_EQ(result->log, c.log) << c.name;
    }
    // Three lengths that don't fit: 0xFFFFFFFF is -1 as a signed int, 0x7FFFFFFF overflows a
    // signed int once an offset is added, and the file size alone is too long because the raw data
    // starts behind the JPEGs.
    for (uint32_t total : {0xFFFFFFFFu, 0x7FFFFFFFu, uint32_t(file.bytes.size())}) {
        BuiltThermal lying = file;
        lying.putU32(file.raw + 4 + 24, total);
        EXPECT_EQ(decomposeThermal(lying.bytes)->code, 53) << total;
    }
}

// One variation of the full picture. The picture function acts before layout, so offsets and
// lengths stay consistent; the file function patches finished bytes, which is how contradictory
// files are made. With both null the full picture is decomposed as it is.
struct BlockCase {
    const char *name;
    std::function<void(ThermalPicture &)> picture; // may be null
    std::function<void(BuiltThermal &)> file;      // may be null
    int code;
    std::function<void(const OFFLINE_PIC_INFO &)> check; // may be null
};

void runCases(const std::vector<BlockCase> &cases)
{
    for (const BlockCase &c : cases) {
        // Every case starts from a new full picture, so no change leaks into the next one.
        ThermalPicture picture = keldratest::fullThermalPicture();
        if (c.picture)
            c.picture(picture);
        BuiltThermal file = keldratest::buildThermalPicture(picture);
        if (c.file)
            c.file(file);
        const auto result = decomposeThermal(file.bytes);
        EXPECT_EQ(result->code, c.code) << c.name;
        // The check also runs after an expected refusal, which lets a case look at what the record
        // holds when decomposing stopped. It is skipped on an unexpected code, where its findings
        // would just add noise.
        if (c.check && result->code == c.code) {
            // The checks don't know their case, so the trace puts the case name on their failures.
            SCOPED_TRACE(c.name);
            c.check(result->info);
        }
    }
}

TEST(OfflineThermalDecompose, VersionAndPresenceRulesOfTheMainBlocks)
{
    // A version of -1 marks a block that was not accepted, whether it is missing or has an unknown
    // version.
    const auto tempRefused = [](const OFFLINE_PIC_INFO &i) { EXPECT_EQ(i.version_info.temp_cfg_version, -1); };
    // Blocks react in three ways. HIPT, HMID and HIAC must be there, or the result is 64. IRET,
    // IRUA and HIAC of version 1 are passed over with code 0. HPOC and HIPB are read even when
    // their directory type is wrong, and HPOC also with a wrong magic, yet an unknown version of
    // either is refused.
    runCases({
        {"no HIPT", [](ThermalPicture &p) { p.temp.reset(); }, nullptr, 64, tempRefused},
        {"HIPT version 1", nullptr, [](BuiltThermal &f) { setVersion(f, "HIPT", 1); }, 64, tempRefused},
        {"HIPT version 0x4000", nullptr, [](BuiltThermal &f) { setVersion(f, "HIPT", 0x4000); }, 64, tempRefused},
        {"HIPT of the wrong type", nullptr, [](BuiltThermal &f) { f.bytes[f.entry(0)] = 3; }, 64, nullptr},
        {"no HMID", [](ThermalPicture &p) { p.deviceInfo.reset(); }, nullptr, 64, nullptr},
        {"HMID version 1", nullptr, [](BuiltThermal &f) { setVersion(f, "HMID", 1); }, 64,
         [](const OFFLINE_PIC_INFO &i) { EXPECT_EQ(i.version_info.device_info_version, -1); }},
        {"HPOC with a wrong magic is read", nullptr, [](BuiltThermal &f) { f.bytes[f.blocks.at("HPOC")] = 'X'; }, 0,
         [](const OFFLINE_PIC_INFO &i) { EXPECT_EQ(i.has_fusion_info_flag, 1); }},
        {"HPOC of the wrong type is read", nullptr, [](BuiltThermal &f) { f.bytes[f.entry(2)] = 9; }, 0,
         [](const OFFLINE_PIC_INFO &i) { EXPECT_EQ(i.has_fusion_info_flag, 1); }},
        {"HPOC version 2", nullptr, [](BuiltThermal &f) { setVersion(f, "HPOC", 2); }, 64, nullptr},
        {"HPOC version 0", nullptr, [](BuiltThermal &f) { setVersion(f, "HPOC", 0); }, 0,
         [](const OFFLINE_PIC_INFO &i) { EXPECT_EQ(i.version_info.dsp_fusion_params_version, 0); }},
        {"IRET version 1 is passed over", nullptr, [](BuiltThermal &f) { setVersion(f, "IRET", 1); }, 0,
         [](const OFFLINE_PIC_INFO &i) {
             // Passed over means the same everywhere: code 0, the flag 0, nothing in the length or
             // the address, and -1 as the version.
             EXPECT_EQ(i.has_text_remark_flag, 0);
             EXPECT_EQ(i.text_remark_info.text_file_length, 0u);
             EXPECT_EQ(i.text_remark_info.text_file_address, nullptr);
             EXPECT_EQ(i.version_info.text_remark_info_version, -1);
         }},
        {"IRUA version 1 is passed over", nullptr, [](BuiltThermal &f) { setVersion(f, "IRUA", 1); }, 0,
         [](const OFFLINE_PIC_INFO &i) {
             EXPECT_EQ(i.has_audio_remark_flag, 0);
             EXPECT_EQ(i.version_info.audio_remark_info_version, -1);
         }},
        {"IRET of the wrong type", nullptr, [](BuiltThermal &f) { f.bytes[f.entry(4)] = 5; }, 64, nullptr},
        {"no HIAC", [](ThermalPicture &p) { p.calibration.reset(); }, nullptr, 64, nullptr},
        {"HIAC version 1 is passed over", nullptr, [](BuiltThermal &f) { setVersion(f, "HIAC", 1); }, 0,
         [](const OFFLINE_PIC_INFO &i) {
             // Presence and version are separate rules for HIAC: a missing block is refused with
             // 64, but one of version 1 is skipped and leaves a count of 0.
             EXPECT_EQ(i.calibration_file_cnt, 0u);
             EXPECT_EQ(i.calibration_file[0].calibration_file_address, nullptr);
             EXPECT_EQ(i.version_info.calibration_info_version, -1);
         }},
        {"HMIE version 1", nullptr, [](BuiltThermal &f) { setVersion(f, "HMIE", 1); }, 64, nullptr},
        {"HMIE with a wrong magic", nullptr, [](BuiltThermal &f) { f.bytes[f.blocks.at("HMIE")] = 'X'; }, 64, nullptr},
        {"HIPB of the wrong type is read", nullptr, [](BuiltThermal &f) { f.bytes[f.entry(7)] = 1; }, 0,
         [](const OFFLINE_PIC_INFO &i) { EXPECT_EQ(i.has_body_param_info_flag, 1); }},
        {"HIPB version 1", nullptr, [](BuiltThermal &f) { setVersion(f, "HIPB", 1); }, 64, nullptr},
        {"HMIB version 1", nullptr, [](BuiltThermal &f) { setVersion(f, "HMIB", 1); }, 64, nullptr},
        {"no trailer", [](ThermalPicture &p) { p.trailer = false; }, nullptr, 0,
         [](const OFFLINE_PIC_INFO &i) {
             // The trailer is optional: without it the code is still 0, and -1 sets this apart
             // from version 0 of a trailer that is there.
             EXPECT_EQ(i.has_pic_identify_flag, 0);
             EXPECT_EQ(i.version_info.offine_pic_identify_version, -1);
         }},
        {"no optional block",
         [](ThermalPicture &p) {
             // These six blocks can all be missing at once. The temperature parameters, the device
             // information and the calibration stay, since the cases above show that each of them
             // is required.
             p.fusion.reset();
             p.textRemark.reset();
             p.voiceRemark.reset();
             p.extend.reset();
             p.bodyParams.reset();
             p.bios.reset();
         },
         nullptr, 0,
         [](const OFFLINE_PIC_INFO &i) {
             EXPECT_EQ(i.has_extend_info_flag, 0);
             // The resolution flag stays 0 because the fusion block is gone too; with a fusion
             // block the resolution would be derived from it.
             EXPECT_EQ(i.offline_extend_info.has_resulotion_fuse_flag, 0);
             EXPECT_EQ(i.has_bios_info_flag, 0);
         }},
    });
}

TEST(OfflineThermalDecompose, ExtendSubBlockRules)
{
    // Offsets in these cases count from the start of a block: 28 bytes of header, then the
    // payload. MEIG's image part starts at payload byte 560, with the image count in its byte 7 -
    // 7 + 7, that is at 28 + 560 + 7.
    runCases({
        {"HMRF version 3", nullptr, [](BuiltThermal &f) { setVersion(f, "HMRF", 3); }, 64, nullptr},
        {"MPTD version 3 is passed over", nullptr, [](BuiltThermal &f) { setVersion(f, "MPTD", 3); }, 0,
         [](const OFFLINE_PIC_INFO &i) {
             // An unknown version of this sub-block costs just the sub-block, while the same
             // change in HMRF refuses the whole file.
             EXPECT_EQ(i.offline_extend_info.has_diff_param_flag, 0);
             EXPECT_EQ(i.version_info.diff_temp_param_version, -1);
         }},
        {"HMIG with a wrong magic", nullptr, [](BuiltThermal &f) { f.bytes[f.blocks.at("HMIG")] = 'X'; }, 64,
         nullptr},
        {"MBFC with header length 0", nullptr, [](BuiltThermal &f) { f.putU32(f.blocks.at("MBFC") + 4, 0); }, 0,
         [](const OFFLINE_PIC_INFO &i) {
             // A header length of 0 counts as an absent bin, so the call succeeds; a length beyond
             // the buffer, as in the MBIC case, is refused.
             EXPECT_EQ(i.offline_extend_info.has_client_fusion_bin_flag, 0);
             EXPECT_EQ(i.extend_info.client_fusion_bin.length, 0u);
             EXPECT_EQ(i.version_info.client_fusion_bin_version, -1);
         }},
        {"MBIC longer than the buffer", nullptr, [](BuiltThermal &f) { f.putU32(f.blocks.at("MBIC") + 4, 0x7FFFFFF0); },
         64, nullptr},
        {"HEPE version 1: extension 2 skipped", nullptr, [](BuiltThermal &f) { setVersion(f, "HEPE", 1); }, 0,
         [](const OFFLINE_PIC_INFO &i) {
             // The extend block itself is accepted at version 1. Just the second extension is left
             // out, and with it the SSID that is stored inside.
             EXPECT_EQ(i.has_extend_info_flag, 1);
             EXPECT_EQ(i.offline_extend_info.has_extend_param_ex2_flag, 0);
             EXPECT_EQ(i.has_ssid_info_flag, 0);
         }},
        {"HISE with a wrong magic is read", nullptr, [](BuiltThermal &f) { f.bytes[f.blocks.at("HISE")] = 'X'; }, 0,
         [](const OFFLINE_PIC_INFO &i) { EXPECT_EQ(i.has_ssid_info_flag, 1); }},
        {"HISE version 1", nullptr, [](BuiltThermal &f) { setVersion(f, "HISE", 1); }, 64, nullptr},
        {"MEIG entry length not header length + 28", nullptr,
         [](BuiltThermal &f) { f.putU32(f.blocks.at("MEIG") + 4, 100); }, 64, nullptr},
        {"MEIG of the wrong type", nullptr, [](BuiltThermal &f) { f.bytes[f.subEntry("HEPE", 1)] = 22; }, 64, nullptr},
        {"MEIG without images", [](ThermalPicture &p) { p.extend->extension2->generalEx2->images.clear(); }, nullptr,
         0, [](const OFFLINE_PIC_INFO &i) { EXPECT_EQ(i.general_info_ex2.uImgCnt, 0); }},
        {"MEIG image count 0", nullptr, [](BuiltThermal &f) { f.bytes[f.blocks.at("MEIG") + 28 + 560 + 7] = 0; }, 64,
         nullptr},
        {"MEIG image that is not a JPEG", nullptr,
         [](BuiltThermal &f) { f.bytes[f.blocks.at("MEIG") + 28 + 560 + 7 + 12 + 4] = 0x00; }, 64, nullptr},
        {"MEIG image sum wrong", nullptr,
         [](BuiltThermal &f) { f.putU32(f.blocks.at("MEIG") + 28 + 560 + 7 + 4, 5); }, 64, nullptr},
        {"MEIG image length past its block", nullptr,
         [](BuiltThermal &f) { f.putU32(f.blocks.at("MEIG") + 28 + 560 + 7 + 12, 0x7FFFFFFF); }, 64, nullptr},
        {"MEIG define label past its block", nullptr,
         [](BuiltThermal &f) { f.putU32(f.blocks.at("MEIG") + 28 + 444, 0xFFFFFFF0u); }, 64, nullptr},
        {"MEIG define label of size 0", nullptr, [](BuiltThermal &f) { f.putU32(f.blocks.at("MEIG") + 28 + 440, 0); },
         64, nullptr},
        {"inter rules of version 1 are passed over", nullptr, [](BuiltThermal &f) { setVersion(f, "INTR", 1); }, 0,
         [](const OFFLINE_PIC_INFO &i) {
             // The second extension counts as read although one of its parts was passed over.
             EXPECT_EQ(i.has_inter_temp_param_flag, 0);
             EXPECT_EQ(i.offline_extend_info.has_extend_param_ex2_flag, 1);
         }},
        {"inter rule name of 33 bytes", nullptr,
         [](BuiltThermal &f) { f.putU32(f.blocks.at("INTR") + 28 + 32 + 4, 33); }, 64, nullptr},
        {"inter rule of 11 points", nullptr, [](BuiltThermal &f) { f.bytes[f.blocks.at("INTR") + 28 + 32 + 32] = 11; },
         64, nullptr},
        {"inter rule points of 2 bytes", nullptr,
         [](BuiltThermal &f) { f.putU32(f.blocks.at("INTR") + 28 + 32 + 36, 2); }, 64, nullptr},
        {"inter rule count past the rules", nullptr, [](BuiltThermal &f) { f.bytes[f.blocks.at("INTR") + 28 + 4] = 9; },
         64, nullptr},
        {"inter rule name of 32 bytes without its zero", nullptr,
         [](BuiltThermal &f) {
             // The first rule "Spot": a name length of 32 takes 27 bytes of what follows; its slot still ends in 0.
             f.putU32(f.blocks.at("INTR") + 28 + 32 + 4, 32);
             // The stretched name moves the place where the next rule would start, so the count is
             // cut to this one rule.
             f.bytes[f.blocks.at("INTR") + 28 + 4] = 1;
             // No points are announced either, so nothing behind the long name has to make sense.
             f.bytes[f.blocks.at("INTR") + 28 + 32 + 32] = 0;
         },
         0,
         [](const OFFLINE_PIC_INFO &i) { EXPECT_EQ(i.inter_temp_param.rules[0].name[31], '\0'); }},
        {"one disabled line rule is stored but not counted",
         [](ThermalPicture &p) {
             // Dropping the fourth rule and disabling the second shows that the total and the
             // counters differ: three rules are stored, but none counts as a line.
             auto &rules = p.extend->extension2->interTemp->rules;
             rules.resize(3);
             rules[1].enable = 0;
         },
         nullptr, 0,
         [](const OFFLINE_PIC_INFO &i) {
             EXPECT_EQ(i.inter_temp_param.uRuleCount, 3);
             EXPECT_EQ(i.inter_temp_param.line_rule_cnt, 0);
             // The disabled rule keeps its place, so indexes into the array are the same as in the
             // file.
             EXPECT_STREQ(i.inter_temp_param.rules[1].name, "Line");
         }},
    });
}

TEST(OfflineThermalDecompose, FusionResolutionWithoutAnExtendBlock)
{
    // Builds a check for the given visible and thermal sizes. Both levels capture by value because
    // the returned function is called after sizes has ended.
    const auto sizes = [](uint32_t vw, uint32_t vh, uint32_t tw, uint32_t th) {
        return [=](const OFFLINE_PIC_INFO &i) {
            const OFFLINE_FUSE_RESOLUTION &r = i.extend_info.fuse_resolution;
            // The flag is set although there is no extend block: the resolution then comes from
            // the indexes in the fusion block.
            EXPECT_EQ(i.offline_extend_info.has_resulotion_fuse_flag, 1);
            EXPECT_EQ(i.has_extend_info_flag, 0);
            EXPECT_EQ((std::vector<uint32_t>{r.vis_width, r.vis_height, r.thm_width, r.thm_height}),
                      (std::vector<uint32_t>{vw, vh, tw, th}));
            // The two indexes are consumed: once the resolution is known they must read 0 in the
            // record. memcpy takes them from byte 188 without relying on member names or
            // alignment.
            uint32_t indexes[2];
            std::memcpy(indexes, reinterpret_cast<const unsigned char *>(&i.dsp_fusion_params) + 188, 8);
            EXPECT_EQ(indexes[0], 0u);
            EXPECT_EQ(indexes[1], 0u);
        };
    };
    const auto noExtend = [](ThermalPicture &p) { p.extend.reset(); };
    // Writes the indexes where the file holds them, 28 header bytes before the positions in the
    // record: 216 for the visible one and 220 for the thermal one.
    const auto indexes = [](uint32_t vis, uint32_t thm) {
        return [=](BuiltThermal &f) {
            f.putU32(f.blocks.at("HPOC") + 28 + 188, vis);
            f.putU32(f.blocks.at("HPOC") + 28 + 192, thm);
        };
    };
    // Index 16 stands for 640 x 480 and index 6 for 320 x 240. Index 0 on both sides gives 1600 x
    // 1200 and 640 x 480. Index 5 has no entry in the resolution table, which answers -1 for it,
    // so the file is refused with 64. With no fusion block there is nothing to derive and the flag
    // stays 0.
    runCases({
        {"version 0x10000, indexes 16 and 6", noExtend, indexes(16, 6), 0, sizes(640, 480, 320, 240)},
        {"version 0x10000, both indexes 0", noExtend, indexes(0, 0), 0, sizes(1600, 1200, 640, 480)},
        {"version 0: indexes 27 and 12 whatever the block holds", noExtend,
         [&](BuiltThermal &f) {
             // The stored 3 and 4 must have no effect: version 0 uses 27 and 12, which give 1920 x
             // 1080 and 384 x 288.
             indexes(3, 4)(f);
             setVersion(f, "HPOC", 0);
         },
         0, sizes(1920, 1080, 384, 288)},
        {"an index without a resolution", noExtend, indexes(5, 12), 64, nullptr},
        {"no fusion block", [](ThermalPicture &p) { p.extend.reset(), p.fusion.reset(); }, nullptr, 0,
         [](const OFFLINE_PIC_INFO &i) { EXPECT_EQ(i.offline_extend_info.has_resulotion_fuse_flag, 0); }},
    });
}

TEST(OfflineThermalDecompose, GeneralInformationRangeTemperaturesAndHumidity)
{
    // The four range temperatures start at byte 500 of the block and take 16 bytes.
    const std::size_t range = 28 + 472;
    // With all four at 0 the library has to work them out from the high and low temperatures in
    // HIPT. Four zero bytes are also 0.0 as a float, so putU32 serves here.
    const auto zeroRange = [=](BuiltThermal &f) {
        for (int k = 0; k < 4; ++k)
            f.putU32(f.blocks.at("HMPG") + range + 4 * std::size_t(k), 0);
    };
    // The arguments follow the order of the record: above maximum, under minimum, maximum,
    // minimum.
    const auto temps = [](float above, float under, float max, float min) {
        return [=](const OFFLINE_PIC_INFO &i) {
            const OFFLINE_GENERAL_INFO &g = i.extend_info.general_info;
            EXPECT_EQ((std::vector<float>{g.aboveMaxRangeTemp, g.underMinRangeTemp, g.maxRangeTemp, g.minRangeTemp}),
                      (std::vector<float>{above, under, max, min}));
        };
    };
    runCases({
        {"range 100 to -20", nullptr,
         [&](BuiltThermal &f) {
             // The high temperature is at payload byte 112 of HIPT and the low one at 116. From
             // 100 and -20 the record gets 100 and -20 as the range, 105 as the upper bound and
             // -29 as the lower.
             zeroRange(f);
             putF32(f, f.blocks.at("HIPT") + 28 + 112, 100.0f);
             putF32(f, f.blocks.at("HIPT") + 28 + 116, -20.0f);
         },
         0, temps(105.0f, -29.0f, 100.0f, -20.0f)},
        {"range 0 and 0", nullptr,
         [&](BuiltThermal &f) {
             // A range whose ends are both 0 counts as unknown, and all four values become -1
             // instead of being computed from 0.
             zeroRange(f);
             putF32(f, f.blocks.at("HIPT") + 28 + 112, 0.0f);
             putF32(f, f.blocks.at("HIPT") + 28 + 116, 0.0f);
         },
         0, temps(-1.0f, -1.0f, -1.0f, -1.0f)},
        {"humidity from the general information", nullptr,
         [](BuiltThermal &f) {
             // The byte at 156 switches on the humidity stored just before it at 152. The value
             // must then replace the one in temp_param, which is filled from another block, HIPT.
             f.bytes[f.blocks.at("HMPG") + 28 + 156] = 1;
             putF32(f, f.blocks.at("HMPG") + 28 + 152, 61.5f);
         },
         0, [](const OFFLINE_PIC_INFO &i) { EXPECT_EQ(i.temp_param.humidity_temp, 61.5f); }},
    });
}

// The V1_1 family of "HIPT": integer temperatures, small rules sorted by region type, and the
// temperature range of V1_1_1 pictures from the camera model table.
TEST(OfflineThermalDecompose, OlderTemperatureLayouts)
{
    // Makes a change that turns the full picture into one of the older layouts. The version is
    // captured by value, so one set of parameters can be read under several versions, and the
    // cases show which fields each version takes as integers.
    const auto layout = [](uint32_t version) {
        return [=](ThermalPicture &p) {
            ThermalPicture::TempParams &t = *p.temp;
            t.version = version;
            // Clears bytes 16 to 27, three 32-bit fields, so that setting the low byte of each
            // gives a small little-endian integer.
            std::memset(t.params.data() + 16, 0, 12);
            t.params[16] = 25;            // enviro_temp 25 as an integer
            t.params[20] = 40;            // humidity_temp 40
            t.params[24] = 0xFE;          // correct_temp -2
            // With 0xFE before them, three bytes of 0xFF make the 32-bit integer -2, which tests
            // that the sign survives the conversion to float.
            std::memset(t.params.data() + 25, 0xFF, 3);
            t.params[36] = 7;             // distance 7 as an integer (version 0)
            std::memset(t.params.data() + 37, 0, 3);
            t.params[56] = 120;           // colour range 120 .. 10
            std::memset(t.params.data() + 57, 0, 3);
            t.params[60] = 10;
            std::memset(t.params.data() + 61, 0, 3);
            // The four counts add up to 6, the number of small rules below. The record's own
            // counts come from sorting: type 0 is a point, 2 a line, 3 an ellipse and 4 a polygon.
            // The rule of type 7 and the disabled line are dropped, so six rules become one of
            // each sort.
            t.smallCounts = {1, 1, 2, 2};
            t.smallRules = {keldratest::thermalRule(1, 3, "three", {{1, 1}}),
                            keldratest::thermalRule(2, 4, "four", {{2, 2}}),
                            keldratest::thermalRule(3, 7, "seven", {{3, 3}}),
                            keldratest::thermalRule(4, 0, "point", {{4, 4}}),
                            keldratest::thermalRule(5, 2, "off", {{5, 5}}, 0),
                            keldratest::thermalRule(6, 2, "line", {{6, 6}})};
        };
    };
    // Version 0 converts the temperatures and the distance from integers; 0x10000 converts the
    // temperatures but takes the distance as a float; 0x10001 converts just the humidity. The last
    // three cases use the newer layout of the full picture, whose counts and array offsets are
    // checked against their limits.
    runCases({
        {"version 0", layout(0), nullptr, 0,
         [](const OFFLINE_PIC_INFO &i) {
             EXPECT_EQ(i.temp_param.enviro_temp, 25.0f);
             EXPECT_EQ(i.temp_param.humidity_temp, 40.0f);
             EXPECT_EQ(i.temp_param.correct_temp, -2.0f);
             EXPECT_EQ(i.temp_param.high_temperature, 120.0f);
             EXPECT_EQ(i.temp_param.distance, 7.0f);
             EXPECT_EQ((std::vector<uint32_t>{i.point_rule_cnt, i.line_rule_cnt, i.polygon_rule_cnt,
                                              i.ellipse_rule_cnt}),
                       (std::vector<uint32_t>{1, 1, 1, 1}));
             // The names prove the sorting: the file lists the ellipse first and the point fourth,
             // and each ends up at index 0 of its own array.
             EXPECT_STREQ(i.ellipse_rules[0].name, "three");
             EXPECT_STREQ(i.polygon_rules[0].name, "four");
             EXPECT_STREQ(i.line_rules[0].name, "line");
             EXPECT_EQ(i.point_rules[0].distance, 7.0f) << "the integer distance goes into every small rule";
         }},
        {"version 0x10000: temperatures converted, distance kept", layout(0x10000),
         [](BuiltThermal &f) { putF32(f, f.blocks.at("HIPT") + 28 + 36, 4.5f); }, 0,
         [](const OFFLINE_PIC_INFO &i) {
             // The patch replaces the integer 7 by the float 4.5; taken as an integer, those bytes
             // would give a huge distance.
             EXPECT_EQ(i.temp_param.enviro_temp, 25.0f);
             EXPECT_EQ(i.temp_param.distance, 4.5f);
         }},
        {"V1_1_1: humidity as an integer, range from the model table", layout(0x10001), nullptr, 0,
         [](const OFFLINE_PIC_INFO &i) {
             EXPECT_EQ(i.temp_param.humidity_temp, 40.0f);
             // The bytes hold the integer 25, which read as a float is about 3.5e-44, so the value
             // must differ from 25.
             EXPECT_NE(i.temp_param.enviro_temp, 25.0f) << "only the humidity is an integer here";
             // 550 and 100 are what tempRange gives for "IR-201" in LookupTables; the 150 and -20
             // of the control configuration don't apply to this version.
             EXPECT_EQ(i.temp_ctrl_cfg.temprange_high_temperature, 550.0f);
             EXPECT_EQ(i.temp_ctrl_cfg.temprange_low_temperature, 100.0f);
         }},
        {"V1_1_1 of an unknown model: range 0 and 0", layout(0x10001),
         [](BuiltThermal &f) { f.bytes[f.blocks.at("HMID") + 28] = 'x'; }, 0,
         [](const OFFLINE_PIC_INFO &i) {
             // Changing the first letter of the model name in HMID makes the lookup fail. That is
             // no error: the code stays 0 and both ends of the range are 0.
             EXPECT_EQ(i.temp_ctrl_cfg.temprange_high_temperature, 0.0f);
             EXPECT_EQ(i.temp_ctrl_cfg.temprange_low_temperature, 0.0f);
         }},
        {"V1_1_2: the control configuration read", layout(0x10003), nullptr, 0,
         [](const OFFLINE_PIC_INFO &i) { EXPECT_EQ(i.temp_ctrl_cfg.temprange_high_temperature, 150.0f); }},
        {"V1_1 payload cut short", layout(0x10000),
         [](BuiltThermal &f) { f.putU32(f.entry(0) + 4, 28 + 2000); }, 64, nullptr},
        {"V1_2 count of 256", nullptr, [](BuiltThermal &f) { f.putU32(f.blocks.at("HIPT") + 28 + 64, 256); }, 64,
         nullptr},
        {"V1_2 array past its block", nullptr,
         [](BuiltThermal &f) { f.putU32(f.blocks.at("HIPT") + 28 + 80 + 12, 0xFFFFFF00u); }, 64, nullptr},
        {"V1_2 count of 0 leaves the array alone", nullptr,
         [](BuiltThermal &f) { f.putU32(f.blocks.at("HIPT") + 28 + 64, 0); }, 0,
         [](const OFFLINE_PIC_INFO &i) {
             // A count of 0 is valid. The record was zeroed before the call, so a rule id of 0
             // shows that nothing was copied.
             EXPECT_EQ(i.point_rule_cnt, 0u);
             EXPECT_EQ(i.point_rules[0].rule_id, 0);
         }},
    });
}

TEST(OfflineThermalDecompose, LyingDirectoriesAreRefused)
{
    const BuiltThermal file = fullFile();
    const uint32_t size = uint32_t(file.bytes.size());
    // Gathers the position of each directory entry: nine of the main directory, ten below HMIE and
    // three below HEPE. Each of the 22 is then damaged alone, so every block's own check has to
    // catch it.
    std::vector<std::size_t> entries;
    for (int k = 0; k < 9; ++k)
        entries.push_back(file.entry(k));
    for (int k : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9})
        entries.push_back(file.subEntry("HMIE", k));
    for (int k : {0, 1, 2})
        entries.push_back(file.subEntry("HEPE", k));
    for (std::size_t e : entries) {
        // Three offsets for three mistakes: size is the first position outside the file,
        // 0xFFFFFFF0 wraps around to a small number when a 28-byte header is added in 32 bits, and
        // size - 10 is inside but leaves too little room for a header.
        for (uint32_t offset : {size, 0xFFFFFFF0u, size - 10}) {
            BuiltThermal lying = file;
            // The offset is at byte 8 of an entry, behind the type and the length.
            lying.putU32(e + 8, offset);
            EXPECT_EQ(decomposeThermal(lying.bytes)->code, 64) << "entry at " << e << " offset " << offset;
        }
    }
    // Blocks whose variable part is taken from the entry length.
    for (int k : {3, 4, 5}) {
        BuiltThermal lying = file;
        // The largest positive signed int passes a test for negative lengths, but overflows a
        // signed int as soon as an offset is added.
        lying.putU32(file.entry(k) + 4, 0x7FFFFFFF);
        EXPECT_EQ(decomposeThermal(lying.bytes)->code, 64) << k;
    }
}

TEST(OfflineThermalDecompose, TruncatedAtEveryLength)
{
    ThermalPicture picture = keldratest::fullThermalPicture();
    // The two diagnosis blocks carry 3640 + 6240 = 9880 bytes of payload. Without them the loop,
    // which copies and decomposes every prefix, has far fewer and shorter prefixes to go through.
    picture.extend->diagnosisEx.reset();
    picture.extend->diagnosis.reset();
    const BuiltThermal file = keldratest::buildThermalPicture(picture);
    // The last 44 bytes are the optional trailer; everything before them is required.
    const std::size_t blocksEnd = file.bytes.size() - 44;
    for (std::size_t length = 1; length < file.bytes.size(); ++length) {
        const auto result = decomposeThermal(slice(file.bytes, 0, length));
        if (length < blocksEnd) {
            // Up to the directory the raw data is incomplete, which gives 53. From there on the
            // raw data is whole but some block is cut, which gives 64. A prefix of exactly
            // file.directory bytes belongs to the second group.
            const int expected = length < file.directory ? 53 : 64;
            ASSERT_EQ(result->code, expected) << length;
        } else {
            // A cut inside the trailer is treated like a file without one: the call succeeds and
            // the identification flag stays 0.
            ASSERT_EQ(result->code, 0) << length;
            EXPECT_EQ(result->info.has_pic_identify_flag, 0) << length;
        }
    }
}

TEST(OfflineThermalDecompose, RangeIndexOfTheFirstAdditionalRow)
{
    ThermalPictureOptions options;
    // The pattern is put into the additional row by the builder, so finding it again proves that
    // the row's position was computed correctly.
    options.rangeIndexWord = 0xBEEF;
    const auto result = decomposeThermal(fullFile(options).bytes);
    ASSERT_EQ(result->code, 0);
    uint32_t value = 7;
    // Item 13 is the 16-bit range index, widened to 32 bits; the preset 7 shows that the upper
    // half is cleared too. The address of the raw data comes from the record, so result must still
    // be alive.
    EXPECT_EQ(Offline_Pic_Get_Raw_Add_Cow_1_Data(&result->info, 13, &value), 0);
    EXPECT_EQ(value, 0xBEEFu);
    value = 7;
    EXPECT_EQ(Offline_Pic_Get_Raw_Add_Cow_1_Data(&result->info, 12, &value), 0);
    EXPECT_EQ(value, 7u) << "other items write nothing";
    EXPECT_EQ(Offline_Pic_Get_Raw_Add_Cow_1_Data(nullptr, 13, &value), 32);
    EXPECT_EQ(Offline_Pic_Get_Raw_Add_Cow_1_Data(&result->info, 13, nullptr), 32);
    // The copy shares the raw data address with result, so just the claimed size is false.
    OFFLINE_PIC_INFO *lying = new OFFLINE_PIC_INFO(result->info);
    // With both sides at 0xFFFFFFFF the product is 1 in 32-bit arithmetic, which would place the
    // row near the start of the raw data. The refusal shows that the size is not taken from a
    // wrapped product.
    lying->ifr_raw_pack_header.w = 0xFFFFFFFF;
    lying->ifr_raw_pack_header.h = 0xFFFFFFFF;
    EXPECT_EQ(Offline_Pic_Get_Raw_Add_Cow_1_Data(lying, 13, &value), 32) << "a row past the raw data";
    delete lying;
}

TEST(OfflineThermalDecompose, LookupTables)
{
    // These are the indexes the fusion tests rely on: 27 is the visible default of version 0, and
    // 5 has no resolution, which both functions report as -1.
    EXPECT_EQ(offlineimage::resolutionWidth(27), 1920);
    EXPECT_EQ(offlineimage::resolutionHeight(27), 1080);
    EXPECT_EQ(offlineimage::resolutionWidth(160), 3264);
    EXPECT_EQ(offlineimage::resolutionWidth(5), -1);
    EXPECT_EQ(offlineimage::resolutionHeight(5), -1);
    float high = 0, low = 0;
    const char model[] = "IR-201";
    // The size passed counts the closing zero, so "IR-201" goes in as 7. The same model has a
    // range for 1 but none for 2, so a known name alone is not enough.
    EXPECT_TRUE(offlineimage::tempRange(model, sizeof model, 1, &high, &low));
    EXPECT_EQ(high, 550.0f);
    EXPECT_EQ(low, 100.0f);
    EXPECT_FALSE(offlineimage::tempRange(model, sizeof model, 2, &high, &low));
    EXPECT_FALSE(offlineimage::tempRange("ir-201", 7, 1, &high, &low)) << "the name matches case and all";
    EXPECT_TRUE(offlineimage::tempRange("BT-100", 7, 0, &high, &low));
    EXPECT_EQ(high, 45.0f);
    EXPECT_FALSE(offlineimage::tempRange("", 1, 0, &high, &low)) << "the empty name's group has no range";
    // No zero lies within the four bytes, so the lookup must stop at the given size and find
    // nothing.
    const char unterminated[4] = {'I', 'R', '-', '2'};
    EXPECT_FALSE(offlineimage::tempRange(unterminated, sizeof unterminated, 0, &high, &low));
}

} // namespace
