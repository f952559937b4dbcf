#pragma once

#include "platform/zorvik/CBaseDialogWithBottom.h"

#include <QStringList>
#include <memory>

namespace Ui {
class RenameTemplateDialog;
}

namespace Orlune {

// Asks for a template's new name: letters, digits, U+04BB..U+FFFD, spaces and . ( ) ~ ^ ! % { } # @
// $ - _ + only (so never a path separator), at most 32 characters while typing (a longer current
// name can only shrink); confirming refuses an empty name and one equal, ignoring case, to one of
// the existing names.
class RenameTemplateDialog : public Zorvik::CBaseDialogWithBottom
{
    Q_OBJECT
public:
    static constexpr int kMaxNameLength = 32;

    RenameTemplateDialog(QWidget *parent, const QString &currentName, const QStringList &existingNames);
    ~RenameTemplateDialog() override;

    // The typed name, not trimmed.
    QString templateName() const;

    void accept() override;

private Q_SLOTS:
    void onTextChanged(QString qstrText);

private:
    void init();

    std::unique_ptr<Ui::RenameTemplateDialog> m_ui;
    QString m_lastText;
    QStringList m_existingNames;
};

} // namespace Orlune
