// The commands of the main window's title bar and of its tab page's menus.
#include "dovran/shell/EditorMainFrame.h"

#include "dovran/app/settings/InternationalSetting.h"
#include "dovran/app/settings/LocationsSetting.h"
#include "dovran/shell/EditorMainFramePrivate.h"
#include "dovran/shell/LanguageActions.h"
#include "platform/zorvik/CModalTipDialog.h"

#include <QAction>
#include <QDesktopServices>
#include <QLocale>
#include <QUrl>

namespace Orlune {

// The signal goes out after the dialog closes whatever exec() returned, so listeners also hear it
// when nothing was changed.
void EditorMainFrame::onOpenTextNotationTempDialog()
{
    EditorMainFramePrivate::renew(d->textNotationTempDialog, this)->exec();
    emit signalTemplateChanged();
}

void EditorMainFrame::onSettingButtonClicked()
{
    EditorMainFramePrivate::renew(d->settingDialog, this)->exec();
}

// close() sends a close event, so a handler can still refuse to quit.
void EditorMainFrame::onWillQuitClient()
{
    close();
}

// The manual follows the language from the settings. Chinese in another script gets the same
// argument, false, as any non-Chinese language. The error appears only when the desktop cannot
// hand the address to a program.
void EditorMainFrame::onOpenUserManual()
{
    const InternationalSetting international;
    const bool chinese = international.newLanguage() == QLocale::Chinese;
    const bool simplified = chinese && international.script() == QLocale::SimplifiedHanScript;
    const QUrl page(LocationsSetting().userManualPage(simplified));
    if (!QDesktopServices::openUrl(page))
        Zorvik::CModalTipDialog::ShowMessageError(tr("No user manual found."), 0, nullptr);
}

// Without a matching action the group keeps its current choice. setChecked emits toggled but not
// triggered, so the command itself does not run.
void EditorMainFrame::checkLanguageAction(QActionGroup *group)
{
    if (QAction *action = languageActionFor(group, QLocale()))
        action->setChecked(true);
}

} // namespace Orlune
