#pragma once

#include <QRegularExpression>
#include <QValidator>

namespace Zorvik {

// Keeps a line edit's text free of the characters the pattern matches and at most maxLength
// characters long. Typed or pasted text that breaks either rule is refused as a whole.
class CRegExpValidator : public QValidator
{
    Q_OBJECT
public:
    CRegExpValidator(int maxLength, const QRegularExpression &forbidden, QObject *parent = nullptr);

    State validate(QString &input, int &position) const override;
    int maxLength() const { return m_maxLength; }

private:
    int m_maxLength;
    QRegularExpression m_forbidden;
};

} // namespace Zorvik
