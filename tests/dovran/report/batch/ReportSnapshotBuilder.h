#pragma once

#include "dovran/report/batch/AudioReportInfo.h"
#include "dovran/report/batch/ReportPictureSnapshot.h"
#include "support/EnglishCatalogue.h"

#include <gtest/gtest.h>

// Report snapshots made by hand, for the rows and statistics of a batch report without pictures.
namespace batchtest {

// A gas-leak picture: leak rate (sccm) and cost per minute, with the extended acoustic
// configuration; gasKind 1 compressed air, 0 gas in a container, 2 other.
Orlune::ReportPictureSnapshot gasLeak(const QString &id, int rate, double cost, int gasKind, double co2 = 0);

// A partial-discharge picture of a type with the extended acoustic configuration and the given
// probabilities (type -> percent).
Orlune::ReportPictureSnapshot discharge(const QString &id, int type, std::map<int, std::uint8_t> probabilities = {});

// Sets the "international" and leak-level settings that the rows read to known values: L/min,
// bar, per year, EUR, the default leak-level table, formula 0.
void resetReportSettings();

// The names of the rows, and the value of the row of a name ("<none>" without such a row).
QStringList names(const Orlune::TextPairs &rows);
QString valueOf(const Orlune::TextPairs &rows, const QString &name);

// Tests of report texts: the English catalogue installed and the settings reset.
class ReportTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_english.loaded());
        resetReportSettings();
    }
    keldratest::EnglishCatalogue m_english;
};

} // namespace batchtest
