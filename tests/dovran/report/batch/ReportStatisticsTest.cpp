/*
 * Checks how picture snapshots become report pages and how their figures add up to the report's
 * statistics. A test feeds snapshots to a PDReportStatistics or LDReportStatistics through
 * addPicture, which returns the page of that picture and keeps its share of the totals; the totals
 * are read afterwards, with statisticsRows for discharges and finish for leaks. Costs and CO2 go
 * in per minute and come out per year, at 525600 minutes, because the fixture sets that period.
 * The last tests swap the installed catalogue and compare the report's names with those of the
 * analysis window.
 */
#include "ReportSnapshotBuilder.h"

#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/base/settings/SettingKeys.h"
#include "dovran/report/batch/LDReportStatistics.h"
#include "dovran/report/batch/PDReportStatistics.h"
#include "dovran/base/text/DischargeTexts.h"
#include "dovran/base/text/GasKindTexts.h"
#include "dovran/base/text/LossTexts.h"
#include "dovran/report/batch/BatchReportTexts.h"
#include "support/QtPrinters.h"
#include "support/TestWorld.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace Orlune;
namespace keys = Orlune::SettingKeys;

using batchtest::names;
using batchtest::valueOf;
using ReportStatistics = batchtest::ReportTextTest;

namespace {

// Runs check once with each shipped catalogue installed ("en", "zh").
template <class Check>
void inEachLanguage(Check check)
{
    const QString folder = QString::fromStdString(keldratest::binaryDir()) + "/bin/translations";
    for (const char *language : {"en", "zh"}) {
        SCOPED_TRACE(language);
        // Declared inside the loop, so each language starts with a fresh translator that is
        // removed again before it is destroyed.
        QTranslator catalogue;
        ASSERT_TRUE(catalogue.load(QString("Editor_%1.qm").arg(language), folder));
        // Qt asks the translator installed last first, so this one takes precedence over the
        // fixture's English catalogue.
        QCoreApplication::installTranslator(&catalogue);
        check(QString(language));
        QCoreApplication::removeTranslator(&catalogue);
    }
}

} // namespace

TEST_F(ReportStatistics, DischargeTypesAreCountedForTheCover)
{
    PDReportStatistics statistics;
    statistics.addPicture(batchtest::discharge("a", 1), "/cache/");
    statistics.addPicture(batchtest::discharge("b", 1), "/cache/");
    statistics.addPicture(batchtest::discharge("c", 4), "/cache/");
    // The argument is the number of pictures in the report, which the caller supplies; it is not
    // the number of addPicture calls.
    EXPECT_EQ(statistics.statisticsRows(3),
              TextPairs({{"Pictures", "3"}, {"Corona discharge", "2"}, {"Floating discharge", "1"}}));

    PDReportStatistics mixed;
    ReportPictureSnapshot plain = batchtest::discharge("d", 2);
    plain.cap.flags[AudioOfflineCap::ExtendedAcousticConfig] = 0; // counted as unknown
    mixed.addPicture(plain, "/cache/");
    // Type 0 is counted as noise, so the four pictures d, e, f and g give four rows of one each;
    // corona has no picture and its row is left out.
    mixed.addPicture(batchtest::discharge("e", 0), "/cache/");
    mixed.addPicture(batchtest::discharge("f", 3), "/cache/");
    mixed.addPicture(batchtest::discharge("g", 2), "/cache/");
    // Ids without a picture count among the pictures; the types follow their fixed order.
    EXPECT_EQ(mixed.statisticsRows(6), TextPairs({{"Pictures", "6"},
                                                  {"Surface discharge", "1"},
                                                  {"Particle discharge", "1"},
                                                  {"Noise", "1"},
                                                  {"Unknown", "1"}}));
}

TEST_F(ReportStatistics, PartialDischargePageContent)
{
    ReportPictureSnapshot picture = batchtest::discharge("{id1}", 1, {{0, 40}, {1, 50}, {3, 10}});
    // An energy that is not valid shows as a tilde in place of the number.
    picture.maxEnergyValid = false;
    picture.distance = 2.5f;
    picture.band.automatic = 0;
    // The two limits are given high first, and the row shows them in rising order, 20.0 kHz - 40.0
    // kHz.
    picture.band.firstFrequency = 40000;
    picture.band.secondFrequency = 20000;
    picture.remark = QStringLiteral("checked twice");
    picture.deviceModel = QStringLiteral("AC-64");
    picture.deviceSerialNumber = QStringLiteral("123456789");
    PDReportStatistics statistics;
    // The image paths are put together from the folder, the id and fixed file names; the page
    // refers to images that need not exist yet.
    const AudioReportPictureInfo info = statistics.addPicture(picture, "/cache/");

    EXPECT_EQ(info.mainImagePath, "/cache/{id1}/main.jpg");
    EXPECT_EQ(info.chartImagePaths,
              QStringList({"/cache/{id1}/PRPD.jpg", "/cache/{id1}/TIME.jpg", "/cache/{id1}/FFT.jpg"}));
    EXPECT_EQ(info.chartTitles, QStringList({"PRPD", "Time domain", "FFT"}));
    EXPECT_EQ(info.detailRows, TextPairs({{"Highest energy", "~ dB"},
                                          {"Discharge level", "Low"},
                                          {"Frequency band", "20.0 kHz - 40.0 kHz"},
                                          {"Distance", "2.5 m"},
                                          {"Power frequency", "50 Hz"}}));
    // Probabilities of types 1 and 3 only: two rows, type 1 first; noise has no row.
    EXPECT_EQ(info.typeRows, TextPairs({{"Corona discharge", "50%"}, {"Surface discharge", "10%"}}));
    EXPECT_EQ(names(info.proposalRows), QStringList({"Captured", "File name", "Device model", "Serial number"}));
    EXPECT_EQ(valueOf(info.proposalRows, "Serial number"), "123456789");
    EXPECT_EQ(info.remark, "checked twice");
    EXPECT_TRUE(info.parameterRows.empty());

    // Without the extended configuration the given probabilities are ignored and the four
    // discharge types are listed as unknown, again without noise.
    picture.cap.flags[AudioOfflineCap::ExtendedAcousticConfig] = 0;
    EXPECT_EQ(PDReportStatistics::typeRows(picture),
              TextPairs({{"Corona discharge", "Unknown"},
                         {"Particle discharge", "Unknown"},
                         {"Surface discharge", "Unknown"},
                         {"Floating discharge", "Unknown"}}));
}

TEST_F(ReportStatistics, LeakPageRowsFollowTheGasKind)
{
    LDReportStatistics statistics;
    const AudioReportPictureInfo air = statistics.addPicture(batchtest::gasLeak("air", 1234, 0.01, 1, 0.002), "/c/");
    EXPECT_EQ(names(air.detailRows), QStringList({"Gas", "Leak level", "Leak rate", "Highest energy", "Cost",
                                                  "CO2 emission"}));
    EXPECT_EQ(valueOf(air.detailRows, "Gas"), "Compressed air");
    EXPECT_EQ(valueOf(air.detailRows, "Leak level"), "2");
    EXPECT_EQ(valueOf(air.detailRows, "Leak rate"), "1.2 L/min");
    EXPECT_EQ(valueOf(air.detailRows, "Highest energy"), "42.3 dB");
    EXPECT_EQ(valueOf(air.detailRows, "CO2 emission"), "1,051.2 kg/year"); // 0.002 x 525600
    // The distance comes first, then the rows of compressed-air formula 0, which the fixture sets.
    EXPECT_EQ(names(air.parameterRows),
              QStringList({"Distance", "Electricity price", "Specific power", "Running time", "CO2 per kWh"}));

    ReportPictureSnapshot can = batchtest::gasLeak("can", 500, 0.02, 0);
    // The can carries its own gas price of 0.25, which wins over the 0.50 of the settings.
    can.gasPrice = 0.25;
    // With this flag and a pressure of 600 kPa the page gains a pressure row in the settings'
    // unit, 6.0 bar; the air page, where neither was set, has none.
    can.cap.flags[AudioOfflineCap::LeakModelPcm] = 1;
    can.pressure = 600;
    const AudioReportPictureInfo canInfo = statistics.addPicture(can, "/c/");
    EXPECT_EQ(valueOf(canInfo.detailRows, "Gas"), "Canned gas");
    EXPECT_EQ(valueOf(canInfo.detailRows, "CO2 emission"), "<none>");
    EXPECT_EQ(canInfo.parameterRows, TextPairs({{"Distance", "1.0 m"},
                                                {"Pressure", "6.0 bar"},
                                                {"Gas price", "0.25 EUR/L"}}));

    // Kind 2 has a CO2 figure here, but its page does not show it; the report's totals do count
    // it, as LeakStatisticsPerLevel checks.
    ReportPictureSnapshot other = batchtest::gasLeak("other", 500, 0.02, 2, 0.001);
    const AudioReportPictureInfo otherInfo = statistics.addPicture(other, "/c/");
    EXPECT_EQ(valueOf(otherInfo.detailRows, "CO2 emission"), "<none>");
    EXPECT_EQ(names(otherInfo.parameterRows), QStringList({"Distance"}));

    // Without the extended configuration the page keeps these rows and fills them with
    // placeholders, -- for the level and Unknown for rate and cost.
    ReportPictureSnapshot unknown = batchtest::gasLeak("unknown", 0, 0, 1);
    unknown.cap.flags[AudioOfflineCap::ExtendedAcousticConfig] = 0;
    const AudioReportPictureInfo unknownInfo = statistics.addPicture(unknown, "/c/");
    EXPECT_EQ(valueOf(unknownInfo.detailRows, "Leak level"), "--");
    EXPECT_EQ(valueOf(unknownInfo.detailRows, "Leak rate"), "Unknown");
    EXPECT_EQ(valueOf(unknownInfo.detailRows, "Cost"), "Unknown");
}

TEST_F(ReportStatistics, TheModelRateCountsOnlyWhenCalibratedOnAUsableRecording)
{
    ReportPictureSnapshot picture = batchtest::gasLeak("a", 1000, 0, 1);
    picture.gasLeak.modelLeakRate = 2500.5;
    // A tuple holds the usable flag, the calibrated flag and the expected rate. One condition
    // alone leaves the leakRate of 1000; both together select the model's 2500.5.
    const std::tuple<bool, bool, double> cases[] = {
        {false, false, 1000}, {true, false, 1000}, {false, true, 1000}, {true, true, 2500.5}};
    for (const auto &[usable, calibrated, rate] : cases) {
        picture.cap.flags[AudioOfflineCap::LeakModelPcmValid] = usable ? 1 : 0;
        picture.leakModelCalibrated = calibrated;
        EXPECT_EQ(LDReportStatistics::reportLeakRate(picture), rate) << usable << calibrated;
    }
}

TEST_F(ReportStatistics, LeakStatisticsPerLevel)
{
    LDReportStatistics statistics;
    statistics.addPicture(batchtest::gasLeak("a", 1500, 0.01, 0, 0.5), "/c/");   // level 2
    statistics.addPicture(batchtest::gasLeak("b", 1800, 0.03, 2, 0.001), "/c/"); // level 2
    statistics.addPicture(batchtest::gasLeak("c", 5000, 0.02, 0), "/c/");        // level 4
    // Had this picture or e been counted, its cost of 0.5 would add 262,800 EUR to the yearly sum.
    statistics.addPicture(batchtest::gasLeak("d", 0, 0.5, 0), "/c/");            // rate 0: not counted
    ReportPictureSnapshot plain = batchtest::gasLeak("e", 3000, 0.5, 0);
    plain.cap.flags[AudioOfflineCap::ExtendedAcousticConfig] = 0;                // not counted
    statistics.addPicture(plain, "/c/");
    AudioReportInfo info;
    // The totals cover a, b and c: 1500 + 1800 + 5000 = 8300 sccm, costs of 0.06 x 525600 = 31,536
    // EUR, and 0.001 x 525600 = 525.6 kg of CO2 from b alone.
    statistics.finish(info);

    ASSERT_EQ(info.levelRows.size(), 2u); // levels without leaks have no row
    EXPECT_EQ(info.levelRows[0].level, 2);
    EXPECT_EQ(info.levelRows[0].count, 2u);
    EXPECT_EQ(info.levelRows[0].amountText, "3.3 L/min");
    EXPECT_EQ(info.levelRows[0].costText, "21,024.0 EUR/year"); // 0.04 x 525600
    EXPECT_EQ(info.levelRows[1].level, 4);
    EXPECT_EQ(info.levelRows[1].amountText, "5.0 L/min");

    EXPECT_EQ(info.statisticsTitle, "Leak statistics");
    // Gas kind 2 adds its CO2 (the container gas adds none) and makes the CO2 row appear.
    EXPECT_EQ(info.statisticsRows, TextPairs({{"Leaks", "3"},
                                              {"Leak rate", "8.3 L/min"},
                                              {"Cost", "31,536.0 EUR/year"},
                                              {"CO2 emission", "525.6 kg/year"}}));
    EXPECT_EQ(info.levelHeaders[0], "Leak level");
    EXPECT_EQ(info.levelTableTitle, "Leaks per level");
    // Several pictures without compressed air: the settings' gas price alone.
    EXPECT_EQ(info.costParameterRows, TextPairs({{"Gas price", "0.50 EUR/L"}}));
}

// The cost parameters of several pictures are the prices their figures used: the gas price when a
// picture is of canned gas, the parameters of the chosen compressed-air formula when one is of
// compressed air; never a formula's parameters that no figure used.
TEST_F(ReportStatistics, SeveralPicturesListOnlyTheCostParametersInUse)
{
    struct Case
    {
        std::vector<int> gasKinds;
        int formula;
        QStringList rows;
    };
    // An entry lists the gas kinds of its pictures, the formula and the expected row names. The
    // gas price comes ahead of the air parameters when both are in use; kind 2 adds neither, and
    // formula 3 has no parameters, so the last two lists are empty.
    const Case cases[] = {
        {{0, 0}, 0, {"Gas price"}},
        {{1, 1}, 0, {"Running time", "Specific power", "Electricity price", "CO2 per kWh"}},
        {{1, 1}, 1, {"Running time", "Power consumption", "Electricity price", "CO2 per kWh", "Compressor delivery"}},
        {{0, 1}, 2,
         {"Gas price", "Running time", "Compressor pressure", "Electricity price", "CO2 per kWh", "Motor efficiency"}},
        {{2, 2}, 0, {}},
        {{1, 2}, 3, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.formula);
        // Written before the pictures are added, so that pages and totals work with the same
        // formula.
        InternationalSetting().setValue(keys::kCompressedAirFormula, c.formula);
        LDReportStatistics statistics;
        // It matters that a case has two pictures: a single one would lend its own parameter rows
        // instead.
        for (int kind : c.gasKinds)
            statistics.addPicture(batchtest::gasLeak("p", 1500, 0.01, kind, 0.001), "/c/");
        AudioReportInfo info;
        statistics.finish(info);
        EXPECT_EQ(names(info.costParameterRows), c.rows);
    }
}

TEST_F(ReportStatistics, ContainerGasOnlyHasNoCO2RowAndOnePictureLendsItsParameters)
{
    LDReportStatistics statistics;
    const AudioReportPictureInfo only = statistics.addPicture(batchtest::gasLeak("a", 1500, 0.01, 0), "/c/");
    EXPECT_TRUE(statistics.isAllGasInTheCan());
    AudioReportInfo info;
    statistics.finish(info);
    EXPECT_EQ(names(info.statisticsRows), QStringList({"Leaks", "Leak rate", "Cost"}));
    // With one picture the list equals that page's parameters, the distance included, instead of
    // one made from the settings.
    EXPECT_EQ(info.costParameterRows, only.parameterRows);

    // A report without leaks still gets its three totals, as zeros, but no level rows and no CO2
    // row.
    LDReportStatistics none;
    AudioReportInfo empty;
    none.finish(empty);
    EXPECT_TRUE(empty.levelRows.empty());
    EXPECT_EQ(empty.statisticsRows,
              TextPairs({{"Leaks", "0"}, {"Leak rate", "0.0 L/min"}, {"Cost", "0.0 EUR/year"}}));
}

// One discharge type has one name: the report's tables name each type as the analysis window
// does, in English and in Chinese (type 2 is the particle discharge of the window's form).
TEST_F(ReportStatistics, TheReportNamesEachDischargeTypeAsTheAnalysisWindowDoes)
{
    inEachLanguage([](const QString &language) {
        // The ids are lookup keys and must match the catalogue letter by letter, odd as they read.
        for (const char *id : {"Spire firingName", "Technology firingName", "Exploring along the Name", "Floating dischargeName"}) {
            const QString window = QCoreApplication::translate("AnalysisDockWidget", id);
            // translate returns the id itself when the catalogue has no entry, so this shows that
            // the window's text is really translated before the other contexts are compared with
            // it.
            EXPECT_NE(window, id);
            EXPECT_EQ(QCoreApplication::translate("QObject", id), window) << id;
            EXPECT_EQ(QCoreApplication::translate("Orlune::PDReportStatistics", id), window) << id;
        }
        EXPECT_EQ(dischargeTypeText(2), language == "en" ? QString("Particle discharge") : QStringLiteral("颗粒放电"));
    });
}

// One gas kind has one name and one mass sign in the analysis window and in the report, in both
// languages; the gas-leak report's title names no gas kind, since one report holds both.
TEST_F(ReportStatistics, TheLeakReportNamesGasKindsAndUnitsAsTheAnalysisWindowDoes)
{
    inEachLanguage([](const QString &language) {
        // Made anew for each language, because addPicture turns the snapshot into texts in the
        // language installed at that moment.
        LDReportStatistics statistics;
        const AudioReportPictureInfo can = statistics.addPicture(batchtest::gasLeak("can", 500, 0.02, 0), "/c/");
        const AudioReportPictureInfo air = statistics.addPicture(batchtest::gasLeak("air", 500, 0.02, 1, 0.002), "/c/");
        // The dock's gas choices take their names from gasKindText too (the analysis dock's tests).
        EXPECT_EQ(can.detailRows.front().second, language == "en" ? QString("Canned gas") : QStringLiteral("罐装气体"));
        EXPECT_EQ(air.detailRows.front().second,
                  language == "en" ? QString("Compressed air") : QStringLiteral("压缩空气"));
        EXPECT_EQ(gasKindText(0), can.detailRows.front().second);
        EXPECT_EQ(gasKindText(1), air.detailRows.front().second);
        // The CO2 row stands last on a compressed-air page; a canned-gas page has none, so the
        // unit is taken from the air page.
        const QString co2 = air.detailRows.back().second;
        EXPECT_TRUE(co2.endsWith(QLatin1Char(' ') + kilogramsPerPeriodUnitText())) << co2.toStdString();
        const QString title = BatchReportTexts::reportTitle(1);
        // The English and the Chinese word are both looked for in both languages, beside the full
        // names in the current one.
        for (const QString &kind : {gasKindText(0), gasKindText(1), QStringLiteral("Compressed"), QStringLiteral("压缩")})
            EXPECT_FALSE(title.contains(kind)) << title.toStdString();
    });
}
