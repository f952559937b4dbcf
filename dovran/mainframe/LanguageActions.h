#pragma once

class QAction;
class QActionGroup;
class QLocale;

namespace Orlune {

// The script of a language action: for Chinese (QLocale::Chinese) simplified Han when the
// action's text is "简体中文" and traditional Han otherwise; 0 for any other language.
int languageActionScript(const QAction *action);

// Whether the action (its data a QLocale::Language) names the locale's language, and for
// Chinese also its script.
bool languageActionMatches(const QAction *action, const QLocale &locale);

// The first action of the group that matches the locale, or null.
QAction *languageActionFor(const QActionGroup *group, const QLocale &locale);

} // namespace Orlune
