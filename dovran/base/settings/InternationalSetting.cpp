/*
 * Reads and writes the language, unit, price and compressed-air keys, and turns stored ids into
 * display text. Language and currency keys not yet written follow QLocale's default, which
 * applyDefaultLocale and restoreDefault replace for the whole process, so what those getters
 * return depends on whether such a call came first. The text helpers look an id up in a freshly
 * built list through nameOfId, and currencySymbol may also open a second setting object to learn
 * the interface language.
 */
#include "dovran/base/settings/InternationalSetting.h"

#include "dovran/base/settings/SettingKeys.h"

#include <QCoreApplication>
#include <QLocale>

namespace Orlune {

using namespace SettingKeys;

namespace {

// Matches on the id and not on the position, so a list may be in any order; with duplicate ids the
// first entry wins.
QString nameOfId(const UnitItemList &list, int id)
{
    for (const UnitItem &item : list) {
        if (item.id == id)
            return item.name;
    }
    return QString();
}

} // namespace

InternationalSetting::InternationalSetting()
    : BaseSetting(kInternationalGroup)
{
}

int InternationalSetting::newLanguage() const
{
    // The fallback is worked out at each call, so while the key is unwritten the answer changes
    // with the default locale.
    return value(kNewLang, int(QLocale().language())).toInt();
}

int InternationalSetting::oldLanguage() const
{
    return value(kOldLang, int(QLocale().language())).toInt();
}

int InternationalSetting::script() const
{
    const QLocale locale;
    int fallback = locale.script();
    // Only a Chinese locale that names no script is resolved by country: Singapore gives
    // simplified Han, Taiwan traditional Han. A stored script overrides either result.
    if (locale.language() == QLocale::Chinese && locale.script() == QLocale::AnyScript) {
        const bool simplified =
            locale.country() == QLocale::China || locale.country() == QLocale::Singapore;
        fallback = simplified ? QLocale::SimplifiedHanScript : QLocale::TraditionalHanScript;
    }
    return value(kScript, fallback).toInt();
}

bool InternationalSetting::setLanguage(int language, int script)
{
    // Writing the old language too makes both keys equal, so no language change is left pending;
    // setNewLanguage alone leaves them different until the next start.
    setValue(kOldLang, language);
    return setNewLanguage(language, script);
}

bool InternationalSetting::setNewLanguage(int language, int script)
{
    setValue(kNewLang, language);
    setValue(kScript, script);
    return true;
}

int InternationalSetting::tempUnit() const { return value(kTempUnit, 0).toInt(); }

int InternationalSetting::lengthUnit() const { return value(kLengthUnit, 0).toInt(); }

// An unwritten key reads as id 1 here, whereas temperature, length and leaking units read as 0.
int InternationalSetting::pressureUnit() const { return value(kPressureUnit, 1).toInt(); }

int InternationalSetting::currencyUnit() const
{
    const bool chinese = QLocale().language() == QLocale::Chinese;
    return value(kCurrencyUnit, chinese ? CurrencyCNY : CurrencyEUR).toInt();
}

// Id 0 is "year" in calcPeriodList.
int InternationalSetting::calcPeriod() const { return value(kCalcPeriod, 0).toInt(); }

int InternationalSetting::leakingUnit() const { return value(kLeakingUnit, 0).toInt(); }

int InternationalSetting::compressedAirFormula() const
{
    return value(kCompressedAirFormula, 0).toInt();
}

double InternationalSetting::gasPrice() const { return value(kGasPrice, 0.0).toDouble(); }

double InternationalSetting::electricPrice() const
{
    return value(kElectricPrice, 0.0).toDouble();
}

double InternationalSetting::systemPowerRatio() const
{
    return value(kSystemPowerRatio, 0.0).toDouble();
}

double InternationalSetting::carbonDioxideDischarge() const
{
    return value(kCarbonDioxideDischarge, 0.78).toDouble();
}

double InternationalSetting::powerConsumption() const
{
    return value(kPowerConsumption, 0.0).toDouble();
}

double InternationalSetting::airCompressorsDisc() const
{
    return value(kAirCompressorsDisc, 0.1).toDouble();
}

double InternationalSetting::airCompressorsPressure() const
{
    return value(kAirCompressorsPressure, 0.0).toDouble();
}

double InternationalSetting::airCompressorMotor() const
{
    return value(kAirCompressorMotor, 1.0).toDouble();
}

double InternationalSetting::runningTime() const { return value(kRunningTime, 0.0).toDouble(); }

UnitItemList InternationalSetting::lengthUnitList()
{
    // Foot comes first although its id is 1, so a row number must not be used as an id. Millimetre
    // is not offered, and lengthUnitText(2) is therefore empty.
    return {{LengthFoot, QStringLiteral("ft")}, {LengthMetre, QStringLiteral("m")}};
}

UnitItemList InternationalSetting::calcPeriodList()
{
    // Shown to the person (the period choice and every loss "per period"): the stored value is the id.
    const auto text = [](const char *name) { return QCoreApplication::translate("Orlune::InternationalSetting", name); };
    // The macro marks each literal for translation, since the lambda passes on only a variable;
    // its context must match the one in the lambda or the translation is not found.
    return {{0, text(QT_TRANSLATE_NOOP("Orlune::InternationalSetting", "year"))},
            {1, text(QT_TRANSLATE_NOOP("Orlune::InternationalSetting", "month"))},
            {2, text(QT_TRANSLATE_NOOP("Orlune::InternationalSetting", "day"))}};
}

QString InternationalSetting::lengthUnitText(int id) { return nameOfId(lengthUnitList(), id); }

QString InternationalSetting::calcPeriodText(int id)
{
    // A name without a dash, such as "year", comes back whole.
    return nameOfId(calcPeriodList(), id).section(QLatin1Char('-'), 0, 0);
}

QString InternationalSetting::currencySymbol(int id)
{
    const QString name = nameOfId(currencyList(), id);
    // An unknown id leaves here before any setting object is opened.
    if (name.isEmpty())
        return QString();
    // This follows the stored interface language, not the default locale that currencyUnit looks
    // at, so the two can differ until the locale is applied.
    if (id == CurrencyCNY && InternationalSetting().newLanguage() == QLocale::Chinese)
        return QString(QChar(0xFFE5));
    return name.section(QLatin1Char('-'), 0, 0);
}

void InternationalSetting::applyDefaultLocale(int language, int script)
{
    const int country = countryForLanguage(language);
    // The given script is dropped together with the unknown language.
    if (country < 0) {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::AnyScript, QLocale::UnitedStates));
        return;
    }
    QLocale::setDefault(QLocale(QLocale::Language(language), QLocale::Script(script),
                                QLocale::Country(country)));
}

bool InternationalSetting::restoreDefault()
{
    // This has to come first: the locale built on the next line copies the process default, and
    // would otherwise store the language that was in effect before the restore.
    QLocale::setDefault(QLocale::system());
    const QLocale locale;
    setLanguage(locale.language(), locale.script());
    // Only these unit keys are reset; currency, period, pressure unit, prices and compressed-air
    // values stay as stored.
    setValue(kLengthUnit, int(LengthMetre));
    setValue(kTempUnit, int(TempCelsius));
    setValue(kTempRangeRelev, 1);
    setValue(kAreaUnit, int(AreaUnitDefault));
    return true;
}

} // namespace Orlune
