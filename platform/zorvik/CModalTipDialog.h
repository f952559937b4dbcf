#pragma once

#include "platform/zorvik/CBaseDialogWithBottom.h"
#include "platform/zorvik/ModalTipDialogValues.h"

class QLabel;

namespace Zorvik {

// The library's modal message dialog. The fixed texts are, in order: confirm, undo, close,
// succeeded, error, caution, information.
class CModalTipDialog : public CBaseDialogWithBottom
{
    Q_OBJECT
public:
    enum Kind { Error, Warning, Information };

    CModalTipDialog(Kind kind, const QString &text, ModalTipDialogSize size, QWidget *parent);
    // An empty information dialog that the caller sets up.
    explicit CModalTipDialog(QWidget *parent);

    Kind kind() const { return m_kind; }
    QString text() const;
    ModalTipDialogModel dialogModel() const { return m_model; }

    void setDialogSize(ModalTipDialogSize size);
    // The model number selects the dialog's look (icon); the stand-in only keeps it.
    void setDialogModel(ModalTipDialogModel model);
    void setContentText(const QString &text);
    void setContentTitle(const QString &title);
    // Texts of the confirm and the cancel button.
    void SetYesAndNoText(const QString &yes, const QString &no);

    // Shows an error message modally; returns when the dialog has been closed.
    static int ShowMessageError(const QString &text, ModalTipDialogSize size, QWidget *parent);
    // Shows a warning modally; returns when the dialog has been closed.
    static int ShowMessageWarn(const QString &text, ModalTipDialogSize size, QWidget *parent);
    // Shows an information message modally; returns when the dialog has been closed.
    static int ShowMessageInfo(const QString &text, ModalTipDialogSize size, QWidget *parent);
    // Asks a question with confirm and cancel; not 0 when the user confirmed.
    static int ShowModalTipDialog(const QString &text, ModalTipDialogModel model, ModalTipDialogSize size,
                                  QWidget *parent);

    static void setConstStrings(const QStringList &texts);
    static QStringList constStrings();

private:
    Kind m_kind;
    ModalTipDialogModel m_model = ModalTipSuccess;
    QLabel *m_text;
};

} // namespace Zorvik
