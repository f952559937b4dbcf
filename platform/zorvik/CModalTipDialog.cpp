/*
 * Builds a message dialog around one word-wrapped label and runs it modally. The static Show
 * functions create the dialog on the stack, block in exec() and hand back its result, so the
 * dialog is gone when they return. Titles and button texts come from one list shared by all
 * dialogs, with English fallbacks. They are read while a dialog is being set up, so
 * setConstStrings has to run before that and does not change a dialog already open.
 */
#include "platform/zorvik/CModalTipDialog.h"

#include "platform/zorvik/CWarningDlg.h"

#include <QLabel>
#include <QVBoxLayout>

namespace Zorvik {
namespace {

QStringList g_constStrings;

enum ConstString { ConfirmText = 0, UndoText = 1, ErrorText = 4, CautionText = 5, InformationText = 6 };

QString constString(int index, const char *fallback)
{
    // value() gives an empty string for an index beyond the list, so a short, unset or partly
    // blank list falls back entry by entry.
    const QString text = g_constStrings.value(index);
    return text.isEmpty() ? QString::fromLatin1(fallback) : text;
}

} // namespace

CModalTipDialog::CModalTipDialog(Kind kind, const QString &text, ModalTipDialogSize size, QWidget *parent)
    : CBaseDialogWithBottom(parent)
    , m_kind(kind)
    , m_text(new QLabel(text, GetSetUpUiWidget()))
{
    m_text->setObjectName("m_pMessageLabel");
    m_text->setWordWrap(true);
    auto *layout = new QVBoxLayout(GetSetUpUiWidget());
    layout->addWidget(m_text);
    // Both arrays are indexed by Kind and must keep its order: Warning is 1, which picks titles[1]
    // = 5, the sixth fixed text, or else "Caution".
    static const int titles[] = {ErrorText, CautionText, InformationText};
    static const char *fallbacks[] = {"Error", "Caution", "Information"};
    SetTitle(constString(titles[kind], fallbacks[kind]));
    SetConfirmBtnText(constString(ConfirmText, "Confirm"));
    // A plain message has nothing to cancel; ShowModalTipDialog turns the button back on for its
    // question.
    SetCancelBtnVisible(false);
    resize(CWidgetSizeFactory::sizeFor(size));
}

CModalTipDialog::CModalTipDialog(QWidget *parent)
    : CModalTipDialog(Information, QString(), ModalTipSmall, parent)
{
}

void CModalTipDialog::setDialogSize(ModalTipDialogSize size)
{
    resize(CWidgetSizeFactory::sizeFor(size));
}

void CModalTipDialog::setDialogModel(ModalTipDialogModel model)
{
    // Only stored for dialogModel(); setting it repaints nothing.
    m_model = model;
}

void CModalTipDialog::setContentText(const QString &text)
{
    m_text->setText(text);
}

void CModalTipDialog::SetYesAndNoText(const QString &yes, const QString &no)
{
    SetConfirmBtnText(yes);
    SetCancelBtnText(no);
}

QString CModalTipDialog::text() const
{
    return m_text->text();
}

int CModalTipDialog::ShowMessageError(const QString &text, ModalTipDialogSize size, QWidget *parent)
{
    CModalTipDialog dialog(Error, text, size, parent);
    return dialog.exec();
}

int CModalTipDialog::ShowMessageWarn(const QString &text, ModalTipDialogSize size, QWidget *parent)
{
    CModalTipDialog dialog(Warning, text, size, parent);
    return dialog.exec();
}

int CModalTipDialog::ShowMessageInfo(const QString &text, ModalTipDialogSize size, QWidget *parent)
{
    CModalTipDialog dialog(Information, text, size, parent);
    return dialog.exec();
}

int CModalTipDialog::ShowModalTipDialog(const QString &text, ModalTipDialogModel model, ModalTipDialogSize size,
                                        QWidget *parent)
{
    CModalTipDialog dialog(Information, text, size, parent);
    dialog.setDialogModel(model);
    dialog.SetCancelBtnText(constString(UndoText, "Cancel"));
    dialog.SetCancelBtnVisible(true);
    return dialog.exec();
}

void CModalTipDialog::setConstStrings(const QStringList &texts)
{
    g_constStrings = texts;
}

QStringList CModalTipDialog::constStrings()
{
    return g_constStrings;
}

void CModalTipDialog::setContentTitle(const QString &title)
{
    SetTitle(title);
}

} // namespace Zorvik
