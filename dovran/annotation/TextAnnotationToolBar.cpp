/*
 * Shows the template count and turns clicks on Import, Export and New into signals for the
 * manager, writing no template file itself. The count handed in through onShowNotationTemplateNums
 * is also what the limit is checked against, so it has to follow the list. Import and New take the
 * same path: refuse at the limit, ask the user, then emit; a cancelled dialog ends the path
 * without a signal.
 */
#include "dovran/annotation/TextAnnotationToolBar.h"

#include "dovran/annotation/AnnotationNotice.h"
#include "dovran/annotation/AnnotationResources.h"
#include "dovran/annotation/NewNotationTemplateDialog.h"
#include "dovran/annotation/TemplateFolders.h"
#include "dovran/base/settings/LocationsSetting.h"
#include "platform/zorvik/CNomalMessage.h"
#include "ui_TextAnnotationToolBar.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

namespace Orlune {
namespace {

QIcon buttonIcon(const char *normal, const char *disabled)
{
    const QString folder = QStringLiteral(":/Editor/Button/Images/Button/");
    QIcon icon;
    icon.addFile(folder + QLatin1String(normal), QSize(32, 32), QIcon::Normal);
    icon.addFile(folder + QLatin1String(disabled), QSize(32, 32), QIcon::Disabled);
    return icon;
}

} // namespace

TextAnnotationToolBar::TextAnnotationToolBar(QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::TextAnnotationToolBar>())
{
    // The icon paths below start with :/, so the resources must be registered before the icons are
    // loaded.
    initAnnotationResources();
    m_ui->setupUi(this);
    onShowNotationTemplateNums(m_templateCount);
    m_ui->pImportBtn->setIcon(buttonIcon("import_nor.svg", "import_dis.svg"));
    m_ui->pExportBtn->setIcon(buttonIcon("exportNotation_nor.svg", "exportNotation_dis.svg"));
    m_ui->pNewBtn->setIcon(buttonIcon("new_nor.svg", "new_nor.svg"));
    m_ui->pImportBtn->setText(tr("Import"));
    m_ui->pImportBtn->setToolTip(tr("Import"));
    m_ui->pExportBtn->setText(tr("Export"));
    m_ui->pExportBtn->setToolTip(tr("Export"));
    m_ui->pNewBtn->setText(tr("New"));
    m_ui->pNewBtn->setToolTip(tr("New"));
    // Nothing is shown yet that could be exported; the manager turns the button on once a template
    // is loaded.
    m_ui->pExportBtn->setEnabled(false);
    connect(m_ui->pImportBtn, &QPushButton::clicked, this, &TextAnnotationToolBar::onImport);
    connect(m_ui->pExportBtn, &QPushButton::clicked, this, &TextAnnotationToolBar::signalOutputNotationTemplate);
    connect(m_ui->pNewBtn, &QPushButton::clicked, this, &TextAnnotationToolBar::onNew);
}

TextAnnotationToolBar::~TextAnnotationToolBar() = default;

void TextAnnotationToolBar::setExportEnabled(bool enabled)
{
    m_ui->pExportBtn->setEnabled(enabled);
}

void TextAnnotationToolBar::onShowNotationTemplateNums(int iNums)
{
    m_templateCount = iNums;
    m_ui->pNotationNumsLabel->setText(tr("Tender(%1)Name").arg(iNums));
}

// Passes at 127 templates and refuses, with a notice, at 128.
bool TextAnnotationToolBar::refuseAtLimit()
{
    if (m_templateCount < kMaxTemplates)
        return false;
    showAnnotationNotice(this, QString(), tr("TheTextbookNumberMsg"), tr("CancelButton"), Zorvik::ModalTipCaution);
    return true;
}

void TextAnnotationToolBar::onImport()
{
    if (refuseAtLimit())
        return;
    // A reference to the shared import folder: setting it below makes the next import start where
    // this one ended.
    QString &folder = annotationImportFolder();
    const QString path = QFileDialog::getOpenFileName(this, tr("Import"), folder, tr("Text Files (*.json)"));
    if (path.isEmpty())
        return;
    const QFileInfo chosen(path);
    folder = chosen.absolutePath();
    if (chosen.exists())
        Q_EMIT signalInputNotationTemplate(path, chosen.fileName());
}

void TextAnnotationToolBar::onNew()
{
    if (refuseAtLimit())
        return;
    NewNotationTemplateDialog dialog(this);
    dialog.setFixedSize(432, 176);
    dialog.SetTitle(tr("NewTemplatesName"));
    dialog.SetConfirmBtnText(tr("ConfirmButton"));
    dialog.SetCancelBtnText(tr("CancelButton"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString name = dialog.templateName();
    // Reopens the same dialog until it yields a name or is cancelled. The line edit is looked up
    // by its object name, and clearing is skipped if it is not found.
    while (name.isEmpty()) {
        showMessage(tr("TheFileNameCannotBeEswZZNxhZ"));
        if (auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("notationNameLineEdit")))
            edit->clear();
        if (dialog.exec() != QDialog::Accepted)
            return;
        name = dialog.templateName();
    }
    // Has to match the path that the manager builds from the emitted name: "Hall" gives Hall.json
    // in both places.
    const QString target = templateFolderPath() + name + QStringLiteral(".json");
    if (QFileInfo::exists(target)
        && !askAnnotationQuestion(this, QString(), tr("TheTextbookTemplatMsg"), tr("Yes"), tr("No"),
                                  Zorvik::ModalTipConfirm))
        return;
    Q_EMIT signalNewNotationTemplate(name);
}

// The bar is built without a parent, so m_message owns it; it is kept and reused for later texts.
void TextAnnotationToolBar::showMessage(const QString &text)
{
    if (!m_message)
        m_message = std::make_unique<Zorvik::CNomalMessage>();
    m_message->setState(2);
    m_message->setMsgText(text);
    m_message->setCloseEable(false);
    m_message->adjustSize();
    const QWidget *top = window();
    const QPoint origin = top->mapToGlobal(QPoint(0, 0));
    m_message->customMove(origin.x() + (top->width() - m_message->width()) / 2, origin.y() + 6);
    m_message->show();
}

} // namespace Orlune
