/*
 * Exercises Offline_Aic_Pic_Generate and Offline_Aic_Pic_Get_Size at their limits: bad arguments,
 * null addresses, buffers that are too small, sub-blocks that cannot be written and fields that
 * contradict each other. A test builds a synthetic picture, decomposes it, usually changes a copy
 * of the resulting record, and generates a file from that. It then compares the return code and,
 * where they matter, the log lines, the reported length and the file's bytes. Addresses in a
 * record point into the buffer of the Decomposed it came from, so that object has to outlive the
 * copies made from it.
 */
#include "OfflineTestSupport.h"
#include "support/AcousticLayoutCheck.h"

#include <cstring>
#include <functional>
#include <iterator>

using namespace offlinetest;
using keldratest::AcousticPicture;
using keldratest::AcousticPictureBuilder;
using keldratest::AcousticPictureOptions;
using keldratest::BuiltPicture;

namespace {

const char kGenerate[] = "Offline_Aic_Pic_Generate";
const LogLine kOutOfMemory{kGenerate, "Input parameters error = <buf out of memmory>.\n"};

std::unique_ptr<Decomposed> decomposedFull(AcousticPictureOptions options = {})
{
    auto result = decompose(AcousticPictureBuilder(keldratest::fullAcousticPicture(options)).build().bytes);
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
    // returns void. A caller therefore carries on even if decomposing failed.
    EXPECT_EQ(result->code, 0);
    return result;
}

TEST(OfflineAicGenerate, ArgumentChecks)
{
    const auto source = decomposedFull();
    Bytes destination(100);
    OFFLINE_AIC_PIC_SIZE_INFO size{100};
    const struct {
        const char *name;
        const OFFLINE_AIC_PIC_INFO *info;
        void *destination;
        OFFLINE_AIC_PIC_SIZE_INFO *size;
        std::int32_t capacity;
        int code;
        const char *line;
    } cases[] = {
        {"null destination", &source->info, nullptr, &size, 100, 32,
         "Input parameters error = <OFFLINE_PIC_BUF_ERR>.\n"},
        {"null size", &source->info, destination.data(), nullptr, 0, 33,
         "Input parameters error = <OFFLINE_PIC_LENGTH_ERR>.\n"},
        {"capacity 0", &source->info, destination.data(), &size, 0, 33,
         "Input parameters error = <OFFLINE_PIC_LENGTH_ERR>.\n"},
        {"negative capacity", &source->info, destination.data(), &size, -4, 33,
         "Input parameters error = <OFFLINE_PIC_LENGTH_ERR>.\n"},
        {"null record", nullptr, destination.data(), &size, 100, 36,
         "Input parameters error = <OFFLINE_PIC_INPUT_PIC_INFO_ERR>.\n"},
    };
    for (const auto &c : cases) {
        // Set for the "null size" row as well, although that row does not pass it on, so the check
        // at the end of the loop that the length is untouched holds for each row.
        size.length = c.capacity;
        int code = 0;
        const auto log = captureLog([&] { code = Offline_Aic_Pic_Generate(c.info, c.destination, c.size); });
        EXPECT_EQ(code, c.code) << c.name;
        // Comparing the whole vector means that one refusal prints exactly one line.
        EXPECT_EQ(log, (std::vector<LogLine>{{kGenerate, c.line}})) << c.name;
        EXPECT_EQ(size.length, c.capacity) << c.name;
    }

    OFFLINE_AIC_PIC_SIZE_INFO sized{};
    // Get_Size answers 36 for a missing output as well as for a missing record, so both calls
    // print the same line and the expected log is that line twice.
    const auto log = captureLog([&] {
        EXPECT_EQ(Offline_Aic_Pic_Get_Size(nullptr, &sized), 36);
        EXPECT_EQ(Offline_Aic_Pic_Get_Size(&source->info, nullptr), 36);
    });
    EXPECT_EQ(log, (std::vector<LogLine>(2, {"Offline_Aic_Pic_Get_Size",
                                             "Input parameters error = <OFFLINE_PIC_INPUT_PIC_INFO_ERR>.\n"})));
}

// An address that is null beside a length would be copied from: refused before anything is written.
TEST(OfflineAicGenerate, NullAddressesBesideLengthsAreRefused)
{
    const auto source = decomposedFull();
    // Each entry clears one address and leaves its length and flag as decomposed, which is the
    // contradiction the writer has to notice.
    const std::function<void(OFFLINE_AIC_PIC_INFO &)> clears[] = {
        [](OFFLINE_AIC_PIC_INFO &i) { i.aic_JPEG.jpeg_address = nullptr; },
        [](OFFLINE_AIC_PIC_INFO &i) { i.visible_JPEG.jpeg_address = nullptr; },
        [](OFFLINE_AIC_PIC_INFO &i) { i.pcm_data.pcm_data_address = nullptr; },
        [](OFFLINE_AIC_PIC_INFO &i) { i.text_remark_info.text_file_address = nullptr; },
        [](OFFLINE_AIC_PIC_INFO &i) { i.audio_remark_info.audio_file_address = nullptr; },
        [](OFFLINE_AIC_PIC_INFO &i) { i.prpd_info.prpd_address = nullptr; },
        [](OFFLINE_AIC_PIC_INFO &i) { i.acc_alg_cfg.acc_data_address = nullptr; },
    };
    for (std::size_t k = 0; k < std::size(clears); ++k) {
        // A fresh copy in each round keeps just one address null, so a refusal can be traced to
        // entry k.
        OFFLINE_AIC_PIC_INFO info = source->info;
        clears[k](info);
        const Generated generated = generate(info, sizeOf(info));
        EXPECT_EQ(generated.code, OFFLINE_PIC_INPUT_PIC_INFO_ERR) << k;
    }
}

// Get_Size counts the block directory and the trailer for every record, as the writer writes
// both for every record: generation into exactly the reported size succeeds.
TEST(OfflineAicGenerate, SizeCountsDirectoryAndTrailerAlways)
{
    const auto source = decomposedFull();
    const struct {
        const char *name;
        void (*change)(OFFLINE_AIC_PIC_INFO &);
    } cases[] = {
        {"as decomposed", [](OFFLINE_AIC_PIC_INFO &) {}},
        {"no identify flag", [](OFFLINE_AIC_PIC_INFO &i) { i.has_pic_identify_flag = 0; }},
        {"no data block", [](OFFLINE_AIC_PIC_INFO &i) { i.has_raw_data_flag = 0; }},
        {"neither", [](OFFLINE_AIC_PIC_INFO &i) {
             // The value 7 stands where the "no data block" row uses 0: size and generation have
             // to agree for an unexpected flag value too.
             i.has_raw_data_flag = 7;
             i.has_pic_identify_flag = 0;
         }},
    };
    for (const auto &c : cases) {
        OFFLINE_AIC_PIC_INFO info = source->info;
        // With a PRPD block Get_Size reports 16 bytes more than are written, which would break the
        // equality of size and length below.
        info.has_pic_prpd_flag = 0;
        c.change(info);
        const int size = sizeOf(info);
        const Generated generated = generate(info, size);
        EXPECT_EQ(generated.code, 0) << c.name;
        EXPECT_EQ(generated.size.length, size) << c.name;
        EXPECT_TRUE(generated.guardsIntact) << c.name;
        // The last 16 bytes must be the acoustic form even in the rows that set
        // has_pic_identify_flag to 0.
        EXPECT_EQ(Bytes(generated.file.end() - 16, generated.file.end()),
                  Bytes({'A', 'C', 'O', 'U', 'S', 'T', 'I', 'C', 'D', 'E', 'V', 'I', 'M', 'A', 'G', 'E'}))
            << c.name;
    }
}

TEST(OfflineAicGenerate, SizeOvercountsPartialDischargeAndEmptyAlgorithmData)
{
    const auto source = decomposedFull();
    OFFLINE_AIC_PIC_INFO info = source->info;
    Generated generated = generate(info, sizeOf(info));
    ASSERT_EQ(generated.code, 0);
    EXPECT_EQ(sizeOf(info), generated.size.length + 16) << "the PRPD term counts 16 bytes it does not write";

    // Only the length is cleared; the address and the flag stay. The block is then left out
    // without an error, but its 108 bytes remain in the reported size, so 16 + 108 = 124 bytes of
    // the buffer go unused.
    info.acc_alg_cfg.acc_data_len = 0;
    const int size = sizeOf(info);
    generated = generate(info, size);
    ASSERT_EQ(generated.code, 0);
    EXPECT_EQ(size, generated.size.length + 16 + 108) << "no algorithm data: no JDRA, still counted";
    const auto again = decompose(generated.file);
    // Decomposing the new file confirms that the block is really absent and not merely written
    // empty.
    EXPECT_EQ(again->info.has_acc_alg_cfg_flag, 0);
}

TEST(OfflineAicGenerate, EveryCapacityTooSmallFailsWithoutWritingPastIt)
{
    // A small picture keeps the loop below affordable, since it generates once for each capacity.
    AcousticPictureOptions options;
    options.algorithmDataBytes = 32;
    options.channels = 1;
    options.frames = 16;
    const auto source = decomposedFull(options);
    // Taken from the bytes actually written and not from Get_Size, whose result is 16 too high
    // here because of the PRPD block. With the larger number the last capacities of the loop would
    // succeed and fail the test.
    const int needed = generate(source->info, sizeOf(source->info)).size.length;
    // Starts at 1 because a capacity of 0 is refused earlier, as a length error with code 33.
    for (int capacity = 1; capacity < needed; ++capacity) {
        const Generated generated = generate(source->info, capacity);
        ASSERT_EQ(generated.code, OFFLINE_PIC_BUF_OUT_OF_MEMORY_ERR) << capacity;
        ASSERT_TRUE(generated.guardsIntact) << capacity;
        // On failure the length still holds the capacity that was passed in, not a partial count.
        ASSERT_EQ(generated.size.length, capacity) << capacity;
        ASSERT_EQ(generated.log, (std::vector<LogLine>{kOutOfMemory})) << capacity;
    }
    // Together with the loop this fixes the boundary: needed - 1 bytes fail and needed bytes are
    // enough.
    EXPECT_EQ(generate(source->info, needed).code, 0);
}

TEST(OfflineAicGenerate, SubBlockWriterFailures)
{
    const auto source = decomposedFull();
    // Code 113 comes with a single line from the generator. Code 114 comes with two, first the
    // reason from the sub-block's own writer and then the generator's line, and the comparison
    // depends on that order.
    const struct {
        const char *name;
        void (*change)(OFFLINE_AIC_PIC_INFO &);
        int code;
        std::vector<LogLine> lines;
    } cases[] = {
        {"21 calibration items", [](OFFLINE_AIC_PIC_INFO &i) { i.aic_extend_info.calib_tbl_vaild_num = 21; }, 113,
         {{kGenerate, "generate_gas_leak_param_ex failed!\n"}}},
        {"annotation without text",
         [](OFFLINE_AIC_PIC_INFO &i) { i.aic_extend_info.define_label_remarks.buf = nullptr; },
         114,
         {{"generate_define_label_remarks", "define_label_remarks.buf or length is error\n"},
          {kGenerate, "generate_define_label_remarks failed!\n"}}},
        {"annotation of length 0", [](OFFLINE_AIC_PIC_INFO &i) { i.aic_extend_info.define_label_remarks.length = 0; },
         114,
         {{"generate_define_label_remarks", "define_label_remarks.buf or length is error\n"},
          {kGenerate, "generate_define_label_remarks failed!\n"}}},
        {"gas-leak recording without samples",
         [](OFFLINE_AIC_PIC_INFO &i) { i.aic_extend_info.glr_pcm_data.length = 0; },
         114,
         {{"generate_glr_pcm_data_info", "glr_pcm_data.buf or length is error\n"},
          {kGenerate, "generate_glr_pcm_data_info failed!\n"}}},
        {"gas-leak recording flag 2 counts as set", [](OFFLINE_AIC_PIC_INFO &i) {
             // The null buffer is what fails. Code 114 shows that the recording was attempted, so
             // a flag of 2 is not treated as absent.
             i.aic_extend_info.has_glr_pcm_flag = 2;
             i.aic_extend_info.glr_pcm_data.buf = nullptr;
         },
         114,
         {{"generate_glr_pcm_data_info", "glr_pcm_data.buf or length is error\n"},
          {kGenerate, "generate_glr_pcm_data_info failed!\n"}}},
    };
    for (const auto &c : cases) {
        OFFLINE_AIC_PIC_INFO info = source->info;
        c.change(info);
        // A capacity of 1 << 20 = 1048576 bytes keeps lack of room from being the reason for a
        // failure.
        const Generated generated = generate(info, 1 << 20);
        EXPECT_EQ(generated.code, c.code) << c.name;
        EXPECT_EQ(generated.log, c.lines) << c.name;
        EXPECT_EQ(generated.size.length, 1 << 20) << c.name;
    }
}

// The writer's own values win over what the record or the source file held.
TEST(OfflineAicGenerate, WriterFixesLengthsAndVersions)
{
    AcousticPictureOptions options;
    options.rawData = true;
    AcousticPicture picture = keldratest::fullAcousticPicture(options);
    BuiltPicture file = AcousticPictureBuilder(picture).build();
    // The 32-bit value 8 bytes into each of these blocks is zeroed before decomposing. The version
    // checks at the end then show what the writer puts into a new file, whatever the source held.
    file.putU32(file.blocks.at("HPOC") + 8, 0);
    file.putU32(file.blocks.at("MRDA") + 8, 0);
    const auto source = decompose(file.bytes);
    ASSERT_EQ(source->code, 0);

    OFFLINE_AIC_PIC_INFO info = source->info;
    // The 5 and the 7 contradict raw_data_len and acc_data_len. After regenerating, the headers
    // must carry those two lengths instead.
    info.rawData.ifr_raw_pack_header.totalLen = 5;
    info.acc_alg_cfg.acc.alg_data_len = 7;
    // A remark that is flagged but has length 0 is dropped without an error: the flag reads back
    // as 0.
    info.has_text_remark_flag = 1;
    info.text_remark_info.text_file_length = 0;
    // The copy allows a bytewise comparison after the call, proving that the corrections go into
    // the file and not into the caller's record.
    const OFFLINE_AIC_PIC_INFO before = info;
    const Generated generated = generate(info, sizeOf(info));
    ASSERT_EQ(generated.code, 0);
    EXPECT_EQ(std::memcmp(&before, &info, sizeof info), 0) << "the record is read only";
    // The wrong algorithm length is reported in the log, yet the call still returns 0.
    EXPECT_EQ(generated.log, (std::vector<LogLine>{{kGenerate, "acc_alg_cfg.acc_data_len ERROR.\n"}}));

    const auto again = decompose(generated.file);
    ASSERT_EQ(again->code, 0);
    EXPECT_EQ(again->info.rawData.ifr_raw_pack_header.totalLen, info.rawData.raw_data_len);
    EXPECT_EQ(again->info.acc_alg_cfg.acc.alg_data_len, info.acc_alg_cfg.acc_data_len);
    EXPECT_EQ(again->info.version_info.dsp_fusion_params_version, 0x10000);
    EXPECT_EQ(again->info.version_info.aic_pcm_cfg_version, -1) << "written with version 1, so taken";
    EXPECT_EQ(again->info.has_text_remark_flag, 0);
    // The block directory starts directly behind the raw data. The difference of addresses is
    // taken within the buffer of the second decomposition and then used as an offset into the
    // generated file.
    const std::size_t directory = std::size_t(again->info.rawData.raw_data_address + again->info.rawData.raw_data_len -
                                              again->buffer->data());
    // The directory has a 12-byte head followed by 12-byte entries, so entry 4 covers bytes 12 +
    // 48 = 60 up to, but not including, 72.
    EXPECT_EQ(Bytes(generated.file.begin() + std::ptrdiff_t(directory + 12 + 4 * 12),
                    generated.file.begin() + std::ptrdiff_t(directory + 12 + 5 * 12)),
              Bytes(12, 0))
        << "entry 4 of a text remark without text stays zero";
}

// The block directory and the extend directory as the writer fills them.
TEST(OfflineAicGenerate, DirectoriesHoldTheWrittenLayout)
{
    const auto source = decomposedFull();
    const Generated generated = generate(source->info, sizeOf(source->info));
    ASSERT_EQ(generated.code, 0);
    const OFFLINE_AIC_PCM_DATA_INFO &pcm = source->info.pcm_data;
    // The offset is the end of the PCM data measured in the source buffer. It fits the generated
    // file because the record is unchanged and the data therefore lies at the same place.
    keldratest::expectWriterLayout(generated.file,
                                   std::size_t(pcm.pcm_data_address + pcm.pcm_data_len - source->buffer->data()));
}

} // namespace
