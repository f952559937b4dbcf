/*
 * Matches menu actions to locales by the language number kept in each action's data; only Chinese
 * needs a second test, on the script.
 */
#include "dovran/mainframe/LanguageActions.h"

#include <QAction>
#include <QActionGroup>
#include <QLocale>

namespace Orlune {

int languageActionScript(const QAction *action)
{
    if (action->data().toInt() != QLocale::Chinese)
        return 0;
    // The script is read off the label, so changing or translating that text would turn simplified
    // Chinese into traditional.
    return action->text() == QStringLiteral("简体中文") ? QLocale::SimplifiedHanScript : QLocale::TraditionalHanScript;
}

bool languageActionMatches(const QAction *action, const QLocale &locale)
{
    const int language = action->data().toInt();
    if (language != locale.language())
        return false;
    return language != QLocale::Chinese || languageActionScript(action) == locale.script();
}

QAction *languageActionFor(const QActionGroup *group, const QLocale &locale)
{
    for (QAction *action : group->actions()) {
        if (languageActionMatches(action, locale))
            return action;
    }
    return nullptr;
}

} // namespace Orlune
