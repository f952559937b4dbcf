/*
 * Edits a number as localised text while keeping the number itself in m_value. In group-separator
 * mode each text change is parsed into m_value, and finishing the edit or losing focus also clamps
 * the number and rewrites the text. setValue takes the same path, since the text it sets comes
 * back through onEditChanged. With the mode off, the text alone holds the number.
 */
#include "dovran/shell/GroupSeparatorLineEdit.h"

#include <QDoubleValidator>
#include <QLocale>
#include <cmath>

namespace Orlune {

GroupSeparatorLineEdit::GroupSeparatorLineEdit(QWidget *parent)
    : Zorvik::CFixedContentLineEdit(parent)
{
    initConnections();
}

GroupSeparatorLineEdit::~GroupSeparatorLineEdit() = default;

void GroupSeparatorLineEdit::initConnections()
{
    connect(this, &QLineEdit::textChanged, this, &GroupSeparatorLineEdit::onEditChanged);
    connect(this, &Zorvik::CLineEdit::SignalEditingFinished, this, &GroupSeparatorLineEdit::onEditFinished);
    connect(this, &Zorvik::CLineEdit::SignalFousOut, this, &GroupSeparatorLineEdit::onEditFinished);
}

// Only the flag changes: the text and m_value stay as they are until the next edit or setValue, so
// choose the mode before setting a value.
void GroupSeparatorLineEdit::setGroupSeparatorEnabled(bool enabled)
{
    m_groupSeparatorEnabled = enabled;
}

double GroupSeparatorLineEdit::value() const
{
    if (m_groupSeparatorEnabled)
        return m_value;
    return text().toDouble();
}

void GroupSeparatorLineEdit::setValue(double value)
{
    if (!m_groupSeparatorEnabled) {
        setText(formatValue(value, decimals(), false));
        return;
    }
    m_value = value;
    // The shown text is parsed back into m_value: in an English locale with 2 decimals, 1234.567
    // shows as 1,234.57 and is stored as 1234.57.
    showValueText(formatValue(m_value, decimals(), true));
}

QString GroupSeparatorLineEdit::formatValue(double value, int decimals, bool groupSeparatorEnabled)
{
    const QLocale locale;
    if (std::fabs(value) <= 1e-12)
        return groupSeparatorEnabled ? locale.toString(0.0, 'f', 0) : QStringLiteral("0");

    QString text = locale.toString(value, 'f', decimals);
    const int point = text.indexOf(locale.decimalPoint());
    // Zeros are stripped only behind a decimal point, so 100 stays 100. "1,234.50" becomes
    // "1,234.5", and "12.00" loses its point as well and becomes "12".
    if (point >= 0) {
        int last = text.size() - 1;
        while (last > point && text.at(last) == QLatin1Char('0'))
            --last;
        text.truncate(last == point ? point : last + 1);
    }
    if (!groupSeparatorEnabled)
        text.remove(locale.groupSeparator());
    return text;
}

void GroupSeparatorLineEdit::onEditChanged(const QString &text)
{
    // Clearing the field keeps the last number, so value() still returns it while the text is
    // empty.
    if (text.isEmpty() || !m_groupSeparatorEnabled)
        return;
    m_value = parseValue(text);
}

void GroupSeparatorLineEdit::onEditFinished(const QString &text)
{
    if (text.isEmpty() || !m_groupSeparatorEnabled)
        return;
    m_value = parseValue(text);
    // Only a QDoubleValidator supplies a range: with 0 to 100, an entry of 250 becomes 100.
    if (const auto *range = qobject_cast<const QDoubleValidator *>(validator())) {
        if (range->bottom() > m_value)
            m_value = range->bottom();
        if (m_value > range->top())
            m_value = range->top();
    }
    showValueText(formatValue(m_value, decimals(), true));
}

int GroupSeparatorLineEdit::decimals() const
{
    const auto *range = qobject_cast<const QDoubleValidator *>(validator());
    return range ? range->decimals() : 0;
}

QLocale GroupSeparatorLineEdit::inputLocale() const
{
    // Without a validator the text is read in the locale it is written in.
    return validator() ? validator()->locale() : QLocale();
}

// Reads in the validator's locale while formatValue writes in the default one, so both have to use
// the same separators. Text that does not parse gives 0.
double GroupSeparatorLineEdit::parseValue(const QString &text) const
{
    const QLocale locale = inputLocale();
    QString digits = text;
    digits.remove(locale.groupSeparator(), Qt::CaseSensitive);
    return locale.toDouble(digits);
}

void GroupSeparatorLineEdit::showValueText(const QString &text)
{
    if (text == this->text())
        onEditChanged(text);
    else
        setText(text);
}

} // namespace Orlune
