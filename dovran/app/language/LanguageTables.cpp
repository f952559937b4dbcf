/*
 * Builds lookup tables from one constant array and derives translation file endings from them. The
 * map from suffix to language is filled first; the reverse map and the list are both made from it,
 * so the order inside fill matters. languageSuffix reads the reverse map for languages other than
 * Chinese and needs fill to have run before.
 */
#include "dovran/app/language/LanguageTables.h"

#include <QLocale>

namespace Orlune {

namespace {

struct OfferedLanguage
{
    const char *suffix;
    const char *name; // UTF-8
    int language;
};

// The order here does not reach the tables, since QMap sorts by suffix: the list begins with
// "cz.qm" and "da.qm", not with "en.qm".
const OfferedLanguage kOfferedLanguages[] = {
    {"en.qm", "English", 31},
    {"zh.qm", "简体中文", 25},
    {"hant.qm", "繁體中文", 25},
    {"gm.qm", "Deutsch", 42},
    {"fr.qm", "Français", 37},
    {"ko.qm", "한국어", 66},
    {"sp.qm", "Español", 111},
    {"pt.qm", "Português", 91},
    {"it.qm", "Italiano", 58},
    {"ja.qm", "日本語", 59},
    {"sl.qm", "Slovenčina", 108},
    {"cz.qm", "Čeština", 28},
    {"po.qm", "Polski", 90},
    {"da.qm", "Dansk", 29},
    {"du.qm", "Nederland", 30},
    {"fi.qm", "Suomi", 36},
    {"nw.qm", "Norsk", 85},
    {"se.qm", "Svenska", 114},
    {"tu.qm", "Türkçe", 125},
    {"ru.qm", "русский язык", 96},
};

} // namespace

LanguageTables::LanguageTables(QObject *owner)
    : actionGroup(owner)
{
}

void LanguageTables::fill()
{
    languageTable.clear();
    for (const OfferedLanguage &offered : kOfferedLanguages)
        languageTable.insert(QString::fromLatin1(offered.suffix),
                             LanguageItem{QString::fromUtf8(offered.name), offered.language});
    suffixTable.clear();
    // insert overwrites an earlier value: number 25 first gets "hant.qm", then "zh.qm", and keeps
    // the latter.
    for (auto it = languageTable.cbegin(); it != languageTable.cend(); ++it)
        suffixTable.insert(it->language, it.key());
    languageList = languageTable.values();
}

QString LanguageTables::languageSuffix(int language, int script) const
{
    // Decided before the table lookup, because the table can hold just one suffix for number 25.
    if (language == QLocale::Chinese)
        return script == QLocale::SimplifiedHanScript ? QStringLiteral("_zh.qm") : QStringLiteral("_hant.qm");
    return QLatin1Char('_') + suffixTable.value(language);
}

} // namespace Orlune
