#pragma once

#include "dovran/base/units/UnitsSystem.h"

#include <QCoreApplication>
#include <QString>
#include <optional>

namespace Orlune {

class AudioPicture;
struct AicGasLeakParam;

struct InputLimits
{
    double lower = 0;
    double upper = 0;
};

// A number that the picture keeps in its own unit (metres, kPa, a price) and a person reads and
// types in the unit of the settings with a fixed count of decimals. The conversions are the
// panel's own constants and are not exact inverses (4.02 and 0.248756), so a stored value is
// replaced only by a number the person typed, never by the rounded number they were shown.
class ShownNumber
{
public:
    // "LengthUnit": 0 m, 1 ft, 2 mm (one decimal); any other value shows metres, limits 0..0.
    static ShownNumber distance(int lengthUnit);
    // One decimal within 5..2000 kPa converted; the lower limit is raised for MPa (0.1) and psi
    // (0.8) so that it survives one decimal, and those units show no less than it.
    static ShownNumber pressure(UnitsSystem::PressureUnit unit);
    // A number shown as stored.
    static ShownNumber plain(int decimals, InputLimits limits);

    InputLimits limits() const { return m_limits; }
    int decimals() const { return m_decimals; }
    double toShown(double stored) const;
    double toStored(double shown) const;
    // The stored value as a person reads it in the field.
    QString text(double stored) const;

    struct Entry
    {
        QString text;                 // what the field shows afterwards
        std::optional<double> stored; // the new stored value; none when nobody changed it
    };
    // What a person left in the field, read in the default locale: the number shown for the stored
    // value changes nothing, even outside the limits; otherwise an empty field counts as 0 and a
    // number outside the limits becomes that limit.
    Entry take(const QString &typed, double stored) const;
    // A number the field already read, in a field that was filled with the stored value
    // filledWith: filledWith when the number reads as it was shown (a person who types a digit
    // away and back changed nothing), else the number at full precision.
    double take(double typed, double filledWith) const;

private:
    ShownNumber(double (*toShown)(double, int), double (*toStored)(double, int), int unit, int decimals,
                InputLimits limits, double shownMinimum);
    double shownValue(double stored) const;

    double (*m_toShown)(double, int);
    double (*m_toStored)(double, int);
    int m_unit;
    int m_decimals;
    InputLimits m_limits;
    double m_shownMinimum;
};

// The gas-leak inputs and results of one picture as the analysis dock edits and shows them, in
// the units and with the prices of the settings now. Widget-free: the dock shows, this computes.
// Every change is written into the picture and its loss computed again at once.
class GasLeakInputs
{
    Q_DECLARE_TR_FUNCTIONS(Orlune::GasLeakInputs)

public:
    explicit GasLeakInputs(AudioPicture &picture);

    // The fields in the units of the settings now.
    static ShownNumber distanceField();
    static ShownNumber pressureField();
    // A picture's own gas or electricity price; the gas price is per volume of the leaking unit.
    static ShownNumber priceField();
    static ShownNumber powerRatioField();

    // What a person left in a field (see ShownNumber::take); a changed value is stored and the leak
    // rate and loss are computed again. Returns the text the field then shows.
    QString takeDistance(const QString &typed);
    QString takePressure(const QString &typed);
    // The picture's own prices from a field filled with filledWith (see ShownNumber::take); true
    // when the stored value changed.
    bool takeGasPrice(double typed, double filledWith);
    bool takeElectricPrice(double typed, double filledWith);
    bool takePowerRatio(double typed, double filledWith);

    // Cost and CO2 from the picture's own inputs and price source; with runModel the leak-rate model
    // runs first on the edited inputs. False when the model was asked for and could not run.
    bool recalculate(bool runModel);
    // False after a change whose leak-rate model could not run (the stored rate is then in force).
    bool modelRan() const { return m_modelRan; }

    // The leak rate in force in the leaking unit with its decimals, and the unit's name.
    QString leakRateText() const;
    // Stores the level of the amount as shown (not the unrounded rate) and returns it.
    int updateLevel();
    // The loss per calculation period.
    QString costText() const;
    QString carbonDioxideText() const;
    // For a loss that is zero because a price, time or parameter is not set: what is not set and
    // where to set it, so that it never reads as a measured zero; empty when all are set.
    enum Loss { Cost, CarbonDioxide };
    QString unsetNote(Loss loss) const;

private:
    bool takeOwnValue(double AicGasLeakParam::*value, const ShownNumber &field, double typed, double filledWith);

    AudioPicture &m_picture;
    bool m_modelRan = true;
};

} // namespace Orlune
