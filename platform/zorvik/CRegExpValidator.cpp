/*
 * Answers Invalid or Acceptable but not Intermediate, so a line edit drops an offending change at
 * once instead of letting the user finish it.
 */
#include "platform/zorvik/CRegExpValidator.h"

namespace Zorvik {

CRegExpValidator::CRegExpValidator(int maxLength, const QRegularExpression &forbidden, QObject *parent)
    : QValidator(parent), m_maxLength(maxLength), m_forbidden(forbidden)
{
}

QValidator::State CRegExpValidator::validate(QString &input, int &) const
{
    if (input.size() > m_maxLength || input.contains(m_forbidden))
        return Invalid;
    return Acceptable;
}

} // namespace Zorvik
