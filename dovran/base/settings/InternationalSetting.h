#pragma once

#include "dovran/base/settings/BaseSetting.h"
#include "dovran/base/settings/UnitItem.h"

namespace Orlune {

// Settings group "international": interface language and script, display units, currency,
// calculation period, prices and the compressed-air parameters; also the choice lists that the
// settings pages offer and the mapping from the interface language to the default locale.
// Language keys hold QLocale::Language numbers, "script" a QLocale::Script number.
class InternationalSetting : public BaseSetting
{
public:
    // "tempUnit"
    enum TempUnitEnum : int { TempCelsius = 0, TempKelvin = 1, TempFahrenheit = 2 };
    // "LengthUnit"
    enum MetricSystemEnum : int { LengthMetre = 0, LengthFoot = 1, LengthMillimetre = 2 };
    // "AreaUnit": only the value that restoreDefault stores is known.
    enum AreaUnitEnum : int { AreaUnitDefault = 1 };
    // "CurrencyUnit": an index into currencyList, 0 to 164; the two defaults are named.
    enum CurrencySymbolEnum : int { CurrencyCNY = 30, CurrencyEUR = 44 };

    InternationalSetting();

    // Language chosen for the next start, and the one in effect since this start; both default to
    // the language of the current default locale.
    int newLanguage() const;
    int oldLanguage() const;
    // Defaults to the default locale's script; for Chinese without a script, simplified Han in
    // China and Singapore and traditional Han elsewhere.
    int script() const;
    // Writes "oldLang", "newLang", "script" in this order.
    bool setLanguage(int language, int script);
    // Writes "newLang", "script"; "oldLang" stays.
    bool setNewLanguage(int language, int script);

    int tempUnit() const;
    int lengthUnit() const;
    int pressureUnit() const;
    // 30 (CNY) under a Chinese default locale, else 44 (EUR).
    int currencyUnit() const;
    int calcPeriod() const;
    int leakingUnit() const;
    int compressedAirFormula() const;
    double gasPrice() const;
    double electricPrice() const;
    double systemPowerRatio() const;
    double carbonDioxideDischarge() const;
    double powerConsumption() const;
    double airCompressorsDisc() const;
    double airCompressorsPressure() const;
    double airCompressorMotor() const;
    double runningTime() const;

    // Choice lists, built at every call; the store is not read.
    static UnitItemList lengthUnitList();
    static UnitItemList calcPeriodList();
    static UnitItemList currencyList();

    // Name of the entry with that id; empty when no entry has it. For a period, the part of the
    // name before the first "-".
    static QString lengthUnitText(int id);
    static QString calcPeriodText(int id);
    // The ISO code of the currency ("EUR"), "￥" for CNY under a Chinese interface; empty for an
    // id outside the list.
    static QString currencySymbol(int id);

    // Makes the locale of the language (with the given script and the language's country) the
    // process's default locale; a language outside the table gives English / United States.
    static void applyDefaultLocale(int language, int script);

    // System locale as the default, its language and script stored, and the unit keys reset.
    bool restoreDefault() override;

private:
    // The country of a language's default locale, or -1 for a language outside the table.
    static int countryForLanguage(int language);
};

} // namespace Orlune
