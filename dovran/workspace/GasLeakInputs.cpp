/*
 * Turns what a user types on the gas leak page into stored values of one AudioPicture, and the
 * picture's results back into texts. ShownNumber handles a single number: conversion between
 * stored and shown unit, rounding, limits, and the rule that an untouched field keeps its stored
 * digits. GasLeakInputs picks the ShownNumber for each input, writes a value only when it differs,
 * and then recalculates, so the loss follows its inputs. Units are read from the settings on each
 * call and not kept, so a change of unit counts from the next call on.
 */
#include "dovran/workspace/GasLeakInputs.h"

#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/base/text/LossTexts.h"
#include "dovran/base/text/UnitTexts.h"
#include "dovran/picture/AudioPicture.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <limits>

namespace Orlune {
namespace {

// Lets a number without a unit use the same pair of function pointers as distances and pressures.
double same(double value, int) { return value; }

double metresToLength(double metres, int unit) { return UnitsSystem::metresToLength(metres, unit); }
double lengthToMetres(double value, int unit) { return UnitsSystem::lengthToMetres(value, unit); }

double kpaToPressure(double kPa, int unit)
{
    // The wanted unit is the first argument and the given one the second, the reverse of
    // pressureToKpa; swapped, the conversion would run backwards.
    return UnitsSystem::convertPressure(UnitsSystem::PressureUnit(unit), UnitsSystem::PressureKPa, kPa);
}

double pressureToKpa(double value, int unit)
{
    return UnitsSystem::convertPressure(UnitsSystem::PressureKPa, UnitsSystem::PressureUnit(unit), value);
}

UnitsSystem::LeakingUnit leakingUnit() { return UnitsSystem::LeakingUnit(InternationalSetting().leakingUnit()); }

// Large units need more decimals: 0.002 cubic metres per minute would read 0.0 with one decimal.
int leakRateDecimals(UnitsSystem::LeakingUnit unit)
{
    return unit == UnitsSystem::LeakingCFM ? 3 : unit == UnitsSystem::LeakingCubicMetrePerMinute ? 4 : 1;
}

// Taking the larger of a value and minus infinity changes nothing, so fields with this minimum
// show their value as it is.
constexpr double kNoMinimum = -std::numeric_limits<double>::infinity();
constexpr double kTopPrice = 9999999;

} // namespace

ShownNumber::ShownNumber(double (*toShown)(double, int), double (*toStored)(double, int), int unit, int decimals,
                         InputLimits limits, double shownMinimum)
    : m_toShown(toShown)
    , m_toStored(toStored)
    , m_unit(unit)
    , m_decimals(decimals)
    , m_limits(limits)
    , m_shownMinimum(shownMinimum)
{
}

// The limits are 0.3 to 150 metres, converted because take() compares them with the typed number,
// which is in the shown unit. A unit outside 0 to 2 keeps the default InputLimits.
ShownNumber ShownNumber::distance(int lengthUnit)
{
    const bool known = lengthUnit >= 0 && lengthUnit <= 2;
    const InputLimits limits = known ? InputLimits{metresToLength(0.3, lengthUnit), metresToLength(150, lengthUnit)}
                                     : InputLimits{};
    return {metresToLength, lengthToMetres, lengthUnit, 1, limits, kNoMinimum};
}

// Limits are given in the shown unit, one pair per unit, and are not exact conversions of each
// other: the lower one is 0.05 in bar but 0.1 in MPa. MPa and psi also have a smallest number to
// show.
ShownNumber ShownNumber::pressure(UnitsSystem::PressureUnit unit)
{
    switch (unit) {
    case UnitsSystem::PressureBar: return {kpaToPressure, pressureToKpa, unit, 1, {0.05, 20}, kNoMinimum};
    case UnitsSystem::PressureMPa: return {kpaToPressure, pressureToKpa, unit, 1, {0.1, 2}, 0.1};
    case UnitsSystem::PressureInH2O:
        return {kpaToPressure, pressureToKpa, unit, 1, {20.099999999999998, 8039.999999999999}, kNoMinimum};
    case UnitsSystem::PressurePsi: return {kpaToPressure, pressureToKpa, unit, 1, {0.8, 290}, 0.8};
    default: return {kpaToPressure, pressureToKpa, unit, 1, {5, 2000}, kNoMinimum};
    }
}

ShownNumber ShownNumber::plain(int decimals, InputLimits limits)
{
    return {same, same, 0, decimals, limits, kNoMinimum};
}

double ShownNumber::toShown(double stored) const { return m_toShown(stored, m_unit); }

double ShownNumber::toStored(double shown) const { return m_toStored(shown, m_unit); }

// In MPa a stored 50 kPa converts to 0.05, is raised to the minimum 0.1 and shown as 0.1. The
// stored value itself stays as it is.
double ShownNumber::shownValue(double stored) const
{
    return roundedAsRead(std::max(toShown(stored), m_shownMinimum), m_decimals);
}

QString ShownNumber::text(double stored) const { return formatNumber(shownValue(stored), m_decimals); }

// Returns the text the field should now show and, if there is something to store, the value in the
// stored unit. Text that is no number counts as 0.
ShownNumber::Entry ShownNumber::take(const QString &typed, double stored) const
{
    Entry entry{typed, std::nullopt};
    double value = typed.isEmpty() ? 0 : QLocale().toDouble(typed);
    // A stored value outside the limits (an older file, a camera's own) stays while nobody types.
    if (!typed.isEmpty() && value == shownValue(stored))
        return entry;
    // An empty field is treated as 0 and moved to the nearest limit: a distance in metres becomes
    // 0.3. The text is replaced only in this branch, so a valid entry stays as the user wrote it.
    if (typed.isEmpty() || value > m_limits.upper || value < m_limits.lower) {
        value = std::clamp(value, m_limits.lower, m_limits.upper);
        entry.text = formatNumber(value, m_decimals);
    }
    // Compared again after clamping: with 2000 kPa stored and shown as 20 bar, typing 25 is cut to
    // 20, which equals the shown number, so 2000 is kept.
    entry.stored = take(value, stored);
    return entry;
}

// A number equal to the one the field was filled with gives back the original: 123.4 kPa shows as
// 1.2 bar, and reading 1.2 back keeps 123.4 instead of 120. The limits are applied in the text
// version only.
double ShownNumber::take(double typed, double filledWith) const
{
    return typed == shownValue(filledWith) ? filledWith : toStored(typed);
}

GasLeakInputs::GasLeakInputs(AudioPicture &picture)
    : m_picture(picture)
{
}

ShownNumber GasLeakInputs::distanceField() { return ShownNumber::distance(InternationalSetting().lengthUnit()); }

ShownNumber GasLeakInputs::pressureField()
{
    return ShownNumber::pressure(UnitsSystem::PressureUnit(InternationalSetting().pressureUnit()));
}

ShownNumber GasLeakInputs::priceField() { return ShownNumber::plain(8, {0, kTopPrice}); }

ShownNumber GasLeakInputs::powerRatioField() { return ShownNumber::plain(4, {0, kTopPrice}); }

QString GasLeakInputs::takeDistance(const QString &typed)
{
    const ShownNumber::Entry entry = distanceField().take(typed, m_picture.distance());
    // The picture holds the distance as a float, so the new value is narrowed before comparing.
    // The double 0.3 does not equal the float 0.3, and without the cast an unchanged distance
    // would look new.
    if (entry.stored && float(*entry.stored) != m_picture.distance()) {
        m_picture.setDistance(float(*entry.stored));
        recalculate(true);
    }
    return entry.text;
}

QString GasLeakInputs::takePressure(const QString &typed)
{
    const ShownNumber::Entry entry = pressureField().take(typed, m_picture.pressure());
    if (entry.stored && *entry.stored != m_picture.pressure()) {
        m_picture.setPressure(*entry.stored);
        // Distance and pressure run the leak-rate model again; the prices and the power ratio do
        // not.
        recalculate(true);
    }
    return entry.text;
}

bool GasLeakInputs::takeGasPrice(double typed, double filledWith)
{
    return takeOwnValue(&AicGasLeakParam::gasPrice, priceField(), typed, filledWith);
}

bool GasLeakInputs::takeElectricPrice(double typed, double filledWith)
{
    return takeOwnValue(&AicGasLeakParam::electricPrice, priceField(), typed, filledWith);
}

bool GasLeakInputs::takePowerRatio(double typed, double filledWith)
{
    return takeOwnValue(&AicGasLeakParam::systemPowerRatio, powerRatioField(), typed, filledWith);
}

// Shared by the two prices and the power ratio; the member pointer says which field of the record
// is meant. Works on a copy and hands the whole record back. False means that nothing was changed,
// either because the picture has no record or because the value is the same.
bool GasLeakInputs::takeOwnValue(double AicGasLeakParam::*value, const ShownNumber &field, double typed, double filledWith)
{
    const auto record = m_picture.gasLeakParam();
    if (!record)
        return false;
    const double taken = field.take(typed, filledWith);
    if (taken == (*record).*value)
        return false;
    AicGasLeakParam changed = *record;
    changed.*value = taken;
    m_picture.setGasLeakParam(changed);
    recalculate(false);
    return true;
}

// Renews the loss after an input has changed. The loss is applied even when the model fails, and
// the result tells the caller so. Without a record there is nothing to do, which counts as success
// and leaves m_modelRan alone.
bool GasLeakInputs::recalculate(bool runModel)
{
    if (!m_picture.gasLeakParam())
        return true;
    // The model is called only if runModel is set; otherwise the flag becomes true without a run.
    m_modelRan = !runModel || m_picture.calcLeakRateByModel();
    // The price source is the picture's own choice, whatever the page shows.
    if (m_picture.gasMode() == AudioPicture::GasCompressedAir)
        m_picture.applyLossParams(m_picture.electricPrice(), m_picture.systemPowerRatio());
    else
        m_picture.applyGasPrice(UnitsSystem::pricePerLitre(m_picture.gasPrice(), leakingUnit()));
    return m_modelRan;
}

QString GasLeakInputs::leakRateText() const
{
    const auto unit = leakingUnit();
    return formatNumber(m_picture.leakRate() * UnitsSystem::flowUnitsPerMillilitre(unit), leakRateDecimals(unit))
           + QLatin1Char(' ') + UnitsSystem::leakingUnitName(unit);
}

// Rates the leak by the number the user reads, not by the exact rate, so that level and text
// agree. In cubic metres per minute a rate of 1260 millilitres is shown as 0.0013 and rated as
// about 1300.
int GasLeakInputs::updateLevel()
{
    if (!m_picture.gasLeakParam())
        return 0;
    const auto unit = leakingUnit();
    const double shown = roundedAsRead(m_picture.leakRate() * UnitsSystem::flowUnitsPerMillilitre(unit),
                                       leakRateDecimals(unit));
    m_picture.updateLeakLevel(qint64(shown * UnitsSystem::millilitresPerFlowUnit(unit)));
    // Read again, because the level was just updated in the picture and not in a record fetched
    // earlier.
    return m_picture.gasLeakParam()->leakLevel;
}

// Empty without a record, as is the carbon dioxide text.
QString GasLeakInputs::costText() const
{
    const auto record = m_picture.gasLeakParam();
    return record ? costPerPeriodText(record->cost) : QString();
}

QString GasLeakInputs::carbonDioxideText() const
{
    const auto record = m_picture.gasLeakParam();
    return record ? carbonDioxidePerPeriodText(record->co2) : QString();
}

// Explains a loss that cannot be worked out, by naming the inputs that are 0 and the place to set
// them. An empty result means that all the inputs checked here are set.
QString GasLeakInputs::unsetNote(Loss loss) const
{
    const bool carbonDioxide = loss == CarbonDioxide;
    const InternationalSetting settings;
    const bool compressedAir = m_picture.gasMode() == AudioPicture::GasCompressedAir;
    // -1 stands for any gas other than compressed air, where no formula applies.
    const int formula = compressedAir ? settings.compressedAirFormula() : -1;
    // Only formula 0 takes the picture's own prices; the others take the settings'.
    const bool own = m_picture.customParameters() && (!compressedAir || formula == 0);
    QStringList unset;
    bool unsetInSettings = false;
    bool unsetOwn = false;
    // Notes one input if its value is 0, and remembers whether it belongs to the picture or to the
    // settings. The name comes in untranslated and is translated here.
    const auto need = [&](double value, const char *name, bool ownValue) {
        if (value != 0)
            return;
        unset << tr(name);
        (ownValue ? unsetOwn : unsetInSettings) = true;
    };
    if (!compressedAir) {
        if (carbonDioxide)
            return QString();
        need(m_picture.gasPrice(), QT_TR_NOOP("GasPriceUnsetName"), own);
    } else {
        // The electric price matters only for money; for carbon dioxide the discharge factor is
        // checked further down instead.
        if (!carbonDioxide)
            need(formula == 0 ? m_picture.electricPrice() : settings.electricPrice(),
                 QT_TR_NOOP("ElectricPriceUnsetName"), own);
        // Each formula needs the running time, and it comes from the settings even when the
        // picture has its own prices.
        need(settings.runningTime(), QT_TR_NOOP("RunningTimeUnsetName"), false);
        if (formula == 0)
            need(m_picture.systemPowerRatio(), QT_TR_NOOP("PowerRatioUnsetName"), own);
        else if (formula == 1)
            need(settings.powerConsumption() * settings.airCompressorsDisc(), QT_TR_NOOP("CompressorUnsetName"), false);
        else if (formula == 2)
            need(settings.airCompressorsPressure() * settings.airCompressorMotor(), QT_TR_NOOP("CompressorUnsetName"),
                 false);
        if (carbonDioxide)
            need(settings.carbonDioxideDischarge(), QT_TR_NOOP("CarbonDioxideFactorUnsetName"), false);
    }
    if (unset.isEmpty())
        return QString();
    // Both places can apply at once: under formula 0 with own parameters, a running time of 0
    // points to the settings page and a power ratio of 0 to the picture's own parameters.
    QStringList where;
    if (unsetInSettings) {
        const QString page = compressedAir
                                 ? QCoreApplication::translate("Orlune::SettingDialog", "CompressedAirParamName")
                                 : QCoreApplication::translate("Orlune::SettingDialog", "CannedGasParameterName");
        where << tr("SetInSettingsPageMsg").arg(page);
    }
    if (unsetOwn)
        where << tr("SetInOwnParametersMsg");
    return tr("UnsetLossInputsMsg").arg(unset.join(tr("UnsetNamesSeparator")), where.join(tr("UnsetNamesSeparator")));
}

} // namespace Orlune
