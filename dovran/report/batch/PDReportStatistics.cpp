/*
 * Builds the text of a partial-discharge page from a picture's snapshot and tallies discharge
 * types for the cover. The page side, pageOf with the row builders it calls, is static and touches
 * no member, so pages can be built in parallel. The tally side shares m_typeCounts without a lock:
 * count writes it and statisticsRows reads it, so the counting must be over before the cover rows
 * are asked for. addPicture does both for one picture.
 */
#include "dovran/report/batch/PDReportStatistics.h"

#include "dovran/base/text/DischargeTexts.h"
#include "dovran/base/text/FrequencyBandText.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/report/batch/PictureReportRows.h"
#include "dovran/report/batch/ReportPictureSnapshot.h"

namespace Orlune {

PDReportStatistics::PDReportStatistics()
{
    // Creates each key that statisticsRows looks up with at(), which would throw for a missing
    // one.
    for (int type : {1, 2, 3, 4, 5, 0})
        m_typeCounts[type] = 0;
}

TextPairs PDReportStatistics::typeRows(const ReportPictureSnapshot &picture)
{
    TextPairs rows;
    // Without the configuration the stored probabilities are not consulted, so the page still
    // shows four rows instead of an empty table.
    if (!picture.cap.has(AudioOfflineCap::ExtendedAcousticConfig)) {
        for (int type = DischargeSpire; type <= DischargeFloating; ++type)
            rows.emplace_back(dischargeTypeText(type), tr("Unknown"));
        return rows;
    }
    // Entries outside types 1 to 4 are dropped, and a type without an entry gets no row. An entry
    // {2, 37} gives type 2's text with "37%".
    for (const auto &[type, percent] : picture.discharge.probabilities)
        if (type >= DischargeSpire && type <= DischargeFloating)
            rows.emplace_back(dischargeTypeText(type), QString::number(unsigned(percent)) + QLatin1Char('%'));
    return rows;
}

TextPairs PDReportStatistics::measurementRows(const ReportPictureSnapshot &picture)
{
    return {PictureReportRows::highestEnergyRow(picture),
            {tr("Partial discharge level Name"), AudioPubicFunc::leakLevelName(picture.discharge.severity)},
            {tr("SampleRangeName"), frequencyBandText(picture.band)},
            {tr("Distance"), AudioPubicFunc::distanceText(picture.distance)},
            {tr("PowerFrequencyName"), QString::number(picture.powerFrequency) + QStringLiteral(" Hz")}};
}

AudioReportPictureInfo PDReportStatistics::addPicture(const ReportPictureSnapshot &picture, const QString &cacheFolder)
{
    count(picture);
    return pageOf(picture, cacheFolder);
}

void PDReportStatistics::count(const ReportPictureSnapshot &picture)
{
    const bool extended = picture.cap.has(AudioOfflineCap::ExtendedAcousticConfig);
    // A type other than 0 to 5 would get a new key here, which statisticsRows does not show.
    ++m_typeCounts[extended ? picture.discharge.dischargeType : int(DischargeUnknown)];
}

AudioReportPictureInfo PDReportStatistics::pageOf(const ReportPictureSnapshot &picture, const QString &cacheFolder)
{
    AudioReportPictureInfo info;
    PictureReportRows::fillShared(info, picture, cacheFolder);
    info.detailTitle = tr("Partial firing inforName");
    info.detailRows = measurementRows(picture);
    info.typeTitle = tr("The Type of ExploratName");
    info.typeRows = typeRows(picture);
    // Titles and image paths are parallel lists: entry i of one belongs to entry i of the other,
    // so both must change together.
    info.chartTitles = QStringList{QStringLiteral("PRPD"), tr("TimeSpectrumName"), QStringLiteral("FFT")};
    const QString folder = PictureReportRows::pictureFolder(cacheFolder, picture.id);
    info.chartImagePaths = QStringList{folder + QStringLiteral("PRPD.jpg"), folder + QStringLiteral("TIME.jpg"),
                                       folder + QStringLiteral("FFT.jpg")};
    return info;
}

TextPairs PDReportStatistics::statisticsRows(int idCount) const
{
    TextPairs rows{{tr("Total imagesName"), QString::number(idCount)}};
    // The array fixes the order of the rows, which differs from the map's key order. Each type
    // listed here needs its key from the constructor.
    const std::pair<int, QString> shown[] = {{DischargeSpire, tr("Spire firingName")},
                                             {DischargeFloating, tr("Floating dischargeName")},
                                             {DischargeAlongSurface, tr("Exploring along the Name")},
                                             {DischargeTechnology, tr("Technology firingName")},
                                             {DischargeNoise, tr("NoiseName")},
                                             {DischargeUnknown, tr("Unknown")}};
    for (const auto &[type, name] : shown) {
        const int count = m_typeCounts.at(type);
        // Types with no picture are left out. With three ids, two pictures counted as spire and
        // one not found, the rows are total 3 and spire 2, so the counts need not add up to the
        // total.
        if (count > 0)
            rows.emplace_back(name, QString::number(count));
    }
    return rows;
}

} // namespace Orlune
