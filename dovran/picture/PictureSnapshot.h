#pragma once

#include "dovran/picture/PRPDInfo.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace Orlune {

class AudioPicture;

// What the picture composer reads of one picture and of the unit settings, copied at one moment.
// Images are implicitly shared and the blocks are shared read-only, so a snapshot can be composed
// on any thread while the picture itself goes on changing on the GUI thread; composing writes
// only into the snapshot.
struct PictureSnapshot
{
    // acousticImage, or else acousticJpeg decoded (null when both are empty).
    QImage fileAcousticImage() const;
    // The file's own composed image without its pixels, for a composition that covers it whole:
    // its size and, on a small image, what it carries besides its pixels (dots per metre, texts,
    // colour space), read from the JPEG at an eighth of its size when it is not decoded.
    struct ImageTraits
    {
        QSize size;
        QImage described;
    };
    ImageTraits fileAcousticTraits() const;

    QString id;

    // The display settings that the file carries.
    bool fileGray = false;
    int filePalette = 0; // a PaletteId
    int fileOpacity = 0; // percent
    int displayWidth = 664;
    int displayHeight = 480;
    int regionMode = 0; // 0 the whole image, 1 the imaging region
    // The imaging region in per mille of the display size.
    int regionLeft = 0;
    int regionTop = 0;
    int regionWidth = 0;
    int regionHeight = 0;

    // The user's display edits; each value counts only when its flag is set.
    bool grayChanged = false;
    bool gray = false;
    bool paletteChanged = false;
    int palette = 0;
    bool opacityChanged = false;
    int opacity = 0;
    bool lowerLimitChanged = false;
    float lowerLimit = 0; // dB

    // The file's own composed image: set here, or decoded from acousticJpeg by fileAcousticImage,
    // so that a snapshot for the screen does not decode what only a save composes on.
    QImage acousticImage;
    QByteArray acousticJpeg;
    QImage visibleImage;  // cut and scaled to the display size
    int detectMode = 0;   // a DetectMode
    bool resultValid = false;
    float maxLevel = 0;   // dB, as the file stores it
    float lowerLevel = 0; // dB, the file's lower limit
    float distance = 1;   // metres; negative when not measured
    double pressure = 100; // kPa
    bool hasLeakModelPcm = false;

    // The imaging result. The cloud is what generatorCloudImg made of the energy map.
    bool hasImagingResult = false;
    bool hasSpectrum = false;
    std::shared_ptr<const std::vector<std::uint8_t>> energyMap; // 32 rows of 40 levels
    QImage cloud;
    double maxColumnFraction = 0; // position of the maximum, 0..1 of the width
    double maxRowFraction = 0;    // and of the height
    QString algorithmVersion;

    std::shared_ptr<const PRPDInfo> prpd;
    int dischargeType = 5; // a DischargeType

    // The "international" settings that the texts use.
    int lengthUnit = 0;   // InternationalSetting::MetricSystemEnum
    int pressureUnit = 1; // UnitsSystem::PressureUnit

    // The picture's values now and the "international" settings. Reads the picture only; to be
    // taken where the picture may be read (the GUI thread, or while it waits for the caller).
    // Without withVisibleImage, visibleImage stays null when the picture has not made it yet, for
    // the caller to make it elsewhere (AudioPicture::visibleImagesToMake).
    static PictureSnapshot of(const AudioPicture &picture, bool withVisibleImage = true);

    bool hasPrpdData() const { return prpd && prpd->frames; }
    int effectivePalette() const { return paletteChanged ? palette : filePalette; }
    bool effectiveGray() const { return grayChanged ? gray : fileGray; }
    int effectiveOpacity() const { return opacityChanged ? opacity : fileOpacity; }
    float shownLowerLimit() const { return lowerLimitChanged ? lowerLimit : lowerLevel; }
};

} // namespace Orlune
