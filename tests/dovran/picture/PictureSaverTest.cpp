/*
 * Builds synthetic camera files, saves them through PictureSaver and splits the results with the
 * picture file library to compare them with the source. cameraFile and inputFor supply a known
 * file and a known set of edits, and saveAndSplit runs the save and returns the record together
 * with the bytes it points into. The tests check that unedited blocks survive, how edited values
 * are encoded, that repeated saves agree, and that a failed save leaves the target untouched. They
 * share one folder on disk, but each writes its own source files before using them, so they do not
 * rely on running in a given order.
 */
#include "dovran/picture/PictureRecordLayout.h"
#include "dovran/picture/PictureSaver.h"

#include "OfflineImageAic.h"
#include "support/AcousticLayoutCheck.h"
#include "support/AcousticPictureBuilder.h"
#include "support/QtPrinters.h"
#include "support/TestWorld.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

using Orlune::PictureSaveInput;
using Orlune::PictureSaver;

namespace {

// A picture file split by the picture file library; the record points into buffer.
struct Split
{
    QByteArray buffer;
    // Zeroed at first, so that blocks the library does not fill in have null addresses and zero
    // lengths.
    OFFLINE_AIC_PIC_INFO info{};
    // Stays -1 until the library has answered; the tests take 0 as success.
    int code = -1;
};

// The bytes are stored in the result before they are split, because the record keeps addresses
// into exactly that buffer. The record can be used for as long as the returned object lives and
// its buffer is left unmodified.
std::unique_ptr<Split> split(const QByteArray &bytes)
{
    auto result = std::make_unique<Split>();
    result->buffer = bytes;
    result->code = Offline_Aic_Pic_Decompose(result->buffer.constData(), result->buffer.size(), &result->info);
    return result;
}

// A file that cannot be opened reads as empty, so callers cannot tell a missing file from an empty
// one.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Copies a block out of a record. A null address gives an empty array, so a block absent from both
// files compares as equal.
QByteArray bytesAt(const char *address, std::uint32_t length)
{
    return address ? QByteArray(address, int(length)) : QByteArray();
}

QString folder()
{
    const QString path = QDir(QString::fromStdString(keldratest::worldRoot())).filePath(QStringLiteral("save"));
    QDir().mkpath(path);
    return path;
}

// Replaces whatever an earlier case left under this name. The QFile closes when the function
// returns, so the bytes are on disk before the caller uses the path.
QString writeFile(const QByteArray &bytes, const QString &name)
{
    const QString path = QDir(folder()).filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
}

// Overwrites bytes in place, in the machine's own byte order; memcpy is used because the offset
// need not be aligned for T. The caller must make sure that offset plus the size of T fits, since
// nothing is checked or grown.
template <typename T>
void put(std::vector<std::uint8_t> &bytes, std::size_t offset, T value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// A camera file in detection mode `mode`: maximum 40 dB, lower limit 30 dB, distances in metres
// unless feet, palette code 13, gas mode code 0x55 (neither) in both mode sections, no cut.
keldratest::BuiltPicture cameraFile(int mode, bool feet = false)
{
    keldratest::AcousticPicture picture = keldratest::fullAcousticPicture();
    // A reference, so the writes below change the picture that is built at the end.
    std::vector<std::uint8_t> &cfg = *picture.acousticCfg;
    cfg[1] = std::uint8_t(mode);
    cfg[5] = feet ? 1 : 0;
    // The two mode sections start at 16 and 836, so the leak type codes lie at 808 and 1628, each
    // followed by its gas mode code. 0x21 is 33, outside the codes 17 to 20 that the tests expect
    // a save to write, so finding it afterwards shows that the section was not touched.
    for (std::size_t section : {16u, 836u}) {
        cfg[section + 792] = 0x21;
        cfg[section + 793] = 0x55;
    }
    // Levels are stored in 16.16 fixed point: 40 dB is 2621440 and 30 dB is 1966080.
    put(picture.algorithm->head, 40, std::int32_t(40 * 65536));
    put(picture.algorithm->head, 44, std::int32_t(30 * 65536));
    (*picture.imageCfg)[1] = 13;
    (*picture.imageCfg)[29] = 0;
    return keldratest::AcousticPictureBuilder(picture).build();
}

// Makes its own copy, so the result may outlive a temporary BuiltPicture.
QByteArray bytesOf(const keldratest::BuiltPicture &built)
{
    return QByteArray(reinterpret_cast<const char *>(built.bytes.data()), int(built.bytes.size()));
}

QImage sampleImage()
{
    QImage image(664, 480, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    return image;
}

// The standard edits. Limit and palette repeat what cameraFile stores, while leak type, gas mode,
// distance and pressure get values of their own. lowerLimitChanged is not set here; the cases
// about a user's own limit set it themselves.
PictureSaveInput inputFor(const QString &source, int mode)
{
    PictureSaveInput input;
    input.sourcePath = source;
    input.captureTime = 1700000000; // 2023-11-14 22:13:20 UTC
    input.image = sampleImage();
    input.hasTextRemark = true;
    input.textRemark = "Ölleck am Flansch";
    input.textRemarkCharacterSet = 7; // UTF-8, as the note page writes it
    input.hasExtensionBlock = true;
    input.annotationJson = QStringLiteral("{\"Fields\":[{\"name\":\"Zone\",\"checked\":[1]}]}");
    input.fileLowerLimit = 30;
    input.palette = 13;
    input.opacity = 60;
    input.detectMode = mode;
    input.leakType = 1;
    input.gasMode = 1;
    input.modelRateSwitch = true;
    input.distance = 4.5f;
    input.pressure = 600;
    return input;
}

// The pointers of a record, which differ between any two splits.
void clearAddresses(OFFLINE_AIC_PIC_INFO &r)
{
    // Lengths and flags stay, so a block that changed size still shows up when records are
    // compared byte by byte. A pointer added to the record must be cleared here too, or that
    // comparison fails on addresses.
    r.aic_JPEG.jpeg_address = nullptr;
    r.visible_JPEG.jpeg_address = nullptr;
    r.pcm_data.pcm_data_address = nullptr;
    r.audio_remark_info.audio_file_address = nullptr;
    r.text_remark_info.text_file_address = nullptr;
    r.aic_extend_info.define_label_remarks.buf = nullptr;
    r.aic_extend_info.glr_pcm_data.buf = nullptr;
    r.prpd_info.prpd_address = nullptr;
    r.acc_alg_cfg.acc_data_address = nullptr;
}

namespace layout = Orlune::PictureRecordLayout;

// Points into r itself, so writing through the result edits the record. The tests ask for modes 0
// and 1.
unsigned char *section(OFFLINE_AIC_PIC_INFO &r, int mode)
{
    return reinterpret_cast<unsigned char *>(&r.acoustic_cfg_param) + layout::modeSection(mode);
}

// Copies the value out with memcpy, so the offset need not be aligned and no pointer of a foreign
// type is dereferenced.
template <typename T>
T read(const void *base, std::size_t offset)
{
    T value;
    std::memcpy(&value, static_cast<const unsigned char *>(base) + offset, sizeof value);
    return value;
}

// Asks for the bare value without a tag name (-s3), so a file without the tag gives an empty
// string. exiftool must be on the search path; if it does not finish within 30 seconds the test is
// marked as failed, but the function still returns.
QString exiftoolDate(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("exiftool"), {QStringLiteral("-s3"), QStringLiteral("-DateTimeOriginal"), path});
    EXPECT_TRUE(process.waitForFinished(30000)) << "exiftool did not run";
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Saves and splits the result; fails the test when either does not work.
std::unique_ptr<Split> saveAndSplit(const PictureSaveInput &input, const QString &target)
{
    // EXPECT instead of ASSERT, because ASSERT cannot be used in a function that returns a value.
    // Callers therefore get an object even after a failure, possibly with an unfilled record.
    QString reason;
    EXPECT_TRUE(PictureSaver::save(input, target, &reason)) << reason.toStdString();
    auto saved = split(readAll(target));
    EXPECT_EQ(saved->code, 0);
    return saved;
}

} // namespace

// Instead of checking fields one by one, the test applies the expected edits to a copy of the
// original record and compares it with the saved one byte by byte. An unintended change anywhere
// in the record is thus reported, even in fields the test does not name. Running both modes shows
// that the edits land in the section of the current mode.
TEST(PictureSaver, TheSavedFileTakesTheEditsAndKeepsEverythingElse)
{
    for (int mode : {0, 1}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        const keldratest::BuiltPicture built = cameraFile(mode);
        const QString source = writeFile(bytesOf(built), QStringLiteral("source.jpeg"));
        const PictureSaveInput input = inputFor(source, mode);
        const QString target = QDir(folder()).filePath(QStringLiteral("saved.jpeg"));
        const auto saved = saveAndSplit(input, target);
        const auto original = split(bytesOf(built));
        ASSERT_EQ(original->code, 0);

        // Every block the save does not edit comes back as it was.
        const OFFLINE_AIC_PIC_INFO &a = original->info;
        const OFFLINE_AIC_PIC_INFO &b = saved->info;
        EXPECT_EQ(bytesAt(b.visible_JPEG.jpeg_address, b.visible_JPEG.jpeg_len),
                  bytesAt(a.visible_JPEG.jpeg_address, a.visible_JPEG.jpeg_len));
        EXPECT_EQ(bytesAt(b.pcm_data.pcm_data_address, b.pcm_data.pcm_data_len),
                  bytesAt(a.pcm_data.pcm_data_address, a.pcm_data.pcm_data_len));
        EXPECT_EQ(bytesAt(b.audio_remark_info.audio_file_address, b.audio_remark_info.audio_file_length),
                  bytesAt(a.audio_remark_info.audio_file_address, a.audio_remark_info.audio_file_length));
        EXPECT_EQ(bytesAt(b.aic_extend_info.glr_pcm_data.buf, b.aic_extend_info.glr_pcm_data.length),
                  bytesAt(a.aic_extend_info.glr_pcm_data.buf, a.aic_extend_info.glr_pcm_data.length));
        EXPECT_EQ(bytesAt(b.prpd_info.prpd_address, b.prpd_info.prpd_length),
                  bytesAt(a.prpd_info.prpd_address, a.prpd_info.prpd_length));
        EXPECT_EQ(bytesAt(b.acc_alg_cfg.acc_data_address, b.acc_alg_cfg.acc_data_len),
                  bytesAt(a.acc_alg_cfg.acc_data_address, a.acc_alg_cfg.acc_data_len));

        // The edited values, written into a copy of the original record, make the saved record.
        OFFLINE_AIC_PIC_INFO expected = a;
        OFFLINE_AIC_PIC_INFO actual = b;
        // The size of the newly encoded JPEG cannot be known beforehand, so it is taken from the
        // result; the image itself is checked further down.
        expected.aic_JPEG.jpeg_len = b.aic_JPEG.jpeg_len;
        const QByteArray text = QByteArray("Ölleck am Flansch");
        // The length counts bytes, not characters: the Ö takes two bytes in UTF-8, so 17
        // characters make 18 bytes.
        expected.text_remark_info.text_file_length = std::uint32_t(text.size());
        expected.text_remark_info.CharacterSet = 7; // the set the text is written in
        const QByteArray json = input.annotationJson.toUtf8();
        expected.aic_extend_info.define_label_remarks.has_define_label_remarks_flag = 1;
        expected.aic_extend_info.define_label_remarks.define_label_remarks_code = 2;
        expected.aic_extend_info.define_label_remarks.length = std::uint32_t(json.size());
        // The source already holds 30 dB, so this states that a limit the user did not change
        // keeps its value of 1966080.
        const std::int32_t lower = 30 * 65536;
        std::memcpy(expected.acc_alg_cfg.acc.head + 44, &lower, 4);
        expected.aic_image_cfg.paletteMode = 13;
        expected.aic_image_cfg.opacity = 60;
        expected.aic_image_cfg.vis_gray_enable = 0;
        // Leak type 1 is stored as code 19 and gas mode 1 as code 18. The other mode's section is
        // left alone here, so the comparison also demands that it still holds 0x21 and 0x55.
        section(expected, mode)[layout::kLeakTypeCode] = 19;
        section(expected, mode)[layout::kGasModeCode] = 18;
        const float distance = 4.5f;
        // The distance lies at a different offset in each mode's section.
        std::memcpy(section(expected, mode) + (mode == 0 ? layout::kMode0Distance : layout::kMode1Distance), &distance, 4);
        // Pressure is stored in steps of 1/64, so 600 becomes 38400. In mode 0 nothing is written
        // to the expected record, so a pressure stored there would count as a difference.
        if (mode == 1) {
            const std::int32_t pressure = 600 * 64;
            std::memcpy(section(expected, mode) + layout::kMode1Pressure, &pressure, 4);
        }
        expected.aic_extend_info.gas_leak_ex_switch = 1;
        clearAddresses(expected);
        clearAddresses(actual);
        const auto *expectedBytes = reinterpret_cast<const unsigned char *>(&expected);
        const auto *actualBytes = reinterpret_cast<const unsigned char *>(&actual);
        // Goes through to the end instead of stopping at the first difference, so a failure lists
        // each byte offset that differs.
        for (std::size_t i = 0; i < sizeof expected; ++i)
            if (expectedBytes[i] != actualBytes[i])
                ADD_FAILURE() << "record byte " << i;
        EXPECT_EQ(bytesAt(b.text_remark_info.text_file_address, b.text_remark_info.text_file_length), text);
        EXPECT_EQ(bytesAt(b.aic_extend_info.define_label_remarks.buf, b.aic_extend_info.define_label_remarks.length),
                  json);

        // The acoustic JPEG is the image, with the capture time where the loader reads it.
        const QImage stored = QImage::fromData(bytesAt(b.aic_JPEG.jpeg_address, b.aic_JPEG.jpeg_len), "JPEG");
        // JPEG is lossy, so only the decoded size is compared and not the pixels.
        EXPECT_EQ(stored.size(), QSize(664, 480));
        EXPECT_EQ(exiftoolDate(target), QStringLiteral("2023:11:14 22:13:20"));

        // The second argument is the file offset just behind the PCM data: its address plus its
        // length, minus the start of the buffer it points into.
        const keldratest::Bytes file(saved->buffer.begin(), saved->buffer.end());
        keldratest::expectWriterLayout(
            file, std::size_t(b.pcm_data.pcm_data_address + b.pcm_data.pcm_data_len - saved->buffer.constData()));
    }
}

// Each case starts from the same mode 1 file and the same standard input, changes one aspect
// through edit and looks at the saved record through check. A failure therefore points to a single
// encoding rule.
TEST(PictureSaver, EditedValuesAreStoredByTheirRules)
{
    struct Case
    {
        const char *name;
        bool feet;
        // Runs after inputFor, so it overrides the standard values.
        std::function<void(PictureSaveInput &)> edit;
        std::function<void(OFFLINE_AIC_PIC_INFO &)> check;
    };
    // The expected numbers follow from the units. A distance is given in metres and divided by
    // 0.3048 for a file in feet, so 3.048 becomes 10 and 3 becomes 9.8425. A pressure of 123.4567
    // times 64 is 7901.23, and the fraction is cut off.
    const Case cases[] = {
        {"a lower limit above the stored maximum is stored as the maximum", false,
         [](PictureSaveInput &in) {
             // 45 dB lies above the file's maximum of 40 dB, so 40 x 65536 = 2621440 is stored.
             in.lowerLimitChanged = true;
             in.lowerLimit = 45;
         },
         [](OFFLINE_AIC_PIC_INFO &r) { EXPECT_EQ(read<std::int32_t>(r.acc_alg_cfg.acc.head, 44), 40 * 65536); }},
        {"the user's lower limit in 16.16", false,
         [](PictureSaveInput &in) {
             // 25.5 x 65536 = 1671168, so the half decibel survives exactly.
             in.lowerLimitChanged = true;
             in.lowerLimit = 25.5f;
         },
         [](OFFLINE_AIC_PIC_INFO &r) { EXPECT_EQ(read<std::int32_t>(r.acc_alg_cfg.acc.head, 44), 1671168); }},
        {"palette 40 is code 29", false, [](PictureSaveInput &in) { in.palette = 40; },
         [](OFFLINE_AIC_PIC_INFO &r) { EXPECT_EQ(r.aic_image_cfg.paletteMode, 29); }},
        {"palette 3 is code 1, grey on", false,
         [](PictureSaveInput &in) {
             in.palette = 3;
             in.gray = true;
         },
         [](OFFLINE_AIC_PIC_INFO &r) {
             EXPECT_EQ(r.aic_image_cfg.paletteMode, 1);
             EXPECT_EQ(r.aic_image_cfg.vis_gray_enable, 1);
         }},
        {"leak type 0 threaded", false, [](PictureSaveInput &in) { in.leakType = 0; },
         [](OFFLINE_AIC_PIC_INFO &r) { EXPECT_EQ(section(r, 1)[layout::kLeakTypeCode], 18); }},
        {"leak type 2 orifice", false, [](PictureSaveInput &in) { in.leakType = 2; },
         [](OFFLINE_AIC_PIC_INFO &r) { EXPECT_EQ(section(r, 1)[layout::kLeakTypeCode], 17); }},
        {"leak type 3 is code 20", false, [](PictureSaveInput &in) { in.leakType = 3; },
         [](OFFLINE_AIC_PIC_INFO &r) { EXPECT_EQ(section(r, 1)[layout::kLeakTypeCode], 20); }},
        {"gas mode 0 canned gas", false, [](PictureSaveInput &in) { in.gasMode = 0; },
         [](OFFLINE_AIC_PIC_INFO &r) { EXPECT_EQ(section(r, 1)[layout::kGasModeCode], 17); }},
        {"no gas mode keeps the code it was read with", false, [](PictureSaveInput &in) { in.gasMode = 2; },
         [](OFFLINE_AIC_PIC_INFO &r) { EXPECT_EQ(section(r, 1)[layout::kGasModeCode], 0x55); }},
        {"3.048 m in a file in feet is 10 ft", true, [](PictureSaveInput &in) { in.distance = 3.048f; },
         [](OFFLINE_AIC_PIC_INFO &r) { EXPECT_FLOAT_EQ(read<float>(section(r, 1), layout::kMode1Distance), 10.0f); }},
        {"3 m in a file in feet is 9.84 ft", true, [](PictureSaveInput &in) { in.distance = 3.0f; },
         [](OFFLINE_AIC_PIC_INFO &r) { EXPECT_NEAR(read<float>(section(r, 1), layout::kMode1Distance), 9.8425197, 1e-5); }},
        {"pressure truncated to 1/64", false, [](PictureSaveInput &in) { in.pressure = 123.4567; },
         [](OFFLINE_AIC_PIC_INFO &r) { EXPECT_EQ(read<std::int32_t>(section(r, 1), layout::kMode1Pressure), 7901); }},
        {"an empty remark is an empty text with the character set as read", false,
         [](PictureSaveInput &in) { in.textRemark.clear(); },
         [](OFFLINE_AIC_PIC_INFO &r) {
             EXPECT_EQ(r.text_remark_info.text_file_length, 0u);
             EXPECT_EQ(r.has_text_remark_flag, 0) << "the library writes no empty text remark";
         }},
        {"an empty annotation clears its flag", false, [](PictureSaveInput &in) { in.annotationJson.clear(); },
         [](OFFLINE_AIC_PIC_INFO &r) {
             EXPECT_EQ(r.aic_extend_info.define_label_remarks.has_define_label_remarks_flag, 0);
         }},
        {"another detection mode leaves both sections", false, [](PictureSaveInput &in) { in.detectMode = 7; },
         [](OFFLINE_AIC_PIC_INFO &r) {
             // Mode 7 has no section to write to, so both must still hold the 0x21 that cameraFile
             // put there.
             EXPECT_EQ(section(r, 0)[layout::kLeakTypeCode], 0x21);
             EXPECT_EQ(section(r, 1)[layout::kLeakTypeCode], 0x21);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, because the unit of distance is part of the source file.
        const QString source = writeFile(bytesOf(cameraFile(1, c.feet)), QStringLiteral("rules.jpeg"));
        PictureSaveInput input = inputFor(source, 1);
        c.edit(input);
        const auto saved = saveAndSplit(input, QDir(folder()).filePath(QStringLiteral("rules-saved.jpeg")));
        c.check(saved->info);
    }
}

// The first save applies the input to the built file, so the comparison is between the first and
// the second save, not with the built file. The second run has the same path as source and target,
// so the source must have been read before it is replaced. The image comes from the input each
// time and not from the stored JPEG, so encoding it again adds no further loss.
TEST(PictureSaver, SavingTwiceWithoutEditsGivesTheSameFile)
{
    const QString source = writeFile(bytesOf(cameraFile(1)), QStringLiteral("twice.jpeg"));
    PictureSaveInput input = inputFor(source, 1);
    ASSERT_TRUE(PictureSaver::save(input, source));
    const QByteArray once = readAll(source);
    ASSERT_TRUE(PictureSaver::save(input, source)) << "saved over its own file";
    EXPECT_EQ(readAll(source), once);
}

// Every load asks whether its file reads back whole, generating the file again into memory that
// the thread keeps: each answer is the one the file gives alone on a fresh thread, whatever larger
// or differing file the thread generated before it.
TEST(PictureSaver, WhetherAFileReadsBackWholeDoesNotDependOnTheFilesBeforeIt)
{
    keldratest::AcousticPictureOptions larger;
    larger.algorithmDataBytes = 8192;
    keldratest::BuiltPicture unknownVersion = cameraFile(1);
    // The version number lies 8 bytes behind the start of the block; the other blocks altered in
    // these tests have theirs in the same place.
    unknownVersion.putU32(unknownVersion.blocks.at("IRET") + 8, 3);
    const QByteArray files[] = {
        bytesOf(keldratest::AcousticPictureBuilder(keldratest::fullAcousticPicture(larger)).build()),
        bytesOf(cameraFile(1)),
        bytesOf(unknownVersion),
        bytesOf(cameraFile(0, true)),
    };
    // An empty answer means that the file reads back whole. A file the library cannot split gets a
    // text of its own, so it cannot be mistaken for a whole one.
    const auto answer = [](const QByteArray &file) {
        auto record = std::make_unique<OFFLINE_AIC_PIC_INFO>();
        if (Offline_Aic_Pic_Decompose(file.constData(), file.size(), record.get()) != 0)
            return QStringLiteral("does not split");
        return PictureSaver::passedOverParts(*record, file);
    };
    std::vector<QString> alone;
    // Each thread is joined before the next one starts, so the answers arrive in the order of the
    // files and push_back needs no lock. A new thread begins without memory kept from an earlier
    // file.
    for (const QByteArray &file : files)
        std::thread([&] { alone.push_back(answer(file)); }).join();
    // These two checks make sure that the answers differ between files; otherwise the comparison
    // below could pass without showing anything.
    ASSERT_EQ(alone[1], QString()) << "a camera file reads back whole";
    ASSERT_NE(alone[2], QString()) << "a block of an unknown version does not";
    for (int k = 0; k < 2; ++k)
        for (std::size_t i = 0; i < alone.size(); ++i) {
            // The files run forwards and then backwards on one thread: 0, 1, 2, 3, 3, 2, 1, 0.
            // Neighbouring files thus follow each other in both orders, the larger one before the
            // smaller and after it.
            const std::size_t at = k == 0 ? i : alone.size() - 1 - i;
            EXPECT_EQ(answer(files[at]), alone[at]) << "file " << at << ", round " << k;
        }
}

// Each case makes the save fail for a different reason, then checks the message, the content of an
// existing file and the folder's list of files, so that a half-written or temporary file would be
// noticed.
TEST(PictureSaver, AFailedSaveLeavesTheTargetAsItWas)
{
    const QByteArray good = bytesOf(cameraFile(1));
    // Builds a valid file in which only the version of the named block is changed, so the refusal
    // can be traced to that block.
    const auto withVersion = [](const char *magic, std::uint32_t version) {
        keldratest::BuiltPicture built = cameraFile(1);
        built.putU32(built.blocks.at(magic) + 8, version);
        return bytesOf(built);
    };
    struct Case
    {
        const char *name;
        QByteArray source; // empty: no source file
        QString target;    // relative to the test folder
        // A fragment that must occur in the message, not the whole message.
        const char *reason;
    };
    const Case cases[] = {
        {"no target", good, QString(), "No file to save to"},
        {"no source file", QByteArray(), "kept.jpeg", "cannot be opened"},
        {"a source that is no picture", QByteArray("not a picture at all"), "kept.jpeg", "cannot be split"},
        {"a target that is a folder", good, "folder.jpeg", "cannot be written"},
        {"a target in a missing folder", good, "missing/kept.jpeg", "cannot be written"},
        {"a detection result of version 0", withVersion("MRDA", 0), "kept.jpeg", "detection result of version 0"},
        {"an extension block of version 2", withVersion("HMIE", 2), "kept.jpeg", "extension block of version 2"},
        {"a text remark of version 3", withVersion("IRET", 3), "kept.jpeg", "text remark of an unknown version"},
        {"partial-discharge data of version 1", withVersion("MIIP", 1), "kept.jpeg",
         "partial-discharge data of an unknown version"},
    };
    // Puts a folder where one case wants to write its file. The listings below cover files only,
    // so it does not appear in them.
    QDir(folder()).mkpath(QStringLiteral("folder.jpeg"));
    const QByteArray kept("the file that was there before");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString keptPath = writeFile(kept, QStringLiteral("kept.jpeg"));
        const QString source = QDir(folder()).filePath(QStringLiteral("failing-source.jpeg"));
        // The previous case may have left a source behind, and the case without one needs it to be
        // really missing.
        QFile::remove(source);
        if (!c.source.isEmpty())
            writeFile(c.source, QStringLiteral("failing-source.jpeg"));
        // Taken after the source and the kept file are written, so any difference later comes from
        // the save itself.
        const QStringList before = QDir(folder()).entryList(QDir::Files);
        QString reason;
        // An empty target is passed on as it is, because joining it to the folder would turn it
        // into a path and hide the case being tested.
        EXPECT_FALSE(PictureSaver::save(inputFor(source, 1),
                                        c.target.isEmpty() ? QString() : QDir(folder()).filePath(c.target), &reason));
        EXPECT_TRUE(reason.contains(QLatin1String(c.reason))) << reason.toStdString();
        EXPECT_EQ(readAll(keptPath), kept);
        EXPECT_EQ(QDir(folder()).entryList(QDir::Files), before) << "no file left behind";
    }
}
