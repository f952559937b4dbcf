/*
 * Drives the offline acoustic picture decoder with synthetic files and compares its return code,
 * printed lines and filled record with what went in. A test describes a picture as a structure,
 * has the builder lay it out as bytes, may overwrite some of those bytes, and passes the result to
 * the decoder. Content changes must therefore come before the build and byte damage after it, at
 * positions the builder reports. Decoding runs in two steps, first the JPEGs and recording, then
 * the directory of blocks, and the tests tell by code and last line which step refused a file.
 */
#include "OfflineTestSupport.h"

#include <cstring>
#include <functional>

using namespace offlinetest;
using keldratest::AcousticPicture;
using keldratest::AcousticPictureBuilder;
using keldratest::AcousticPictureOptions;
using keldratest::BuiltPicture;

namespace {

// These three names are the function tags expected on captured lines: the entry point, its front
// step for JPEGs and recording, and its block step. Log comparisons cover the tag as well as the
// text, so a message printed from another function fails a test.
const char kDecompose[] = "Offline_Aic_Pic_Decompose";
const char kFront[] = "Offline_Aic_Pic_Decompose_Thm_Vis_Raw";
const char kBlocks[] = "Offline_Aic_Pic_Decompose_Add_Data_Info";
// Printed by the entry point after its front step fails, so it comes last, behind any line the
// front step printed itself.
const LogLine kFrontFailed{kDecompose, "Offline_Pic_Decompose_Thm_Vis_Raw ERROR.\n"};
// The counterpart for the block step. Its text names a different function than the kBlocks tag,
// and both are compared literally.
const LogLine kBlocksFailed{kDecompose, "Offline_Pic_Decompose_Raw_Data_Info_Header ERROR.\n"};

// Lays the picture out as bytes and keeps the positions of its parts, which later damage relies
// on.
BuiltPicture build(const AcousticPicture &picture) { return AcousticPictureBuilder(picture).build(); }

BuiltPicture fullFile(AcousticPictureOptions options = {}) { return build(keldratest::fullAcousticPicture(options)); }

// Overwrites the version word of one block, found by its four-character magic. A block starts with
// a 28-byte header holding the magic at 0, the payload length at 4 and the version at 8. The
// lookup uses at(), so a magic that was not laid out throws instead of damaging some other byte.
void setVersion(BuiltPicture &file, const char *magic, std::uint32_t version)
{
    file.putU32(file.blocks.at(magic) + 8, version);
}

// Each table row spoils exactly one argument and keeps the others usable, so the code and line can
// only come from that argument. A refusal here prints a single line from the entry point, without
// the "ERROR." line that follows a failed step.
TEST(OfflineAicDecompose, ArgumentChecks)
{
    OFFLINE_AIC_PIC_INFO info{};
    const char byte = 0;
    const struct {
        const char *buffer;
        int length;
        OFFLINE_AIC_PIC_INFO *info;
        int code;
        const char *line;
    } cases[] = {
        {nullptr, 10, &info, OFFLINE_PIC_BUF_ERR, "Input parameters error = <OFFLINE_PIC_BUF_ERR>.\n"},
        {&byte, 0, &info, OFFLINE_PIC_LENGTH_ERR, "Input parameters error = <OFFLINE_PIC_LENGTH_ERR>.\n"},
        {&byte, 1, nullptr, OFFLINE_PIC_OUTPUT_PIC_INFO_ERR,
         "Input parameters error = <OFFLINE_PIC_OUTPUT_PIC_INFO_ERR>.\n"},
    };
    for (const auto &c : cases) {
        int code = 0;
        const auto log = captureLog([&] { code = Offline_Aic_Pic_Decompose(c.buffer, c.length, c.info); });
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(log, (std::vector<LogLine>{{kDecompose, c.line}}));
    }
    int code = 0;
    // Only a length of exactly 0 earns the length error. With -5 the call gets past the argument
    // checks and fails in the front step, which shows in the code and in the two lines printed.
    const auto log = captureLog([&] { code = Offline_Aic_Pic_Decompose(&byte, -5, &info); });
    EXPECT_EQ(code, OFFLINE_PIC_THM_VIS_RAW_ERR) << "a negative length finds no JPEG";
    EXPECT_EQ(log,
              (std::vector<LogLine>{{kFront, "Input parameters error = <OFFLINE_PIC_THM_JPEG_ERR>.\n"}, kFrontFailed}));
}

// Checks where the front step says the JPEGs and the recording lie. Addresses in the record point
// into the buffer held by the result, not into the builder's bytes, so expected addresses are the
// result's buffer start plus the builder's offsets.
TEST(OfflineAicDecompose, FrontParts)
{
    AcousticPictureOptions withThumbnail;
    withThumbnail.exifThumbnail = true;
    const AcousticPicture picture = keldratest::fullAcousticPicture(withThumbnail);
    const BuiltPicture file = build(picture);
    const auto result = decompose(file.bytes);
    ASSERT_EQ(result->code, 0);
    // Refers into the result, which must stay alive as long as the record or any address in it is
    // used.
    const OFFLINE_AIC_PIC_INFO &info = result->info;
    EXPECT_EQ(info.has_aic_JPEG_flag, 1);
    EXPECT_EQ(info.aic_JPEG.jpeg_address, result->buffer->data());
    EXPECT_EQ(info.aic_JPEG.jpeg_len, picture.acousticJpeg.size()) << "the thumbnail's FF D9 must not end the JPEG";
    EXPECT_EQ(info.has_visible_JPEG_flag, 1);
    EXPECT_EQ(info.visible_JPEG.jpeg_address, result->buffer->data() + file.visibleJpeg);
    EXPECT_EQ(info.visible_JPEG.jpeg_len, picture.visibleJpeg.size());
    // This flag is not a plain yes or no: 2 means a PCM recording, described by pcm_data, while 1
    // means raw data, described by rawData, as in the second half of this test.
    EXPECT_EQ(info.has_raw_data_flag, 2);
    EXPECT_EQ(info.pcm_data.pcm_data_len, picture.samples.size());
    // The samples start 92 bytes into the data block: a 4-byte magic followed by the 88-byte
    // header that is compared just below.
    EXPECT_EQ(info.pcm_data.pcm_data_address, result->buffer->data() + file.dataBlock + 92);
    EXPECT_EQ(std::memcmp(&info.pcm_data.pcm_pack_header, file.data() + file.dataBlock + 4, 88), 0);

    // The other kind of data block, combined with a missing visible JPEG, so it follows the
    // acoustic JPEG directly.
    AcousticPictureOptions rawOnly;
    rawOnly.rawData = true;
    rawOnly.visibleJpeg = false;
    const BuiltPicture rawFile = fullFile(rawOnly);
    const auto raw = decompose(rawFile.bytes);
    ASSERT_EQ(raw->code, 0);
    EXPECT_EQ(raw->info.has_visible_JPEG_flag, 0);
    EXPECT_EQ(raw->info.has_raw_data_flag, 1);
    // Raw data has a shorter lead-in than a PCM recording: its payload begins 44 bytes into the
    // block instead of 92.
    EXPECT_EQ(raw->info.rawData.raw_data_address, raw->buffer->data() + rawFile.dataBlock + 44);
    // The length has to agree with the total stored in the copied header, so the two fields of the
    // record cannot drift apart.
    EXPECT_EQ(raw->info.rawData.raw_data_len, raw->info.rawData.ifr_raw_pack_header.totalLen);
}

// Without a visible JPEG the data block follows the acoustic JPEG directly; a chance FF D8 ...
// FF D9 inside the recording must not be taken for a visible JPEG.
TEST(OfflineAicDecompose, MarkersInsideTheRecordingAreNotAVisibleJpeg)
{
    AcousticPictureOptions options;
    options.visibleJpeg = false;
    AcousticPicture picture = keldratest::fullAcousticPicture(options);
    // A tiny but plausible JPEG: start marker, an FF E0 segment whose length 4 counts its own two
    // bytes, one stray byte and the end marker. A bare search for FF D8 and FF D9 would accept it.
    const Bytes fakeJpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00, 0x12, 0xFF, 0xD9};
    // Overwrites samples 10 to 20 in place. The recording keeps its size, so every length in the
    // file stays right and the markers are the only unusual thing about it.
    std::copy(fakeJpeg.begin(), fakeJpeg.end(), picture.samples.begin() + 10);
    const auto result = decompose(build(picture).bytes);
    ASSERT_EQ(result->code, 0);
    EXPECT_EQ(result->info.has_visible_JPEG_flag, 0);
    // The whole recording must come back, fake markers included, which also shows that its start
    // was not moved behind them.
    EXPECT_EQ(bytesAt(result->info.pcm_data.pcm_data_address, result->info.pcm_data.pcm_data_len), picture.samples);
}

// Failures of the front step, each built from one good file. A message of the step's own comes
// first where there is one, then the entry point's closing line.
TEST(OfflineAicDecompose, FrontFailures)
{
    const BuiltPicture file = fullFile();
    // Everything in front of the data block, that is both JPEGs and nothing else. Decoding it
    // reports a normal JPEG file, whereas any bytes that follow the JPEGs are judged as a data
    // magic.
    const Bytes jpegOnly(file.bytes.begin(), file.bytes.begin() + std::ptrdiff_t(file.dataBlock));
    const struct {
        const char *name;
        std::function<Bytes()> bytes;
        LogLine line;
    } cases[] = {
        {"no JPEG", [] { return Bytes(4096, 0x20); },
         {kFront, "Input parameters error = <OFFLINE_PIC_THM_JPEG_ERR>.\n"}},
        {"JPEGs only", [&] { return jpegOnly; },
         {kFront, "Normal JPEG file, do not have any useful thermal infomations!\n"}},
        {"unknown data magic",
         [&] {
             Bytes bytes = file.bytes;
             // Replaces only the four magic bytes, so header and samples behind them remain valid
             // and the magic alone causes the refusal.
             std::memcpy(bytes.data() + file.dataBlock, "XDRA", 4);
             return bytes;
         },
         {kFront, "IMAGE_RAW_DATA_MAGIC_HEAD != magic or AIC_PCM_DATA_MAGIC_HEAD != magic\n"}},
        {"two bytes behind the JPEGs",
         [&] {
             Bytes bytes = jpegOnly;
             // Two bytes are too few for a four-byte magic. The case expects the wrong-magic line,
             // not the normal-JPEG one, and the step must not read the two bytes that are not
             // there.
             bytes.insert(bytes.end(), {'I', 'D'});
             return bytes;
         },
         {kFront, "IMAGE_RAW_DATA_MAGIC_HEAD != magic or AIC_PCM_DATA_MAGIC_HEAD != magic\n"}},
    };
    for (const auto &c : cases) {
        const auto result = decompose(c.bytes());
        EXPECT_EQ(result->code, OFFLINE_PIC_THM_VIS_RAW_ERR) << c.name;
        EXPECT_EQ(result->log, (std::vector<LogLine>{c.line, kFrontFailed})) << c.name;
    }

    // Data that ends exactly at the end of the buffer passes the front step; no directory follows.
    const Bytes dataOnly(file.bytes.begin(), file.bytes.begin() + std::ptrdiff_t(file.directory));
    // The code moves on to that of the block step, which proves that the front step accepted data
    // touching the end of the buffer. The block step prints nothing of its own when the directory
    // is absent.
    const auto cut = decompose(dataOnly);
    EXPECT_EQ(cut->code, OFFLINE_PIC_RAW_DATA_INFO_ERR);
    EXPECT_EQ(cut->log, (std::vector<LogLine>{kBlocksFailed}));

    // The first value is -1 if taken as signed, the second is the largest signed 32-bit value,
    // which overflows once an offset is added. The third equals the file size, so it looks
    // possible alone but overruns because the samples start well inside the file.
    for (std::uint32_t dataLength : {0xFFFFFFFFu, 0x7FFFFFFFu, std::uint32_t(file.bytes.size())}) {
        BuiltPicture lying = file;
        // The recording's length is at byte 20 of the header, which itself begins behind the
        // 4-byte magic.
        lying.putU32(file.dataBlock + 4 + 20, dataLength);
        const auto result = decompose(lying.bytes);
        EXPECT_EQ(result->code, OFFLINE_PIC_THM_VIS_RAW_ERR) << dataLength;
        // A bad length prints no explanation of its own, unlike a bad magic, so only the closing
        // line is expected.
        EXPECT_EQ(result->log, (std::vector<LogLine>{kFrontFailed})) << dataLength;
    }
}

// The reference case: with every block present, each copied structure must equal its source byte
// for byte and each address and length must lead to the source's bytes. The damage tests start
// from this same picture, so they depend on it decoding without a line printed.
TEST(OfflineAicDecompose, EveryBlockOfAFullPicture)
{
    const AcousticPicture picture = keldratest::fullAcousticPicture();
    const BuiltPicture file = build(picture);
    const auto result = decompose(file.bytes);
    ASSERT_EQ(result->code, 0);
    EXPECT_TRUE(result->log.empty()) << "a complete picture prints nothing";
    const OFFLINE_AIC_PIC_INFO &info = result->info;
    // Views a structure in the record as raw bytes, so that it can be compared with the source
    // payload without naming its members. The sizes passed are payload sizes, without the 28-byte
    // block header.
    const auto fixed = [](const void *field, std::size_t size) {
        return Bytes(static_cast<const std::uint8_t *>(field), static_cast<const std::uint8_t *>(field) + size);
    };
    EXPECT_EQ(fixed(&info.acoustic_cfg_param, 1652), *picture.acousticCfg);
    EXPECT_EQ(fixed(&info.device_info, 124), *picture.deviceInfo);
    EXPECT_EQ(fixed(&info.dsp_fusion_params, 376), *picture.fusion);
    EXPECT_EQ(fixed(&info.text_remark_info, 16), picture.textRemark->info);
    EXPECT_EQ(bytesAt(info.text_remark_info.text_file_address, info.text_remark_info.text_file_length),
              picture.textRemark->file);
    EXPECT_EQ(fixed(&info.audio_remark_info, 16), picture.voiceRemark->info);
    EXPECT_EQ(bytesAt(info.audio_remark_info.audio_file_address, info.audio_remark_info.audio_file_length),
              picture.voiceRemark->file);

    const OFFLINE_AIC_EXTEND_INFO &extend = info.aic_extend_info;
    const AcousticPicture::Extend &source = *picture.extend;
    EXPECT_EQ(fixed(extend.st_acoustic_cfg_param_ex, 84), *source.acousticCfgEx);
    EXPECT_EQ(fixed(extend.st_sensitivity_mapping_table, 16), *source.sensitivityTable);
    EXPECT_EQ(fixed(&extend.gas_leak_param_ex, 44), source.gasLeak->levels);
    EXPECT_EQ(extend.gas_leak_ex_switch, source.gasLeak->calibrationSwitch);
    // Stops the test on a wrong count, because the loop below uses the source's count to index the
    // decoded table.
    ASSERT_EQ(extend.calib_tbl_vaild_num, source.gasLeak->calibration.size());
    for (std::size_t k = 0; k < source.gasLeak->calibration.size(); ++k) {
        // Param and bound are converted to unsigned so that the comparison is about the stored 32
        // bits and not about their sign.
        EXPECT_EQ(std::uint32_t(extend.gl_calib_table[k].param), source.gasLeak->calibration[k][0]);
        EXPECT_EQ(std::uint32_t(extend.gl_calib_table[k].bound), source.gasLeak->calibration[k][1]);
        EXPECT_EQ(extend.gl_calib_table[k].ratio, source.gasLeak->calibration[k][2]);
    }
    EXPECT_EQ(extend.define_label_remarks.define_label_remarks_code, source.annotation->code);
    EXPECT_EQ(bytesAt(extend.define_label_remarks.buf, extend.define_label_remarks.length), source.annotation->text);
    EXPECT_EQ(fixed(extend.glr_pcm_data_info, 80), source.gasLeakRecording->parameters);
    EXPECT_EQ(bytesAt(extend.glr_pcm_data.buf, extend.glr_pcm_data.length), source.gasLeakRecording->samples);

    EXPECT_EQ(fixed(&info.prpd_info.prpd_head, 16), picture.prpd->head);
    EXPECT_EQ(bytesAt(info.prpd_info.prpd_address, info.prpd_info.prpd_length), picture.prpd->frames);
    EXPECT_EQ(fixed(&info.aic_image_cfg, 228), *picture.imageCfg);
    EXPECT_EQ(fixed(&info.aic_detect_result, 40), *picture.detectResult);
    EXPECT_EQ(bytesAt(info.acc_alg_cfg.acc_data_address, info.acc_alg_cfg.acc_data_len), picture.algorithm->data);
    EXPECT_EQ(info.acc_alg_cfg.acc.alg_data_len, picture.algorithm->data.size());
    // The identification is the last 16 bytes of the file, the payload of a 44-byte trailer (28 +
    // 16).
    EXPECT_EQ(Bytes(info.offine_pic_identify, info.offine_pic_identify + 16),
              Bytes(file.bytes.end() - 16, file.bytes.end()));

    // Flags that are 1 when their part is present. The raw data flag is left out on purpose of the
    // comparison, as it is 2 for this picture's PCM recording.
    const std::uint8_t flags[] = {
        info.has_aic_JPEG_flag, info.has_visible_JPEG_flag, info.has_acoustic_cfg_param_flag, info.has_device_info_flag,
        info.has_fusion_info_flag, info.has_audio_remark_flag, info.has_text_remark_flag, info.has_aic_extend_info_flag,
        info.has_pic_identify_flag, info.has_pic_prpd_flag, info.has_pic_aic_image_cfg_flag,
        info.has_pic_aic_detect_result_flag, info.has_acc_alg_cfg_flag, extend.has_acoustic_cfg_param_ex_flag,
        extend.has_sensitivity_table_flag, extend.has_gas_leak_ex_flag, extend.has_glr_pcm_flag,
        extend.define_label_remarks.has_define_label_remarks_flag};
    for (std::uint8_t flag : flags)
        EXPECT_EQ(flag, 1);
    const OFFLINE_AIC_VERSION_INFO &v = info.version_info;
    // The full picture carries 0x10000 in this block. Version 0 is taken as well, while 2 is
    // passed over, as the version rules test shows.
    EXPECT_EQ(v.dsp_fusion_params_version, 0x10000);
    // For this field -1 does not mean that the block is absent; has_pic_aic_detect_result_flag
    // tells that. The word stays 0 only for a version-0 block that is present but not copied.
    EXPECT_EQ(v.aic_pcm_cfg_version, -1) << "a version-1 detect result is copied and its word set to -1";
    EXPECT_EQ(v.extend_info_version, 0);
    EXPECT_EQ(v.offine_pic_identify_version, 0);
}

// What one changed block does to the code, the printed lines and the record.
struct BlockCase {
    // Shown by the scoped trace when an expectation fails, since the checks for all cases share
    // the same source lines.
    const char *name;
    // Edits the description, so the builder still produces consistent lengths and offsets. Use it
    // to remove a block or alter its content; an empty function means no change.
    std::function<void(AcousticPicture &)> change;      // before layout
    // Edits finished bytes and leaves all other fields as they were, which is how contradictions
    // and wrong versions get into a file.
    std::function<void(BuiltPicture &)> damage;          // after layout
    int code;
    // Compared as a whole, so an extra, missing or reordered line fails the case. An empty list
    // demands silence.
    std::vector<LogLine> lines;                          // all lines printed, in order
    // May be empty. It also runs for cases that expect a failure, so it can look at what the
    // record holds after a refusal.
    std::function<void(const OFFLINE_AIC_PIC_INFO &)> check;
};

// Runs each case on a freshly made full picture, so no change carries over to the next one. The
// order is change, build, damage, decode.
void runBlockCases(const std::vector<BlockCase> &cases)
{
    for (const BlockCase &c : cases) {
        SCOPED_TRACE(c.name);
        AcousticPicture picture = keldratest::fullAcousticPicture();
        if (c.change)
            c.change(picture);
        BuiltPicture file = build(picture);
        if (c.damage)
            c.damage(file);
        const auto result = decompose(file.bytes);
        EXPECT_EQ(result->code, c.code);
        EXPECT_EQ(result->log, c.lines);
        // The record is inspected only when the code was the expected one; otherwise its content
        // would just add misleading follow-on failures.
        if (c.check && result->code == c.code)
            c.check(result->info);
    }
}

// HPRH and HMID are mandatory: without them, or with an unaccepted version, decoding stops with
// 64. The other blocks here are optional. An unaccepted version of one leaves its flag 0 and its
// version -1 without printing a line, and decoding goes on. HMIE and MRDA are the exceptions, with
// rules of their own.
TEST(OfflineAicDecompose, VersionAndPresenceRules)
{
    using Info = const OFFLINE_AIC_PIC_INFO &;
    runBlockCases({
        {"no HPRH", [](AcousticPicture &p) { p.acousticCfg.reset(); }, nullptr, 64,
         {{kBlocks, "Not has acoustic_cfg_param!\n"}, kBlocksFailed},
         [](Info i) { EXPECT_EQ(i.version_info.acoustic_cfg_param_version, -1); }},
        {"HPRH version 1", nullptr, [](BuiltPicture &f) { setVersion(f, "HPRH", 1); }, 64,
         {{kBlocks, "int acoustic_cfg_param_version error,0x1\n"}, kBlocksFailed},
         [](Info i) { EXPECT_EQ(i.version_info.acoustic_cfg_param_version, -1); }},
        {"no HMID", [](AcousticPicture &p) { p.deviceInfo.reset(); }, nullptr, 64,
         {{kBlocks, "Not has device_info!\n"}, kBlocksFailed}, nullptr},
        {"HMID version 2", nullptr, [](BuiltPicture &f) { setVersion(f, "HMID", 2); }, 64,
         {{kBlocks, "int device_info_version error,0x2\n"}, kBlocksFailed}, nullptr},
        {"HPOC version 0 is taken", nullptr, [](BuiltPicture &f) { setVersion(f, "HPOC", 0); }, 0, {},
         [](Info i) {
             EXPECT_EQ(i.has_fusion_info_flag, 1);
             // The stored version is reported as found, so 0 here is a real version and -1 stands
             // for a block that was not taken.
             EXPECT_EQ(i.version_info.dsp_fusion_params_version, 0);
         }},
        {"HPOC version 2 is passed over", nullptr, [](BuiltPicture &f) { setVersion(f, "HPOC", 2); }, 0, {},
         [](Info i) {
             EXPECT_EQ(i.has_fusion_info_flag, 0);
             EXPECT_EQ(i.version_info.dsp_fusion_params_version, -1);
         }},
        {"IRET version 1 is passed over", nullptr, [](BuiltPicture &f) { setVersion(f, "IRET", 1); }, 0, {},
         [](Info i) {
             EXPECT_EQ(i.has_text_remark_flag, 0);
             // A block passed over leaves no partial result: length and address stay empty along
             // with the flag.
             EXPECT_EQ(i.text_remark_info.text_file_length, 0u);
             EXPECT_EQ(i.text_remark_info.text_file_address, nullptr);
             EXPECT_EQ(i.version_info.text_remark_info_version, -1);
         }},
        {"IRUA version 1 is passed over", nullptr, [](BuiltPicture &f) { setVersion(f, "IRUA", 1); }, 0, {},
         [](Info i) {
             EXPECT_EQ(i.has_audio_remark_flag, 0);
             EXPECT_EQ(i.audio_remark_info.audio_file_length, 0u);
             EXPECT_EQ(i.version_info.audio_remark_info_version, -1);
         }},
        {"HMIE version 3: present, sub-blocks unread", nullptr, [](BuiltPicture &f) { setVersion(f, "HMIE", 3); }, 0,
         {{kBlocks, "p_stDataHead.version error,0x3\n"}},
         [](Info i) {
             // Unlike other optional blocks, an unaccepted version still counts as present and is
             // reported, with one line printed. Only the sub-blocks inside are skipped, hence the
             // five zero flags checked below.
             EXPECT_EQ(i.has_aic_extend_info_flag, 1);
             EXPECT_EQ(i.version_info.extend_info_version, 3);
             const OFFLINE_AIC_EXTEND_INFO &e = i.aic_extend_info;
             EXPECT_EQ(e.has_acoustic_cfg_param_ex_flag + e.has_sensitivity_table_flag + e.has_gas_leak_ex_flag +
                           e.has_glr_pcm_flag + e.define_label_remarks.has_define_label_remarks_flag,
                       0);
         }},
        {"MIIP version 1 is passed over", nullptr, [](BuiltPicture &f) { setVersion(f, "MIIP", 1); }, 0, {},
         [](Info i) {
             EXPECT_EQ(i.has_pic_prpd_flag, 0);
             EXPECT_EQ(i.prpd_info.prpd_address, nullptr);
             EXPECT_EQ(i.version_info.prpd_info_image_version, -1);
         }},
        {"no MCIA", [](AcousticPicture &p) { p.imageCfg.reset(); }, nullptr, 0, {},
         [](Info i) {
             EXPECT_EQ(i.has_pic_aic_image_cfg_flag, 0);
             EXPECT_EQ(i.version_info.aic_image_cfg_version, -1);
         }},
        {"MCIA version 1 is passed over", nullptr, [](BuiltPicture &f) { setVersion(f, "MCIA", 1); }, 0, {},
         [](Info i) {
             EXPECT_EQ(i.has_pic_aic_image_cfg_flag, 0);
             EXPECT_EQ(i.version_info.aic_image_cfg_version, -1);
         }},
        {"MRDA version 0 without cut image: present, not copied",
         [](AcousticPicture &p) { (*p.imageCfg)[29] = 0; }, [](BuiltPicture &f) { setVersion(f, "MRDA", 0); }, 0, {},
         [](Info i) {
             // How a version-0 MRDA is treated depends on byte 29 of the MCIA payload. With 0
             // there the block counts as present and its version stays 0, but its 40 bytes are not
             // copied. With 1, as in the next case, they are copied and the version word becomes
             // -1.
             EXPECT_EQ(i.has_pic_aic_detect_result_flag, 1);
             EXPECT_EQ(i.version_info.aic_pcm_cfg_version, 0);
             EXPECT_EQ(Bytes(40, 0), Bytes(reinterpret_cast<const std::uint8_t *>(&i.aic_detect_result),
                                           reinterpret_cast<const std::uint8_t *>(&i.aic_detect_result) + 40));
         }},
        {"MRDA version 0 behind a cut image is copied", [](AcousticPicture &p) { (*p.imageCfg)[29] = 1; },
         [](BuiltPicture &f) { setVersion(f, "MRDA", 0); }, 0, {},
         [](Info i) {
             EXPECT_EQ(i.has_pic_aic_detect_result_flag, 1);
             EXPECT_EQ(i.version_info.aic_pcm_cfg_version, -1);
             // Any nonzero byte proves that the copy took place, because the case above shows the
             // field as all zeros without it.
             EXPECT_NE(Bytes(40, 0), Bytes(reinterpret_cast<const std::uint8_t *>(&i.aic_detect_result),
                                           reinterpret_cast<const std::uint8_t *>(&i.aic_detect_result) + 40));
         }},
        {"no MRDA", [](AcousticPicture &p) { p.detectResult.reset(); }, nullptr, 0, {},
         [](Info i) {
             EXPECT_EQ(i.has_pic_aic_detect_result_flag, 0);
             EXPECT_EQ(i.version_info.aic_pcm_cfg_version, -1);
         }},
        {"JDRA version 1 is passed over", nullptr, [](BuiltPicture &f) { setVersion(f, "JDRA", 1); }, 0, {},
         [](Info i) {
             EXPECT_EQ(i.has_acc_alg_cfg_flag, 0);
             EXPECT_EQ(i.version_info.acc_alg_cfg_version, -1);
         }},
        {"no JDRA", [](AcousticPicture &p) { p.algorithm.reset(); }, nullptr, 0, {},
         [](Info i) { EXPECT_EQ(i.version_info.acc_alg_cfg_version, -1); }},
        {"trailer magic not HMIP", nullptr,
         [](BuiltPicture &f) { std::memcpy(f.bytes.data() + f.bytes.size() - 44, "XMIP", 4); }, 0, {},
         [](Info i) {
             // The trailer is found from the end of the file, 44 bytes back, and not through the
             // directory. If its magic or version does not fit, the picture still decodes, merely
             // without an identification.
             EXPECT_EQ(i.has_pic_identify_flag, 0);
             EXPECT_EQ(i.version_info.offine_pic_identify_version, -1);
         }},
        {"trailer version 1", nullptr, [](BuiltPicture &f) { f.putU32(f.bytes.size() - 44 + 8, 1); }, 0, {},
         [](Info i) {
             EXPECT_EQ(i.has_pic_identify_flag, 0);
             EXPECT_EQ(i.version_info.offine_pic_identify_version, -1);
         }},
        {"no trailer", [](AcousticPicture &p) { p.trailer = false; }, nullptr, 0, {},
         [](Info i) { EXPECT_EQ(i.has_pic_identify_flag, 0); }},
        {"no optional block at all",
         keldratest::dropOptionalBlocks,
         nullptr, 0, {},
         [](Info i) {
             // The flags are unsigned, so values cannot cancel out and a sum of 0 means that each
             // one is 0.
             EXPECT_EQ(i.has_fusion_info_flag + i.has_text_remark_flag + i.has_audio_remark_flag +
                           i.has_aic_extend_info_flag + i.has_pic_prpd_flag + i.has_pic_aic_image_cfg_flag +
                           i.has_pic_aic_detect_result_flag + i.has_acc_alg_cfg_flag,
                       0);
             // The trailer does not depend on the optional blocks and is still found when the file
             // in front of it shrinks.
             EXPECT_EQ(i.has_pic_identify_flag, 1);
         }},
    });
}

// Rules for the five sub-blocks within HMIE. HRRH and MTMS may be missing, which prints a line and
// continues, but a sub-block that is there and wrong fails the whole picture with 64. Numbers in
// the magic errors are the four bytes read little-endian: "XRRH" is 58 52 52 48 and prints as
// 0x48525258.
TEST(OfflineAicDecompose, ExtendSubBlockRules)
{
    using Info = const OFFLINE_AIC_PIC_INFO &;
    // EPLG, MTAT and DPLG have decoding functions of their own, so a failure prints three lines
    // from the inside out: the detail, one of these, then kBlocksFailed. HRRH and MTMS are handled
    // in the block step itself and print two.
    const LogLine gasFailed{kBlocks, "decompose_gas_leak_param_ex failed!\n"};
    const LogLine annotationFailed{kBlocks, "decompose_define_label_remarks failed!\n"};
    const LogLine recordingFailed{kBlocks, "decompose_glr_pcm_data_info failed!\n"};
    // Writes a 32-bit word into a sub-block's payload, counted from behind its 28-byte header. In
    // EPLG, word 48 is the item count and 56 the table's byte length; in MTAT, 4 is the text size
    // and 8 its offset; in DPLG, 80 is the sample offset. Offsets below 28 are refused, as they
    // would point into the header.
    const auto payload = [](BuiltPicture &f, const char *magic, std::size_t at, std::uint32_t value) {
        f.putU32(f.blocks.at(magic) + 28 + at, value);
    };
    runBlockCases({
        {"no HRRH", [](AcousticPicture &p) { p.extend->acousticCfgEx.reset(); }, nullptr, 0,
         {{kBlocks, "Not satisfied st_acoustic_cfg_param_ex!\n"}},
         [](Info i) { EXPECT_EQ(i.aic_extend_info.has_acoustic_cfg_param_ex_flag, 0); }},
        {"HRRH of the wrong type", nullptr, [](BuiltPicture &f) { f.bytes[f.subEntry(0)] = 27; }, 64,
         {{kBlocks, "Not EN_OFF_LINE_ACOUSTIC_CFG_PARAM_EX!\n"}, kBlocksFailed}, nullptr},
        {"HRRH with a wrong magic", nullptr,
         [](BuiltPicture &f) { std::memcpy(f.bytes.data() + f.blocks.at("HRRH"), "XRRH", 4); }, 64,
         {{kBlocks, "magic_head ACOUSTIC_PARAM_EX_MAGIC_HEAD error,0x48525258\n"}, kBlocksFailed}, nullptr},
        {"HRRH version 1", nullptr, [](BuiltPicture &f) { setVersion(f, "HRRH", 1); }, 64,
         {{kBlocks, "int acoustic_cfg_param_ex_version error,0xffffffff\n"}, kBlocksFailed},
         [](Info i) { EXPECT_EQ(i.version_info.extend_info_version, -1); }},
        {"no MTMS", [](AcousticPicture &p) { p.extend->sensitivityTable.reset(); }, nullptr, 0,
         {{kBlocks, "Not satisfied st_sensitivity_mapping_table!\n"}}, nullptr},
        {"MTMS version 1", nullptr, [](BuiltPicture &f) { setVersion(f, "MTMS", 1); }, 64,
         {{kBlocks, "int sensivity_mapping_table_version error,0xffffffff\n"}, kBlocksFailed}, nullptr},
        {"EPLG of the wrong type", nullptr, [](BuiltPicture &f) { f.bytes[f.subEntry(2)] = 30; }, 64,
         {{"decompose_gas_leak_param_ex", "off_line_data_type=30 is not EN_OFF_LINE_GAS_LEAK_PARAM_EX!\n"}, gasFailed,
          kBlocksFailed},
         nullptr},
        {"EPLG with a wrong magic", nullptr,
         [](BuiltPicture &f) { std::memcpy(f.bytes.data() + f.blocks.at("EPLG"), "EPLX", 4); }, 64,
         {{"decompose_gas_leak_param_ex", "magic_head GAS_LEAK_PARAM_EX_MAGIC_HEAD error,0x584c5045\n"}, gasFailed,
          kBlocksFailed},
         nullptr},
        {"EPLG version 1", nullptr, [](BuiltPicture &f) { setVersion(f, "EPLG", 1); }, 64,
         {{"decompose_gas_leak_param_ex", "p_stDataHead.version error,0x1\n"}, gasFailed, kBlocksFailed}, nullptr},
        {"EPLG header length disagrees", nullptr, [](BuiltPicture &f) { f.putU32(f.blocks.at("EPLG") + 4, 100); }, 64,
         {{"decompose_gas_leak_param_ex", "off_line_data_len(188) != 28 + 100\n"}, gasFailed, kBlocksFailed}, nullptr},
        {"EPLG with 21 calibration items", nullptr, [&](BuiltPicture &f) { payload(f, "EPLG", 48, 21); }, 64,
         {{"decompose_gas_leak_param_ex", "calib_item_num=21, is out of max\n"}, gasFailed, kBlocksFailed}, nullptr},
        {"EPLG with a 252-byte table", nullptr, [&](BuiltPicture &f) { payload(f, "EPLG", 56, 252); }, 64,
         {{"decompose_gas_leak_param_ex", "calib_table_data.length=252, is out of max\n"}, gasFailed, kBlocksFailed},
         nullptr},
        {"EPLG without calibration items", [](AcousticPicture &p) { p.extend->gasLeak->calibration.clear(); }, nullptr,
         0, {{"decompose_gas_leak_param_ex", "calib_table_size is empty\n"}},
         [](Info i) {
             EXPECT_EQ(i.aic_extend_info.has_gas_leak_ex_flag, 1);
             // No calibration items is a valid state: the sub-block counts as present and the code
             // is 0, although a line is printed.
             EXPECT_EQ(i.aic_extend_info.calib_tbl_vaild_num, 0);
         }},
        {"MTAT text offset below 28", nullptr, [&](BuiltPicture &f) { payload(f, "MTAT", 8, 27); }, 64,
         {{"decompose_define_label_remarks", "uTextAnnotationOffset=27 or uTextAnnotationSize=54 is error\n"},
          annotationFailed, kBlocksFailed},
         nullptr},
        {"MTAT text size 0", nullptr, [&](BuiltPicture &f) { payload(f, "MTAT", 4, 0); }, 64,
         {{"decompose_define_label_remarks", "uTextAnnotationOffset=40 or uTextAnnotationSize=0 is error\n"},
          annotationFailed, kBlocksFailed},
         nullptr},
        {"MTAT version 1", nullptr, [](BuiltPicture &f) { setVersion(f, "MTAT", 1); }, 64,
         {{"decompose_define_label_remarks", "p_stDataHead.version error,0x1\n"}, annotationFailed, kBlocksFailed},
         nullptr},
        {"DPLG sample offset below 28", nullptr, [&](BuiltPicture &f) { payload(f, "DPLG", 80, 0); }, 64,
         {{"decompose_glr_pcm_data_info", "glr_pcm_data_info offset=0, length=192 is error\n"}, recordingFailed,
          kBlocksFailed},
         nullptr},
        {"DPLG of the wrong type", nullptr, [](BuiltPicture &f) { f.bytes[f.subEntry(4)] = 3; }, 64,
         {{"decompose_glr_pcm_data_info", "off_line_data_type=3 is not EN_OFF_LINE_GLR_PCM_DATA!\n"}, recordingFailed,
          kBlocksFailed},
         nullptr},
        {"only the extend-directory sub-blocks",
         [](AcousticPicture &p) {
             // Removes the two sub-blocks that may be missing and expects the three others to be
             // found regardless, so their lookup must not depend on these.
             p.extend->acousticCfgEx.reset();
             p.extend->sensitivityTable.reset();
         },
         nullptr, 0,
         {{kBlocks, "Not satisfied st_acoustic_cfg_param_ex!\n"},
          {kBlocks, "Not satisfied st_sensitivity_mapping_table!\n"}},
         [](Info i) {
             EXPECT_EQ(i.aic_extend_info.has_gas_leak_ex_flag, 1);
             EXPECT_EQ(i.aic_extend_info.has_glr_pcm_flag, 1);
             EXPECT_EQ(i.aic_extend_info.define_label_remarks.has_define_label_remarks_flag, 1);
         }},
    });
}

// Gives each of the ten main blocks first a wrong type in its directory entry, then a wrong magic
// at its start. Either one is fatal, even for blocks that may be absent or have an unaccepted
// version.
TEST(OfflineAicDecompose, WrongTypesAndMagicsOfMainBlocks)
{
    const struct {
        // Position in the main directory. The type is checked against this position: another type
        // there is an error naming the expected one, so the rows must follow the builder's order,
        // with audio before text.
        int entry;
        const char *magic;
        const char *typeName;
        const char *magicName;
    } blocks[] = {
        {0, "HPRH", "EN_OFF_LINE_ACOUSTIC_CFG_PARAM", "ACOUSTIC_CFG_PARAM_MAGIC_HEAD"},
        {1, "HMID", "EN_OFF_LINE_DATA_DEVICE_INFO", "DEVICE_INFO_MAGIC_HEAD"},
        {2, "HPOC", "EN_OFF_LINE_DATA_COORDINATE", "COORDINATE_PARAM_MAGIC_HEAD"},
        {3, "IRUA", "EN_OFF_LINE_DATA_AUDIO_RAMARK", "AUDIO_RAMARK_INFO_MAGIC_HEAD"},
        {4, "IRET", "EN_OFF_LINE_DATA_TEXT_REAMARK", "TEXT_RAMARK_INFO_MAGIC_HEAD"},
        {5, "HMIE", "EN_OFF_LINE_EXTEND_PARAM_INFO", "EXTEND_INFO_MAGIC_HEAD"},
        {6, "MIIP", "EN_OFF_LINE_PRPD_INFO", "PRPD_IMAGE_INFO_MAGIC_HEAD"},
        {7, "MCIA", "EN_OFF_LINE_IMAGE_CFG", "AIC_IMAGE_CFG_MAGIC_HEAD"},
        {8, "MRDA", "EN_OFF_LINE_DETECT_RESULT", "AIC_DETECT_RESULT_MAGIC_HEAD"},
        {9, "JDRA", "EN_OFF_LINE_ACC_ALG_CFG", "AIC_ACC_ALG_MAGIC_HEAD"},
    };
    const BuiltPicture file = fullFile();
    for (const auto &block : blocks) {
        SCOPED_TRACE(block.magic);
        BuiltPicture wrongType = file;
        // The type is in the first byte of an entry. The block itself is untouched, so only the
        // directory disagrees.
        wrongType.bytes[file.entry(block.entry)] = 99;
        auto result = decompose(wrongType.bytes);
        EXPECT_EQ(result->code, 64);
        EXPECT_EQ(result->log, (std::vector<LogLine>{
                                   {kBlocks, std::string("off_line_data_type=99 is not ") + block.typeName + "!\n"},
                                   kBlocksFailed}));

        BuiltPicture wrongMagic = file;
        // Changing one letter is enough, and the directory entry stays right, so this reaches the
        // check behind the type check.
        wrongMagic.bytes[file.blocks.at(block.magic)] = 'Z';
        result = decompose(wrongMagic.bytes);
        EXPECT_EQ(result->code, 64);
        // Must hold before the first line is indexed.
        ASSERT_EQ(result->log.size(), 2u);
        // A search from position 0 that returns 0 means "starts with". The hexadecimal value
        // behind the prefix differs from block to block and is not compared.
        EXPECT_EQ(result->log[0].message.rfind(std::string("magic_head ") + block.magicName + " error,0x", 0), 0u);
    }

    // Without a recognizable directory there is no block to blame, so only the closing line
    // appears.
    BuiltPicture noDirectory = file;
    noDirectory.bytes[file.directory] = 'X';
    const auto result = decompose(noDirectory.bytes);
    EXPECT_EQ(result->code, 64);
    EXPECT_EQ(result->log, (std::vector<LogLine>{kBlocksFailed}));
}

// Every entry of both directories, made to point outside the buffer or to claim less than its
// block's fixed part, is refused with 64, and nothing outside the exact-size buffer is read.
TEST(OfflineAicDecompose, LyingDirectoriesAreRefused)
{
    const BuiltPicture file = fullFile();
    const std::uint32_t size = std::uint32_t(file.bytes.size());
    std::vector<std::pair<std::string, std::size_t>> entries;
    // Collects the positions of ten main entries and five sub-entries; with five lies each, 75
    // damaged files are decoded.
    for (int k = 0; k < 10; ++k)
        entries.emplace_back("entry " + std::to_string(k), file.entry(k));
    for (int s = 0; s < 5; ++s)
        entries.emplace_back("sub-entry " + std::to_string(s), file.subEntry(s));
    // An entry keeps its length at byte 4 and its offset at byte 8. The wrapping values defeat a
    // bounds check done in 32-bit sums: 0xFFFFFFF0 + 28 gives 12, which looks well inside the
    // file. The length 27 is one byte short of a block header.
    const std::pair<const char *, std::function<void(BuiltPicture &, std::size_t)>> lies[] = {
        {"offset past the end", [&](BuiltPicture &f, std::size_t e) { f.putU32(e + 8, size); }},
        {"offset wrapping 32 bits", [&](BuiltPicture &f, std::size_t e) { f.putU32(e + 8, 0xFFFFFFF0u); }},
        {"length past the end", [&](BuiltPicture &f, std::size_t e) { f.putU32(e + 4, size); }},
        {"length wrapping 32 bits", [&](BuiltPicture &f, std::size_t e) { f.putU32(e + 4, 0xFFFFFFFFu); }},
        {"length below the block header", [&](BuiltPicture &f, std::size_t e) { f.putU32(e + 4, 27); }},
    };
    for (const auto &[entryName, entry] : entries)
        for (const auto &[lieName, lie] : lies) {
            // Each lie starts from an undamaged copy, so exactly one field is wrong at a time.
            BuiltPicture lying = file;
            lie(lying, entry);
            const auto result = decompose(lying.bytes);
            EXPECT_EQ(result->code, 64) << entryName << ": " << lieName;
            // Only the last line is fixed, since the lines before it depend on the block and on
            // the lie.
            EXPECT_EQ(result->log.back(), kBlocksFailed) << entryName << ": " << lieName;
        }

    // Entry lengths that cover the header but not the block's fixed payload.
    const std::pair<int, std::uint32_t> shortEntries[] = {{0, 1679}, {1, 151}, {2, 403}, {4, 43},
                                                           {5, 147}, {7, 255}, {8, 67},  {9, 107}};
    // Each length is one byte short of header plus fixed payload: 1679 is 28 + 1652 - 1 for HPRH,
    // and 43 is 28 + 16 - 1 for IRET. A check for the header alone would let these through and
    // read past the entry.
    for (const auto &[entry, length] : shortEntries) {
        BuiltPicture lying = file;
        lying.putU32(file.entry(entry) + 4, length);
        EXPECT_EQ(decompose(lying.bytes)->code, 64) << "entry " << entry << " of length " << length;
    }

    // Sub-block payload positions that run past their sub-block.
    const struct {
        const char *magic;
        std::size_t field;
        std::uint32_t value;
    } pastEnd[] = {{"EPLG", 52, 200}, {"EPLG", 52, 0xFFFFFFF0u}, {"MTAT", 4, 55},
                   {"MTAT", 8, 0x7FFFFFFF}, {"DPLG", 84, 193}, {"DPLG", 80, 0xFFFFFFFFu}};
    // The small values probe the exact edge: the MTAT text is 54 bytes long and 55 is claimed, the
    // DPLG samples 192 and 193 is claimed. The huge ones would wrap or turn negative when added to
    // another position.
    for (const auto &c : pastEnd) {
        BuiltPicture lying = file;
        lying.putU32(file.blocks.at(c.magic) + 28 + c.field, c.value);
        EXPECT_EQ(decompose(lying.bytes)->code, 64) << c.magic << " field " << c.field << " = " << c.value;
    }
}

// Cut at every length: a file missing any byte of its blocks fails, one missing only trailer bytes
// reads as a picture without a trailer.
TEST(OfflineAicDecompose, TruncatedAtEveryLength)
{
    AcousticPictureOptions options;
    // Keeps the algorithm data small, because the file is decoded once for nearly every byte of
    // its length.
    options.algorithmDataBytes = 64;
    const BuiltPicture file = fullFile(options);
    // The trailer takes the last 44 bytes, so this is the shortest length at which all blocks are
    // complete.
    const std::size_t blocksEnd = file.bytes.size() - 44;
    // Starts at 1, as length 0 is an argument error with its own code, and stops before the full
    // size, which would have a complete trailer.
    for (std::size_t length = 1; length < file.bytes.size(); ++length) {
        const auto result = decompose(Bytes(file.bytes.begin(), file.bytes.begin() + std::ptrdiff_t(length)));
        if (length < blocksEnd) {
            EXPECT_NE(result->code, 0) << length;
            // The directory's position separates the two steps. A file cut before it has an
            // incomplete JPEG or recording and fails in the front step; one cut exactly there or
            // later has its whole recording and fails in the block step.
            const int expected = length < file.directory ? OFFLINE_PIC_THM_VIS_RAW_ERR : OFFLINE_PIC_RAW_DATA_INFO_ERR;
            EXPECT_EQ(result->code, expected) << length;
        } else {
            EXPECT_EQ(result->code, 0) << length;
            // Covers the 44 lengths from no trailer byte at all to all but one. A partial trailer
            // is treated like a missing one and is no error.
            EXPECT_EQ(result->info.has_pic_identify_flag, 0) << length;
        }
    }
}

} // namespace
