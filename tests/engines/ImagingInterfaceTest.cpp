// The imaging engine's interface: sizes, check orders, keys, the calibration check and the
// caller-memory contract.

#include "engines/ImagingFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace enginetest {
namespace {

// The failing rows before the last also carry wrong values in the later fields, so the returned
// status shows which check runs first. The row with 128 channels, for example, has a wrong rate,
// bit depth and sample count too, yet must report the channels. The last row has only the count
// wrong: 136 * 4096 is half of 0x110000.
TEST(ImagingInterfaceTest, MemSizeChecksInOrder)
{
    struct Case {
        const char *name;
        TLV_DCACCAM_FORMAT format;
        int32_t status;
    } cases[] = {
        {"64 channels", {64, 192000, 16, 0x80000}, TLV_OK},
        {"136 channels", {136, 192000, 16, 0x110000}, TLV_OK},
        {"64 channels with the 136-channel count", {64, 192000, 16, 0x110000}, TLV_OK},
        {"channels before rate", {128, 48000, 8, 1}, TLV_ERR_CHANNELS},
        {"rate before bits", {64, 48000, 8, 1}, TLV_ERR_RATE},
        {"bits before samples", {136, 192000, 24, 1}, TLV_ERR_BITS},
        {"samples", {136, 192000, 16, 136 * 4096}, TLV_ERR_LENGTH},
    };
    for (const Case &c : cases) {
        // Starts zeroed, so the zeros expected after a failure hold only if the engine reports no
        // size or alignment for a refused format.
        TLV_MEM_INFO mem{};
        EXPECT_EQ(TLV_DCACCAM_GetMemSize(&c.format, &mem), c.status) << c.name;
        EXPECT_EQ(mem.size, c.status == TLV_OK ? TLV_DCACCAM_MEM_SIZE : 0u) << c.name;
        EXPECT_EQ(mem.alignment, c.status == TLV_OK ? 128u : 0u) << c.name;
        // The engine reports what it needs, and the caller supplies the memory, so the base stays
        // null even on success.
        EXPECT_EQ(mem.base, nullptr) << c.name;
    }
    TLV_MEM_INFO mem{};
    const TLV_DCACCAM_FORMAT format{64, 192000, 16, 0x80000};
    EXPECT_EQ(TLV_DCACCAM_GetMemSize(nullptr, &mem), TLV_ERR_NULL);
    EXPECT_EQ(TLV_DCACCAM_GetMemSize(&format, nullptr), TLV_ERR_NULL);
}

// Pins the order size, alignment field, base alignment. The statuses tell them apart: a wrong size
// gives TLV_ERR_MEMORY and a wrong alignment field TLV_ERR_SIZE. The row with a misaligned base
// and alignment field 64 therefore proves that the field is checked before the base, whose own
// failure would give TLV_ERR_MEMORY.
TEST(ImagingInterfaceTest, CreateChecksInOrder)
{
    const CalibPtr calib = makeCalibration({});
    GuardedBlock block(TLV_DCACCAM_MEM_SIZE);
    // Sits 64 bytes past a 128-byte boundary, so a check for mere 64-byte alignment would let it
    // through.
    GuardedBlock misaligned(TLV_DCACCAM_MEM_SIZE, 64);
    struct Case {
        const char *name;
        TLV_MEM_INFO mem;
        int32_t status;
    } cases[] = {
        {"base null", {TLV_DCACCAM_MEM_SIZE, 128, {}, nullptr, {}}, TLV_ERR_NULL},
        {"size", {TLV_DCACCAM_MEM_SIZE - 128, 128, {}, block.base(), {}}, TLV_ERR_MEMORY},
        {"size before alignment field", {0, 64, {}, misaligned.base(), {}}, TLV_ERR_MEMORY},
        {"alignment field 64", {TLV_DCACCAM_MEM_SIZE, 64, {}, block.base(), {}}, TLV_ERR_SIZE},
        {"alignment field before base", {TLV_DCACCAM_MEM_SIZE, 64, {}, misaligned.base(), {}}, TLV_ERR_SIZE},
        {"base 64 but not 128-byte aligned", {TLV_DCACCAM_MEM_SIZE, 128, {}, misaligned.base(), {}}, TLV_ERR_MEMORY},
    };
    for (const Case &c : cases) {
        void *handle = nullptr;
        EXPECT_EQ(TLV_DCACCAM_Create(calib.get(), &c.mem, &handle), c.status) << c.name;
        // A refused memory description leaves the handle null, unlike a refused calibration
        // record, where the handle is already written.
        EXPECT_EQ(handle, nullptr) << c.name;
    }
    TLV_MEM_INFO mem{TLV_DCACCAM_MEM_SIZE, 128, {}, block.base(), {}};
    void *handle = nullptr;
    EXPECT_EQ(TLV_DCACCAM_Create(nullptr, &mem, &handle), TLV_ERR_NULL);
    EXPECT_EQ(TLV_DCACCAM_Create(calib.get(), nullptr, &handle), TLV_ERR_NULL);
    EXPECT_EQ(TLV_DCACCAM_Create(calib.get(), &mem, nullptr), TLV_ERR_NULL);
    EXPECT_EQ(TLV_DCACCAM_Create(calib.get(), &mem, &handle), TLV_OK);
    // The handle is the block's own address, so the engine's lifetime is tied to the caller's
    // memory.
    EXPECT_EQ(handle, block.base());
    EXPECT_TRUE(block.guardsIntact());
}

// Each row breaks one word of an otherwise valid record (or keeps it just inside its range).
TEST(ImagingInterfaceTest, CalibrationCheckAtCreation)
{
    // The rows sit on both sides of the limits. A level band from 100 to 1381 is 1281 wide and
    // passes, while an end of 1382 fails. With the default window length 4, position 5 passes and
    // 6 fails. The NaN row matters because NaN compares false, so a test written as "value <= 0"
    // would accept it. In the reversed band, end minus first does not fit in 32 bits, so the width
    // alone must not decide.
    struct Case {
        const char *name;
        // Edits a fresh set of valid defaults, so one row's change can't affect the next. The
        // default band count is 4: bins[3] is the last one checked, and bins[4] may hold -7.
        std::function<void(CalibWords &)> change;
        int32_t status;
    } cases[] = {
        {"valid", [](CalibWords &) {}, TLV_OK},
        {"band count 0", [](CalibWords &s) { s.bandCount = 0; }, TLV_OK},
        {"dynamic range 0", [](CalibWords &s) { s.dynamicRange = 0.0f; }, TLV_DCACCAM_ERR_CALIB},
        {"dynamic range NaN", [](CalibWords &s) { s.dynamicRange = std::nanf(""); }, TLV_DCACCAM_ERR_CALIB},
        {"spectrum offset below 0", [](CalibWords &s) { s.spectrumOffset = -0.5f; }, TLV_DCACCAM_ERR_CALIB},
        {"spectrum offset 10", [](CalibWords &s) { s.spectrumOffset = 10.0f; }, TLV_OK},
        {"spectrum offset above 10", [](CalibWords &s) { s.spectrumOffset = 10.5f; }, TLV_DCACCAM_ERR_CALIB},
        {"level band first 84", [](CalibWords &s) { s.levelFirst = 84; }, TLV_DCACCAM_ERR_CALIB},
        {"level band end 4097", [](CalibWords &s) { s.levelFirst = 3000; s.levelEnd = 4097; }, TLV_DCACCAM_ERR_CALIB},
        {"level band 1281 wide", [](CalibWords &s) { s.levelFirst = 100; s.levelEnd = 1381; }, TLV_OK},
        {"level band 1282 wide", [](CalibWords &s) { s.levelFirst = 100; s.levelEnd = 1382; }, TLV_DCACCAM_ERR_CALIB},
        {"level band empty", [](CalibWords &s) { s.levelEnd = s.levelFirst; }, TLV_DCACCAM_ERR_CALIB},
        {"level band reversed", [](CalibWords &s) { s.levelFirst = 2000; s.levelEnd = -2147483647; },
         TLV_DCACCAM_ERR_CALIB},
        {"single source 2", [](CalibWords &s) { s.singleSource = 2; }, TLV_DCACCAM_ERR_CALIB},
        {"window 1", [](CalibWords &s) { s.windowLength = 1; }, TLV_DCACCAM_ERR_CALIB},
        {"window 25", [](CalibWords &s) { s.windowLength = 25; }, TLV_DCACCAM_ERR_CALIB},
        {"post-processing 2", [](CalibWords &s) { s.postProc = 2; }, TLV_DCACCAM_ERR_CALIB},
        {"frame counter 60,000,000", [](CalibWords &s) { s.frameCounter = 60000000; }, TLV_OK},
        {"frame counter above", [](CalibWords &s) { s.frameCounter = 60000001; }, TLV_DCACCAM_ERR_CALIB},
        {"window position -1", [](CalibWords &s) { s.windowPosition = -1; }, TLV_DCACCAM_ERR_CALIB},
        {"window position length + 1", [](CalibWords &s) { s.windowPosition = s.windowLength + 1; }, TLV_OK},
        {"window position length + 2", [](CalibWords &s) { s.windowPosition = s.windowLength + 2; },
         TLV_DCACCAM_ERR_CALIB},
        {"late band count 16", [](CalibWords &s) { s.lateBandCount = 16; }, TLV_DCACCAM_ERR_CALIB},
        {"band count 16", [](CalibWords &s) { s.bandCount = 16; }, TLV_DCACCAM_ERR_CALIB},
        {"band bin 84", [](CalibWords &s) { s.bins[3] = 84; }, TLV_DCACCAM_ERR_CALIB},
        {"band bin 4097", [](CalibWords &s) { s.bins[0] = 4097; }, TLV_DCACCAM_ERR_CALIB},
        {"band bin 4096", [](CalibWords &s) { s.bins[0] = 4096; }, TLV_OK},
        {"bin beyond the band count", [](CalibWords &s) { s.bins[4] = -7; }, TLV_OK},
    };
    // One block serves the whole table, so creation must also work on memory where an earlier
    // creation succeeded or failed.
    GuardedBlock block(TLV_DCACCAM_MEM_SIZE);
    for (const Case &c : cases) {
        CalibWords words;
        c.change(words);
        const CalibPtr calib = makeCalibration(words);
        TLV_MEM_INFO mem{TLV_DCACCAM_MEM_SIZE, 128, {}, block.base(), {}};
        void *handle = nullptr;
        EXPECT_EQ(TLV_DCACCAM_Create(calib.get(), &mem, &handle), c.status) << c.name;
        // The handle is written before the record is checked.
        EXPECT_EQ(handle, block.base()) << c.name;
    }
    EXPECT_TRUE(block.guardsIntact());
}

// The steps build on each other: the range calls depend on the limits accepted before them, and
// the final blocks depend on the 64-channel set-up made by the fixture.
TEST(ImagingInterfaceTest, SetConfigKeys)
{
    const CalibPtr calib = makeCalibration({});
    ImagingEngine engine(*calib, 64);
    const uint32_t zero = 0, one = 1, two = 2;
    TLV_DCACCAM_CONFIG config{};
    config.key = TLV_DCACCAM_SET_SINGLE_SOURCE;
    config.value = &one;
    EXPECT_EQ(TLV_DCACCAM_SetConfig(nullptr, TLV_DCACCAM_CMD_SET_KEY, &config, sizeof(config)), TLV_ERR_NULL);
    EXPECT_EQ(TLV_DCACCAM_SetConfig(engine.handle(), TLV_DCACCAM_CMD_SET_KEY, nullptr, 80), TLV_ERR_NULL);
    EXPECT_EQ(TLV_DCACCAM_SetConfig(engine.handle(), 2, &config, sizeof(config)), TLV_ERR_CONFIG);
    // One byte short is refused, although the command, key and value are valid.
    EXPECT_EQ(TLV_DCACCAM_SetConfig(engine.handle(), TLV_DCACCAM_CMD_SET_KEY, &config, 79), TLV_ERR_CONFIG);
    // A null value inside the record gives TLV_ERR_CONFIG, whereas a null record gives
    // TLV_ERR_NULL.
    config.value = nullptr;
    EXPECT_EQ(TLV_DCACCAM_SetConfig(engine.handle(), TLV_DCACCAM_CMD_SET_KEY, &config, sizeof(config)),
              TLV_ERR_CONFIG);

    // The value would suit a switch, so only the key number can cause the refusal here and in the
    // next call.
    EXPECT_EQ(engine.setKey(8191, &one), TLV_ERR_CONFIG);
    EXPECT_EQ(engine.setKey(8198, &one), TLV_ERR_CONFIG);
    // Must stay ahead of the first accepted setLimits: with the limits 40 and 10 set below, this
    // same range would be valid.
    EXPECT_EQ(engine.setRange(30.0f, 10.0f), TLV_ERR_CONFIG) << "range before limits";
    EXPECT_EQ(engine.setLimits(20.0f, 20.5f), TLV_ERR_CONFIG) << "maximum below minimum";
    EXPECT_EQ(engine.setLimits(std::nanf(""), 20.0f), TLV_ERR_CONFIG);
    EXPECT_EQ(engine.setLimits(20.0f, 20.0f), TLV_OK) << "equal limits";
    // Replaces the equal limits with a wider span, which the following range checks are measured
    // against.
    EXPECT_EQ(engine.setLimits(40.0f, 10.0f), TLV_OK);
    // Both bounds lie within 10 to 40, so only their order is wrong. The next two calls break one
    // limit each, by 1 dB.
    EXPECT_EQ(engine.setRange(30.0f, 31.0f), TLV_ERR_CONFIG) << "upper below lower";
    EXPECT_EQ(engine.setRange(30.0f, 9.0f), TLV_ERR_CONFIG) << "lower below the limits";
    EXPECT_EQ(engine.setRange(41.0f, 20.0f), TLV_ERR_CONFIG) << "upper above the limits";
    // Bounds equal to the limits are accepted, so the comparison is inclusive at both ends.
    EXPECT_EQ(engine.setRange(40.0f, 10.0f), TLV_OK);
    EXPECT_EQ(engine.setRange(25.0f, 25.0f), TLV_OK);
    EXPECT_EQ(engine.setKey(TLV_DCACCAM_SET_SINGLE_SOURCE, &two), TLV_ERR_CONFIG);
    EXPECT_EQ(engine.setKey(TLV_DCACCAM_SET_SINGLE_SOURCE, &one), TLV_OK);
    EXPECT_EQ(engine.setKey(TLV_DCACCAM_SET_MAP_POSTPROC, &two), TLV_ERR_CONFIG);
    EXPECT_EQ(engine.setKey(TLV_DCACCAM_SET_MAP_POSTPROC, &zero), TLV_OK);
    // Unlike the two switches, which refuse 2, the build accepts even a negative number.
    const int32_t anyBuild = -5;
    EXPECT_EQ(engine.setKey(TLV_DCACCAM_SET_BUILD, &anyBuild), TLV_OK);

    // A rejected array type keeps the channel count: the engine still takes 64-channel blocks.
    EXPECT_EQ(engine.setKey(TLV_DCACCAM_SET_ARRAY_TYPE, &zero), TLV_ERR_CONFIG);
    ImagingOutput out;
    EXPECT_EQ(engine.preProcess(silentBlock(64), *calib, out), TLV_OK);
    EXPECT_EQ(engine.preProcess(silentBlock(136), *calib, out), TLV_ERR_SIZE);
    EXPECT_TRUE(engine.guardsIntact());
}

// Pins the order for both entry points: null arguments, record sizes, pointers inside the records,
// then byte counts. No limits are set during the loop, so the Process pass also shows that these
// checks come before the one for limits.
TEST(ImagingInterfaceTest, ProcessingArgumentChecksInOrder)
{
    const CalibPtr calib = makeCalibration({});
    ImagingEngine engine(*calib, 136);
    const std::vector<int16_t> pcm = silentBlock(136);
    using Call = int32_t (*)(void *, const TLV_DCACCAM_PROC_INPUT *, uint32_t, TLV_DCACCAM_PROC_OUTPUT *, uint32_t);
    for (Call call : {&TLV_DCACCAM_PreProcess, &TLV_DCACCAM_Process}) {
        ImagingOutput out;
        TLV_DCACCAM_PROC_INPUT in{pcm.data(), calib.get(), TLV_DCACCAM_PCM_BYTES_136, TLV_DCACCAM_CALIB_BYTES, {}};
        // Takes both records by value, so a call can't alter the variants that later checks are
        // built from. The default sizes 88 and 1136 are the accepted ones.
        const auto run = [&](TLV_DCACCAM_PROC_INPUT input, TLV_DCACCAM_PROC_OUTPUT output, uint32_t inSize = 88,
                             uint32_t outSize = 1136) {
            return call(engine.handle(), &input, inSize, &output, outSize);
        };
        // Keeps pointing at the buffers of out, so a variant made from it is wrong only in the
        // field it changes.
        TLV_DCACCAM_PROC_OUTPUT o = out.record;
        EXPECT_EQ(call(nullptr, &in, 88, &o, 1136), TLV_ERR_NULL);
        EXPECT_EQ(call(engine.handle(), nullptr, 88, &o, 1136), TLV_ERR_NULL);
        EXPECT_EQ(call(engine.handle(), &in, 88, nullptr, 1136), TLV_ERR_NULL);
        TLV_DCACCAM_PROC_INPUT noPcm = in;
        noPcm.pcm = nullptr;
        // Two faults at once: the null pcm would give TLV_ERR_NULL, so TLV_ERR_SIZE proves that
        // the record size is looked at first.
        EXPECT_EQ(run(noPcm, o, 87), TLV_ERR_SIZE) << "record sizes before pointers";
        EXPECT_EQ(run(noPcm, o, 88, 1135), TLV_ERR_SIZE);
        EXPECT_EQ(run(noPcm, o), TLV_ERR_NULL);
        TLV_DCACCAM_PROC_INPUT noCalib = in;
        noCalib.calib = nullptr;
        // A second fault, in the byte count, which must not be the one reported.
        noCalib.pcm_bytes = 1;
        EXPECT_EQ(run(noCalib, o), TLV_ERR_NULL) << "pointers before byte counts";
        TLV_DCACCAM_PROC_OUTPUT noMap = o;
        noMap.map = nullptr;
        EXPECT_EQ(run(in, noMap), TLV_ERR_NULL);
        TLV_DCACCAM_PROC_OUTPUT noSpectrum = o;
        noSpectrum.spectrum = nullptr;
        EXPECT_EQ(run(in, noSpectrum), TLV_ERR_NULL);
        TLV_DCACCAM_PROC_INPUT wrongPcm = in;
        // A valid count for 64 channels, but this engine was set up for 136.
        wrongPcm.pcm_bytes = TLV_DCACCAM_PCM_BYTES_64;
        EXPECT_EQ(run(wrongPcm, o), TLV_ERR_SIZE);
        TLV_DCACCAM_PROC_INPUT wrongCalib = in;
        wrongCalib.calib_bytes = TLV_DCACCAM_CALIB_BYTES - 1;
        EXPECT_EQ(run(wrongCalib, o), TLV_ERR_SIZE);
        TLV_DCACCAM_PROC_OUTPUT wrongMap = o;
        wrongMap.map_bytes = 1279;
        EXPECT_EQ(run(in, wrongMap), TLV_ERR_SIZE);
        TLV_DCACCAM_PROC_OUTPUT wrongSpectrum = o;
        // One float more than the 4096 * 4 = 0x4000 bytes of the spectrum, so a buffer that is too
        // large is refused as well.
        wrongSpectrum.spectrum_bytes = 0x4004;
        EXPECT_EQ(run(in, wrongSpectrum), TLV_ERR_SIZE);
    }
    // Process wants the limits, but only after the arguments passed their checks.
    ImagingOutput out;
    TLV_DCACCAM_PROC_INPUT in{pcm.data(), calib.get(), TLV_DCACCAM_PCM_BYTES_136, TLV_DCACCAM_CALIB_BYTES, {}};
    // The engine still has no limits here, yet the short record size is reported first. With the
    // size corrected, the next call reaches the missing limits and gives TLV_ERR_CONFIG.
    EXPECT_EQ(TLV_DCACCAM_Process(engine.handle(), &in, 87, &out.record, 1136), TLV_ERR_SIZE);
    EXPECT_EQ(TLV_DCACCAM_Process(engine.handle(), &in, 88, &out.record, 1136), TLV_ERR_CONFIG);
    // Limits alone are enough for Process to succeed; no range has been set.
    ASSERT_EQ(engine.setLimits(10.0f, 0.0f), TLV_OK);
    EXPECT_EQ(TLV_DCACCAM_Process(engine.handle(), &in, 88, &out.record, 1136), TLV_OK);
}

// Creates the engine through the C interface because ImagingEngine would set the array type by
// itself. Without that key, a block for 136 channels is refused by its byte count.
TEST(ImagingInterfaceTest, BlockOf136ChannelsNeedsTheArrayType)
{
    const CalibPtr calib = makeCalibration({});
    GuardedBlock block(TLV_DCACCAM_MEM_SIZE);
    TLV_MEM_INFO mem{TLV_DCACCAM_MEM_SIZE, 128, {}, block.base(), {}};
    void *handle = nullptr;
    ASSERT_EQ(TLV_DCACCAM_Create(calib.get(), &mem, &handle), TLV_OK);
    const std::vector<int16_t> pcm = silentBlock(136);
    ImagingOutput out;
    TLV_DCACCAM_PROC_INPUT in{pcm.data(), calib.get(), TLV_DCACCAM_PCM_BYTES_136, TLV_DCACCAM_CALIB_BYTES, {}};
    EXPECT_EQ(TLV_DCACCAM_PreProcess(handle, &in, sizeof(in), &out.record, sizeof(out.record)), TLV_ERR_SIZE);
}

// The engine reads no byte of its block that it has not written: a block full of garbage before
// creation gives the same outputs as a zeroed one, and no byte after the block changes.
TEST(ImagingInterfaceTest, CallerBlockOfExactlyTheReportedSize)
{
    CalibWords words;
    words.bandCount = 3;
    const CalibPtr calib = makeCalibration(words);
    const std::vector<int16_t> pcm = noiseBlock(136, 31, 3000);
    ImagingOutput reference;
    {
        // The scope frees this engine and its block before the second one is made; the results
        // survive because reference owns its buffers.
        ImagingEngine engine(*calib, 136);
        ASSERT_EQ(engine.preProcess(pcm, *calib, reference), TLV_OK);
        EXPECT_TRUE(engine.guardsIntact());
    }
    GuardedBlock block(TLV_DCACCAM_MEM_SIZE);
    // Must come before creation, since it overwrites the whole usable part and would destroy the
    // engine's state. The guard bytes keep their pattern.
    block.poison(0xC3);
    TLV_MEM_INFO mem{TLV_DCACCAM_MEM_SIZE, 128, {}, block.base(), {}};
    void *handle = nullptr;
    ASSERT_EQ(TLV_DCACCAM_Create(calib.get(), &mem, &handle), TLV_OK);
    TLV_DCACCAM_CONFIG config{};
    // Only the array type is set here, while ImagingEngine also sets a build, so equal outputs
    // also require that the build makes no difference to this PreProcess call.
    const uint32_t array = TLV_DCACCAM_ARRAY_136;
    config.key = TLV_DCACCAM_SET_ARRAY_TYPE;
    config.value = &array;
    ASSERT_EQ(TLV_DCACCAM_SetConfig(handle, TLV_DCACCAM_CMD_SET_KEY, &config, sizeof(config)), TLV_OK);
    ImagingOutput out;
    TLV_DCACCAM_PROC_INPUT in{pcm.data(), calib.get(), TLV_DCACCAM_PCM_BYTES_136, TLV_DCACCAM_CALIB_BYTES, {}};
    ASSERT_EQ(TLV_DCACCAM_PreProcess(handle, &in, sizeof(in), &out.record, sizeof(out.record)), TLV_OK);
    EXPECT_EQ(out.map, reference.map);
    EXPECT_EQ(out.spectrum, reference.spectrum);
    // Compares 1072 - 24 = 1048 bytes from centre_db on, bit for bit. The map and spectrum
    // pointers are left out because they differ between the two outputs; the buffers behind them
    // are compared above.
    EXPECT_EQ(std::memcmp(&out.record.centre_db, &reference.record.centre_db, 1072 - 24), 0);
    EXPECT_TRUE(block.guardsIntact());
}

} // namespace
} // namespace enginetest
