/*
 * Turns the bytes of a picture file into a picture's records and makes its visible image on
 * demand. A load splits the bytes, has the loader convert the blocks, keeps what a later save
 * copies and takes a key of the edits, against which unsaved changes are told. The visible image
 * comes later: the first getter makes it under the mutex, or another thread makes it from a
 * snapshot that the picture then adopts. The record setters replace a shared pointer, so whoever
 * holds the old record keeps it.
 */
#include "dovran/picture/AudioPicture.h"

#include "OfflineImageAic.h"
#include "dovran/picture/AudioPictureLoader.h"
#include "dovran/picture/EngineMemory.h"
#include "dovran/picture/PictureFileBlocks.h"
#include "dovran/picture/PictureFileReader.h"
#include "dovran/picture/PictureSaveInput.h"

#include <QBuffer>
#include <QImageReader>
#include <QUuid>

#include <memory>

namespace Orlune {

QImage AudioPicture::acousticImage() const
{
    return m_acousticJpeg.isEmpty() ? QImage() : QImage::fromData(m_acousticJpeg);
}

AudioPicture::AudioPicture(QObject *parent)
    : QObject(parent)
{
}

AudioPicture::~AudioPicture() = default;

void AudioPicture::assignNewId()
{
    m_id = QUuid::createUuid().toString().remove(QLatin1Char('-'));
}

bool AudioPicture::load()
{
    PictureFileReader::Bytes bytes;
    // The bytes live until this statement ends, which is as long as loadFrom needs them. Either
    // failure becomes false here; a caller that needs the reason uses loadFrom.
    return PictureFileReader::read(m_filePath, bytes) == PictureLoadFailure::None
           && loadFrom(bytes.data.get(), bytes.length) == PictureLoadFailure::None;
}

PictureLoadFailure AudioPicture::loadFrom(const char *data, std::int64_t length)
{
    // The upper bound also keeps the int cast below exact: 1 << 30 is 1073741824, under the int
    // maximum of 2147483647.
    if (length < 1 || length > maxFileSize)
        return PictureLoadFailure::Damaged;
    // The record's pointers point into data, which outlives the loader.
    const auto record = std::make_unique<OFFLINE_AIC_PIC_INFO>();
    if (Offline_Aic_Pic_Decompose(data, int(length), record.get()) != 0)
        return PictureLoadFailure::Damaged;
    // The loader writes straight into this picture. When it fails, the kept blocks, the visible
    // image and the saved edit key are still those from before the call.
    if (!AudioPictureLoader(*this, *record).load())
        return PictureLoadFailure::CannotImage;
    // Made before the lock is taken, so that a getter on another thread waits only for the few
    // assignments below. The mutex is not recursive: nothing called while it is held, editsKey
    // included, may ask for the visible image or its size.
    const std::shared_ptr<const PictureFileBlocks> blocks = PictureFileBlocks::keep(*record, data, std::size_t(length), *this);
    std::lock_guard<std::mutex> lock(m_visibleMutex);
    m_fileBlocks = blocks;
    m_visibleMade = false;
    m_visibleSize = QSize();
    m_displayVisibleImage = QImage();
    m_savedEdits = editsKey();
    return PictureLoadFailure::None;
}

// Only what a save writes counts: the picture's own prices have no place in its file, so choosing
// them is no edit that a save could keep.
QByteArray AudioPicture::editsKey() const
{
    // Each key is built with the same empty image, so two keys can differ only through the picture
    // itself.
    return PictureSaveInput::of(*this, QImage()).editsKey();
}

// Builds the key anew and compares the bytes; no setter has to raise a flag.
bool AudioPicture::hasUnsavedEdits() const { return editsKey() != m_savedEdits; }

void AudioPicture::markEditsSaved() { m_savedEdits = editsKey(); }

// The caller holds m_visibleMutex; this function does not lock. Without file blocks the flag stays
// unset, so a later load can still supply the image. A JPEG that does not decode does set the flag
// and is not tried again until the next load.
void AudioPicture::makeVisibleImages() const
{
    if (m_visibleMade || !m_fileBlocks)
        return;
    VisibleImages made{m_fileBlocks, m_fileDisplayConfig, QSize(), QImage()};
    makeVisibleImages(made);
    m_visibleMade = true;
    m_visibleSize = made.size;
    m_displayVisibleImage = made.display;
}

// The JPEG decoded into memory the thread keeps, when its header tells the size and format that
// the decoder makes (else into memory of its own): a fresh image for every picture costs a page
// fault per 4 KiB, and only the display image made of it is kept. Valid until the thread decodes
// the next.
static QImage decodeInKeptMemory(const QByteArray &jpeg)
{
    QBuffer buffer;
    buffer.setData(jpeg);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    const QImage::Format format = reader.imageFormat();
    QImage decoded;
    if (size.isValid() && (format == QImage::Format_RGB32 || format == QImage::Format_Grayscale8)) {
        const int depth = format == QImage::Format_RGB32 ? 32 : 8;
        // QImage lines are padded to 32 bits here. A grey image 5 pixels wide has 40 bits, (40 +
        // 31) / 32 = 2 words, so 8 bytes per line.
        const int bytesPerLine = ((size.width() * depth + 31) / 32) * 4;
        if (void *memory = EngineMemory::forThisThread(EngineMemory::VisibleImage,
                                                       std::size_t(bytesPerLine) * std::size_t(size.height()), 64))
            decoded = QImage(static_cast<uchar *>(memory), size.width(), size.height(), bytesPerLine, format);
    }
    // The reader can fill an image of matching size and format in place; a null image makes it
    // allocate one. A failed read may have written part of the pixels, so an empty image is
    // returned instead.
    if (!reader.read(&decoded))
        return QImage();
    return decoded;
}

// Works on its argument alone and needs no lock; the shared pointer keeps the blocks alive even if
// the picture is loaded again or destroyed meanwhile. The decoded image lies in memory that this
// thread's next decode overwrites, so the display image needs pixels of its own.
void AudioPicture::makeVisibleImages(VisibleImages &images)
{
    if (!images.blocks)
        return;
    const QImage visible = decodeInKeptMemory(images.blocks->visibleJpeg());
    images.size = visible.size();
    images.display = AudioPictureLoader::displayImage(visible, images.config);
}

AudioPicture::VisibleImages AudioPicture::visibleImagesToMake() const
{
    std::lock_guard<std::mutex> lock(m_visibleMutex);
    if (m_visibleMade || !m_fileBlocks)
        return {};
    return VisibleImages{m_fileBlocks, m_fileDisplayConfig, QSize(), QImage()};
}

void AudioPicture::adoptVisibleImages(const VisibleImages &images)
{
    std::lock_guard<std::mutex> lock(m_visibleMutex);
    // Compares the block pointers, not their contents. The snapshot still owns its blocks, so a
    // newer load cannot have been given the same address.
    if (m_visibleMade || !images.blocks || images.blocks != m_fileBlocks)
        return;
    m_visibleMade = true;
    m_visibleSize = images.size;
    m_displayVisibleImage = images.display;
}

QSize AudioPicture::originalVisibleSize() const
{
    std::lock_guard<std::mutex> lock(m_visibleMutex);
    makeVisibleImages();
    return m_visibleSize;
}

QImage AudioPicture::visibleImage() const
{
    std::lock_guard<std::mutex> lock(m_visibleMutex);
    makeVisibleImages();
    return m_displayVisibleImage;
}

void AudioPicture::setPcmInfo(const AicPcmInfo &info)
{
    m_pcmInfo = std::make_shared<AicPcmInfo>(info);
}

void AudioPicture::setTextRemarkInfo(const TextRemarkInfo &info)
{
    m_textRemark = std::make_shared<TextRemarkInfo>(info);
}

void AudioPicture::setAudioRemarkInfo(const AudioRemarkInfo &info)
{
    m_audioRemark = std::make_shared<AudioRemarkInfo>(info);
}

void AudioPicture::setPrpdInfo(const PRPDInfo &info)
{
    m_prpdInfo = std::make_shared<PRPDInfo>(info);
}

void AudioPicture::setAlgorithmCalcInfo(const AicAlgorithmCalcInfo &info)
{
    m_calcInfo = std::make_shared<AicAlgorithmCalcInfo>(info);
}

// Call it after the calculation record with the new map has been stored, since the map is taken
// from there. Holding the pointer also keeps the address from being reused by another map.
void AudioPicture::keepEnergyMapRequest(const EnergyMapRequest &request)
{
    m_mapRequest = request;
    m_requestedMap = m_calcInfo ? m_calcInfo->energyMap : nullptr;
}

bool AudioPicture::energyMapAnswers(const EnergyMapRequest &request) const
{
    // The map is recognised by its pointer: another vector with equal values does not count. A
    // request without a recording is never answered.
    return request.recording && m_requestedMap && m_calcInfo && m_calcInfo->energyMap == m_requestedMap
           && m_mapRequest == request;
}

void AudioPicture::setPartialDischargeResult(const AicPartialDischargeResult &result)
{
    m_dischargeResult = std::make_shared<AicPartialDischargeResult>(result);
}

void AudioPicture::setGasLeakParam(const AicGasLeakParam &param)
{
    // The copy is finished before the old record is released, so the argument may be the current
    // record itself, as it is in the loss functions.
    m_gasLeakParam = std::make_shared<AicGasLeakParam>(param);
}

void AudioPicture::setOfflineCap(const AudioOfflineCap &cap)
{
    // Leak-model runs compare this pointer, so storing even an equal record makes a run started
    // earlier count as outdated.
    m_offlineCap = std::make_shared<AudioOfflineCap>(cap);
}

void AudioPicture::setGasLeakingPCM(const GasLeakingPCM &pcm)
{
    m_gasLeakingPcm = std::make_shared<GasLeakingPCM>(pcm);
}

void AudioPicture::setLeakLevelTable(const std::vector<double> &table)
{
    m_leakLevelTable = table;
}

FrequencyBandRecord AudioPicture::frequencyBand() const
{
    FrequencyBandRecord band;
    band.automatic = m_acousticMode.fullBand ? 1 : 0;
    band.automaticBand = m_acousticMode.frequencyClass;
    band.firstFrequency = m_acousticMode.upperFrequency;
    band.secondFrequency = m_acousticMode.lowerFrequency;
    return band;
}

} // namespace Orlune
