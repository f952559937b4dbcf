#include "dovran/workspace/AudioParameterDoubleValidator.h"

QValidator::State AudioParameterDoubleValidator::validate(QString &input, int &pos) const
{
    const State state = QDoubleValidator::validate(input, pos);
    if (input.isEmpty())
        return Intermediate;
    if (state != Intermediate)
        return state;
    // The locale-independent reading: a locale's comma does not read and counts as 0.
    const double number = input.toDouble();
    if (number > top())
        return Invalid;
    return state;
}
