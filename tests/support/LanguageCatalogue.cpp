#include "support/LanguageCatalogue.h"

#include "support/TestWorld.h"

#include <QCoreApplication>

namespace keldratest {

LanguageCatalogue::LanguageCatalogue(const QString &language)
    : m_chinese(language == QLatin1String("zh"))
{
    m_loaded = m_english.loaded();
    if (m_chinese) {
        m_loaded = m_loaded
                   && m_translator.load(QStringLiteral("Editor_zh.qm"),
                                        QString::fromStdString(binaryDir()) + QStringLiteral("/bin/translations"))
                   && QCoreApplication::installTranslator(&m_translator);
    }
}

LanguageCatalogue::~LanguageCatalogue()
{
    if (m_chinese)
        QCoreApplication::removeTranslator(&m_translator);
}

} // namespace keldratest
