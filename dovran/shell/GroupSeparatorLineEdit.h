#pragma once

#include "platform/zorvik/CLineEdit.h"

class QLocale;

namespace Orlune {

// One-line number entry that shows its number in the default locale. With the group-separator
// mode on it keeps the number apart from the text: the number follows every text change, and
// when editing finishes it is clamped into the range of the installed QDoubleValidator and the
// text is rewritten with the locale's group separators and without trailing decimal zeros.
// The number of decimals is that of the installed QDoubleValidator, 0 without one.
// GUI thread only.
class GroupSeparatorLineEdit : public Zorvik::CFixedContentLineEdit
{
    Q_OBJECT
public:
    explicit GroupSeparatorLineEdit(QWidget *parent = nullptr);
    ~GroupSeparatorLineEdit() override;

    // Owners switch it on for entries that carry a QDoubleValidator.
    void setGroupSeparatorEnabled(bool enabled);

    // Mode on: the stored number. Mode off: the text read with QString::toDouble (0 when it does
    // not parse).
    double value() const;
    // Shows the number with the validator's decimals. Mode on: the stored number becomes the
    // value of the shown text (rounded to the decimals). Mode off: nothing is stored.
    void setValue(double value);

    // The value in the default locale in fixed notation with at most the given decimals, trailing
    // decimal zeros (and a bare decimal point) dropped, group separators kept only with the mode
    // on. A magnitude of at most 1e-12 gives the locale's zero.
    static QString formatValue(double value, int decimals, bool groupSeparatorEnabled);

public Q_SLOTS:
    void onEditFinished(const QString &text);
    void onEditChanged(const QString &text);

private:
    void initConnections();
    int decimals() const;
    QLocale inputLocale() const;
    double parseValue(const QString &text) const;
    // Shows the text and makes sure the stored number follows it even when the text was already
    // shown (setText then reports no change).
    void showValueText(const QString &text);

    double m_value = 0.0;
    bool m_groupSeparatorEnabled = false;
};

} // namespace Orlune
