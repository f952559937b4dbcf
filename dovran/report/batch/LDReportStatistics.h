#pragma once

#include "dovran/base/text/LeakLevelTable.h"
#include "dovran/report/batch/AudioReportInfo.h"

#include <QCoreApplication>

#include <map>

namespace Orlune {

struct ReportPictureSnapshot;

// The content of a gas-leak report: each picture's leak and parameter rows, and the leak
// statistics per level of the leak-level table for the summary page. Reads the settings (units,
// level table, prices) when constructed and when rows are made; writes no file. Any thread; one
// object per batch, fed the pictures after their losses were computed again.
class LDReportStatistics
{
    Q_DECLARE_TR_FUNCTIONS(Orlune::LDReportStatistics)
public:
    LDReportStatistics();

    // The rate that counts: the model leak rate when the file carries a usable leak-model
    // recording and the picture's model calibration is on, else the file's integer rate (sccm).
    static double reportLeakRate(const ReportPictureSnapshot &picture);

    // The picture's page content; a leak of the extended acoustic configuration with a rate above
    // 0 whose level is in the table adds to that level's statistics. pageOf then count.
    AudioReportPictureInfo addPicture(const ReportPictureSnapshot &picture, const QString &cacheFolder);
    // The picture's page content alone. Any thread, concurrently with other pageOf calls.
    AudioReportPictureInfo pageOf(const ReportPictureSnapshot &picture, const QString &cacheFolder) const;
    // Adds the picture, whose page pageOf made, to the statistics; the pictures in their order.
    void count(const ReportPictureSnapshot &picture, const AudioReportPictureInfo &page);

    // Statistics rows, cost parameters, level rows, titles and headers of the summary.
    void finish(AudioReportInfo &info) const;

    // No picture so far had a gas kind other than 0 (gas in a container).
    bool isAllGasInTheCan() const { return m_allGasInTheCan; }

private:
    struct LevelSums
    {
        std::uint32_t count = 0;
        double amount = 0; // sccm
        double cost = 0;   // per minute
        double co2 = 0;    // kg per calculation period
    };

    TextPairs parameterRows(const ReportPictureSnapshot &picture) const;
    TextPair gasPriceRow(double price) const;

    LeakLevelTable m_levelTable;
    int m_leakingUnit = 0;
    int m_pressureUnit = 1;
    std::map<int, LevelSums> m_levels;
    int m_pictureCount = 0;
    TextPairs m_singlePictureParameters;
    bool m_allGasInTheCan = true;
    bool m_anyGasInTheCan = false;
    bool m_anyCompressedAir = false;
};

} // namespace Orlune
