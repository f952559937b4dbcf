/*
 * Builds a message dialog on the base dialog's content widget and adapts it to what it has to say.
 * The constructor sets a neutral state: no title, the short message field shown, the long field
 * and the check-box row hidden. The owner then picks the icon and the text, and the text's length
 * decides both the field used and the window's fixed size.
 */
#include "dovran/shell/dialogs/CheckBoxDialogWithButton.h"

#include "dovran/shell/dialogs/ReportDialogResources.h"
#include "platform/zorvik/SvgImage.h"
#include "ui_CheckBoxDialogWithButton.h"

#include <QPushButton>

namespace Orlune {

CheckBoxDialogWithButton::CheckBoxDialogWithButton()
    : CBaseDialogWithBottom(nullptr)
    , m_ui(std::make_unique<Ui::CheckBoxDialogWithButton>())
{
    // The pictures must be registered before the form or setMessageType asks for one.
    initReportDialogResources();
    m_ui->setupUi(GetSetUpUiWidget());
    initDialog();
    connect(m_ui->TitleBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here because the unique_ptr needs the complete Ui class to delete it.
CheckBoxDialogWithButton::~CheckBoxDialogWithButton() = default;

QWidget *CheckBoxDialogWithButton::checkboxWidget() const
{
    return m_ui->CheckboxWidget;
}

QCheckBox *CheckBoxDialogWithButton::checkBoxState() const
{
    return m_ui->checkBoxState;
}

QLabel *CheckBoxDialogWithButton::checkBoxMsg() const
{
    return m_ui->checkBoxMsg;
}

void CheckBoxDialogWithButton::initDialog()
{
    HideTitle();
    m_ui->cusTitleWidget->hide();
    SetConfirmBtnText(tr("ConfirmVRJ8P15E"));
    SetCancelBtnText(tr("UndoMerge"));
    GetConfirmBtn()->setToolTip(QString());
    GetCancelBtn()->setToolTip(QString());
    setBtnLayout(0, 0, 24, 24);
    m_ui->pixmapMsg->setToolTip(QString());
    m_ui->pixmapLongMsg->setToolTip(QString());
    m_ui->pixmapMsg->setWordWrap(true);
    m_ui->pixmapMsg->show();
    m_ui->pixmapLongMsg->hide();
    m_ui->CheckboxWidget->hide();
}

void CheckBoxDialogWithButton::setMessageType(int kind)
{
    const char *file = "picQuestion.svg";
    switch (kind) {
    case Success: file = "picSuccess.svg"; break;
    case Error: file = "picError.svg"; break;
    case Notice: file = "picNotice.svg"; break;
    case Info: file = "picInfo.svg"; break;
    default: break;
    }
    m_ui->pixmapLabel->setPixmap(Zorvik::GetSvgImageByDPR(QStringLiteral(":/Editor/Dialog/Images/Dialog/")
                                                               + QLatin1String(file),
                                                           QSize(40, 40), devicePixelRatioF()));
}

// Lengths are counted after trimming. Without the check box, 39 characters give 400 x 164, 40 to
// 299 give 500 x 204, and 300 or more give 580 x 204. The check-box flag is read only here, so
// changing it later does not resize the dialog.
void CheckBoxDialogWithButton::setMessageText(const QString &text)
{
    constexpr int kShort = 40;
    constexpr int kLong = 300;
    const QString message = text.trimmed();
    const int n = message.size();
    const bool longField = n >= kLong;
    // Exactly one field is visible after each call, so a dialog can be reused for a text of
    // another length.
    m_ui->pixmapMsg->setVisible(!longField);
    m_ui->pixmapLongMsg->setVisible(longField);
    if (longField)
        m_ui->pixmapLongMsg->setPlainText(message);
    else
        m_ui->pixmapMsg->setText(message);
    QSize size;
    if (n < kShort)
        size = hasCheckBox ? QSize(400, 200) : QSize(400, 164);
    else if (n < kLong)
        size = hasCheckBox ? QSize(520, 240) : QSize(500, 204);
    else
        size = hasCheckBox ? QSize(600, 240) : QSize(580, 204);
    setFixedSize(size);
}

} // namespace Orlune
