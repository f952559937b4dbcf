/*
 * Copies what a composition needs from a live picture into a plain value, and decodes the stored
 * JPEG only on request. PictureSnapshot::of reads the picture and the unit settings in one pass
 * and leaves defaults where the picture has no result. Both file-image methods follow one order:
 * an image already decoded wins over the JPEG bytes.
 */
#include "dovran/picture/PictureSnapshot.h"

#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/picture/AudioPicture.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>

namespace Orlune {

QImage PictureSnapshot::fileAcousticImage() const
{
    // With neither image nor bytes this hands back the null acousticImage, so callers test
    // isNull().
    if (!acousticImage.isNull() || acousticJpeg.isEmpty())
        return acousticImage;
    return QImage::fromData(acousticJpeg);
}

PictureSnapshot::ImageTraits PictureSnapshot::fileAcousticTraits() const
{
    if (!acousticImage.isNull() || acousticJpeg.isEmpty())
        return {acousticImage.size(), acousticImage};
    QBuffer buffer;
    buffer.setData(acousticJpeg);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // Bytes whose header gives no size yield an invalid size and a null image.
    if (!size.isValid())
        return {};
    // A 1280 x 960 JPEG is read at 160 x 120 while the returned size stays 1280 x 960. The lower
    // bound of 1 matters for sides under 8 pixels, which would divide to 0.
    reader.setScaledSize(QSize(std::max(1, size.width() / 8), std::max(1, size.height() / 8)));
    return {size, reader.read()};
}

PictureSnapshot PictureSnapshot::of(const AudioPicture &picture, bool withVisibleImage)
{
    PictureSnapshot s;
    s.id = picture.id();
    const AudioPicture::FileDisplayConfig file = picture.fileDisplayConfig();
    s.fileGray = file.gray != 0;
    s.filePalette = file.palette;
    s.fileOpacity = file.opacity;
    s.displayWidth = file.displayWidth;
    s.displayHeight = file.displayHeight;
    s.regionMode = file.regionMode;
    s.regionLeft = file.regionLeft;
    s.regionTop = file.regionTop;
    s.regionWidth = file.regionWidth;
    s.regionHeight = file.regionHeight;

    const AudioImgCfg edits = picture.curImgCfg();
    s.grayChanged = edits.grayChanged != 0;
    s.gray = edits.gray != 0;
    s.paletteChanged = edits.paletteChanged != 0;
    s.palette = edits.palette;
    s.opacityChanged = edits.opacityChanged != 0;
    s.opacity = edits.opacity;
    s.lowerLimitChanged = edits.lowerLimitChanged != 0;
    s.lowerLimit = edits.lowerLimit;

    s.acousticJpeg = picture.acousticJpeg();
    // When nothing is left to make, the image is taken even if the caller did not ask for it.
    if (withVisibleImage || !picture.visibleImagesToMake().blocks)
        s.visibleImage = picture.visibleImage();
    s.detectMode = picture.detectMode();
    s.resultValid = picture.resultValid() != 0;
    s.maxLevel = picture.fileMaxLevel();
    s.lowerLevel = picture.fileLowerLimit();
    s.distance = picture.distance();
    s.pressure = picture.pressure();
    const std::shared_ptr<AudioOfflineCap> cap = picture.offlineCap();
    s.hasLeakModelPcm = cap && cap->has(AudioOfflineCap::LeakModelPcm);

    // Without a result hasImagingResult stays false and the map, cloud and fractions keep their
    // defaults.
    if (const std::shared_ptr<AicAlgorithmCalcInfo> result = picture.algorithmCalcInfo()) {
        s.hasImagingResult = true;
        s.hasSpectrum = result->spectrum != nullptr;
        s.energyMap = result->energyMap;
        s.cloud = result->cloudImage;
        s.maxColumnFraction = result->maxColumnFraction;
        s.maxRowFraction = result->maxRowFraction;
    }
    s.algorithmVersion = picture.algorithmVersion();
    s.prpd = picture.prpdInfo();
    // Otherwise dischargeType keeps its default of 5.
    if (const std::shared_ptr<AicPartialDischargeResult> discharge = picture.partialDischargeResult())
        s.dischargeType = discharge->dischargeType;

    const InternationalSetting international;
    s.lengthUnit = international.lengthUnit();
    s.pressureUnit = international.pressureUnit();
    return s;
}

} // namespace Orlune
