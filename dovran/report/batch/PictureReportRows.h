#pragma once

#include "dovran/report/batch/AudioReportInfo.h"

#include <QCoreApplication>

namespace Orlune {

struct ReportPictureSnapshot;

// The rows and fields that the pages of both report kinds show alike. Any thread.
class PictureReportRows
{
    Q_DECLARE_TR_FUNCTIONS(Orlune::PictureReportRows)
public:
    // "<cache folder><picture id>/" (the cache folder ends with a separator).
    static QString pictureFolder(const QString &cacheFolder, const QString &id);

    // tr("Highest energyName"): "<dB, 1 decimal> dB" when valid, else "~ dB".
    static TextPair highestEnergyRow(const ReportPictureSnapshot &picture);

    // Capture time (local, "yyyy-MM-dd hh:mm:ss"), file name, device model, device serial number.
    static TextPairs proposalRows(const ReportPictureSnapshot &picture);

    // Report image path, proposal title and rows, remark title and remark.
    static void fillShared(AudioReportPictureInfo &info, const ReportPictureSnapshot &picture,
                           const QString &cacheFolder);
};

} // namespace Orlune
