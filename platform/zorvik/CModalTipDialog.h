#pragma once

#include "platform/zorvik/CBaseDialogWithBottom.h"

class QLabel;

namespace Zorvik {

// The library's modal message dialog. The fixed texts are, in order: confirm, undo, close,
// succeeded, error, caution, information.
class CModalTipDialog : public CBaseDialogWithBottom
{
    Q_OBJECT
public:
    enum Kind { Error, Warning, Information };

    CModalTipDialog(Kind kind, const QString &text, int sizeValue, QWidget *parent);

    Kind kind() const { return m_kind; }
    QString text() const;

    // Shows an error message modally; returns when the dialog has been closed.
    static int ShowMessageError(const QString &text, int sizeValue, QWidget *parent);

    static void setConstStrings(const QStringList &texts);
    static QStringList constStrings();

private:
    Kind m_kind;
    QLabel *m_text;
};

} // namespace Zorvik
