#pragma once

#include "platform/zorvik/CBaseDialogWithBottom.h"

#include <memory>

namespace Ui {
class NewNotationTemplateDialog;
}

namespace Orlune {

// Asks for the name of a new annotation template: proposes one that no template file uses yet and
// lets through only 1 to 32 letters, digits, CJK ideographs (U+4E00..U+9FA5), spaces and
// . ( ) ~ ^ ! % { } # @ $ - _ +, so a name can never name another folder. The creator checks
// emptiness and clashes after acceptance.
class NewNotationTemplateDialog : public Zorvik::CBaseDialogWithBottom
{
    Q_OBJECT
public:
    explicit NewNotationTemplateDialog(QWidget *parent = nullptr);
    ~NewNotationTemplateDialog() override;

    // The typed name without white space at either end.
    QString templateName() const;

    // The translated base name, or base + "(N)" with the lowest N whose "<name>.json" is not a file
    // in the template folder (given, or the setting's).
    static QString defaultTemplateName();
    static QString defaultTemplateName(const QString &folder);

private:
    std::unique_ptr<Ui::NewNotationTemplateDialog> m_ui;
};

} // namespace Orlune
