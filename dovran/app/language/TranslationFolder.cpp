/*
 * Matches the files of a folder with the stored language and turns them into menu actions and
 * installed translators. loadLanguages fills the tables and settles which language is stored;
 * installTranslators then takes the language from the settings again and the suffix from those
 * tables. Calling them in this order lets the translators follow a language that had to be
 * replaced.
 */
#include "dovran/app/language/TranslationFolder.h"

#include "dovran/app/language/LanguageTables.h"
#include "dovran/base/settings/InternationalSetting.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QTranslator>

namespace Orlune {

namespace {

// "Editor_zh.qm" -> "zh.qm"
QString suffixKey(const QString &fileName)
{
    // Takes the part between the first and second underscore: "Editor.qm" gives an empty key, and
    // "Editor_zh_x.qm" gives "zh".
    return fileName.section(QLatin1Char('_'), 1, 1);
}

// The number alone decides for other languages; the two Chinese files share theirs, so the file's
// key and the script have to agree as well.
bool checkedFor(const LanguageItem &item, const QString &key, int language, int script)
{
    if (item.language != language)
        return false;
    if (item.language != QLocale::Chinese)
        return true;
    return (key == QLatin1String("zh.qm") && script == QLocale::SimplifiedHanScript)
        || (key == QLatin1String("hant.qm") && script == QLocale::TraditionalHanScript);
}

} // namespace

const QString TranslationFolder::kWorkstationPrefix = QStringLiteral("Editor");

TranslationFolder::TranslationFolder(const QString &path)
    : m_path(path)
{
}

bool TranslationFolder::loadLanguages(LanguageTables &tables) const
{
    // Comes before the folder checks, so the offered languages are known even when the folder is
    // missing or holds no workstation file.
    tables.fill();
    if (!QDir(m_path).exists())
        return true;
    const QStringList workstationFiles = entries(kWorkstationPrefix + QStringLiteral("*.qm"));
    if (workstationFiles.isEmpty())
        return true;

    InternationalSetting international;
    int language = international.newLanguage();
    const int script = international.script();
    bool loaded = true;
    // The leading "*" accepts a file with any prefix: for German, "X_gm.qm" alone is enough to
    // keep the stored language.
    if (entries(QLatin1Char('*') + tables.languageSuffix(language, script)).isEmpty()) {
        loaded = false;
        language = QLocale::English;
        const QString englishSuffix = QLatin1Char('_') + tables.suffixTable.value(language);
        // Here the full name counts: another file ending in "_en.qm" does not make English
        // available, and the first workstation file listed decides instead.
        if (!entries(QLatin1Char('*') + englishSuffix).contains(kWorkstationPrefix + englishSuffix))
            language = tables.languageTable.value(suffixKey(workstationFiles.first())).language;
        international.setLanguage(language, 0);
    }

    // Set before the actions join, so that checking one unchecks the others.
    tables.actionGroup.setExclusive(true);
    for (const QString &file : workstationFiles) {
        const QString key = suffixKey(file);
        // A file of a language that is not offered gets an entry without name or language.
        const LanguageItem item = tables.languageTable[key];
        auto *action = new QAction(item.name, tables.actionGroup.parent());
        action->setCheckable(true);
        tables.actionGroup.addAction(action);
        // Both Chinese actions carry 25, so this number does not tell them apart.
        action->setData(item.language);
        action->setChecked(checkedFor(item, key, language, script));
    }
    return loaded;
}

void TranslationFolder::installTranslators(const LanguageTables &tables, QObject *owner) const
{
    InternationalSetting international;
    const int language = international.newLanguage();
    const int script = language == QLocale::Chinese ? international.script() : QLocale::AnyScript;
    // Empty, not null: no delimiter search for a shorter name and no ".qm" added.
    const QString none = QStringLiteral("");
    // Qt asks the translator installed last first, so when several files translate the same id,
    // the one listed last wins.
    for (const QString &file : entries(QLatin1Char('*') + tables.languageSuffix(language, script))) {
        auto *translator = new QTranslator(owner);
        // One that did not load is installed all the same; it translates nothing.
        static_cast<void>(translator->load(file, m_path, none, none));
        QCoreApplication::installTranslator(translator);
    }
}

QStringList TranslationFolder::entries(const QString &nameFilter) const
{
    return QDir(m_path).entryList(QStringList{nameFilter});
}

} // namespace Orlune
