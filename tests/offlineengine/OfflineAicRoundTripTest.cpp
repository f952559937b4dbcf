/*
 * Checks that decomposing a picture and generating it again gives back the same bytes. A table of
 * edits, each removing or resizing blocks of a full picture, is combined with the choices of
 * thumbnail, visible JPEG and raw or PCM data. Each combination is built, decomposed, measured
 * with Get_Size and regenerated into a buffer of that size. The log of the decomposition is
 * compared as well, since some missing sub-blocks are reported although the call succeeds.
 */
#include "OfflineTestSupport.h"

#include <functional>

using namespace offlinetest;
using keldratest::AcousticPicture;
using keldratest::AcousticPictureBuilder;
using keldratest::AcousticPictureOptions;

namespace {

// One edit of the full picture and the log it leads to. A row that gives no third value expects
// decomposing to print nothing.
struct BlockVariant {
    const char *name;
    // Runs on a picture that still has its blocks, which the edits reaching through extend rely
    // on.
    std::function<void(AcousticPicture &)> change;
    // The error lines decomposing prints: an extend block without one of its first two sub-blocks
    // says so for each, and a gas-leak sub-block without calibration items says so too.
    std::vector<LogLine> log = {};
};

const LogLine kNoAcousticCfgEx{"Offline_Aic_Pic_Decompose_Add_Data_Info", "Not satisfied st_acoustic_cfg_param_ex!\n"};
const LogLine kNoSensitivityTable{"Offline_Aic_Pic_Decompose_Add_Data_Info",
                                  "Not satisfied st_sensitivity_mapping_table!\n"};

// The two "Not satisfied" lines appear only if HMIE itself is there: "no HMIE" expects silence,
// while "HMIE without sub-blocks" expects both. Where both are expected their order counts,
// because the logs are compared as sequences.
const BlockVariant kBlockVariants[] = {
    {"every block", [](AcousticPicture &) {}},
    {"no HPOC", [](AcousticPicture &p) { p.fusion.reset(); }},
    {"no IRET", [](AcousticPicture &p) { p.textRemark.reset(); }},
    {"no IRUA", [](AcousticPicture &p) { p.voiceRemark.reset(); }},
    {"no HMIE", [](AcousticPicture &p) { p.extend.reset(); }},
    {"no HRRH", [](AcousticPicture &p) { p.extend->acousticCfgEx.reset(); }, {kNoAcousticCfgEx}},
    {"no MTMS", [](AcousticPicture &p) { p.extend->sensitivityTable.reset(); }, {kNoSensitivityTable}},
    {"no EPLG", [](AcousticPicture &p) { p.extend->gasLeak.reset(); }},
    {"EPLG without calibration", [](AcousticPicture &p) { p.extend->gasLeak->calibration.clear(); },
     {{"decompose_gas_leak_param_ex", "calib_table_size is empty\n"}}},
    {"EPLG with 20 calibration items",
     [](AcousticPicture &p) { p.extend->gasLeak->calibration.resize(20, {7, 8, 9}); }},
    {"no MTAT", [](AcousticPicture &p) { p.extend->annotation.reset(); }},
    {"no DPLG", [](AcousticPicture &p) { p.extend->gasLeakRecording.reset(); }},
    {"HMIE without sub-blocks", [](AcousticPicture &p) { p.extend = AcousticPicture::Extend{}; },
     {kNoAcousticCfgEx, kNoSensitivityTable}},
    {"only block-directory based sub-blocks",
     [](AcousticPicture &p) {
         // Leaves HRRH and MTMS in place, the two sub-blocks whose absence is reported, so this
         // row expects an empty log.
         p.extend->gasLeak.reset();
         p.extend->annotation.reset();
         p.extend->gasLeakRecording.reset();
     }},
    {"only extend-directory based sub-blocks",
     [](AcousticPicture &p) {
         // The reverse of the row above: EPLG, MTAT and DPLG stay, and both missing sub-blocks are
         // reported.
         p.extend->acousticCfgEx.reset();
         p.extend->sensitivityTable.reset();
     },
     {kNoAcousticCfgEx, kNoSensitivityTable}},
    {"no MIIP", [](AcousticPicture &p) { p.prpd.reset(); }},
    {"no MCIA", [](AcousticPicture &p) { p.imageCfg.reset(); }},
    {"no MRDA", [](AcousticPicture &p) { p.detectResult.reset(); }},
    {"no JDRA", [](AcousticPicture &p) { p.algorithm.reset(); }},
    {"only the mandatory blocks",
     keldratest::dropOptionalBlocks},
};

// A file laid out as the writer lays it out decomposes and regenerates byte for byte, into a
// buffer of exactly the size Get_Size reports (which counts 16 bytes more when a PRPD block is
// present).
TEST(OfflineAicRoundTrip, EveryVariantRegeneratesByteForByte)
{
    int variants = 0;
    for (bool thumbnail : {true, false})
        for (bool visible : {true, false})
            for (bool raw : {false, true})
                for (const BlockVariant &blocks : kBlockVariants) {
                    AcousticPictureOptions options;
                    options.exifThumbnail = thumbnail;
                    options.visibleJpeg = visible;
                    options.rawData = raw;
                    // Counting up before use gives each combination its own seed, from 1 for the
                    // first. The trace prints it, so a failing picture can be built again alone.
                    options.seed = std::uint32_t(++variants);
                    SCOPED_TRACE(std::string(blocks.name) + (thumbnail ? ", thumbnail" : "") +
                                 (visible ? ", visible JPEG" : "") + (raw ? ", raw" : ", PCM") + ", seed " +
                                 std::to_string(options.seed));
                    // Built anew in each round, because the edit below removes blocks from it for
                    // good.
                    AcousticPicture picture = keldratest::fullAcousticPicture(options);
                    blocks.change(picture);
                    const Bytes file = AcousticPictureBuilder(picture).build().bytes;

                    const auto source = decompose(file);
                    // A failed ASSERT ends the whole test, as the steps after it need a valid
                    // record. The EXPECT checks let the remaining combinations run.
                    ASSERT_EQ(source->code, 0);
                    EXPECT_EQ(source->log, blocks.log);
                    EXPECT_EQ(source->info.has_pic_identify_flag, 1);
                    const int size = sizeOf(source->info);
                    // The presence of prpd is read after the edit, so "no MIIP" expects the exact
                    // file size and "every block" expects 16 bytes more.
                    EXPECT_EQ(std::size_t(size), file.size() + (picture.prpd ? 16 : 0));

                    // The unchanged record goes in, and source must still be alive because the
                    // record's addresses point into its buffer.
                    const Generated generated = generate(source->info, size);
                    ASSERT_EQ(generated.code, 0);
                    EXPECT_TRUE(generated.guardsIntact);
                    EXPECT_TRUE(generated.log.empty());
                    // Also proves that the written length excludes the 16 surplus bytes, as
                    // vectors of different length are never equal.
                    EXPECT_EQ(generated.file, file);
                }
}

} // namespace
