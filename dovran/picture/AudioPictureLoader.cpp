/*
 * Fills an AudioPicture from the raw blocks of an already split picture file, turning packed
 * bytes, fixed-point words and feet into typed values and metres. The constructor keeps views into
 * the record; load() then runs the readers in a fixed order, because later steps use what earlier
 * ones left in the picture: the presence flags, the detection mode that selects a section of the
 * acoustic block, and the gas prices. A recording that cannot be used, or a failed energy map,
 * ends the load with false and leaves the picture partly filled. Large buffers such as samples and
 * calibration are copied, so they do not depend on the file's memory. displayImage() stands apart:
 * it is static and needs only a decoded image and a display configuration.
 */
#include "dovran/picture/AudioPictureLoader.h"

#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/base/text/PaletteCodes.h"
#include "dovran/base/units/UnitsSystem.h"
#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/picture/CheckedSize.h"
#include "dovran/picture/LittleEndian.h"
#include "dovran/picture/PictureRecordLayout.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace Orlune {

namespace le = LittleEndian;
namespace layout = PictureRecordLayout;

namespace {

// Sizes of the blocks, and where the fields lie inside them.
const std::size_t acousticCfgBytes = sizeof(OFFLINE_ACOUSTIC_CFG_PARAM);
// Upper limit for the leak level count that readGasLeak() takes from the file, so that a large
// stored count cannot lead the loop past ten entries.
const int maxLevelCount = 10;
const int maxCalibrationCount = OFFLINE_GL_CALIB_MAX_ITEMS;
// A display size from the file outside this range is not the camera's: the default applies.
const int maxDisplaySide = 8192;
const int defaultDisplayWidth = 664;
const int defaultDisplayHeight = 480;

const unsigned char *bytes(const void *block) { return static_cast<const unsigned char *>(block); }

// The result owns its bytes and stays valid after the file's memory is gone. There is no null
// check here: callers test the address first. A length of 0 gives an empty vector, not a null
// pointer.
std::shared_ptr<std::vector<std::uint8_t>> copyOf(const char *data, std::uint64_t length)
{
    const auto *p = reinterpret_cast<const std::uint8_t *>(data);
    return std::make_shared<std::vector<std::uint8_t>>(p, p + length);
}

} // namespace

// Copies nothing and reads no field yet: the four byte pointers look into the record, so the
// record must stay in place until load() has returned.
AudioPictureLoader::AudioPictureLoader(AudioPicture &picture, const OFFLINE_AIC_PIC_INFO &record)
    : m_picture(picture)
    , m_record(record)
    , m_acousticCfg(bytes(&record.acoustic_cfg_param))
    , m_imageCfg(bytes(&record.aic_image_cfg))
    , m_detectResult(bytes(&record.aic_detect_result))
    , m_algorithmHead(bytes(&record.acc_alg_cfg.acc))
{
}

// Depends on m_detectMode, so load() must have set that first. Offset 0 doubles as the mark for
// "no section", which is why callers test the result before adding a field offset, unless they
// have already switched on mode 0 or 1.
std::size_t AudioPictureLoader::modeSection() const
{
    const int mode = m_picture.m_detectMode;
    return mode == 0 || mode == 1 ? layout::modeSection(mode) : 0;
}

bool AudioPictureLoader::load()
{
    readPresence();
    // Set before readAcousticSettings() and readGasLeak(), which both reach their fields through
    // modeSection().
    m_picture.m_detectMode = m_acousticCfg[layout::kDetectMode];
    readImages();
    readDisplayConfig();
    readAcousticSettings();
    m_picture.m_algorithmVersion =
        QString::fromStdString(le::text(m_algorithmHead, layout::kVersionText, layout::kVersionTextBytes));
    if (!readRecording())
        return false;
    readRemarks();
    m_picture.m_versionText = m_picture.m_algorithmVersion;
    // The word is scaled in float and the cast then drops the fraction towards zero, so only the
    // whole part of each version value is kept.
    m_picture.m_versionValues[0] =
        std::int32_t(float(le::i32(m_algorithmHead, layout::kFirstVersionWord)) * float(1 / layout::kLevelWordOne));
    m_picture.m_versionValues[1] =
        std::int32_t(float(le::i32(m_algorithmHead, layout::kSecondVersionWord)) * float(1 / layout::kLevelWordOne));
    readPrpd();

    AicAlgorithmCalcInfo imaging;
    // The energy map works on the picture as filled so far: recording, settings and PRPD are in
    // place, while levels, results and annotation are still to come.
    if (!AudioPubicFunc::preProcessEnergyMap(imaging, &m_picture))
        return false;
    m_picture.setAlgorithmCalcInfo(imaging);

    readLevels();
    readDischargeResult();
    readGasLeak();
    readAnnotation();

    // Needs readGasLeak() to have run, since m_gasLeakParam is dereferenced here. The price in use
    // and the stored price both start at the file's price with the changed mark at 0, so a fresh
    // picture counts as having no price edit.
    AudioImgCfg &cfg = m_picture.m_imgCfg;
    cfg.priceInUseChanged = 0;
    cfg.priceInUse = cfg.storedPrice = m_picture.m_gasLeakParam->fileGasPrice;
    m_picture.setGasPriceControlType(0);
    return true;
}

void AudioPictureLoader::readPresence()
{
    const OFFLINE_AIC_PIC_INFO &r = m_record;
    const OFFLINE_AIC_EXTEND_INFO &ex = r.aic_extend_info;
    const std::uint8_t severity = m_detectResult[layout::kSeverityLevel];
    const bool resultValid = m_algorithmHead[layout::kResultValid] != 0;
    // Matched to the AudioOfflineCap flags by position, so an entry must stay at its flag's index.
    // Fewer entries than FlagCount leave the rest 0; more do not compile. The extended acoustic
    // flag fills two neighbouring places. A severity byte counts as present from 1 to 254, so 0
    // and 255 both mean none. One entry needs leak PCM and a valid result together, while two
    // later ones report them separately.
    const std::uint8_t flags[AudioOfflineCap::FlagCount] = {
        0,
        r.has_aic_JPEG_flag, r.has_visible_JPEG_flag, r.has_raw_data_flag, r.has_acoustic_cfg_param_flag,
        r.has_device_info_flag, r.has_fusion_info_flag, r.has_audio_remark_flag, r.has_text_remark_flag,
        r.has_aic_extend_info_flag, r.has_pic_identify_flag,
        r.has_pic_aic_image_cfg_flag, r.has_pic_aic_detect_result_flag, r.has_acc_alg_cfg_flag,
        r.has_pic_prpd_flag,
        ex.has_acoustic_cfg_param_ex_flag, ex.has_acoustic_cfg_param_ex_flag,
        std::uint8_t(severity >= 1 && severity <= 254),
        std::uint8_t(ex.has_glr_pcm_flag && resultValid),
        0,
        ex.has_glr_pcm_flag,
        resultValid,
    };
    // Any non-zero byte counts as set. The result must be stored before readDischargeResult(),
    // which dereferences the picture's capability record.
    AudioOfflineCap cap;
    for (int i = 0; i < AudioOfflineCap::FlagCount; ++i)
        cap.flags[i] = flags[i] != 0;
    m_picture.setOfflineCap(cap);
}

void AudioPictureLoader::readImages()
{
    const OFFLINE_AIC_JPEG_INFO &acoustic = m_record.aic_JPEG;
    // Only the header is read for the size: the image is decoded when a save or a missing file's
    // card needs it.
    if (acoustic.jpeg_address)
        m_picture.m_acousticJpeg = QByteArray(acoustic.jpeg_address, int(acoustic.jpeg_len));
    // The buffer reads the picture's own array, not the record. Without a readable header
    // QImageReader answers an invalid size, whose sides are -1, so the checks below store 0
    // instead.
    QBuffer jpeg(&m_picture.m_acousticJpeg);
    const QSize size = QImageReader(&jpeg).size();
    m_picture.m_acousticWidth = size.isValid() ? size.width() : 0;
    m_picture.m_acousticHeight = size.isValid() ? size.height() : 0;
}

void AudioPictureLoader::readDisplayConfig()
{
    AudioPicture::FileDisplayConfig &c = m_picture.m_fileDisplayConfig;
    c.gray = m_imageCfg[layout::kGrey] != 0;
    const std::uint8_t palette = m_imageCfg[layout::kPaletteCode];
    // Only codes up to 24 go through the code table; a larger byte selects palette 0.
    c.palette = palette <= 24 ? paletteFromFileCode(palette) : 0;
    c.opacity = m_imageCfg[layout::kOpacity];
    c.cutFlag = m_imageCfg[layout::kCutFlag];
    // Only flag 1 brings its own zoom and size. Other values, including ones that displayImage()
    // later refuses, get zoom 1 and the 664 by 480 default.
    if (c.cutFlag == 1) {
        c.cutScale = float(le::i32(m_imageCfg, layout::kCutScale)) / float(layout::kSixtyFourthsPerUnit);
        c.displayWidth = le::i32(m_imageCfg, layout::kDisplayWidth);
        c.displayHeight = le::i32(m_imageCfg, layout::kDisplayHeight);
    } else {
        c.cutScale = 1.0f;
        c.displayWidth = defaultDisplayWidth;
        c.displayHeight = defaultDisplayHeight;
    }
    // A zero, negative or non-finite zoom cannot be cut by; a display side that no screen has
    // would only allocate: both fall back to the values of an uncut picture.
    if (!std::isfinite(c.cutScale) || c.cutScale <= 0)
        c.cutScale = 1.0f;
    // The two sides are judged together: a stored 1024 by 9000 becomes 664 by 480, not 1024 by
    // 480, so that a stored side is never paired with a default one.
    if (c.displayWidth < 1 || c.displayWidth > maxDisplaySide || c.displayHeight < 1
        || c.displayHeight > maxDisplaySide) {
        c.displayWidth = defaultDisplayWidth;
        c.displayHeight = defaultDisplayHeight;
    }
    c.regionMode = m_imageCfg[layout::kRegionMode];
    c.regionLeft = le::i32(m_imageCfg, layout::kRegionLeft);
    c.regionTop = le::i32(m_imageCfg, layout::kRegionTop);
    c.regionWidth = le::i32(m_imageCfg, layout::kRegionWidth);
    c.regionHeight = le::i32(m_imageCfg, layout::kRegionHeight);
}

// The display size is a box to fit into, not the exact result, because the aspect ratio is kept: a
// 1280 by 960 image in a 664 by 480 box becomes 640 by 480. Callers must be ready for a null image
// when the cut flag is neither 0 nor 1.
QImage AudioPictureLoader::displayImage(const QImage &visible, const AudioPicture::FileDisplayConfig &c)
{
    if (c.cutFlag != 0 && c.cutFlag != 1)
        return QImage();
    const QImage source = c.cutFlag == 1 ? AudioPubicFunc::cropCenter(visible, c.cutScale) : visible;
    QImage display = source.scaled(c.displayWidth, c.displayHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // A scale to the image's own size answers the image, which may be visible itself or a view of
    // its pixels (the cut): the display image has pixels of its own, so visible may be reused.
    const uchar *pixels = visible.constBits();
    // Shared pixels are recognised by address: the result's first byte lies inside visible's
    // buffer. constBits() is used because bits() would detach the image and hide the sharing. A
    // null visible has no pixels and skips the test.
    if (pixels && display.constBits() >= pixels && display.constBits() < pixels + visible.sizeInBytes())
        display = display.copy();
    return display;
}

void AudioPictureLoader::readAcousticSettings()
{
    // The byte is signed: 246 is read as -10.
    m_picture.m_sensitivityLevel = std::int8_t(m_acousticCfg[layout::kSensitivityLevel]);

    // Levels count from 1 and the file's table from 0, so level 16 comes from entry 15. Without a
    // table in the file only levels 1 to 5 exist, so a lookup of a higher level must expect no
    // entry.
    m_picture.m_sensitivityMap.clear();
    if (m_record.aic_extend_info.has_sensitivity_table_flag) {
        for (int level = 1; level <= 16; ++level)
            m_picture.m_sensitivityMap[level] =
                std::int8_t(m_record.aic_extend_info.st_sensitivity_mapping_table[level - 1]);
    } else {
        m_picture.m_sensitivityMap = {{1, 24}, {2, 30}, {3, 32}, {4, 34}, {5, 36}};
    }

    // A non-zero byte means that the stored distance is in feet. Multiplying by this factor leaves
    // metres in both modes: a stored 10 becomes about 3.05.
    const double feet = m_acousticCfg[layout::kDistanceInFeet] != 0 ? UnitsSystem::kMetresPerFoot : 1.0;
    switch (m_picture.m_detectMode) {
    case 0:
        m_picture.m_distance = float(double(le::f32(m_acousticCfg, modeSection() + layout::kMode0Distance)) * feet);
        m_picture.m_pressure = 0;
        break;
    case 1: {
        // The limits apply after the conversion, so they are in metres: 0.1 becomes 0.3 and 500
        // becomes 150. Zero and negative values skip the clamp and stay as they are. NaN also
        // fails the comparison and is turned into 0 after the switch.
        double distance = double(le::f32(m_acousticCfg, modeSection() + layout::kMode1Distance)) * feet;
        if (distance > 0)
            distance = std::clamp(distance, 0.3, 150.0);
        m_picture.m_distance = float(distance);
        // The division is done in double, so fractions survive. The clamp has no exception for
        // zero here, unlike the distance: a stored 0 gives a pressure of 5.
        m_picture.m_pressure = std::clamp(
            le::i32(m_acousticCfg, modeSection() + layout::kMode1Pressure) / layout::kSixtyFourthsPerUnit, 5.0, 2000.0);
        break;
    }
    default:
        m_picture.m_distance = 0;
        m_picture.m_pressure = 0;
        break;
    }
    // A distance that is no number would travel on into the leak models.
    if (!std::isfinite(m_picture.m_distance))
        m_picture.m_distance = 0;

    const auto *device = bytes(&m_record.device_info);
    m_picture.m_deviceName =
        QString::fromUtf8(le::text(device, layout::kDeviceName, layout::kDeviceNameBytes).c_str());
    // Keeps the last nine characters of the serial text; a shorter one is kept whole.
    m_picture.m_serialNumber =
        QString::fromUtf8(le::text(device, layout::kDeviceSerial, layout::kDeviceSerialBytes).c_str()).right(9);

    AudioPicture::AcousticModeSettings &mode = m_picture.m_acousticMode;
    mode.fullBand = m_acousticCfg[layout::kFullBand] == 1;
    // Codes 11, 12 and 13 become classes 0, 1 and 2. Any other code also gives 0, so class 0 does
    // not prove that the file held an 11.
    const std::uint8_t level = m_acousticCfg[layout::kFrequencyClass];
    mode.frequencyClass = level >= 11 && level <= 13 ? level - 11 : 0;
    const std::size_t section = modeSection();
    mode.upperFrequency = section ? le::i32(m_acousticCfg, section + layout::kUpperFrequency) : 0;
    mode.lowerFrequency = section ? le::i32(m_acousticCfg, section + layout::kLowerFrequency) : 0;
    // Reads at a section offset are not bounds-checked at run time. This stops the build if the
    // fields of mode 1's section would pass the end of the block.
    static_assert(layout::modeSection(1) + layout::kModeFieldsEnd <= acousticCfgBytes, "the fields of both mode sections");
}

bool AudioPictureLoader::readRecording()
{
    // A non-empty PCM block wins over the raw block, and header, data and length are then all
    // taken from that same block. The choice also decides below which header word enters the
    // sample count and where the calibration lies.
    const bool pcmBlock = m_record.pcm_data.pcm_data_len != 0;
    const unsigned char *header = pcmBlock ? bytes(&m_record.pcm_data.pcm_pack_header)
                                           : bytes(&m_record.rawData.ifr_raw_pack_header);
    const char *data = pcmBlock ? m_record.pcm_data.pcm_data_address : m_record.rawData.raw_data_address;
    const std::uint64_t dataLength = pcmBlock ? m_record.pcm_data.pcm_data_len : m_record.rawData.raw_data_len;
    // Whole bytes per sample: 16 bits give 2, while 8 or 12 bits give 1 and are refused below,
    // because the copy loop reads two bytes for each sample. The channel count is tested there
    // too, as it is a divisor later.
    const std::uint64_t sampleBytes = header[layout::kRecordingBitsPerSample] / 8;
    const std::uint64_t channels = le::u16(header, layout::kRecordingChannels);
    const std::uint32_t w8 = le::u32(header, layout::kRecordingWord8);
    const std::uint32_t w12 = le::u32(header, layout::kRecordingWord12);
    const std::uint32_t w16 = le::u32(header, layout::kRecordingWord16);
    if (!data || channels == 0 || sampleBytes < 2)
        return false;

    // A header that claims more samples than its block holds refuses the file, and so does one
    // whose claim does not even fit in 64 bits.
    const std::optional<std::uint64_t> pcmBytesInHeader = checkedProduct({w12, pcmBlock ? w16 : w8, sampleBytes});
    if (!pcmBytesInHeader || *pcmBytesInHeader > dataLength)
        return false;
    const std::uint64_t pcmBytes = *pcmBytesInHeader;
    // Rounds down to whole frames. With 4 channels of 2 bytes, a claim of 8006 bytes gives 4003
    // samples, 1000 frames and a frameBytes of 8000. A claim smaller than one frame gives 0 and
    // refuses the file.
    const std::uint64_t frames = pcmBytes / sampleBytes / channels;
    const std::uint64_t frameBytes = channels * frames * sampleBytes;
    if (frames == 0)
        return false;

    AicPcmInfo info;
    info.channels = std::uint16_t(channels);
    info.sampleRate = kRecordingSampleRate;
    info.headerWords[0] = std::int32_t(w8);
    info.headerWords[1] = std::int32_t(w12);
    info.headerWords[2] = std::int32_t(w16);
    info.channel0->resize(frames);
    const std::uint64_t stride = channels * 2;
    // Takes the first channel only, stepping over the others: with 4 channels, frame 3 starts at
    // byte 24. memcpy is used because the file's bytes need not be aligned for a 16-bit read.
    for (std::uint64_t i = 0; i < frames; ++i)
        std::memcpy(&(*info.channel0)[i], data + i * stride, 2);
    // If the filter fails, both members point to the same vector, so the recording still loads but
    // a change through one would show in the other.
    std::vector<std::int16_t> filtered;
    if (AudioPubicFunc::filterSound(*info.channel0, filtered))
        *info.filteredChannel0 = std::move(filtered);
    else
        info.filteredChannel0 = info.channel0;
    info.pcm = copyOf(data, pcmBytes);
    // With a PCM block the calibration has a block of its own, and a missing address refuses the
    // file.
    if (pcmBlock) {
        const OFFLINE_AIC_ACC_ALG_CFG &algorithm = m_record.acc_alg_cfg;
        if (!algorithm.acc_data_address)
            return false;
        info.calibration = copyOf(algorithm.acc_data_address, algorithm.acc_data_len);
    } else {
        // In a raw block the calibration is whatever follows the last whole frame: 10000 bytes
        // with 8000 bytes of frames leave 2000. The subtraction cannot wrap, since frameBytes is
        // at most pcmBytes, which was checked against dataLength.
        info.calibration = copyOf(data + frameBytes, dataLength - frameBytes);
    }
    // Reached only after the checks above, so a refused recording never replaces the picture's PCM
    // info.
    m_picture.setPcmInfo(info);
    return true;
}

void AudioPictureLoader::readRemarks()
{
    // A flagged remark is stored even when its text cannot be taken: with a character set other
    // than 0 and 7, or without an address, the picture gets the set's code and no text from the
    // file.
    if (m_record.has_text_remark_flag) {
        const OFFLINE_AIC_TEXT_REMARK_INFO &text = m_record.text_remark_info;
        TextRemarkInfo remark;
        remark.characterSet = text.CharacterSet;
        if ((text.CharacterSet == 0 || text.CharacterSet == 7) && text.text_file_address)
            remark.text.assign(text.text_file_address, text.text_file_length);
        m_picture.setTextRemarkInfo(remark);
    }
    // The bitrate and sample rate stay as file codes here. Without an address the header and the
    // codes are still stored, but no sound data is copied.
    if (m_record.has_audio_remark_flag) {
        const OFFLINE_AIC_AUDIO_REMARK_INFO &voice = m_record.audio_remark_info;
        AudioRemarkInfo remark;
        remark.header = voice.reserved0;
        remark.bitrateCode = voice.audio_bitrate;
        remark.sampleRateCode = voice.audio_samplerate;
        if (voice.audio_file_address)
            remark.data.assign(voice.audio_file_address, voice.audio_file_address + voice.audio_file_length);
        m_picture.setAudioRemarkInfo(remark);
    }
}

// Each frame holds its fields, then a column of phases and a column of amplitudes, 4 bytes per
// value. The info is set on the picture even without a data block, in which case only the header
// values are filled in.
void AudioPictureLoader::readPrpd()
{
    const OFFLINE_AIC_PRPD_INFO &source = m_record.prpd_info;
    const auto *head = bytes(&source.prpd_head);
    PRPDInfo prpd;
    prpd.frameCount = le::u16(head, layout::kPrpdFrameCount);
    prpd.pointsPerFrame = le::u16(head, layout::kPrpdPointsPerFrame);
    // A stored 0 means that no frequency was given, and 50 is used.
    const std::int16_t powerFrequency = std::int16_t(le::u16(head, layout::kPrpdPowerFrequency));
    prpd.powerFrequency = powerFrequency != 0 ? powerFrequency : 50;
    if (source.prpd_length != 0 && source.prpd_address) {
        prpd.frames = std::make_shared<std::vector<PRPDData>>();
        const std::uint64_t points = prpd.pointsPerFrame;
        // The distance between frames is 8 bytes per point plus the values of two header bytes:
        // 100 points with bytes 12 and 4 give 816.
        const std::uint64_t stride = points * 8 + head[layout::kPrpdPadding] + head[layout::kPrpdPadding + 1];
        // A frame is read only when all of it lies inside the block: frames that the header
        // claims beyond the block are cut off.
        const std::uint64_t frameBytes = std::max<std::uint64_t>(stride, layout::kPrpdFramePhases + 8 * points);
        // Offsets only grow, so the first frame that does not fit ends the loop. Frames without
        // points are skipped, hence frames may hold fewer entries than frameCount, which keeps the
        // header's claim.
        for (std::uint64_t i = 0; i < prpd.frameCount; ++i) {
            const std::uint64_t at = i * stride;
            if (at + frameBytes > source.prpd_length)
                break;
            const char *frame = source.prpd_address + at;
            const std::int32_t num = le::i32(frame, layout::kPrpdFramePoints);
            if (num <= 0 || points == 0)
                continue;
            // num counts the frame's points (a frame without points is skipped above): reading num + 1
            // would add a pad point at phase 0, amplitude 0 to every frame that is not full.
            PRPDData data;
            // An index, not a count: num 5 gives 4, and num 120 with 100 points per frame gives
            // 99, so the loop below can include it and still stay inside the columns.
            data.lastIndex = std::min<std::int32_t>(num, std::int32_t(points)) - 1;
            std::memcpy(data.timestamp.data(), frame + layout::kPrpdFrameTimestamp, data.timestamp.size());
            data.points = std::make_shared<std::vector<std::pair<float, float>>>();
            data.points->reserve(std::size_t(data.lastIndex) + 1);
            // The amplitude column starts after the full phase column even when the frame is not
            // full: with 100 points per frame, point 3 has its phase at 12 and its amplitude at
            // 412 bytes from the start of the phases.
            for (std::int32_t k = 0; k <= data.lastIndex; ++k)
                data.points->emplace_back(le::f32(frame, layout::kPrpdFramePhases + 4 * std::size_t(k)),
                                          le::f32(frame, layout::kPrpdFramePhases + 4 * points + 4 * std::size_t(k)));
            prpd.frames->push_back(data);
        }
    }
    m_picture.setPrpdInfo(prpd);
}

void AudioPictureLoader::readLevels()
{
    m_picture.m_resultValid = m_algorithmHead[layout::kResultValid] != 0;
    const float maximum = float(le::i32(m_algorithmHead, layout::kMaxLevelWord) / layout::kLevelWordOne);
    const float lower = float(le::i32(m_algorithmHead, layout::kLowerLimitWord) / layout::kLevelWordOne);
    m_picture.m_fileMaxLevel = maximum;
    // The lower limit is at most 20 below the maximum: for a maximum of 50, a stored 10 is raised
    // to 30, while a stored 40 stays.
    m_picture.m_fileLowerLimit = std::max(lower, maximum - 20);
}

void AudioPictureLoader::readDischargeResult()
{
    const AudioOfflineCap &cap = *m_picture.m_offlineCap;
    AicPartialDischargeResult result;
    if (cap.has(AudioOfflineCap::ExtendedAcousticConfigCopy)) {
        result.dischargeType = m_detectResult[layout::kDischargeType];
        for (int type = 1; type <= 4; ++type)
            result.probabilities[type] = m_detectResult[layout::kTypeProbabilities + std::size_t(type - 1)];
    } else {
        result.dischargeType = 5;
    }
    // Entry 0 receives what the summed entries leave of 100, so a sum of 40 gives 60. It must be
    // written after the loop, or it would enter its own sum.
    std::uint8_t others = 0;
    for (const auto &entry : result.probabilities)
        others = std::uint8_t(others + entry.second);
    result.probabilities[0] = std::uint8_t(100 - others);
    const std::uint8_t level = m_detectResult[layout::kSeverityLevel];
    // Codes 10 to 13 become severities 1 to 4. Any other code, or a missing severity flag, gives
    // 0.
    result.severity = cap.has(AudioOfflineCap::Severity) && level >= 10 && level <= 13 ? level - 9 : 0;
    m_picture.setPartialDischargeResult(result);
}

void AudioPictureLoader::readGasLeak()
{
    const OFFLINE_AIC_EXTEND_INFO &ex = m_record.aic_extend_info;
    const InternationalSetting settings;
    AicGasLeakParam gas;
    gas.leakRate = le::i32(m_detectResult, layout::kLeakRate);
    // The file carries no model rate: until the model runs on the picture, the rate the camera
    // measured is the best one known, also for a picture whose file asks for the model's rate.
    gas.modelLeakRate = gas.leakRate;
    gas.leakLevel = m_detectResult[layout::kLeakLevel];
    gas.detectFlag = m_detectResult[layout::kDetectFlag];
    // Two prices are kept apart: fileGasPrice is what the file stored, scaled from its word, and
    // gasPrice comes from the current settings.
    gas.fileGasPrice = le::u32(ex.st_acoustic_cfg_param_ex, layout::kGasPriceWord) / layout::kGasPriceWordOne;
    gas.gasPrice = settings.gasPrice();
    gas.electricPrice = settings.electricPrice();
    gas.systemPowerRatio = settings.systemPowerRatio();
    m_picture.setGasLeakParam(gas);

    if (ex.has_gas_leak_ex_flag) {
        const auto *levels = bytes(&ex.gas_leak_param_ex);
        // The first word is the count and the entries follow it, so entry 2 is at byte 12. The
        // minimum is taken unsigned, before the cast to int: a count of 0xFFFFFFFF becomes 10 and
        // not -1.
        const int count = int(std::min<std::uint32_t>(le::u32(levels, 0), maxLevelCount));
        std::vector<double> table;
        for (int k = 0; k < count; ++k)
            table.push_back(le::i32(levels, 4 + 4 * std::size_t(k)));
        m_picture.setLeakLevelTable(table);
        m_picture.m_modelRateSwitch = ex.gas_leak_ex_switch != 0;
        // Cleared first, because the loop appends and a second fill would otherwise add to the old
        // pairs.
        m_picture.m_calibrationTable.clear();
        const int items = std::min<int>(ex.calib_tbl_vaild_num, maxCalibrationCount);
        for (int k = 0; k < items; ++k)
            m_picture.m_calibrationTable.push_back(
                {ex.gl_calib_table[k].bound, float(ex.gl_calib_table[k].ratio / layout::kCalibrationRatioOne)});
    }

    if (ex.has_glr_pcm_flag) {
        const auto *info = ex.glr_pcm_data_info;
        GasLeakingPCM leak;
        for (int k = 0; k < 4; ++k)
            leak.params[k] = le::i32(info, layout::kLeakParameters + 4 * std::size_t(k));
        leak.version =
            QString::fromStdString(le::text(info, layout::kLeakModelVersion, layout::kLeakModelVersionBytes));
        leak.flags[0] = info[layout::kLeakFlags];
        leak.flags[1] = info[layout::kLeakFlags + 1];
        for (int k = 0; k < 7; ++k)
            leak.values[k] = le::u32(info, layout::kLeakValues + 4 * std::size_t(k));
        leak.pcmLength = std::int32_t(ex.glr_pcm_data.length);
        // Without a buffer this is an empty vector and not a null pointer, so it can be
        // dereferenced. pcmLength still holds the length the file states.
        leak.pcm = ex.glr_pcm_data.buf ? copyOf(ex.glr_pcm_data.buf, ex.glr_pcm_data.length)
                                       : std::make_shared<std::vector<std::uint8_t>>();
        m_picture.setGasLeakingPCM(leak);
        static const QString reference = QStringLiteral("V1.2.2");
        // Compares as text and only over the reference's six characters, so a suffix does not
        // count: "V1.2.3-a" is newer, "V1.2.2-a" is not.
        m_picture.m_leakModelVersionNewer = leak.version.left(reference.size()) > reference;
    }

    const std::size_t section = modeSection();
    // Without a mode section both codes are 0, which matches none of the cases below and ends in
    // LeakNone and GasNone.
    const std::uint8_t leakCode = section ? m_acousticCfg[section + layout::kLeakTypeCode] : 0;
    const std::uint8_t gasCode = section ? m_acousticCfg[section + layout::kGasModeCode] : 0;
    m_picture.m_leakType = leakCode == 17   ? AudioPicture::LeakOrifice
                           : leakCode == 18 ? AudioPicture::LeakThreaded
                           : leakCode == 19 ? AudioPicture::LeakQc
                                            : AudioPicture::LeakNone;
    m_picture.m_gasMode = gasCode == 17 ? AudioPicture::GasCanned
                          : gasCode == 18 ? AudioPicture::GasCompressedAir
                                          : AudioPicture::GasNone;
}

void AudioPictureLoader::readAnnotation()
{
    const OFFLINE_DEFINE_LABEL_REMARKS &annotation = m_record.aic_extend_info.define_label_remarks;
    // Only code 2 is taken as annotation text; otherwise m_annotationJson is left untouched. The
    // length is passed on, so the buffer needs no terminating zero.
    if (annotation.has_define_label_remarks_flag && annotation.define_label_remarks_code == 2 && annotation.buf)
        m_picture.m_annotationJson = QString::fromUtf8(annotation.buf, int(annotation.length));
}

} // namespace Orlune
