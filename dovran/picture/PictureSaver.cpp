/*
 * Builds a picture file from the record of the existing one and the values of a PictureSaveInput.
 * The record comes from the blocks kept at load or, without them, from reading and splitting the
 * source file. A record that cannot reproduce its file is refused before anything is changed,
 * because saving would drop the difference. The new JPEG, texts and settings are then put into the
 * record, the library generates the file in memory, and PictureFileWriter puts it in the target's
 * place. The record holds pointers to the buffers of these steps, so they must live until the file
 * is generated.
 */
#include "dovran/picture/PictureSaver.h"

#include "dovran/base/text/PaletteCodes.h"
#include "dovran/base/units/UnitsSystem.h"
#include "dovran/picture/EngineMemory.h"
#include "dovran/picture/ExifSegmentEditor.h"
#include "dovran/picture/PictureFileBlocks.h"
#include "dovran/picture/PictureFileReader.h"
#include "dovran/picture/PictureFileWriter.h"
#include "dovran/picture/PictureRecordLayout.h"
#include "platform/brenjpeg/BrenJpeg.h"

#include "OfflineImageAic.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QStringList>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace Orlune {
namespace {

constexpr int kJpegQuality = 100;

using namespace PictureRecordLayout;

// The result is false in every case, so that a caller sets the reason and leaves in one statement;
// a null reason is passed over.
bool fail(QString *reason, const QString &text)
{
    if (reason)
        *reason = text;
    return false;
}

// Copies bytes instead of casting the pointer, since a field's address need not be aligned for T.
// The type of value sets how many bytes are written, so it must match the stored field: a float
// for an f32, a std::int32_t for an i32.
template <typename T>
void put(void *base, std::size_t offset, T value)
{
    std::memcpy(static_cast<unsigned char *>(base) + offset, &value, sizeof value);
}

template <typename T>
T get(const void *base, std::size_t offset)
{
    T value;
    std::memcpy(&value, static_cast<const unsigned char *>(base) + offset, sizeof value);
    return value;
}

// Drops the fraction and holds the value within Int, because converting a real number outside the
// range is undefined in C++. 6400.9 gives 6400 and 1e12 gives 2147483647 for a 32-bit Int.
template <typename Int, typename Real>
Int truncated(Real value)
{
    // Written with a negation so that NaN, for which every comparison is false, ends here too and
    // gives the minimum.
    if (!(value > Real(std::numeric_limits<Int>::min())))
        return std::numeric_limits<Int>::min();
    // As a float the largest 32-bit value rounds up to 2147483648; a value strictly below that
    // still fits.
    if (!(value < Real(std::numeric_limits<Int>::max())))
        return std::numeric_limits<Int>::max();
    return Int(value);
}

// The picture's own file, read as a load reads it: into a buffer of its exact size.
bool readWhole(const QString &path, PictureFileReader::Bytes &bytes, QString *reason)
{
    PictureFileReader reader(path);
    PictureLoadFailure failure = reader.check();
    if (failure == PictureLoadFailure::None)
        failure = reader.readAll(bytes);
    switch (failure) {
    case PictureLoadFailure::None:
        return true;
    case PictureLoadFailure::CannotOpen:
        return fail(reason, PictureSaver::tr("The picture file %1 cannot be opened: %2").arg(path, reader.openError()));
    case PictureLoadFailure::TooLarge:
        return fail(reason, PictureSaver::tr("The picture file %1 is empty or too large.").arg(path));
    case PictureLoadFailure::CannotRead:
        return fail(reason, PictureSaver::tr("The picture file %1 cannot be read.").arg(path));
    default:
        return fail(reason, PictureSaver::tr("The picture file %1 cannot be split.").arg(path));
    }
}

// The file of a record, generated into memory the thread keeps, zeroed as a fresh buffer would be:
// a fresh buffer of the file's size for every picture costs a page fault per 4 KiB, and every load
// and every save generate one. Valid until the thread generates the next; empty when the library
// refuses the record.
class GeneratedFile
{
public:
    // Asks the library for the size, then generates into memory of that size. Each early return
    // leaves m_data null and m_size 0, which is what empty() reports.
    explicit GeneratedFile(const OFFLINE_AIC_PIC_INFO &record)
    {
        OFFLINE_AIC_PIC_SIZE_INFO size{0};
        if (Offline_Aic_Pic_Get_Size(&record, &size) != 0 || size.length <= 0)
            return;
        const std::size_t capacity = std::size_t(size.length);
        void *bytes = EngineMemory::forThisThread(EngineMemory::RegeneratedFile, capacity, 64);
        if (bytes) {
            // The thread's memory still holds the file generated before, and its bytes must not
            // show through where the library writes nothing.
            std::memset(bytes, 0, capacity);
        } else {
            // resize zeroes the new elements, so this way needs no memset.
            m_fallback.resize(capacity);
            bytes = m_fallback.data();
        }
        // The second call may change size.length, so it is checked again against the memory that
        // was really provided.
        if (Offline_Aic_Pic_Generate(&record, bytes, &size) != 0 || size.length <= 0
            || std::size_t(size.length) > capacity)
            return;
        m_data = static_cast<const char *>(bytes);
        m_size = std::size_t(size.length);
    }

    const char *data() const { return m_data; }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

private:
    // Used when EngineMemory gives no memory; m_data then points into it.
    std::vector<char> m_fallback;
    const char *m_data = nullptr;
    std::size_t m_size = 0;
};

// Whether the record generates the file again byte for byte.
bool generatesAgain(const OFFLINE_AIC_PIC_INFO &record, const QByteArray &file)
{
    // Uses the same thread memory as the file that save generates later, so the comparison has to
    // be finished, as it is here, before that one is made.
    const GeneratedFile again(record);
    return !again.empty() && again.size() == std::size_t(file.size())
           && std::memcmp(again.data(), file.constData(), again.size()) == 0;
}

// The camera's EXIF segment goes on with the new image in place of the one that BrenJPEG builds:
// make, model, GPS and the rest stay, and only the capture time and the values describing the
// image itself follow the new image. Without a readable camera segment BrenJPEG's stays.
void carryCameraExif(std::vector<char> &jpeg, const std::vector<std::uint8_t> &cameraExif, const QDateTime &captured,
                     const QSize &imageSize)
{
    ExifSegmentEditor editor(cameraExif);
    if (!editor.valid())
        return;
    // EXIF separates the parts of the date with colons, unlike the digits-only text given to
    // BrenJPEG.
    editor.setDateTimeOriginal(captured.toString(QStringLiteral("yyyy:MM:dd hh:mm:ss")).toStdString());
    editor.setPixelDimensions(std::uint32_t(imageSize.width()), std::uint32_t(imageSize.height()));
    // The camera's thumbnail shows the image that is being replaced.
    editor.dropThumbnail();
    const std::vector<std::uint8_t> app1 = editor.app1();
    // With no segment to put in, the one that BrenJPEG wrote stays.
    if (!app1.empty())
        ExifSegmentEditor::replaceIn(jpeg, app1);
}

// The file's codes do not follow the order of leakType: 0 becomes 18, 1 becomes 19 and 2 becomes
// 17. The value 3 and any other become 20.
std::uint8_t leakTypeCode(int leakType)
{
    switch (leakType) {
    case 0:
        return 18;
    case 1:
        return 19;
    case 2:
        return 17;
    default:
        return 20;
    }
}

// Writes the leak type, gas mode and distance, and for mode 1 the pressure, into the section of
// the picture's own detection mode. The other mode's section stays as it was read.
void writeModeSection(OFFLINE_AIC_PIC_INFO &record, const PictureSaveInput &input)
{
    // Only modes 0 and 1 have a section inside the configuration.
    if (input.detectMode != 0 && input.detectMode != 1)
        return;
    // Mode 0 starts at byte 16 of the configuration and mode 1 at 16 + 820 = 836.
    unsigned char *section =
        reinterpret_cast<unsigned char *>(&record.acoustic_cfg_param) + modeSection(input.detectMode);
    section[kLeakTypeCode] = leakTypeCode(input.leakType);
    // A picture without gas mode keeps the code it was read with.
    if (input.gasMode == 1)
        section[kGasModeCode] = 18;
    else if (input.gasMode != 2)
        section[kGasModeCode] = 17;
    // The input is in metres, but the file keeps the unit it was read with: 3.048 m is stored as
    // 10 when that unit is feet.
    const double feet = record.acoustic_cfg_param.dist_unit != 0 ? 1.0 / UnitsSystem::kMetresPerFoot : 1.0;
    const float distance = float(double(input.distance) * feet);
    if (input.detectMode == 0) {
        put(section, kMode0Distance, distance);
    } else {
        put(section, kMode1Distance, distance);
        // Stored in steps of 1/64: 100 kPa becomes 6400.
        put(section, kMode1Pressure, truncated<std::int32_t>(input.pressure * kSixtyFourthsPerUnit));
    }
}

void writeDisplayValues(OFFLINE_AIC_PIC_INFO &record, const PictureSaveInput &input)
{
    // The edited limit counts only with its flag set, so a limit of 0 dB can be a real edit.
    const float limit = input.lowerLimitChanged ? input.lowerLimit : input.fileLowerLimit;
    unsigned char *head = record.acc_alg_cfg.acc.head;
    // The limit is stored as 16.16 fixed point and cut to the record's maximum level. With a
    // maximum of 28 dB (1835008), a limit of 30.5 dB (1998848) is stored as 1835008.
    put(head, kLowerLimitWord,
        std::min(get<std::int32_t>(head, kMaxLevelWord), truncated<std::int32_t>(limit * float(kLevelWordOne))));
    record.aic_image_cfg.paletteMode = std::uint8_t(paletteToFileCode(input.palette));
    record.aic_image_cfg.opacity = std::uint8_t(input.opacity);
    record.aic_image_cfg.vis_gray_enable = input.gray ? 1 : 0;
}

} // namespace

// Gives an empty array when Qt cannot encode the image, a null image included.
QByteArray PictureSaver::encodeJpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", kJpegQuality))
        return QByteArray();
    return bytes;
}

// Wraps the encoded image into the camera's kind of JPEG through BrenJPEG and points the record at
// the result. The record keeps only the address, so the caller must leave jpeg unchanged until the
// file is generated.
bool PictureSaver::writeAcousticJpeg(OFFLINE_AIC_PIC_INFO &record, const PictureSaveInput &input,
                                     const std::vector<std::uint8_t> &cameraExif, std::vector<char> &jpeg)
{
    // One zeroed block serves as the library's main structure and, at fixed offsets, as its
    // stream, EXIF and scan areas.
    std::vector<unsigned char> work(BRENJPEG_WORK_SIZE, 0);
    unsigned char *base = work.data();
    if (initStructs(base, base + BRENJPEG_STREAM_AREA, base + BRENJPEG_EXIF_AREA, base + BRENJPEG_SCAN_AREA) != 0)
        return false;
    // The capture time is taken as 32-bit seconds and turned into local time.
    const QDateTime captured = QDateTime::fromSecsSinceEpoch(qint64(std::uint32_t(input.captureTime)));
    const QByteArray time = captured.toString(QStringLiteral("yyyyMMddhhmmss")).toLatin1();
    // Copies at most the length of the field, and no more than the text has, so neither side is
    // overrun.
    std::memcpy(base + BRENJPEG_TIME_TEXT, time.constData(),
                std::min<std::size_t>(std::size_t(time.size()), BRENJPEG_TIME_TEXT_LENGTH));

    const QByteArray encoded = encodeJpeg(input.image);
    const std::uint32_t length = std::uint32_t(encoded.size());
    put(base, BRENJPEG_JPEG_LENGTH, length);
    unsigned char *data = mallocDataSpace(length);
    put(base, BRENJPEG_JPEG_DATA, data);
    if (data)
        std::memcpy(data, encoded.constData(), length);

    // The stream carries more than the encoded image, so the buffer gets twice its length: 300000
    // encoded bytes give 600000. size goes in as that capacity, and the vector is cut to it after
    // the call.
    jpeg.assign(std::size_t(2) * length, 0);
    int size = int(jpeg.size());
    const int status = setAudioDataStream(reinterpret_cast<unsigned char *>(jpeg.data()), &size, base);
    // Freed before the status is looked at, so that the failing path gives the memory back too.
    freeDataSpace(data);
    if (status != BRENJPEG_OK)
        return false;
    jpeg.resize(std::size_t(size));
    carryCameraExif(jpeg, cameraExif, captured, input.image.size());
    // Taken after the EXIF segment is exchanged, since that may change the length of the vector
    // and move its bytes.
    record.aic_JPEG.jpeg_address = jpeg.data();
    record.aic_JPEG.jpeg_len = std::uint32_t(jpeg.size());
    return true;
}

// Names what a save would lose, or gives an empty text when the record generates the file again
// byte for byte. That comparison alone decides; the versions checked below only put the difference
// into words.
QString PictureSaver::passedOverParts(const OFFLINE_AIC_PIC_INFO &record, const QByteArray &file)
{
    if (generatesAgain(record, file))
        return QString();

    const OFFLINE_AIC_VERSION_INFO &versions = record.version_info;
    QStringList parts;
    if (versions.dsp_fusion_params_version == -1)
        parts << tr("fusion information of an unknown version");
    if (versions.text_remark_info_version == -1)
        parts << tr("text remark of an unknown version");
    if (versions.audio_remark_info_version == -1)
        parts << tr("voice remark of an unknown version");
    if (record.has_aic_extend_info_flag && versions.extend_info_version != 0)
        parts << tr("extension block of version %1").arg(versions.extend_info_version);
    if (versions.prpd_info_image_version == -1)
        parts << tr("partial-discharge data of an unknown version");
    if (record.has_pic_aic_detect_result_flag && versions.aic_pcm_cfg_version == 0)
        parts << tr("detection result of version 0");
    // The text must not be empty here, because save takes an empty one to mean that nothing would
    // be lost.
    if (parts.isEmpty())
        parts << tr("parts that do not read back as they are stored");
    return parts.join(QStringLiteral(", "));
}

bool PictureSaver::save(const PictureSaveInput &input, const QString &targetPath, QString *reason)
{
    if (targetPath.isEmpty())
        return fail(reason, tr("No file to save to."));
    // The record points into bytes, joined or the kept blocks, which therefore outlive it.
    auto record = std::make_unique<OFFLINE_AIC_PIC_INFO>();
    PictureFileReader::Bytes bytes;
    std::vector<char> joined;
    std::vector<std::uint8_t> cameraExif;
    QString passedOver;
    // Both ways fill the same three things: the record, the camera's EXIF segment and the list of
    // parts passed over.
    if (input.fileBlocks) {
        input.fileBlocks->restore(*record, joined);
        cameraExif = input.fileBlocks->cameraExif();
        passedOver = input.fileBlocks->passedOverParts();
    } else {
        if (!readWhole(input.sourcePath, bytes, reason))
            return false;
        if (Offline_Aic_Pic_Decompose(bytes.data.get(), int(bytes.length), record.get()) != 0)
            return fail(reason, tr("The picture file %1 cannot be split.").arg(input.sourcePath));
        // Must run while the record is still as it was split, since any edit would make it differ
        // from the file. The array only refers to bytes and copies nothing.
        passedOver = passedOverParts(*record, QByteArray::fromRawData(bytes.data.get(), int(bytes.length)));
        const OFFLINE_AIC_JPEG_INFO &acoustic = record->aic_JPEG;
        // Found before writeAcousticJpeg points the record at the new JPEG, after which the
        // camera's image is no longer reachable through it.
        if (acoustic.jpeg_address)
            cameraExif = ExifSegmentEditor::findIn(reinterpret_cast<const std::uint8_t *>(acoustic.jpeg_address),
                                                   acoustic.jpeg_len);
    }
    if (!passedOver.isEmpty()) {
        qWarning("not saved: the picture file holds %s", qUtf8Printable(passedOver));
        return fail(reason, tr("The picture file %1 holds parts that this workstation does not read (%2); "
                                           "saving would lose them, so it was not saved.")
                                .arg(input.sourcePath, passedOver));
    }

    std::vector<char> jpeg;
    if (!writeAcousticJpeg(*record, input, cameraExif, jpeg))
        return fail(reason, tr("The picture's image cannot be stored as JPEG."));

    // Passing through QString replaces byte sequences that are not valid UTF-8, so the text
    // written is valid. The array is a local of save because the record points into it.
    const QByteArray text = input.hasTextRemark && !input.textRemark.empty()
                                ? QString::fromUtf8(input.textRemark.data(), int(input.textRemark.size())).toUtf8()
                                : QByteArray("");
    // The header names the character set of the text written (a typed remark is UTF-8): kept as
    // read, a header of another set would make the next load drop the text.
    if (!text.isEmpty())
        record->text_remark_info.CharacterSet = std::uint8_t(input.textRemarkCharacterSet);
    record->text_remark_info.text_file_length = std::uint32_t(text.size());
    record->text_remark_info.text_file_address = text.constData();
    // Set with or without a text; an empty one goes in with length 0.
    record->has_text_remark_flag = 1;

    const QByteArray annotation = input.annotationJson.toUtf8();
    OFFLINE_DEFINE_LABEL_REMARKS &label = record->aic_extend_info.define_label_remarks;
    // Without an extension block in the file, the label fields stay as they were restored.
    if (input.hasExtensionBlock) {
        label.define_label_remarks_code = 2;
        // An emptied annotation is taken out by clearing the flag alone; length and address then
        // keep their earlier values.
        label.has_define_label_remarks_flag = annotation.isEmpty() ? 0 : 1;
        if (!annotation.isEmpty()) {
            label.length = std::uint32_t(annotation.size());
            label.buf = annotation.constData();
        }
    }

    writeDisplayValues(*record, input);
    writeModeSection(*record, input);
    record->aic_extend_info.gas_leak_ex_switch = input.modelRateSwitch ? 1 : 0;

    // The last use of the record's pointers: from here on the file stands in memory of its own.
    const GeneratedFile file(*record);
    if (file.empty())
        return fail(reason, tr("The picture file cannot be built."));

    // The target is first touched here, so a failure in any earlier step leaves it as it was.
    return PictureFileWriter::replace(targetPath, file.data(), file.size(), reason);
}

} // namespace Orlune
