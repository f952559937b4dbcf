#pragma once

#include "dovran/picture/EnergyMapRequest.h"
#include "dovran/picture/PictureLoadFailure.h"

#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QString>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Orlune {

class PictureMemoryBudget;

class AudioPicture;
struct AicAlgorithmCalcInfo;
struct AicPcmInfo;

// Static helpers of the picture code: palettes, recognising picture files, texts of picture values,
// algorithm version compare. A QObject only to own a translation context (the confirm dialog of
// dovran/picturewidgets/AudioPubicFuncDialog.h shares it).
class AudioPubicFunc : public QObject
{
    Q_OBJECT
public:
    // The 256-entry colour ramp of a palette (see PaletteId.h for the entry format). Palettes
    // without a ramp of their own, and any value outside 0..15, get the ramp of PaletteBluered.
    // Any thread: the ramps are built once and only read afterwards.
    static std::vector<int> paletteRamp(unsigned palette);
    // The palette whose ramp draws the cloud of a palette: the palette itself when it has a ramp
    // of its own, PaletteBluered for every other value. Any thread.
    static int rampPalette(int palette);

    // The palette's colour-code image, a vertical scale with level 255 in the top row: 20 x 600
    // for palettes with a ramp of their own, 24 x 418 for the others; "bairen" outside 0..15.
    // The path is a Qt resource path. The image form may be loaded on any thread, the pixmap
    // form on the GUI thread only.
    static QString colorCodeImagePath(int palette);
    static QImage colorCodeImage(int palette);
    static QPixmap colorCodePixmap(int palette);

    // Loads the picture file at path into a freshly constructed picture: true when the file is an
    // acoustic picture and loads. On false the caller destroys the picture, and failure (when
    // given) says why. Only a regular file is read, after the checks of PictureFileReader; with a
    // budget, the load holds its share of it from before the read to the end. Logs nothing.
    static bool loadPictureFile(const QString &path, AudioPicture *picture, PictureLoadFailure *failure = nullptr,
                                PictureMemoryBudget *budget = nullptr);

    // True when the file is a regular file whose last 16 bytes read "ACOUSTICDEVIMAGE"; opened
    // without blocking, so a named pipe or a device answers false at once.
    static bool isAcousticImage(const QString &path);

    // A fresh id, the file's identity and times, then AudioPicture::load.
    static bool loadPicture(const QString &path, AudioPicture *picture);
    // The same from the file's bytes, read once for both the capture time and the picture.
    static PictureLoadFailure loadPicture(const QString &path, AudioPicture *picture, const char *data,
                                          std::int64_t length);

    // High-pass filters one channel of 192 kHz samples (Butterworth of order 8 at 2000 Hz, in
    // frames of 1920 samples, the last one padded with zeros); filtered gets exactly as many
    // samples. A failure prints one line to the standard output and answers false.
    static bool filterSound(const std::vector<std::int16_t> &samples, std::vector<std::int16_t> &filtered);

    // Runs the acoustic imaging engine on the picture's recording and calibration into result
    // (energy map, spectrum, levels and the position of the maximum), on a fresh engine in
    // memory of its own. A failure prints one line to the standard output and answers false.
    static bool preProcessEnergyMap(AicAlgorithmCalcInfo &result, AudioPicture *picture);

    // Runs the imaging again with a display range that follows the lower limit (dB) and puts the
    // new energy map and the maximum's position into the picture's current imaging result (the
    // spectrum, cloud and levels stay). A map below the picture's sensitivity is all zeros. False,
    // with the picture unchanged, when the imaging fails. GUI thread.
    static bool recalcEnergyMap(AudioPicture *picture, float lowerLimit);
    // recalcEnergyMap in three steps, so that the imaging runs on any thread: the request reads the
    // picture (GUI thread), the run reads only the request, and apply puts the result into the
    // picture (GUI thread), which keeps the request beside the map it made. A request that the
    // picture's map answers already (AudioPicture::energyMapAnswers) needs no run.
    static EnergyMapRequest energyMapRequest(AudioPicture *picture, float lowerLimit);
    static bool runEnergyMap(const EnergyMapRequest &request, AicAlgorithmCalcInfo &fresh);
    static void applyEnergyMap(AudioPicture *picture, const EnergyMapRequest &request, const AicAlgorithmCalcInfo &fresh);
    // The imaging run of recalcEnergyMap into result: the range {M + 0.00001, lower limit} with M
    // the current result's maximum, the limit first kept within the file's 20 dB and then moved by
    // effectiveLowerLimit. False for a null picture or one without imaging result, and when the
    // engine fails (one line on the standard output).
    static bool processEnergyMap(AicAlgorithmCalcInfo &result, AudioPicture *picture, float lowerLimit);
    // The display range {upper, lower} in dB that processEnergyMap gives the engine for a requested
    // lower limit; {0, 0} for a null picture or one without imaging result.
    static std::pair<float, float> displayRange(AudioPicture *picture, float lowerLimit);
    // The lower limit the engine gets for a requested one: 30 dB lower for bands centred at or
    // below 45 kHz; above, the same distance below the current maximum as below the file's.
    static float effectiveLowerLimit(AudioPicture *picture, float limit);
    // Whether the file's maximum reaches the threshold of the picture's sensitivity level:
    // (40 - threshold) <= maximum + 10. False for a null picture.
    static bool aboveSensitivity(AudioPicture *picture);

    // Saves the picture with its composed image into targetPath (see PictureSaver). False at the
    // first failing step, with reason (when given) saying why. GUI thread.
    static bool savePicture(AudioPicture *picture, const QString &targetPath, QString *reason = nullptr);

    // The centre of an image, 1 / factor of its width and height, with the image's metadata. When
    // the centre lies inside the image it is a read-only view of the image's pixels, valid while
    // image lives unchanged (scaling it costs no copy); else a copy, black beyond the image.
    static QImage cropCenter(const QImage &image, float factor);
    // Gives to what from carries besides its pixels: colour table, dots per metre, device pixel
    // ratio, offset, colour space and texts. Only what differs is set, since each setter copies
    // the pixels of a view (which is then a view no more).
    static void copyMetadata(const QImage &from, QImage &to);

    // The EXIF capture date of the file as "yyyy-MM-dd hh:mm:ss", or empty when there is none
    // or it is too short to be one.
    static QString readExifDateTime(const QString &path);

    // A distance in metres in the unit of the "LengthUnit" setting with one decimal and the unit
    // symbol; "~ " and the symbol alone for a negative distance.
    static QString distanceText(float metres);

    // The value in fixed notation with that many decimals, in the default locale.
    static QString numberText(double value, int decimals);
    // A sound level with one decimal and its unit, as the colour bar, the range strip and its
    // bubble all show it: "42.5dB".
    static QString levelText(double db);

    // The amount per minute times the price, for the "CalcPeriod" setting's period; 0 for second,
    // millisecond and unknown periods.
    static double lossPerPeriod(double amountPerMinute, double price);

    // lossPerPeriod of a leak rate in litres per minute and a price per litre, in the Chinese
    // locale's number form with four decimals, then the currency symbol of the "CurrencyUnit"
    // setting and the period name: "1,234.5678 EUR/year".
    static QString lossCurrencyText(double amountPerMinute, double price);

    // The translated name of a leak level 1 to 4; "Unknown" for any other.
    static QString leakLevelName(int level);

    // The build number of an algorithm version text such as "V2.1.11build230811": what follows
    // the last "build" (a text without "build" counts whole), 0 when that is not a number.
    static int algorithmBuildNumber(const QString &version);

    // True when the build number of a is below that of b; the version parts are not compared.
    static bool compareAlgorithmVersion(const QString &a, const QString &b);
};

} // namespace Orlune
