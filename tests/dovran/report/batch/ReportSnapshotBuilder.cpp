/*
 * Builds gas-leak and partial-discharge snapshots from a few values, so that tests of rows and
 * statistics need no recording. The two builders put one id into the snapshot, its name and its
 * picture, and leave the fields they do not set at their defaults. resetReportSettings brings the
 * stored settings into a known state before a test, and names and valueOf take finished rows apart
 * for comparison.
 */
#include "ReportSnapshotBuilder.h"

#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/base/settings/LocationsSetting.h"
#include "dovran/base/settings/SettingKeys.h"
#include "dovran/base/text/LeakLevelTable.h"

namespace batchtest {

using namespace Orlune;

ReportPictureSnapshot gasLeak(const QString &id, int rate, double cost, int gasKind, double co2)
{
    ReportPictureSnapshot s;
    s.id = id;
    s.name = id;
    s.picture.id = id;
    // Without this flag the statistics show the leak as unknown and leave it out of the sums;
    // tests clear it to get that case.
    s.cap.flags[AudioOfflineCap::ExtendedAcousticConfig] = 1;
    s.gasLeak.leakRate = rate;
    s.gasLeak.cost = cost;
    s.gasLeak.co2 = co2;
    s.gasKind = gasKind;
    s.maxEnergyValid = true;
    s.maxEnergy = 42.25f;
    return s;
}

ReportPictureSnapshot discharge(const QString &id, int type, std::map<int, std::uint8_t> probabilities)
{
    ReportPictureSnapshot s;
    s.id = id;
    s.name = id;
    s.picture.id = id;
    s.picture.detectMode = 0;
    s.cap.flags[AudioOfflineCap::ExtendedAcousticConfig] = 1;
    s.discharge.dischargeType = type;
    s.discharge.probabilities = std::move(probabilities);
    s.discharge.severity = 2;
    s.powerFrequency = 50;
    return s;
}

void resetReportSettings()
{
    namespace keys = SettingKeys;
    InternationalSetting s;
    s.setValue(keys::kLeakingUnit, 0);
    s.setValue(keys::kPressureUnit, 1);
    s.setValue(keys::kCalcPeriod, 0);
    s.setValue(keys::kCurrencyUnit, int(InternationalSetting::CurrencyEUR));
    s.setValue(keys::kCompressedAirFormula, 0);
    s.setValue(keys::kGasPrice, 0.5);
    s.setValue(keys::kLengthUnit, 0);
    LocationsSetting().setValue(keys::kLeakLevelData, defaultLeakLevelText());
}

QStringList names(const TextPairs &rows)
{
    QStringList out;
    for (const TextPair &row : rows)
        out << row.first;
    return out;
}

QString valueOf(const TextPairs &rows, const QString &name)
{
    for (const TextPair &row : rows)
        if (row.first == name)
            return row.second;
    // A marker rather than an empty text, so that a missing row differs from a row without a
    // value.
    return QStringLiteral("<none>");
}

} // namespace batchtest
