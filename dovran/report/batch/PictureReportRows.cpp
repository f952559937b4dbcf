/*
 * Builds the page parts common to both report kinds from a picture's snapshot. fillShared sets the
 * main image path, the proposal block and the remark, and leaves the other fields of the page to
 * its caller. pictureFolder is the one place that forms a picture's folder, so paths built
 * elsewhere through it agree with the main image's.
 */
#include "dovran/report/batch/PictureReportRows.h"

#include "dovran/base/text/UnitTexts.h"
#include "dovran/report/batch/ReportPictureSnapshot.h"

#include <QDateTime>

namespace Orlune {

QString PictureReportRows::pictureFolder(const QString &cacheFolder, const QString &id)
{
    return cacheFolder + id + QLatin1Char('/');
}

TextPair PictureReportRows::highestEnergyRow(const ReportPictureSnapshot &picture)
{
    const QString value = picture.maxEnergyValid ? formatNumber(double(picture.maxEnergy), 1) + QStringLiteral(" dB")
                                                 : QStringLiteral("~ dB");
    return {tr("Highest energyName"), value};
}

TextPairs PictureReportRows::proposalRows(const ReportPictureSnapshot &picture)
{
    // The 32-bit cast drops the upper half of the stored time and reads the rest as unsigned:
    // 2147483648 becomes a moment in January 2038, not a negative time in 1901.
    const QDateTime created = QDateTime::fromSecsSinceEpoch(qint64(std::uint32_t(picture.captureTime)));
    return {{tr("CreatedName"), created.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))},
            {tr("FileName"), picture.name},
            {tr("DeviceModel"), picture.deviceModel},
            {tr("DeviceSerialNo"), picture.deviceSerialNumber}};
}

void PictureReportRows::fillShared(AudioReportPictureInfo &info, const ReportPictureSnapshot &picture,
                                   const QString &cacheFolder)
{
    info.mainImagePath = pictureFolder(cacheFolder, picture.id) + QStringLiteral("main.jpg");
    info.proposalTitle = tr("Proposal informationName");
    info.proposalRows = proposalRows(picture);
    info.remarkTitle = tr("RemarksName");
    info.remark = picture.remark;
}

} // namespace Orlune
