#pragma once

#include "dovran/app/language/LanguageItem.h"

#include <QActionGroup>
#include <QList>
#include <QMap>
#include <QString>

namespace Orlune {

// The offered languages, keyed by the suffix of their translation files ("en.qm"), the suffix of
// each language number, the list that the settings offer, and the language menu's actions.
// Maps iterate in ascending key order, which fixes the order of the list and which of two
// suffixes of one language the suffix table keeps.
struct LanguageTables
{
    // The owner parents the action group.
    explicit LanguageTables(QObject *owner);

    // Fills the three tables with the offered languages (the action group stays as it is).
    void fill();

    // The ending of the translation files of a language: "_zh.qm" for Chinese in simplified Han
    // script and "_hant.qm" for Chinese in any other, else "_" + the language's suffix ("_" alone
    // for a language that is not offered).
    QString languageSuffix(int language, int script) const;

    QMap<QString, LanguageItem> languageTable;
    QMap<int, QString> suffixTable;
    QList<LanguageItem> languageList;
    QActionGroup actionGroup;
};

} // namespace Orlune
