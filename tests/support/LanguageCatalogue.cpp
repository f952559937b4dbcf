/*
 * Loads and installs the translators of one language and takes the Chinese one out again at the
 * end.
 */
#include "support/LanguageCatalogue.h"

#include <QCoreApplication>

namespace keldratest {

LanguageCatalogue::LanguageCatalogue(const QString &language)
    : m_chinese(language == QLatin1String("zh"))
{
    m_loaded = m_english.loaded();
    if (m_chinese) {
        // Qt asks the translator installed last first, so Chinese texts win over English ones.
        m_loaded = m_loaded && m_translator.load(QStringLiteral("Editor_zh.qm"), EnglishCatalogue::folder())
                   && QCoreApplication::installTranslator(&m_translator);
    }
}

LanguageCatalogue::~LanguageCatalogue()
{
    if (m_chinese)
        QCoreApplication::removeTranslator(&m_translator);
}

} // namespace keldratest
