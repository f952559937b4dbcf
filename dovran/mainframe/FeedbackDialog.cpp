/*
 * Fills a fixed-size dialog once, in the constructor, with translated texts and a scaled picture;
 * the base class supplies title and buttons.
 */
#include "dovran/mainframe/FeedbackDialog.h"

#include "dovran/shell/ShellResources.h"
#include "ui_FeedbackDialog.h"

#include <QPixmap>

namespace Orlune {

FeedbackDialog::FeedbackDialog(QWidget *parent)
    : Zorvik::CBaseDialogWithBottom(parent)
    , m_form(new Ui::FeedbackDialog)
{
    m_form->setupUi(GetSetUpUiWidget());
    SetTitle(tr("FeedbackhiicnNpIpOiwscvV"));
    setFixedSize(480, 420);
    SetCloseBtnVisible(true);
    SetConfirmBtnVisible(false);
    SetCancelBtnText(tr("Close"));
    initShellResources();
    const QPixmap code(QStringLiteral(":/Editor/TitleBar/Images/TitleBar/Distributor_QR_code.png"));
    // The aspect ratio is kept, so a 300 by 150 picture would become 100 by 50.
    m_form->qrcLabel->setPixmap(code.scaled(100, 100, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_form->label_2->setText(tr("ScanleewlmQNam"));
}

FeedbackDialog::~FeedbackDialog() = default;

} // namespace Orlune
