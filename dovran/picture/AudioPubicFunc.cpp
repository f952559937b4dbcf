#include "dovran/picture/AudioPubicFunc.h"

#include "dovran/app/settings/InternationalSetting.h"
#include "dovran/app/text/UnitTexts.h"
#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/ExifInfo.h"
#include "dovran/picture/GasLossFormula.h"
#include "dovran/picture/PaletteId.h"
#include "dovran/picture/PictureResources.h"
#include "platform/zorvik/CModalTipDialog.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <limits>

namespace Orlune {

namespace {
const char acousticTrailer[] = "ACOUSTICDEVIMAGE";
const int trailerLength = 16;
// "yyyy:MM:dd hh:mm:ss"
const int exifDateLength = 19;
} // namespace

std::vector<int> AudioPubicFunc::paletteRamp(unsigned palette)
{
    static const std::map<int, std::vector<int>> ramps = buildPaletteRamps();
    const auto found = palette < unsigned(kPaletteCount) ? ramps.find(int(palette)) : ramps.end();
    return found != ramps.end() ? found->second : ramps.at(PaletteBluered);
}

QString AudioPubicFunc::colorCodeImagePath(int palette)
{
    ensurePictureResources();
    return QStringLiteral(":/Editor/ColorMode/Images/ColorCode/") + QLatin1String(paletteImageName(palette))
           + QStringLiteral(".png");
}

QImage AudioPubicFunc::colorCodeImage(int palette) { return QImage(colorCodeImagePath(palette)); }

QPixmap AudioPubicFunc::colorCodePixmap(int palette) { return QPixmap(colorCodeImagePath(palette)); }

bool AudioPubicFunc::loadPictureFile(const QString &path, AudioPicture *picture)
{
    return isAcousticImage(path) && loadPicture(path, picture);
}

bool AudioPubicFunc::loadPicture(const QString &path, AudioPicture *picture)
{
    const QFileInfo file(path);
    picture->assignNewId();
    picture->m_filePath = file.absoluteFilePath();
    picture->m_fileSize = std::int32_t(std::min<qint64>(file.size(), std::numeric_limits<std::int32_t>::max()));
    picture->m_name = file.completeBaseName();
    const QDateTime captured =
        QDateTime::fromString(readExifDateTime(file.absoluteFilePath()), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    const qint64 seconds = captured.isValid() ? captured.toSecsSinceEpoch() : -1;
    picture->m_captureTime = seconds >= 0 && seconds < qint64(AudioPicture::noCaptureTime)
                                 ? std::uint64_t(seconds)
                                 : AudioPicture::noCaptureTime;
    picture->m_modificationTime = std::uint64_t(std::max<qint64>(0, file.lastModified().toSecsSinceEpoch()));
    return picture->load();
}

bool AudioPubicFunc::isAcousticImage(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    if (size < trailerLength || !file.seek(size - trailerLength))
        return false;
    return QString::fromUtf8(file.read(trailerLength)) == QLatin1String(acousticTrailer);
}

QString AudioPubicFunc::readExifDateTime(const QString &path)
{
    ExifInfo exif;
    if (!exif.readFile(path.toStdString()))
        return QString();
    QString date = QString::fromStdString(exif.resultDate);
    if (date.size() < exifDateLength)
        return QString();
    date[4] = QLatin1Char('-');
    date[7] = QLatin1Char('-');
    return date;
}

QString AudioPubicFunc::distanceText(float metres)
{
    const int unit = InternationalSetting().lengthUnit();
    const QString symbol = lengthUnitText(unit);
    if (metres < 0)
        return QStringLiteral("~ ") + symbol;
    double value = metres;
    if (unit == InternationalSetting::LengthFoot)
        value *= 3.28084;
    else if (unit == InternationalSetting::LengthMillimetre)
        value *= 1000;
    return formatNumberF(float(value), 1) + QLatin1Char(' ') + symbol;
}

QString AudioPubicFunc::numberText(double value, int decimals) { return formatNumber(value, decimals); }

double AudioPubicFunc::lossPerPeriod(double amountPerMinute, double price)
{
    return GasLossFormula::lossPerPeriod(amountPerMinute, price, InternationalSetting().calcPeriod());
}

QString AudioPubicFunc::lossCurrencyText(double amountPerMinute, double price)
{
    static const QString yuan = QStringLiteral("\uFFE5");
    const double amount = lossPerPeriod(amountPerMinute, price);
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
    return version.split(QStringLiteral("build"), Qt::KeepEmptyParts, Qt::CaseSensitive).last().toInt(nullptr, 10);
}

bool AudioPubicFunc::compareAlgorithmVersion(const QString &a, const QString &b)
{
    return algorithmBuildNumber(a) < algorithmBuildNumber(b);
}

int AudioPubicFunc::showConfirmDialog(QWidget *parent, int model, const QString &text)
{
    Zorvik::CModalTipDialog dialog(parent);
    dialog.setDialogSize(1);
    dialog.SetConfirmBtnVisible(true);
    dialog.SetCancelBtnVisible(true);
    dialog.SetYesAndNoText(tr("ConfirmVRJ8P15E"), tr("UndoMerge"));
    dialog.setDialogModel(model);
    dialog.setContentText(text);
    return dialog.exec();
}

} // namespace Orlune
