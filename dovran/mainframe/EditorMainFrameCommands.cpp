// The commands of the main window's title bar and of its tab page's menus.
#include "dovran/mainframe/EditorMainFrame.h"

#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/base/settings/LocationsSetting.h"
#include "dovran/mainframe/EditorMainFramePrivate.h"
#include "dovran/mainframe/FeedbackDialog.h"
#include "dovran/mainframe/LanguageActions.h"
#include "dovran/shell/LinkOpening.h"
#include "dovran/shell/LanguageChangedHintDialog.h"
#include "platform/zorvik/CModalTipDialog.h"

#include <QAction>
#include <QActionGroup>
#include <QLocale>
#include <QPushButton>
#include <QUrl>

namespace Orlune {

void EditorMainFrame::onOpenTextNotationTempDialog()
{
    // The dialog of the previous run is deleted and a fresh one made. exec returns only once it
    // closes, so the signal follows whatever was done in it.
    EditorMainFramePrivate::renew(d->textNotationTempDialog, this)->exec();
    emit signalTemplateChanged();
}

void EditorMainFrame::onSettingButtonClicked()
{
    EditorMainFramePrivate::renew(d->settingDialog, this)->exec();
}

void EditorMainFrame::openUnitDialog()
{
    DialogUnit *dialog = EditorMainFramePrivate::renew(d->unitDialog, this);
    // The unit is stored only on acceptance, read from the dialog after exec has returned.
    if (dialog->exec() == QDialog::Accepted)
        dialog->storeChosenDistanceUnit();
}

void EditorMainFrame::openGasLossCalcDialog()
{
    // The result is ignored because the dialog's onSave writes the settings and emits the change
    // signals itself.
    EditorMainFramePrivate::renew(d->gasLossCalcDialog, this)->exec();
}

void EditorMainFrame::openFeedbackDialog()
{
    if (InternationalSetting().oldLanguage() == QLocale::Chinese) {
        FeedbackDialog dialog(this);
        dialog.exec();
        return;
    }
    const QString address = LocationsSetting().contactPage();
    openLinkOrTell(
        QUrl(address), [&address] { return tr("No program opens web links contactMsg").arg(address); }, this);
}

void EditorMainFrame::onWillQuitClient()
{
    close();
}

void EditorMainFrame::onOpenUserManual()
{
    const InternationalSetting international;
    // The manual follows the language chosen for the next start, whereas the feedback command
    // follows the running one. Traditional Chinese and English both pass false for simplified.
    const bool chinese = international.newLanguage() == QLocale::Chinese;
    const bool simplified = chinese && international.script() == QLocale::SimplifiedHanScript;
    const QString address = LocationsSetting().userManualPage(simplified);
    const QUrl page(address);
    if (address.isEmpty() || !page.isValid()) {
        Zorvik::CModalTipDialog::ShowMessageError(tr("No user manual found."), Zorvik::ModalTipSmall, nullptr);
        return;
    }
    // The manual is there; what is missing is a program to open it. Its address lets the person
    // open it by hand.
    openLinkOrTell(
        page, [&address] { return tr("No program opens web links manualMsg").arg(address); }, nullptr);
}

void EditorMainFrame::onLanguageActionTriggered()
{
    // sender gives the group only while its signal is being delivered; in a direct call it is null
    // and the method returns.
    auto *group = qobject_cast<QActionGroup *>(sender());
    QAction *chosen = group ? group->checkedAction() : nullptr;
    if (!chosen || languageActionMatches(chosen, QLocale()))
        return;
    const int language = chosen->data().toInt();
    const int script = languageActionScript(chosen);

    LanguageChangedHintDialog dialog(this, language, script);
    // Both handlers capture these locals by reference, which holds because exec runs inside this
    // function and the dialog, their context, dies with it.
    InternationalSetting international;
    // "Later": the running language stays ticked, the chosen one comes at the next start.
    connect(dialog.GetCancelBtn(), &QPushButton::clicked, &dialog, [&] {
        dialog.close();
        chosen->setChecked(false);
        checkLanguageAction(group);
        international.setNewLanguage(language, script);
    });
    // Dismissing the question only moves the tick back; unlike the cancel button it stores no
    // language.
    connect(dialog.GetCloseBtn(), &QPushButton::clicked, &dialog, [&] {
        dialog.close();
        chosen->setChecked(false);
        checkLanguageAction(group);
    });
    dialog.setFocus();
    if (dialog.exec() == QDialog::Accepted) {
        dialog.close();
        // Stored first, so the choice is settled before the window's closing steps run.
        international.setLanguage(language, script);
        close();
    }
}

void EditorMainFrame::checkLanguageAction(QActionGroup *group)
{
    // setChecked emits toggled but not triggered, so a tick set from code does not pass for a
    // choice by the user. Without a matching action the ticks stay as they are.
    if (QAction *action = languageActionFor(group, QLocale()))
        action->setChecked(true);
}

} // namespace Orlune
