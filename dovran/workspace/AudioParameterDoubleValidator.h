#pragma once

#include <QDoubleValidator>

// The number validator of the parameter, price and level edits: a QDoubleValidator that refuses,
// while the user types, a number above its top (the plain validator would take it as intermediate
// input). Numbers below the bottom stay intermediate, so the user can type towards a valid value.
class AudioParameterDoubleValidator : public QDoubleValidator
{
    Q_OBJECT
public:
    using QDoubleValidator::QDoubleValidator;

    State validate(QString &input, int &pos) const override;
};
