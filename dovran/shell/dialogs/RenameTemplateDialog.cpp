/*
 * Lets the person edit a name and closes with success only when the name is not empty and not
 * taken. A validator limits the characters, while the length is limited either by the line edit
 * or, for a current name that is already too long, by onTextChanged. The owner reads templateName
 * after the dialog is accepted.
 */
#include "dovran/shell/dialogs/RenameTemplateDialog.h"

#include "platform/zorvik/CModalTipDialog.h"
#include "ui_RenameTemplateDialog.h"

#include <QRegExpValidator>
#include <QToolTip>

namespace Orlune {

RenameTemplateDialog::RenameTemplateDialog(QWidget *parent, const QString &currentName,
                                           const QStringList &existingNames)
    : CBaseDialogWithBottom(parent)
    , m_ui(std::make_unique<Ui::RenameTemplateDialog>())
    , m_lastText(currentName)
    , m_existingNames(existingNames)
{
    m_ui->setupUi(GetSetUpUiWidget());
    m_ui->notationNameLineEdit->setText(currentName);
    // setMaxLength would cut a longer current name at once, so such a name is left to
    // onTextChanged.
    if (currentName.size() <= kMaxNameLength)
        m_ui->notationNameLineEdit->setMaxLength(kMaxNameLength);
    init();
}

RenameTemplateDialog::~RenameTemplateDialog() = default;

void RenameTemplateDialog::init()
{
    setFixedSize(432, 176);
    SetTitle(tr("Rename"));
    SetConfirmBtnText(tr("ConfirmButton"));
    SetCancelBtnText(tr("CancelButton"));
    // The bound of 256 rather than 32 keeps a longer current name editable. Empty text still
    // passes as unfinished input, so accept has to check for it.
    const QRegExp pattern(QStringLiteral("[A-Za-z0-9\\x04bb-\\xfffd .()~^!%{}#@$\\-_+]{1,256}"), Qt::CaseSensitive);
    m_ui->notationNameLineEdit->setValidator(new QRegExpValidator(pattern, m_ui->notationNameLineEdit));
    m_ui->notationNameLineEdit->setFocus();
    connect(m_ui->notationNameLineEdit, &QLineEdit::textChanged, this, &RenameTemplateDialog::onTextChanged);
}

QString RenameTemplateDialog::templateName() const
{
    return m_ui->notationNameLineEdit->text();
}

// Example: from a name of 40 characters, an edit to 41 is put back, while one to 35 is kept and
// becomes the new limit to grow from. At 32 or fewer any edit up to 32 is kept.
void RenameTemplateDialog::onTextChanged(QString qstrText)
{
    if (qstrText.size() > kMaxNameLength && qstrText.size() > m_lastText.size()) {
        // Without the blocker, putting the old text back would call this slot again.
        const QSignalBlocker blocker(m_ui->notationNameLineEdit);
        m_ui->notationNameLineEdit->setText(m_lastText);
        return;
    }
    m_lastText = qstrText;
}

// A refusal returns without calling the base class, so the dialog stays open with the typed text.
void RenameTemplateDialog::accept()
{
    const QString name = templateName();
    if (name.isEmpty()) {
        QToolTip::showText(m_ui->notationNameLineEdit->mapToGlobal(QPoint(0, 15)), tr("CannotBeEmpty"),
                           m_ui->notationNameLineEdit);
        return;
    }
    for (const QString &existing : m_existingNames) {
        if (name.toLower() == existing.toLower()) {
            Zorvik::CModalTipDialog notice(this);
            notice.SetCloseBtnVisible(true);
            notice.setDialogSize(Zorvik::ModalTipMedium);
            notice.setDialogModel(Zorvik::ModalTipNotice);
            notice.setContentTitle(tr("RenameFailedjTPJxaxxtS"));
            notice.setContentText(tr("TheNameOfTheTempMsg"));
            notice.SetConfirmBtnVisible(false);
            notice.SetCancelBtnVisible(true);
            notice.SetCancelBtnText(tr("Close"));
            notice.exec();
            return;
        }
    }
    CBaseDialogWithBottom::accept();
}

} // namespace Orlune
