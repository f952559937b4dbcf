/*
 * Proposes a free template name and limits what can be typed through a validator on the line edit.
 * The dialog only gives out the name and creates no file.
 */
#include "dovran/annotation/NewNotationTemplateDialog.h"

#include "dovran/base/settings/LocationsSetting.h"
#include "ui_NewNotationTemplateDialog.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegExpValidator>

namespace Orlune {
namespace {

// The validator matches the whole text, so the pattern needs no anchors. Slash and backslash are
// not in the set.
const QString kNamePattern = QStringLiteral("[A-Za-z0-9\\x4e00-\\x9fa5.() ~^!%{}#@$\\-_+]{1,32}");

// The folder must end with a slash, as the parts are simply joined. A directory of that name does
// not count as a template.
bool isTemplateFile(const QString &folder, const QString &name)
{
    return QFileInfo(folder + name + QStringLiteral(".json")).isFile();
}

} // namespace

NewNotationTemplateDialog::NewNotationTemplateDialog(QWidget *parent)
    : CBaseDialogWithBottom(parent)
    , m_ui(std::make_unique<Ui::NewNotationTemplateDialog>())
{
    m_ui->setupUi(GetSetUpUiWidget());
    QLineEdit *edit = m_ui->notationNameLineEdit;
    edit->setValidator(new QRegExpValidator(QRegExp(kNamePattern, Qt::CaseSensitive, QRegExp::RegExp), edit));
    edit->setText(defaultTemplateName());
    edit->setFocus();
}

NewNotationTemplateDialog::~NewNotationTemplateDialog() = default;

QString NewNotationTemplateDialog::templateName() const
{
    return m_ui->notationNameLineEdit->text().trimmed();
}

QString NewNotationTemplateDialog::defaultTemplateName()
{
    return defaultTemplateName(LocationsSetting().textNotationTemplatePath());
}

QString NewNotationTemplateDialog::defaultTemplateName(const QString &folder)
{
    const QString base = QCoreApplication::translate("NewNotationTemplateDialog", "TemplateFiles");
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    if (!isTemplateFile(prefix, base))
        return base;
    // Gaps are filled: with the base name, (1) and (3) taken, the answer is (2).
    for (int n = 1;; ++n) {
        const QString name = base + QStringLiteral("(%1)").arg(n);
        if (!isTemplateFile(prefix, name))
            return name;
    }
}

} // namespace Orlune
