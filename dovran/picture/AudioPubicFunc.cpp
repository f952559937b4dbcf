/*
 * Loads picture files and turns picture values into text, with palette lookup and version
 * comparison beside them. loadPictureFile checks the file, reserves budget, reads into a
 * per-thread buffer and hands the bytes to the four-argument loadPicture, which sets identity and
 * times before the picture parses the data. The two-argument form reads into memory of its own and
 * ends in the same overload. Palette lookups share one table built on first use. The distance and
 * loss texts create an InternationalSetting on each call instead of keeping one.
 */
#include "dovran/picture/AudioPubicFunc.h"

#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/base/text/UnitTexts.h"
#include "dovran/base/units/UnitsSystem.h"
#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/EngineMemory.h"
#include "dovran/picture/ExifInfo.h"
#include "dovran/picture/GasLossFormula.h"
#include "dovran/picture/PaletteId.h"
#include "dovran/picture/PictureFileReader.h"
#include "dovran/picture/PictureMemoryBudget.h"
#include "dovran/picture/PictureResources.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <limits>
#include <optional>

namespace Orlune {

namespace {
const char acousticTrailer[] = "ACOUSTICDEVIMAGE";
const int trailerLength = 16;
// "yyyy:MM:dd hh:mm:ss"
const int exifDateLength = 19;

// The EXIF capture date with its date part as "yyyy-MM-dd"; empty when too short to be one.
QString captureDateText(const std::string &exifDate)
{
    QString date = QString::fromStdString(exifDate);
    // The length test also guards the writes to positions 4 and 7, the two date separators. The
    // colons of the time, at 13 and 16, stay as they are.
    if (date.size() < exifDateLength)
        return QString();
    date[4] = QLatin1Char('-');
    date[7] = QLatin1Char('-');
    return date;
}

// A function-local static: the first caller builds the table, and threads arriving meanwhile wait
// until it is complete.
const std::map<int, std::vector<int>> &paletteRamps()
{
    static const std::map<int, std::vector<int>> ramps = buildPaletteRamps();
    return ramps;
}
} // namespace

int AudioPubicFunc::rampPalette(int palette)
{
    return paletteRamps().count(palette) != 0 ? palette : PaletteBluered;
}

std::vector<int> AudioPubicFunc::paletteRamp(unsigned palette)
{
    // A negative palette arrives as a huge unsigned value and fails the bound test, so the cast
    // back to int is made only for values below kPaletteCount. at() throws for a missing key, so
    // the table must hold PaletteBluered, the fallback of both branches.
    return paletteRamps().at(palette < unsigned(kPaletteCount) ? rampPalette(int(palette)) : PaletteBluered);
}

QString AudioPubicFunc::colorCodeImagePath(int palette)
{
    ensurePictureResources();
    return QStringLiteral(":/Editor/ColorMode/Images/ColorCode/") + QLatin1String(paletteImageName(palette))
           + QStringLiteral(".png");
}

QImage AudioPubicFunc::colorCodeImage(int palette) { return QImage(colorCodeImagePath(palette)); }

QPixmap AudioPubicFunc::colorCodePixmap(int palette) { return QPixmap(colorCodeImagePath(palette)); }

bool AudioPubicFunc::loadPictureFile(const QString &path, AudioPicture *picture, PictureLoadFailure *failure,
                                     PictureMemoryBudget *budget)
{
    PictureLoadFailure why = PictureLoadFailure::None;
    PictureFileReader reader(path);
    // The length is used for the reservation and the buffer only after this check has passed.
    why = reader.check();
    if (why == PictureLoadFailure::None) {
        // The file's bytes and the picture's copies of its blocks.
        std::optional<PictureMemoryBudget::Reservation> held;
        // Lives until the end of this block, so it covers both the read and the parse. A file of
        // 3,000,000 bytes reserves 6,000,000.
        if (budget)
            held.emplace(*budget, 2 * reader.length());
        // Into a buffer the thread keeps: the picture copies what it holds, and a fresh buffer
        // for each file costs a page fault per 4 KiB when the heap has given the last one back.
        char *file = static_cast<char *>(EngineMemory::forThisThread(
            EngineMemory::PictureFile, std::size_t(std::max<std::int64_t>(reader.length(), 1)), 64));
        why = reader.readInto(file);
        if (why == PictureLoadFailure::None)
            why = loadPicture(path, picture, file, reader.length());
    }
    // Written on success too, as None, so a value left from an earlier call does not survive.
    if (failure)
        *failure = why;
    return why == PictureLoadFailure::None;
}

bool AudioPubicFunc::loadPicture(const QString &path, AudioPicture *picture)
{
    PictureFileReader::Bytes bytes;
    // A failed read leaves the picture untouched, because the second operand is then not
    // evaluated.
    return PictureFileReader::read(path, bytes) == PictureLoadFailure::None
           && loadPicture(path, picture, bytes.data.get(), bytes.length) == PictureLoadFailure::None;
}

PictureLoadFailure AudioPubicFunc::loadPicture(const QString &path, AudioPicture *picture, const char *data,
                                               std::int64_t length)
{
    const QFileInfo file(path);
    // The id and the file's details are set before the data is parsed, so a picture that fails to
    // load has them already.
    picture->assignNewId();
    picture->m_filePath = file.absoluteFilePath();
    // Clamped because the field has 32 bits: a file of 3,000,000,000 bytes is recorded as
    // 2,147,483,647.
    picture->m_fileSize = std::int32_t(std::min<qint64>(length, std::numeric_limits<std::int32_t>::max()));
    picture->m_name = file.completeBaseName();
    ExifInfo exif;
    const bool dated = exif.parseFrom(reinterpret_cast<const unsigned char *>(data), std::size_t(length)) == ExifInfo::ParseOk;
    // The text names no time zone, so it is taken as local time. An empty text gives an invalid
    // date, which becomes -1 below.
    const QDateTime captured = QDateTime::fromString(dated ? captureDateText(exif.dateTimeOriginal) : QString(),
                                                     QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    const qint64 seconds = captured.isValid() ? captured.toSecsSinceEpoch() : -1;
    // Dates before 1970 are negative and end as noCaptureTime, like missing ones. The upper bound
    // is strict, so a real time cannot equal that marker.
    picture->m_captureTime = seconds >= 0 && seconds < qint64(AudioPicture::noCaptureTime)
                                 ? std::uint64_t(seconds)
                                 : AudioPicture::noCaptureTime;
    // Negative times are raised to 0, since the unsigned cast would turn them into huge values.
    picture->m_modificationTime = std::uint64_t(std::max<qint64>(0, file.lastModified().toSecsSinceEpoch()));
    return picture->loadFrom(data, length);
}

bool AudioPubicFunc::isAcousticImage(const QString &path) { return PictureFileReader(path).isAcousticPicture(); }

QString AudioPubicFunc::readExifDateTime(const QString &path)
{
    ExifInfo exif;
    return exif.readFile(path.toStdString()) ? captureDateText(exif.resultDate) : QString();
}

QString AudioPubicFunc::distanceText(float metres)
{
    const int unit = InternationalSetting().lengthUnit();
    const QString symbol = lengthUnitText(unit);
    // A negative distance stands for no known value, so no number is converted or shown.
    if (metres < 0)
        return QStringLiteral("~ ") + symbol;
    const double value = UnitsSystem::metresToLength(metres, unit);
    return formatNumberF(float(value), 1) + QLatin1Char(' ') + symbol;
}

QString AudioPubicFunc::numberText(double value, int decimals) { return formatNumber(value, decimals); }

QString AudioPubicFunc::levelText(double db) { return numberText(db, 1) + QStringLiteral("dB"); }

double AudioPubicFunc::lossPerPeriod(double amountPerMinute, double price)
{
    return GasLossFormula::lossPerPeriod(amountPerMinute, price, InternationalSetting().calcPeriod());
}

QString AudioPubicFunc::lossCurrencyText(double amountPerMinute, double price)
{
    static const QString yuan = QStringLiteral("\uFFE5");
    const double amount = lossPerPeriod(amountPerMinute, price);
    // Passing the symbol explicitly lets the same string be removed afterwards, which leaves only
    // the grouped number with four decimals.
    const QString number =
        QLocale(QLocale::Chinese, QLocale::AnyCountry).toCurrencyString(amount, yuan, 4).remove(yuan);
    const InternationalSetting settings;
    return number + QLatin1Char(' ') + InternationalSetting::currencySymbol(settings.currencyUnit())
           + QLatin1Char('/') + InternationalSetting::calcPeriodText(settings.calcPeriod());
}

QString AudioPubicFunc::leakLevelName(int level)
{
    switch (level) {
    case 1: return tr("Normal");
    case 2: return tr("LowName");
    case 3: return tr("MiddleName");
    case 4: return tr("HighName");
    default: return tr("Unknown");
    }
}

int AudioPubicFunc::algorithmBuildNumber(const QString &version)
{
    // Splitting with empty parts kept yields at least one element, so last() is valid even for an
    // empty text. A text that ends in "build" leaves an empty last part, which converts to 0.
    return version.split(QStringLiteral("build"), Qt::KeepEmptyParts, Qt::CaseSensitive).last().toInt(nullptr, 10);
}

bool AudioPubicFunc::compareAlgorithmVersion(const QString &a, const QString &b)
{
    // Strictly below, so equal builds answer false in both directions. A text without a readable
    // number counts as build 0.
    return algorithmBuildNumber(a) < algorithmBuildNumber(b);
}

} // namespace Orlune
